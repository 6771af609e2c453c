// The play aids of the game screen: the chain look-ahead marks and the line that cannot match,
// the fuse gauge, the miss's shake and sound, the typing counts the result panel, the records
// and the snapshot keep, and the switch that turns the marks off.
#include <map>
#include <string>
#include <vector>

#include "core/InitManager.h"
#include "platform/Log.h"
#include "save/BoardData.h"
#include "save/RecordData.h"
#include "save/SettingData.h"
#include "screens/UIChainMarks.h"
#include "screens/UIFuseGauge.h"
#include "screens/UIInputPanel.h"
#include "tests/screens/game_screen_fixture.h"

namespace wf {
namespace {

constexpr const char* kMissSound = "SoundPlay : 206, False";
constexpr int kRed = 1, kBlue = 2;

class PlayAids : public test::GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    CloseTutorial();
    EmptyBoard();
    _board->_isEnable = false;
    _panel = FindObjectOfType<UIInputPanel>();
    _marks = FindObjectOfType<UIChainMarks>();
    _fuse = FindObjectOfType<UIFuseGauge>();
    ASSERT_NE(_panel, nullptr);
    ASSERT_NE(_marks, nullptr);
    ASSERT_NE(_fuse, nullptr);
    UseRow(Row(1, 3, 2.0f, 1, 100));
  }

  // The bottom row of the level-1 area is y = 1, its columns 1 to 5:
  //   y2:  FOX(b) GNU(r) HEN(r)
  //   y1:  ANT(r) BEE(r) CAT(b) DOG(r) ELK(r)
  void Deal() {
    _blocks["ANT"] = Place(1, 1, kRed, "ANT");
    _blocks["BEE"] = Place(2, 1, kRed, "BEE");
    _blocks["CAT"] = Place(3, 1, kBlue, "CAT");
    _blocks["DOG"] = Place(4, 1, kRed, "DOG");
    _blocks["ELK"] = Place(5, 1, kRed, "ELK");
    _blocks["FOX"] = Place(1, 2, kBlue, "FOX");
    _blocks["GNU"] = Place(2, 2, kRed, "GNU");
    _blocks["HEN"] = Place(3, 2, kRed, "HEN");
    Frames(2);
  }
  void TypeLine(const std::string& i_text, InputSource i_source = InputSource::Screen) {
    for (const char c : i_text) _panel->OnClickKey(std::string(1, c), i_source);
    Frames(1);
  }
  void ClearLine() {
    while (!_panel->_textInput->GetText().empty()) _panel->OnClickBack();
    Frames(1);
  }
  void Submit(const std::string& i_word, InputSource i_source = InputSource::Screen) {
    TypeLine(i_word, i_source);
    _panel->OnClickInput(i_source);
    Frames(1);
  }
  // Every block's mark once its whole word is on the line.
  std::map<std::string, ChainStep> MarksOfWholeWords() {
    std::map<std::string, ChainStep> out;
    for (const auto& [word, block] : _blocks) {
      if (!block || block->_isDieStart) continue;
      TypeLine(word);
      out[word] = block->MarkStep();
      EXPECT_TRUE(block->MarkStep() == ChainStep::None || block->IsMarkExact()) << word;
      for (const auto& [other, b] : _blocks)
        if (other != word && b) {
          EXPECT_EQ(b->MarkStep(), ChainStep::None) << other << " while " << word << " is typed";
        }
      ClearLine();
    }
    return out;
  }

  UIInputPanel* _panel = nullptr;
  UIChainMarks* _marks = nullptr;
  UIFuseGauge* _fuse = nullptr;
  std::map<std::string, WordBlock*> _blocks;
};

using S = ChainStep;

