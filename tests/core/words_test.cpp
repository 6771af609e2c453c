// The word list: loading list files and handing out free words.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/InitManager.h"
#include "core/LevelInfo.h"
#include "platform/DataTableStore.h"
#include "platform/Resources.h"
#include "tests/core/game_fixture.h"

namespace wf {
namespace {

// Loads word lists, both small ones written by the tests and the shipped ones, and checks which
// entries result, which of them are dealt and what is logged. WriteList puts a file in a temporary
// folder and points Resources there, and TearDown points it back at the shared test data.
// LoadWordList appends to the game's _listWord, so most tests clear that list first. AllocWord
// then marks an entry as in use and hands it out, and DeleteWord frees it to be drawn again.
class WordList : public test::GameTest {
 protected:
  // A data folder of the test's own, holding one list file.
  void WriteList(const std::string& name, const std::string& bytes) {
    _dir = std::filesystem::path(::testing::TempDir()) / "wf_words";
    std::filesystem::create_directories(_dir / "Tables");
    // Binary mode keeps line ends exactly as the test wrote them. The temporary stream closes at
    // the end of the statement, so the file is complete before anything loads it.
    std::ofstream(_dir / "Tables" / (name + ".txt"), std::ios::binary) << bytes;
    Resources::SetRoot(_dir);
  }
  void TearDown() override {
    // The root is set for the whole program, not for one fixture, so without this later tests
    // would read from the temporary folder.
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
  _game->LoadWordList("pets");
  // The line end after Dog leaves one more, empty piece, which becomes an entry too. The carriage
  // returns are not kept.
  EXPECT_EQ(Words(), (std::vector<std::string>{"CAT", "DOG", ""}));
  EXPECT_EQ(_game->_listWord[1]->_index, 1);
  EXPECT_EQ(_game->_listWord[2]->_index, 2);
  EXPECT_TRUE(Debug::Contains("wordlist : 3"));
  // A second load appends again, counting its lines from 0.
  _game->LoadWordList("pets");
  ASSERT_EQ(_game->_listWord.size(), 6u);
  EXPECT_EQ(_game->_listWord[3]->_word, "CAT");
  // _index is the line within its own file, not the position in _listWord: the entry at position 3
  // has index 0.
  EXPECT_EQ(_game->_listWord[3]->_index, 0);
}

TEST_F(WordList, AMissingListChangesNothing) {
  const std::size_t before = _game->_listWord.size();
  _game->LoadWordList("no_such_list");
  EXPECT_EQ(_game->_listWord.size(), before);
  EXPECT_TRUE(Debug::Contains("Word List File Open Failed"));
}

TEST_F(WordList, AllocByTextFindsTheFirstExactEntryMarkedOrNot) {
  _game->_listWord.clear();
  WriteList("pairs", "tea\nsun\ntea");
  _game->LoadWordList("pairs");
  // Entries are stored in upper case and the text asked for is not converted, so lower case never
  // matches.
  EXPECT_EQ(_game->AllocWord("tea"), nullptr) << "compared case and all";
  WordRef first = _game->AllocWord("TEA");
  ASSERT_TRUE(first);
  // TEA stands at positions 0 and 2, and the search answers the earlier one.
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
  _game->LoadWordList("three");
  std::vector<WordRef> taken;
  // Each draw marks its entry, so three draws from three words must answer three different
  // entries.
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
  // Adds a second list, as a later level would. The restart has to take its entries out again.
  _game->LoadWordList("wordlist_eng5");
  _game->RestartGame();
  EXPECT_EQ(_game->_listWord.size(), base);
}

TEST_F(WordList, DealingSkipsEmptyAndRepeatedWordsWithOneLineAtLoad) {
  _game->_listWord.clear();
  WriteList("dups", "tea\n\nsun\ntea\n\nSUN\n");
  Debug::Clear();
  _game->LoadWordList("dups");
  EXPECT_EQ(Words(), (std::vector<std::string>{"TEA", "", "SUN", "TEA", "", "SUN", ""})) << "every piece is kept";
  // Seven pieces include three empty ones, but the one after the final line end is not reported.
  // TEA and SUN each repeat once, since words are compared after the change to upper case.
  EXPECT_EQ(Debug::Drain(),
            (std::vector<std::string>{"wordlist : 7", "Word List Entries Not Dealt : dups : 2 empty, 2 repeated"}));
  std::set<std::string> dealt;
  for (int i = 0; i < 2; ++i) {
    const WordRef w = _game->AllocWord();
    ASSERT_TRUE(w);
    // The order of the draws is not fixed, so the words are collected in a set and compared as a
    // whole.
    dealt.insert(w->_word);
  }
  EXPECT_EQ(dealt, (std::set<std::string>{"TEA", "SUN"}));
  EXPECT_EQ(_game->AllocWord(), nullptr) << "no empty word and no second TEA or SUN";
}

TEST_F(WordList, AWordShownByAnyEntryIsNotDealtAgain) {
  _game->_listWord.clear();
  WriteList("base", "tea\nsun\n");
  WriteList("more", "sun\nmoon\n");
  _game->LoadWordList("base");
  Debug::Clear();
  _game->LoadWordList("more");
  EXPECT_TRUE(Debug::Contains("Word List Entries Not Dealt : more : 0 empty, 1 repeated")) << "repeats across lists";
  // The first list fills positions 0 to 2, counting the empty piece after its last line end, so
  // the second SUN is at 3.
  _game->_listWord[3]->SetMark(true);  // the second SUN, as a restored board may have taken it
  std::set<std::string> dealt;
  while (const WordRef w = _game->AllocWord()) dealt.insert(w->_word);
  // The first SUN is itself unmarked, yet it must stay undealt while another entry shows the same
  // word.
  EXPECT_EQ(dealt, (std::set<std::string>{"TEA", "MOON"}));
}

TEST_F(WordList, ACleanListLogsOnlyItsCount) {
  for (const char* list : {"wordlist_eng3", "wordlist_eng5", "wordlist_eng6", "wordlist_eng7"}) {
    SCOPED_TRACE(list);
    _game->_listWord.clear();
    Debug::Clear();
    _game->LoadWordList(list);
    const auto lines = Debug::Drain();
    ASSERT_EQ(lines.size(), 1u) << lines.back();
    // A search from the back that may start only at position 0 tests for a prefix, leaving the
    // count itself open.
    EXPECT_EQ(lines[0].rfind("wordlist : ", 0), 0u);
  }
}

// The levels widen the word list step by step: each extra list a row opens comes in once, and
// every word in it is longer than every word of the lists already open, so a later level never
// deals a short word the earlier lists lacked.
TEST_F(WordList, EachExtraListOfTheShippedLevelTableOpensOnceWithLongerWordsThanTheListsBefore) {
  const DataTableStore* data = InitManager::Data();
  ASSERT_NE(data, nullptr);
  std::vector<const LevelInfo*> rows = data->GetRows<LevelInfo>();
  ASSERT_EQ(rows.size(), 20u);
  // Sorted by id, because the comparison with the lists open before only makes sense in the order
  // levels are played.
  std::sort(rows.begin(), rows.end(), [](const LevelInfo* a, const LevelInfo* b) { return a->id() < b->id(); });

  // Lengths of a list's words as the game loads it; empty entries are never dealt.
  const auto lengths = [&](const std::string& i_list) {
    // Emptied first, so the lengths belong to this one list and not to all those loaded so far.
    _game->_listWord.clear();
    _game->LoadWordList(i_list);
    std::vector<std::size_t> out;
    for (const auto& w : _game->_listWord)
      if (!w->_word.empty()) out.push_back(w->_word.size());
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::size_t> base = lengths("wordlist_eng3");  // every game starts on it
  ASSERT_FALSE(base.empty());
  std::size_t longestBefore = base.back();
  std::set<std::string> opened = {"wordlist_eng3"};
  int extra = 0;
  for (const LevelInfo* row : rows) {
    // A row that names no list opens nothing and leaves the longest length as it was.
    if (row->openWord().empty()) continue;
    SCOPED_TRACE("level " + std::to_string(row->id()) + " opens " + row->openWord());
    ++extra;
    EXPECT_TRUE(opened.insert(row->openWord()).second) << "the list is open already";
    const std::vector<std::size_t> words = lengths(row->openWord());
    ASSERT_FALSE(words.empty()) << "the list does not load";
    // The lengths are sorted, so the front is the shortest. It must be strictly longer: if words
    // of 5 letters are already open, the new list has to start at 6.
    EXPECT_GT(words.front(), longestBefore) << "its shortest word is no longer than a word open before";
    longestBefore = std::max(longestBefore, words.back());
  }
  EXPECT_GE(extra, 2) << "the levels open further lists";
}

TEST_F(WordList, WordsTooLongForABlockAndHugeFilesAreLeftOut) {
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<std::string> words;
    std::vector<std::string> log;
  };
  // Twelve letters is the longest word kept. A longer one adds no entry but still counts in the
  // logged number of pieces, which is why one word goes with a count of 2.
  const Case cases[] = {
      {"longest_shown", "abcdefghijkl\ncat", {"ABCDEFGHIJKL", "CAT"}, {"wordlist : 2"}},
      {"one_letter_too_many",
       "abcdefghijklm\r\ncat",
       {"CAT"},
       {"wordlist : 2", "Word List Long Words Skipped : case : 1 longer than 12 letters"}},
      {"a_line_of_half_a_megabyte",
       "dog\n" + std::string(500000, 'x') + "\ncat",
       {"DOG", "CAT"},
       {"wordlist : 3", "Word List Long Words Skipped : case : 1 longer than 12 letters"}},
      {"a_file_of_ten_megabytes", std::string(10u << 20, 'y'), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    _game->_listWord.clear();
    WriteList("case", c.bytes);
    Debug::Clear();
    _game->LoadWordList("case");
    EXPECT_EQ(Words(), c.words);
    const auto lines = Debug::Drain();
    // An empty log stands for a file refused as a whole: its size is reported first and the failed
    // open last, with no word count.
    if (c.log.empty()) {
      EXPECT_EQ(lines.back(), "Word List File Open Failed");
      EXPECT_EQ(lines.front().rfind("File Too Large : ", 0), 0u);
    } else {
      EXPECT_EQ(lines, c.log);
    }
  }
  // Relies on the oversized file being the last case. The list was cleared before it, so there is
  // nothing to draw.
  const WordRef kept = _game->AllocWord();
  EXPECT_EQ(kept, nullptr) << "the refused file added nothing";
}

}  // namespace
}  // namespace wf
