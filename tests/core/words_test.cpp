// The word list: loading list files and handing out free words.
#include <filesystem>
#include <fstream>

#include "platform/Resources.h"
#include "tests/core/game_fixture.h"

namespace wf {
namespace {

class WordList : public test::GameTest {
 protected:
  // A data folder of the test's own, holding one list file.
  void WriteList(const std::string& name, const std::string& bytes) {
    _dir = std::filesystem::path(::testing::TempDir()) / "wf_words";
    std::filesystem::create_directories(_dir / "Tables");
    std::ofstream(_dir / "Tables" / (name + ".txt"), std::ios::binary) << bytes;
    Resources::SetRoot(_dir);
  }
  void TearDown() override {
    Resources::SetRoot(WORDFUSE_TEST_DATA_DIR);
    GameTest::TearDown();
  }
  std::vector<std::string> Words() const {
    std::vector<std::string> out;
    for (const auto& w : _game->_listWord) out.push_back(w->_word);
    return out;
  }
  std::filesystem::path _dir;
};

TEST_F(WordList, EveryLinePieceBecomesAnEntryInUpperCase) {
  _game->_listWord.clear();
  WriteList("pets", "cat\r\nDog\r\n");
  Debug::Clear();
  GameManagerProbe::LoadWordList(*_game, "pets");
  EXPECT_EQ(Words(), (std::vector<std::string>{"CAT", "DOG", ""}));
  EXPECT_EQ(_game->_listWord[1]->_index, 1);
  EXPECT_EQ(_game->_listWord[2]->_index, 2);
  EXPECT_TRUE(Debug::Contains("wordlist : 3"));
  // A second load appends again, counting its lines from 0.
  GameManagerProbe::LoadWordList(*_game, "pets");
  ASSERT_EQ(_game->_listWord.size(), 6u);
  EXPECT_EQ(_game->_listWord[3]->_word, "CAT");
  EXPECT_EQ(_game->_listWord[3]->_index, 0);
}

TEST_F(WordList, AMissingListChangesNothing) {
  const std::size_t before = _game->_listWord.size();
  GameManagerProbe::LoadWordList(*_game, "no_such_list");
  EXPECT_EQ(_game->_listWord.size(), before);
  EXPECT_TRUE(Debug::Contains("Word List File Open Failed"));
}

TEST_F(WordList, AllocByTextFindsTheFirstExactEntryMarkedOrNot) {
  _game->_listWord.clear();
  WriteList("pairs", "tea\nsun\ntea");
  GameManagerProbe::LoadWordList(*_game, "pairs");
  EXPECT_EQ(_game->AllocWord("tea"), nullptr) << "compared case and all";
  WordRef first = _game->AllocWord("TEA");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, _game->_listWord[0]);
  EXPECT_TRUE(first->_mark);
  EXPECT_EQ(_game->AllocWord("TEA"), first) << "a marked entry is answered again";
  EXPECT_EQ(_game->AllocWord("MOON"), nullptr);
  _game->_listWord.clear();
  EXPECT_EQ(_game->AllocWord("TEA"), nullptr);
}

TEST_F(WordList, AllocDrawsOnlyFreeEntriesAndAnswersNoneWhenAllAreTaken) {
  _game->_listWord.clear();
  EXPECT_EQ(_game->AllocWord(), nullptr) << "an empty list";
  WriteList("three", "ONE\nTWO\nSIX");
  GameManagerProbe::LoadWordList(*_game, "three");
  std::vector<WordRef> taken;
  for (int i = 0; i < 3; ++i) taken.push_back(_game->AllocWord());
  EXPECT_NE(taken[0], taken[1]);
  EXPECT_NE(taken[1], taken[2]);
  EXPECT_NE(taken[0], taken[2]);
  EXPECT_EQ(_game->AllocWord(), nullptr) << "every entry in use: no endless draw";
  _game->DeleteWord(taken[1]);
  EXPECT_EQ(_game->AllocWord(), taken[1]) << "a freed entry can be drawn again";
}

TEST_F(WordList, RestartStartsAgainFromTheBaseList) {
  const std::size_t base = _game->_listWord.size();
  ASSERT_GT(base, 42u);
  GameManagerProbe::LoadWordList(*_game, "wordlist_eng5");
  _game->RestartGame();
  EXPECT_EQ(_game->_listWord.size(), base);
}

}  // namespace
}  // namespace wf