TEST_F(PlayAids, EachWordIsMarkedWithWhatItWouldDoToAChainOfZeroOneTwoAndAnIgnitedChain) {
  Deal();
  struct Stage {
    const char* submit;  // the word submitted before the marks are read (none for the first)
    std::map<std::string, ChainStep> marks;
  };
  const std::vector<Stage> stages = {
      {nullptr,
       {{"ANT", S::Start},
        {"BEE", S::Start},
        {"CAT", S::Start},
        {"DOG", S::Start},
        {"ELK", S::Start},
        {"FOX", S::Start},
        {"GNU", S::Start},
        {"HEN", S::Start}}},
      // ANT alone: a touching red links; a far red, or a blue even touching, breaks it.
      {"ANT",
       {{"ANT", S::None},
        {"BEE", S::Link},
        {"GNU", S::Link},
        {"CAT", S::Break},
        {"DOG", S::Break},
        {"ELK", S::Break},
        {"FOX", S::Break},
        {"HEN", S::Break}}},
      // ANT and BEE: a red touching either ignites.
      {"BEE",
       {{"ANT", S::None},
        {"BEE", S::None},
        {"GNU", S::Ignite},
        {"HEN", S::Ignite},
        {"CAT", S::Break},
        {"DOG", S::Break},
        {"ELK", S::Break},
        {"FOX", S::Break}}},
      // Ignited: a touching red grows it, anything else would clear it and start anew.
      {"GNU",
       {{"ANT", S::None},
        {"BEE", S::None},
        {"GNU", S::None},
        {"HEN", S::Link},
        {"CAT", S::Break},
        {"DOG", S::Break},
        {"ELK", S::Break},
        {"FOX", S::Break}}},
  };
  for (const Stage& stage : stages) {
    if (stage.submit) Submit(stage.submit);
    EXPECT_EQ(MarksOfWholeWords(), stage.marks) << "after " << (stage.submit ? stage.submit : "nothing");
  }
  EXPECT_TRUE(_game->_isIgnition);
}

TEST_F(PlayAids, WhatAMarkSaysIsWhatTheSubmitDoes) {
  Deal();
  Submit("ANT");
  TypeLine("DOG");
  ASSERT_EQ(_blocks["DOG"]->MarkStep(), S::Break);
  _panel->OnClickInput();
  Frames(1);
  ASSERT_EQ(_game->_listMatch.size(), 1u) << "the break started a new chain";
  EXPECT_EQ(_game->_listMatch[0].Get(), _blocks["DOG"]);
  EXPECT_FALSE(_blocks["ANT"]->_isSelected);
  TypeLine("ELK");
  EXPECT_EQ(_blocks["ELK"]->MarkStep(), S::Link);
  _panel->OnClickInput();
  Frames(1);
  EXPECT_EQ(_game->_listMatch.size(), 2u);
}

TEST_F(PlayAids, APrefixMarksEveryBlockItBeginsFainterThanAWholeWordAndNoPrefixTurnsTheLineRed) {
  // Words of the test's own, so no block of the dealt list shares their beginnings; three reds
  // side by side, so the board is no dead board to deal again.
  WordBlock* cat = Place(1, 1, kRed, "QAT");
  WordBlock* car = Place(2, 1, kRed, "QAR");
  WordBlock* cow = Place(3, 1, kRed, "QOW");
  Frames(2);
  ASSERT_EQ(cat->_word->_word, "QAT");
  TypeLine("QA");
  EXPECT_EQ(cat->MarkStep(), S::Start);
  EXPECT_EQ(car->MarkStep(), S::Start);
  EXPECT_FALSE(cat->IsMarkExact());
  EXPECT_EQ(cow->MarkStep(), S::None);
  const float prefixAlpha = cat->_imageMark->_color.a;
  TypeLine("T");
  EXPECT_TRUE(cat->IsMarkExact());
  EXPECT_EQ(car->MarkStep(), S::None) << "QAT is no beginning of QAR";
  EXPECT_GT(cat->_imageMark->_color.a, prefixAlpha);
  EXPECT_GT(cat->_imageMark->gameObject()->_localScale.x, 0.9f);
  EXPECT_TRUE(_marks->IsLineMatching());
  EXPECT_EQ(_panel->_textInput->_color, _marks->_colorLine);

  TypeLine("Z");  // QATZ begins nothing
  EXPECT_EQ(cat->MarkStep(), S::None);
  EXPECT_FALSE(_marks->IsLineMatching());
  EXPECT_EQ(_panel->_textInput->_color, _marks->_colorNoMatch);
  ClearLine();
  EXPECT_EQ(_panel->_textInput->_color, _marks->_colorLine) << "an empty line is no miss";
}

TEST_F(PlayAids, TheSwitchInTheSettingsTurnsTheMarksAndTheRedLineOff) {
  Deal();
  SettingData* settings = InitManager::GetSettingData();
  ASSERT_NE(settings, nullptr);
  settings->SetChainMarks(false);
  TypeLine("AN");
  EXPECT_EQ(_blocks["ANT"]->MarkStep(), S::None);
  TypeLine("Q");
  EXPECT_EQ(_panel->_textInput->_color, _marks->_colorLine);
  settings->SetChainMarks(true);
  ClearLine();
  TypeLine("AN");
  EXPECT_EQ(_blocks["ANT"]->MarkStep(), S::Start);
}

TEST_F(PlayAids, TheFuseGaugeRunsDownOverTheLevelsFuseTimeForOneTwoAndAnIgnitedChain) {
  Deal();
  EXPECT_FALSE(_fuse->_objGauge->IsActiveInHierarchy()) << "nothing selected";
  Submit("ANT");
  EXPECT_TRUE(_fuse->_objGauge->IsActiveInHierarchy());
  EXPECT_NEAR(_fuse->Shown(), 1.0f, 0.03f);
  Frames(60);  // one second of the two
  EXPECT_NEAR(_game->FuseFraction(), 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(_fuse->Shown(), _game->FuseFraction());
  EXPECT_NEAR(_fuse->_rtFill->_size.x, _fuse->_fullWidth * 0.5f, _fuse->_fullWidth * 0.03f);
  const Color single = _fuse->_imageFill->_color;
  EXPECT_EQ(single, _fuse->_colorChain[kRed]);

  Submit("BEE");  // the second block lights the fuse again
  EXPECT_NEAR(_fuse->Shown(), 1.0f, 0.03f);
  Frames(90);
  EXPECT_NEAR(_fuse->Shown(), 0.25f, 0.03f);
  Frames(40);  // out: the two drop, the gauge goes
  EXPECT_TRUE(_game->_listMatch.empty());
  EXPECT_FALSE(_fuse->_objGauge->IsActiveInHierarchy());

  Submit("ANT");
  Submit("BEE");
  Submit("GNU");
  EXPECT_TRUE(_game->_isIgnition);
  EXPECT_NEAR(_fuse->Shown(), 1.0f, 0.03f);
  EXPECT_EQ(_fuse->_imageFill->_color, _fuse->_colorIgnited);
  Frames(30);
  EXPECT_NEAR(_fuse->Shown(), 0.75f, 0.03f);
}

TEST_F(PlayAids, AWordThatMatchesNothingShakesTheLineWithASoftSoundAndNothingElseDoes) {
  Deal();
  GameObject* bar = _panel->_trShake.Get();
  ASSERT_NE(bar, nullptr);
  const Vec3 home = bar->_localPosition;
  Debug::Drain();
  Submit("ANT");
  _panel->OnClickInput();  // an empty Enter with one block: nothing to fire, and no miss
  Frames(1);
  EXPECT_FALSE(Debug::Contains(kMissSound));
  EXPECT_FALSE(_panel->IsShaking());

  Submit("ANTS");
  EXPECT_TRUE(Debug::Contains(kMissSound));
  EXPECT_TRUE(_panel->IsShaking());
  bool moved = false;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    moved = moved || bar->_localPosition.x != home.x;
  }
  EXPECT_TRUE(moved);
  Frames(test::FramesFor(_panel->_shakeTime));
  EXPECT_FALSE(_panel->IsShaking());
  EXPECT_EQ(bar->_localPosition.x, home.x) << "the bar comes to rest where it was";
  EXPECT_EQ(bar->_localPosition.y, home.y);
  EXPECT_EQ(_game->_listMatch.size(), 1u) << "a miss leaves the chain as it was";
}

// A missed word stays readable on the line for the shake's time, red and struck through, then
// goes; the next letter replaces it at once.
TEST_F(PlayAids, AMissedWordStaysOnTheLineStruckThroughUntilItsTimeOrTheNextKey) {
  Deal();
  Text* line = _panel->_textInput.Get();
  GameObject* strike = _panel->_objMissStrike.Get();
  GameObject* cursor = _panel->_cursor->_trRoot.Get();
  ASSERT_NE(strike, nullptr);
  const Vec3 home = _panel->_trShake->_localPosition;
  const Color normal = line->_color;

  Submit("AN");  // begins ANT, but is no word on the board
  EXPECT_TRUE(_panel->IsMissShown());
  EXPECT_EQ(line->GetText(), "AN");
  EXPECT_EQ(_panel->TypedLine(), "");
  EXPECT_EQ(line->_color, _panel->_colorMiss);
  EXPECT_NE(line->_color, normal);
  EXPECT_TRUE(strike->IsActiveInHierarchy());
  EXPECT_GE(strike->GetComponent<RectTransform>()->_size.x, line->PreferredWidth());
  EXPECT_FALSE(cursor->IsActiveSelf());
  EXPECT_EQ(_blocks["ANT"]->MarkStep(), ChainStep::None) << "a missed word marks no block";
  Frames(test::FramesFor(_panel->_shakeTime) - 4);
  EXPECT_EQ(line->GetText(), "AN") << "still up while the bar shakes";
  Frames(4);
  EXPECT_FALSE(_panel->IsMissShown());
  EXPECT_EQ(line->GetText(), "");
  EXPECT_FALSE(strike->IsActiveInHierarchy());
  EXPECT_TRUE(cursor->IsActiveSelf());
  EXPECT_EQ(line->_color, normal);

  // Typing on: the miss goes and the letter is the whole line.
  Submit("BEES");
  ASSERT_TRUE(_panel->IsMissShown());
  Frames(3);
  TypeLine("B");
  EXPECT_FALSE(_panel->IsMissShown());
  EXPECT_EQ(line->GetText(), "B");
  EXPECT_FALSE(strike->IsActiveInHierarchy());
  EXPECT_EQ(_panel->_trShake->_localPosition, home) << "the bar stops where it was";
  EXPECT_EQ(_blocks["BEE"]->MarkStep(), ChainStep::Start);
  TypeLine("EE");
  _panel->OnClickInput();
  EXPECT_EQ(_game->_listMatch.size(), 1u) << "the word typed after a miss is the whole word";

  // Back over a miss only takes it away; Enter over a miss submits nothing typed.
  Submit("XYZ");
  ASSERT_TRUE(_panel->IsMissShown());
  _panel->OnClickBack();
  EXPECT_EQ(line->GetText(), "");
  EXPECT_FALSE(_panel->IsMissShown());
  Submit("XYZ");
  Debug::Drain();
  _panel->OnClickInput();
  const auto log = Debug::Drain();
  EXPECT_EQ(test::CountLines(log, "FindMatchedBlock : "), 1);
  EXPECT_EQ(test::CountLines(log, "FindMatchedBlock : XYZ"), 0);
  EXPECT_FALSE(_panel->IsMissShown()) << "an empty Enter is no miss";
}

TEST_F(PlayAids, AScriptedGameIsCountedAndItsRecordKeepsTheAccuracyAndTheMethod) {
  Deal();
  Submit("ANT", InputSource::Keyboard);
  Submit("BXX", InputSource::Keyboard);  // a miss
  TypeLine("BEQ", InputSource::Screen);
  _panel->OnClickBack(InputSource::Screen);
  TypeLine("E", InputSource::Screen);
  _panel->OnClickInput(InputSource::Screen);
  Frames(1);
  const TypingStats& stats = _game->_typingStats;
  EXPECT_EQ(stats.LettersTyped(), 3 + 3 + 4);
  EXPECT_EQ(stats.LettersAccepted(), 6);
  EXPECT_EQ(stats.WrongSubmits(), 1);
  EXPECT_EQ(stats.Backspaces(), 1);
  EXPECT_EQ(stats.Method(), InputMethod::Mixed);
  EXPECT_EQ(_game->_totalChar, stats.LettersAccepted()) << "the game's own count of accepted letters agrees";

  const std::int32_t before = InitManager::GetRecordData()->Count();
  EndGame();
  Frames(test::FramesFor(1.5f));
  const RecordData* records = InitManager::GetRecordData();
  ASSERT_EQ(records->Count(), before + 1);
  const RecordItem* mine = nullptr;
  for (const RecordItem& r : records->_listRecord)
    if (r._charTotal == 6) mine = &r;
  ASSERT_NE(mine, nullptr);
  EXPECT_NEAR(mine->_accuracy, 0.6f, 1e-5);
  EXPECT_EQ(mine->_inputMethod, InputMethod::Mixed);

  // The result panel shows it.
  ASSERT_TRUE(Shown("UIGameResult"));
  EXPECT_EQ(Get<Text>("TextAccuracy")->GetText().rfind("60%", 0), 0u) << Get<Text>("TextAccuracy")->GetText();
  EXPECT_NE(Get<Text>("TextTypoCost")->GetText().find("Misses cost"), std::string::npos);

  // A new game counts from zero.
  Click("ButtonRestart");
  Frames(test::FramesFor(0.5f));
  EXPECT_EQ(_game->_typingStats.LettersTyped(), 0);
}

TEST_F(PlayAids, ASnapshotKeepsTheCountsAndAResumedGameGoesOnFromThem) {
  Deal();
  Submit("ANT", InputSource::Keyboard);
  Submit("QQQ", InputSource::Keyboard);
  const TypingStats::Counts counts = _game->_typingStats.GetCounts();
  ASSERT_TRUE(_game->_boardData->Save());
  _game->_typingStats.Reset();
  ASSERT_TRUE(_game->_boardData->LoadInfo());
  const TypingStats& back = _game->_typingStats;
  EXPECT_EQ(back.LettersTyped(), counts.lettersTyped);
  EXPECT_EQ(back.WrongSubmits(), 1);
  EXPECT_FLOAT_EQ(back.MissTime(), counts.missTime);
  EXPECT_EQ(back.GetCounts().letterCount, counts.letterCount);
  EXPECT_EQ(back.Method(), InputMethod::Keyboard);
}

}  // namespace
}  // namespace wf
