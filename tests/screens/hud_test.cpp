// The game screen's heads-up display: the top bar, the message line, the pop-ups, the level-up
// banner, the tutorial and the pause menu, driven by the game core's events.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/CellManager.h"
#include "core/InitManager.h"
#include "platform/text/TextRenderer.h"
#include "screens/SceneChanger.h"
#include "screens/UIGame.h"
#include "screens/UIGameMenuBar.h"
#include "screens/UIGameMessage.h"
#include "screens/UIPanelCombo.h"
#include "screens/UIPanelScore.h"
#include "screens/UIStartCountdown.h"
#include "tests/screens/game_screen_fixture.h"

namespace wf {
namespace {

using nlohmann::json;
using test::FramesFor;

// Sounds are checked through the debug log: a test clears the log, acts, and looks for this text,
// so it has to match the logged line to the letter.
constexpr const char* kClickSound = "SoundPlay : 100, False";
constexpr const char* kLevelUpSound = "SoundPlay : 220, False";

// All four comparisons are strict, so rectangles that only share an edge do not overlap: with one
// ending at x 10 and the next starting at x 10, 10 < 10 fails and the answer is false.
bool Overlap(const Rect& i_a, const Rect& i_b) {
  return i_a.x < i_b.xMax() && i_b.x < i_a.xMax() && i_a.y < i_b.yMax() && i_b.y < i_a.yMax();
}

// Starts each test on the freshly opened game screen, tutorial still up, with the top bar looked
// up. Tests that need running play call CloseTutorial, and SkipCountdown where the countdown
// matters, themselves.
class Hud : public test::GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    _bar = Get<UIGameMenuBar>("UIGameMenuBar");
    ASSERT_NE(_bar, nullptr);
  }
  // The label holds two lines in one string: the running score, then the best score in a smaller
  // size tag. Tests compare the whole string, markup included.
  std::string ScoreText() const { return _bar->_textScore->GetText(); }
  std::string Message() const { return Get<UIGameMessage>("UIGameMessage")->_textMessage->GetText(); }
  // Reads the log from disk again at each call, one JSON object per line in the order written, so
  // back() is the latest event. A log that does not exist gives an empty list, which is why
  // callers check for that before back(); a malformed line throws from json::parse.
  std::vector<json> Analytics() const {
    std::vector<json> out;
    std::ifstream in(_saveDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }
  // Points into the loaded scene and owns nothing. A test that loads the scene again must look it
  // up again, together with _game, before using either.
  UIGameMenuBar* _bar = nullptr;
};

TEST_F(Hud, TheScreenOpensPausedOnTheTutorialOverThePauseMenu) {
  EXPECT_TRUE(_game->_isGamePause);
  EXPECT_TRUE(Shown("UIPanelTutorial"));
  EXPECT_TRUE(Shown("UIGameMenuPanel")) << "every Paused(true) shows the menu, the tutorial's too";
  const GameObject* tutorial = Find("UIPanelTutorial");
  // Sibling indices only say who is drawn on top among children of one parent, so the shared
  // parent is checked before the indices are compared.
  EXPECT_EQ(tutorial->Parent(), Find("UIGameMenuPanel")->Parent());
  EXPECT_GT(tutorial->SiblingIndex(), Find("UIGameMenuPanel")->SiblingIndex()) << "the tutorial is drawn above the menu";
  EXPECT_EQ(Get<FocusScope>("UIPanelTutorial")->_defaultButton.Get(), Get<Button>("ButtonTutorialClose"));
  EXPECT_EQ(Get<FocusScope>("UIPanelTutorial")->_onBack.Count(), 0u) << "Escape stays the game's back key";
  EXPECT_FALSE(Get<Button>("ButtonMenu")->_navigable);
  EXPECT_FALSE(Get<Button>("ButtonTest")->_navigable);
  // Pop-ups wait hidden; the message line, built shown with no time left, hid in its first frame.
  EXPECT_FALSE(Shown("UIPanelCombo"));
  EXPECT_FALSE(Shown("UIPanelScore"));
  EXPECT_FALSE(Shown("UIGameMessage"));
  EXPECT_FALSE(Shown("UIGameLevelUp"));
  EXPECT_FALSE(Shown("UIGameResult"));
  EXPECT_EQ(_bar->_textLevel->GetText(), "Lv.1");
  EXPECT_EQ(ScoreText(), "0\n<size=38>0</size>");
  // The core sets its first level up after the bar was made; the bar looks again 0.5 s later.
  Frames(FramesFor(0.5f));
  // A target above zero shows that the level really was set up, so the slider's maximum is not
  // compared with an unset 0 below.
  EXPECT_GT(_game->CurTotalScore(), 0);
  EXPECT_EQ(_bar->_sliderLevel->_minValue, static_cast<float>(_game->_beforeTotalScore));
  EXPECT_EQ(_bar->_sliderLevel->_maxValue, static_cast<float>(_game->CurTotalScore()));
}

TEST_F(Hud, TheBestScoreLineIsReadOnceWhenTheScreenOpens) {
  // The best is stored and saved before the new run, so the scene loaded below can only know 12345
  // by reading it back.
  InitManager::GetUserData()->SetScore(12345);
  ASSERT_TRUE(InitManager::GetUserData()->Save());
  NewRun();
  RegisterGame();
  _engine->LoadSceneNow("Game");
  Frames(1);
  // The scene was loaded afresh, so the pointers taken in SetUp belong to the old one and both are
  // fetched again.
  _game = GameManager::Instance();
  _bar = Get<UIGameMenuBar>("UIGameMenuBar");
  EXPECT_EQ(ScoreText(), "0\n<size=38>12,345</size>");
  InitManager::GetUserData()->SetScore(99999);
  _game->_score = 3;
  // The shown score climbs by one a frame over so small a gap, so three frames bring it from 0 to
  // 3. The text has then been rewritten since the stored best changed, and still carries the old
  // best.
  Frames(3);
  EXPECT_EQ(ScoreText(), "3\n<size=38>12,345</size>");
}

// How to play covers the look-ahead marks (by their pictures), the fuse, diagonal neighbours and
// the wider boards of the levels, and stays readable: everything inside the panel, below the ad
// strip, each text within its box and no two texts on one another.
TEST_F(Hud, TheTutorialShowsTheMarksTheFuseDiagonalsAndLevelsReadably) {
  GameObject* tutorial = Find("UIPanelTutorial");
  ASSERT_TRUE(tutorial && tutorial->IsActiveInHierarchy());
  std::vector<Image*> images;
  tutorial->GetComponentsInChildren(images);
  std::vector<std::string> pictures;
  for (const Image* i : images) pictures.push_back(i->_sprite);
  for (const char* mark : {"Pictures/mark_start", "Pictures/mark_link", "Pictures/mark_ignite", "Pictures/mark_break"})
    EXPECT_TRUE(std::find(pictures.begin(), pictures.end(), mark) != pictures.end()) << mark;

  std::vector<Text*> texts;
  tutorial->GetComponentsInChildren(texts);
  std::string all;
  // The line break keeps a topic from being found across the end of one text and the start of the
  // next. The search below is case sensitive and takes parts of words, so "mark" is also found in
  // "marks".
  for (const Text* t : texts) all += t->GetText() + "\n";
  for (const char* topic : {"mark", "fuse", "corners", "level", "wider"})
    EXPECT_NE(all.find(topic), std::string::npos) << topic << " in:\n" << all;

  // Canvas y grows downwards, so "below the ad strip" means a larger y, and yMax is the lower
  // edge.
  const Rect panel = Find("UIPanelTutorial")->FindChild("Panel")->GetComponent<RectTransform>()->CanvasBounds();
  EXPECT_GE(panel.y, 50) << "below the ad strip";
  EXPECT_LE(panel.yMax(), 1280);
  std::vector<RectTransform*> rects;
  tutorial->GetComponentsInChildren(rects);
  for (const RectTransform* rt : rects) {
    const GameObject* o = rt->gameObject();
    // The root and the panel's own pieces are the frame, not its contents; everything else with a
    // rectangle, hidden or shown, has to lie within Panel.
    if (o == tutorial || o->Name() == "Panel" || o->Name() == "PanelFill") continue;
    const Rect r = rt->CanvasBounds();
    EXPECT_TRUE(r.x >= panel.x && r.xMax() <= panel.xMax() && r.y >= panel.y && r.yMax() <= panel.yMax()) << o->Name();
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Rect a = texts[i]->gameObject()->GetComponent<RectTransform>()->CanvasBounds();
    // Best-fit texts are let off the width check only; they still count in the overlap check
    // below. The half unit allows for rounding in the measured width.
    if (!texts[i]->_bestFit) {
      EXPECT_LE(texts[i]->PreferredWidth(), a.width + 0.5f) << texts[i]->GetText();
    }
    // Starting at i + 1 compares each pair once and never a text with itself.
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Rect b = texts[j]->gameObject()->GetComponent<RectTransform>()->CanvasBounds();
      EXPECT_FALSE(Overlap(a, b)) << texts[i]->GetText() << " / " << texts[j]->GetText();
    }
  }
  EXPECT_TRUE(Shown("ButtonTutorialClose"));
}

TEST_F(Hud, AResumedGameShowsItsLevelFromTheFirstFrame) {
  _game->_curLevel = 5;
  _game->InitLevel();
  // The level is set and initialised before the save, so the snapshot holds level 5 when the next
  // run loads it.
  ASSERT_TRUE(_game->_boardData->Save());
  NewRun();
  RegisterGame();
  _engine->LoadSceneNow("Game");
  // One frame only: a new game's bar gets its range at the second look 0.5 s later, but a resumed
  // game must show the right level and range without that wait.
  Frames(1);
  _game = GameManager::Instance();
  _bar = Get<UIGameMenuBar>("UIGameMenuBar");
  ASSERT_EQ(_game->_curLevel, 5) << "the snapshot was resumed";
  EXPECT_EQ(_bar->_textLevel->GetText(), "Lv.5");
  EXPECT_EQ(_bar->_sliderLevel->_minValue, static_cast<float>(_game->_beforeTotalScore));
  EXPECT_EQ(_bar->_sliderLevel->_maxValue, static_cast<float>(_game->CurTotalScore()));
}

// The best line stays fixed while a game runs, but a restart reads it again without the scene
// being reloaded: 37 becomes the best at the game over and then stands under the new game's 0.
TEST_F(Hud, ARestartShowsTheBestAsItIsNow) {
  CloseTutorial();
  SkipCountdown();
  _game->_score = 37;
  EndGame();  // the game over stores the new best
  Frames(FramesFor(1.5f));
  ASSERT_TRUE(Shown("UIGameResult"));
  Click("ButtonRestart");
  Frames(FramesFor(0.4f));
  ASSERT_EQ(_game->_score, 0) << "a new game";
  EXPECT_EQ(ScoreText(), "0\n<size=38>37</size>");
}

// The top bar's small figures say what they are, each inside the bar and clear of the others.
TEST_F(Hud, TheTopBarsSmallFiguresHaveCaptionsInsideTheBar) {
  const Rect bar = Get<RectTransform>("UIGameMenuBar")->CanvasBounds();
  TextRenderer measure;
  // The places already occupied in the bar. Each caption is compared with these, not with the
  // other captions.
  std::vector<std::pair<std::string, Rect>> taken;
  for (const char* name : {"TextLevel", "SliderLevel", "TextScore", "TextSpeed", "UIItemGauge", "TextTime", "SliderTime",
                           "ButtonMenu", "ItemGaugeIcon"})
    taken.emplace_back(name, Get<RectTransform>(name)->CanvasBounds());
  const struct {
    const char* name;
    const char* text;
  } captions[] = {{"CaptionLevel", "LEVEL"}, {"CaptionBest", "BEST"}, {"CaptionItem", "ITEM"}};
  for (const auto& c : captions) {
    SCOPED_TRACE(c.name);
    const Text* t = Get<Text>(c.name);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(Shown(c.name));
    EXPECT_EQ(t->GetText(), c.text);
    const Rect r = t->gameObject()->GetComponent<RectTransform>()->CanvasBounds();
    // Measured at the caption's own font size, so a larger font or a longer word fails here even
    // though the box itself still lies inside the bar.
    EXPECT_GE(r.width, measure.Measure(c.text, t->_fontSize).width) << "the word fits its box";
    EXPECT_TRUE(r.x >= bar.x && r.xMax() <= bar.xMax() && r.y >= bar.y && r.yMax() <= bar.yMax());
    for (const auto& [name, other] : taken) {
      // The best's caption stands beside the best, inside the score's two-line box.
      if (std::string(c.name) == "CaptionBest" && name == "TextScore") continue;
      EXPECT_FALSE(r.x < other.xMax() && other.x < r.xMax() && r.y < other.yMax() && other.y < r.yMax()) << name;
    }
  }
}

TEST_F(Hud, ClosingTheTutorialStartsThePlayWithGameStartForTwoSeconds) {
  Debug::Clear();
  Click("ButtonTutorialClose");
  EXPECT_TRUE(Debug::Contains(kClickSound));
  // FramesFor(0.4f) is 24 frames plus 2 to spare, 26 in all. Stopping 4 short gives 22 frames,
  // safely before the 24th, and the 4 run next pass it. The other delay checks here use the same
  // pair of steps.
  Frames(FramesFor(0.4f) - 4);
  EXPECT_TRUE(_game->_isGamePause) << "closes only 0.4 s after the click";
  EXPECT_TRUE(Shown("UIPanelTutorial"));
  Frames(4);
  EXPECT_FALSE(_game->_isGamePause);
  EXPECT_FALSE(Shown("UIPanelTutorial"));
  EXPECT_FALSE(Shown("UIGameMenuPanel")) << "Paused(false) takes the menu away";
  EXPECT_TRUE(Shown("UIGameMessage"));
  EXPECT_EQ(Message(), "GameStart");
  // The message went up within the last 4 frames, so after 114 more it has been up for at most
  // 117, short of the 120 that make two seconds. Another 8 bring it to at least 122.
  Frames(114);
  EXPECT_TRUE(Shown("UIGameMessage"));
  Frames(8);
  EXPECT_FALSE(Shown("UIGameMessage"));
}

TEST_F(Hud, TheScoreCountsUpByATenthOfTheGapAndAtLeastOne) {
  CloseTutorial();
  Hold(true);  // the bar reads the core every frame either way
  _game->_score = 1000;
  std::vector<int> shown;
  // The limit of 200 frames ends the loop if the count never arrives; the check of shown.back()
  // then reports it.
  for (int f = 0; f < 200 && _bar->_curScore != 1000; ++f) {
    Frames(1);
    shown.push_back(_bar->_curScore);
  }
  ASSERT_GE(shown.size(), 3u);
  // The gap is taken anew each frame: 1000 / 10 gives 100, then 900 / 10 gives 90 and 190, then
  // 810 / 10 gives 81 and 271.
  EXPECT_EQ(shown[0], 100);
  EXPECT_EQ(shown[1], 190);
  EXPECT_EQ(shown[2], 271);
  EXPECT_EQ(shown.back(), 1000);
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const int gapBefore = 1000 - shown[i - 1];
    // Integer division would give 0 for gaps under 10 and the count would stop short of the score,
    // hence the step of at least 1. A gap of 20 still moves by 2, a gap of 19 by 1.
    const int expected = gapBefore / 10 < 2 ? 1 : gapBefore / 10;
    EXPECT_EQ(shown[i] - shown[i - 1], expected) << "step " << i;
  }
  EXPECT_EQ(ScoreText(), "1,000\n<size=38>0</size>");
  // The slider stops at its maximum, so 1000 is expected only where the level's target is at least
  // that high.
  EXPECT_EQ(_bar->_sliderLevel->Value(), std::min(1000.0f, _bar->_sliderLevel->_maxValue));
}

TEST_F(Hud, TheTimeReadsMinutesAndTwoDigitSeconds) {
  Hold(true);
  const struct {
    float left;
    const char* text;
  } cases[] = {{59.9f, "0 : 59"}, {60.0f, "1 : 00"}, {0.4f, "0 : 00"}, {125.7f, "2 : 05"}, {300.0f, "5 : 00"}};
  for (const auto& c : cases) {
    _game->_gameTimeMax = 300;
    // The core counts time used, while the bar shows time left. Seconds are cut, not rounded: 59.9
    // left reads 0 : 59, and 125.7 is 125 whole seconds, 2 : 05. The slider holds the share left,
    // here 125.7 / 300 = 0.419.
    _game->_gameTime = 300 - c.left;
    Frames(1);
    EXPECT_EQ(_bar->_textTime->GetText(), c.text) << c.left;
    EXPECT_NEAR(_bar->_sliderTime->Value(), c.left / 300, 1e-5) << c.left;
  }
  // No time limit: the display stays as it was.
  _game->_gameTimeMax = 0;
  // The last case left _gameTime at 0, so a bar that went on computing would show 0 : 00. The 5 :
  // 00 still standing proves that the text was not touched.
  Frames(1);
  EXPECT_EQ(_bar->_textTime->GetText(), "5 : 00");
}

TEST_F(Hud, TheSpeedIsCharactersPerMinuteAndZeroWithNoTime) {
  Hold(true);
  _game->_totalChar = 40;
  // With no time used the rate would divide by zero, so the bar must show a plain 0.
  _game->_gameTime = 0;
  Frames(1);
  EXPECT_EQ(_bar->_textSpeed->GetText(), "0<size=28>/m</size>");
  // 40 characters in 25 seconds are 40 * 60 / 25 = 96 a minute.
  _game->_gameTime = 25;
  Frames(1);
  EXPECT_EQ(_bar->_textSpeed->GetText(), "96<size=28>/m</size>");
}

TEST_F(Hud, TheItemGaugeEasesTowardsTheCoreAndRestartEmptiesTheBar) {
  // The tutorial is closed first so that finding it shown at the end can only be the restart's
  // doing.
  CloseTutorial();
  Hold(true);
  UseRow(Row(1, 3, 2, 1, 10));
  _game->_itemGauge = 10;  // a full gauge
  Frames(1);
  // Each frame covers a tenth of what is left to the full 1: 0 + 0.1 * 1 = 0.1, then 0.1 + 0.1 *
  // 0.9 = 0.19.
  EXPECT_NEAR(_bar->_imageItemGauge->_fillAmount, 0.1f, 1e-5);
  Frames(1);
  EXPECT_NEAR(_bar->_imageItemGauge->_fillAmount, 0.19f, 1e-5);
  _game->_score = 50;
  // Counting up to 50 takes 29 frames: 11 steps of 5 down to 2 bring it to 32, then 18 single
  // steps. 40 leave some to spare.
  Frames(40);
  ASSERT_EQ(_bar->_curScore, 50);

  _game->RestartGame();  // as the result panel's restart does
  // No frame runs between the restart and these checks, so the bar has to be reset within the call
  // itself and not ease back to zero.
  EXPECT_EQ(ScoreText(), "0\n<size=38>0</size>");
  EXPECT_EQ(_bar->_curScore, 0);
  EXPECT_EQ(_bar->_itemGaugeRate, 0);
  EXPECT_EQ(_bar->_imageItemGauge->_fillAmount, 0);
  EXPECT_EQ(_bar->_textLevel->GetText(), "Lv.1");
  EXPECT_TRUE(Shown("UIPanelTutorial")) << "every new game opens on the tutorial";
}

TEST_F(Hud, TheComboPopUpGrowsWithTheComboAndClosesWithItsFirstDelay) {
  _game->_delCombo.Raise(5, Vec3{1, 2, 0});
  auto* combo = Get<UIPanelCombo>("UIPanelCombo");
  const Vec3 placed = combo->gameObject()->_localPosition;
  EXPECT_TRUE(Shown("UIPanelCombo"));
  EXPECT_EQ(combo->_textCombo->GetText(), "x5");
  // The two sizes seen here, 80 for a combo of 5 and 74 for 2, both fit 70 plus 2 per combo.
  EXPECT_EQ(combo->_textCombo->_fontSize, 80);
  EXPECT_EQ(combo->gameObject()->_localPosition, placed) << "the combo keeps the layout's place";
  const float spin = combo->_rtGlow->gameObject()->_localRotation;
  Frames(3);
  // The glow turns 10 degrees back each frame, 30 over the three.
  EXPECT_FLOAT_EQ(combo->_rtGlow->gameObject()->_localRotation, spin - 30);

  // The 3 frames already run count towards the second, so the next combo comes 60 frames after the
  // first.
  Frames(60 - 3);  // a second combo one second after the first
  _game->_delCombo.Raise(2, Vec3{});
  EXPECT_EQ(combo->_textCombo->GetText(), "x2");
  EXPECT_EQ(combo->_textCombo->_fontSize, 74);
  // Counted from the first show, this is frame 60 + 28 = 88, just before the 90 of 1.5 s; the 4
  // frames after it reach 92. The second combo changes the text but does not put off the closing.
  Frames(FramesFor(0.5f) - 4);
  EXPECT_TRUE(Shown("UIPanelCombo"));
  Frames(4);
  EXPECT_FALSE(Shown("UIPanelCombo")) << "closed 1.5 s after the first show";
}

TEST_F(Hud, TheScorePopUpShowsThePointsInItsOwnPlace) {
  auto* score = Get<UIPanelScore>("UIPanelScore");
  // Taken before the event, so the comparison below would notice the pop-up moving to the position
  // the event carries.
  const Vec3 placed = score->_rtRoot->gameObject()->Position();
  _game->_delScore.Raise(7, Vec3{1.5f, -0.5f, 0});
  EXPECT_TRUE(Shown("UIPanelScore"));
  EXPECT_EQ(score->_textScore->GetText(), "+7");
  EXPECT_EQ(score->_textScoreShadow->GetText(), "+7");
  EXPECT_EQ(score->_rtRoot->gameObject()->Position(), placed) << "not on the chain, whose words may stay";
  const float r0 = score->_rtGlow[0]->gameObject()->_localRotation, r1 = score->_rtGlow[1]->gameObject()->_localRotation;
  Frames(2);
  // The two glows turn at different speeds, 5 and 3 a frame, so two frames give 10 and 6.
  EXPECT_FLOAT_EQ(score->_rtGlow[0]->gameObject()->_localRotation, r0 - 10);
  EXPECT_FLOAT_EQ(score->_rtGlow[1]->gameObject()->_localRotation, r1 - 6);
  // Takes off the 2 frames already run, so the closing is checked 92 frames after the show.
  Frames(FramesFor(1.5f) - 2);
  EXPECT_FALSE(Shown("UIPanelScore"));
}

TEST_F(Hud, ALevelUpShowsTheBannerForTwoSecondsAndUpdatesTheBar) {
  CloseTutorial();
  Hold(true);
  Debug::Clear();
  _game->GameLevelUp();
  EXPECT_TRUE(Shown("UIGameLevelUp"));
  EXPECT_TRUE(Debug::Contains(kLevelUpSound));
  EXPECT_EQ(_bar->_textLevel->GetText(), "Lv.2");
  // No frame has run since the level up, so the new range must come with the event and not with a
  // later look at the core.
  EXPECT_EQ(_bar->_sliderLevel->_minValue, static_cast<float>(_game->_beforeTotalScore));
  EXPECT_EQ(_bar->_sliderLevel->_maxValue, static_cast<float>(_game->CurTotalScore()));
  Frames(FramesFor(2) - 4);
  EXPECT_TRUE(Shown("UIGameLevelUp"));
  Frames(4);
  EXPECT_FALSE(Shown("UIGameLevelUp"));
  // Shown again at the next level: hidden again two seconds later.
  _game->GameLevelUp();
  EXPECT_TRUE(Shown("UIGameLevelUp"));
  Frames(FramesFor(2));
  EXPECT_FALSE(Shown("UIGameLevelUp"));
}

// Every pop-up of the play (the points, the combo, the level-up, a message and the start
// countdown, all at once) stays off the words on the board, the pause button and the fuse: judged by
// every shown rectangle of each pop-up and by every run of its text in the frame as drawn.
TEST_F(Hud, PopUpsStayOffTheBoardsBlocksAndThePauseButton) {
  CloseTutorial();
  SkipCountdown();
  Frames(FramesFor(1));  // the first blocks have grown in
  Hold(true);
  std::vector<Rect> keepClear;
  Vec3 chainCentre{};
  // An entry may no longer lead to a block, so each is tested before use. The centre ends up on
  // the last block found.
  for (const auto& ref : _game->_listBlock)
    if (const WordBlock* b = ref.Get()) {
      keepClear.push_back(b->_rtRoot->CanvasBounds());
      chainCentre = b->Position();  // a chain's centre is where a block is
    }
  // Guards against a near-empty board, on which the pop-ups would stay clear of the words without
  // proving anything.
  ASSERT_GE(keepClear.size(), 20u);
  keepClear.push_back(Get<RectTransform>("ButtonMenu")->CanvasBounds());
  keepClear.push_back(Get<RectTransform>("FuseGauge")->CanvasBounds());  // a new chain's fuse may run meanwhile

  // Both events carry the position of a real block, so a pop-up that moved to its chain would land
  // on a word and fail.
  _game->_delScore.Raise(24, chainCentre);
  _game->_delCombo.Raise(12, chainCentre);
  _game->GameLevelUp();
  _game->_delShuffle.Raise();
  // The 20 frames below are a third of a second, so even with the time running more than 3.1 is
  // left and the countdown still reads 3.
  _board->_initTime = 3.5f;  // the countdown of a restarted game, over its old blocks
  Frames(20);                // the banner has grown in
  // Each pop-up is listed by object name for the walk through its rectangles, and by text for
  // finding it in the drawn frame.
  const std::vector<std::pair<const char*, std::string>> popups{{"UIPanelScore", "+24"},
                                                                {"UIPanelCombo", "x12"},
                                                                {"UIGameLevelUp", "LEVEL UP!"},
                                                                {"UIGameMessage", "Shuffle"},
                                                                {"TextCountdown", "3"}};
  for (const auto& [name, text] : popups) {
    SCOPED_TRACE(name);
    GameObject* root = Find(name);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->IsActiveInHierarchy());
    // Walks the tree by hand through ShownChildren, so a hidden child and all below it are left
    // out: only what the player sees has to keep clear.
    std::vector<GameObject*> todo{root};
    int rects = 0;
    while (!todo.empty()) {
      GameObject* o = todo.back();
      todo.pop_back();
      for (GameObject* c : o->ShownChildren()) todo.push_back(c);
      const auto* rt = o->GetComponent<RectTransform>();
      // The children were queued before this test, so an object without a rectangle does not hide
      // those below it.
      if (!rt) continue;
      ++rects;
      for (const Rect& r : keepClear) EXPECT_FALSE(Overlap(rt->CanvasBounds(), r)) << o->Name();
    }
    // Without a single rectangle the loop above would compare nothing and pass.
    EXPECT_GT(rects, 0);
  }

  TextRenderer measure;
  std::vector<std::string> found;
  // The second check uses the frame as drawn, because a text can run past its rectangle or be
  // scaled, which the layout alone does not show.
  for (const DrawItem& item : _engine->BuildDrawList().items) {
    if (item.kind != DrawItem::Kind::Text) continue;
    // Items are matched by their whole text, since a draw item is compared here without knowing
    // which object made it.
    const auto popup = std::find_if(popups.begin(), popups.end(), [&](const auto& p) { return p.second == item.text.text; });
    if (popup == popups.end()) continue;
    found.push_back(item.text.text);
    // The size is measured at the item's font size and then multiplied by its scale, giving the
    // area covered on the canvas.
    const TextSize size = measure.Measure(item.text.text, item.text.fontSize);
    const Rect run{item.text.pos.x, item.text.pos.y, size.width * item.text.scale, size.height * item.text.scale};
    for (const Rect& r : keepClear) EXPECT_FALSE(Overlap(run, r)) << item.text.text;
  }
  // A pop-up whose text was never drawn would slip through the loop above unchecked, so each one
  // must have been found.
  for (const auto& [name, text] : popups)
    EXPECT_TRUE(std::find(found.begin(), found.end(), text) != found.end()) << text << " is drawn";
}

TEST_F(Hud, TheBackKeyPausesAndPressingItAgainKeepsTheMenu) {
  CloseTutorial();
  ASSERT_FALSE(_game->_isGamePause);
  Debug::Clear();
  PressBack();
  EXPECT_TRUE(Debug::Contains(kClickSound));
  EXPECT_TRUE(_game->_isGamePause);
  EXPECT_TRUE(Shown("UIGameMenuPanel"));
  Find("UIGameMenuPanel")->SetActive(false);  // even if the menu went away, the back key brings it back
  PressBack();
  EXPECT_TRUE(_game->_isGamePause) << "the back key only pauses";
  EXPECT_TRUE(Shown("UIGameMenuPanel"));

  Click("ButtonResume");
  // Resuming waits 0.4 s after the click, as closing the tutorial does: still paused after 22
  // frames, playing after 26.
  Frames(FramesFor(0.4f) - 4);
  EXPECT_TRUE(_game->_isGamePause);
  Frames(4);
  EXPECT_FALSE(_game->_isGamePause);
  EXPECT_FALSE(Shown("UIGameMenuPanel"));
}

TEST_F(Hud, ExitDuringAGameKeepsItAndLogsTheTimeLeft) {
  CloseTutorial();
  SkipCountdown();
  _game->_gameTimeMax = 300;
  _game->_gameTime = 40;
  _game->_score = 77;
  Click("ButtonMenu");
  Frames(1);
  ASSERT_TRUE(Shown("UIGameMenuPanel"));
  Click("ButtonGameExit");
  // Checked before any frame runs, so the snapshot and the log entry are made at the click and do
  // not wait for the change of scene.
  EXPECT_TRUE(_game->_boardData->IsSaved());
  const std::vector<json> events = Analytics();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["name"], "game_exit");
  // The order of the parameters is part of the check: score first, time second.
  EXPECT_EQ(events.back()["parameters"][0], json::parse(R"({"name":"score","type":"int","value":77})"));
  EXPECT_EQ(events.back()["parameters"][1]["name"], "game_time");
  EXPECT_EQ(events.back()["parameters"][1]["type"], "double");
  // The time logged is what is left, 300 - 40 = 260. The match can be exact because the menu
  // stopped the clock before the frame above ran.
  EXPECT_DOUBLE_EQ(events.back()["parameters"][1]["value"].get<double>(), 260.0);
  EXPECT_TRUE(_game->_isGamePause) << "the exit does not unpause";
  Frames(FramesFor(0.4f) - 4);
  EXPECT_EQ(SceneChanger::Instance()->_curScene, SceneChanger::SCENETAG::NONE);
  Frames(4);
  EXPECT_EQ(SceneChanger::Instance()->_curScene, SceneChanger::SCENETAG::TITLE);
}

TEST_F(Hud, AfterTheGameTheBackKeyStillOpensTheMenuAndExitSavesNoSnapshot) {
  CloseTutorial();
  SkipCountdown();
  EndGame();
  ASSERT_TRUE(_game->_isGameOver);
  EXPECT_TRUE(Shown("UIGameMessage"));
  EXPECT_EQ(Message(), "TimeOver");
  PressBack();
  EXPECT_TRUE(Shown("UIGameMenuPanel"));
  Click("ButtonGameExit");
  // A finished game leaves no snapshot to resume, unlike an exit in mid-game, though the exit is
  // logged in both cases.
  EXPECT_FALSE(_game->_boardData->IsSaved());
  ASSERT_FALSE(Analytics().empty());
  EXPECT_EQ(Analytics().back()["name"], "game_exit");
}

TEST_F(Hud, TimeOverThenTheResultPanelOneAndAHalfSecondsLater) {
  CloseTutorial();
  SkipCountdown();
  EndGame();
  EXPECT_EQ(Message(), "TimeOver");
  // 88 frames fall just short of the 90 in 1.5 s; the 4 after them reach 92.
  Frames(FramesFor(1.5f) - 4);
  EXPECT_FALSE(Shown("UIGameResult"));
  Frames(4);
  EXPECT_TRUE(Shown("UIGameResult"));
  EXPECT_TRUE(Shown("UIGameMessage")) << "the message is still up";
  // The panel's default button is the one that holds the focus when it opens, so a restart is at
  // hand from the keyboard.
  EXPECT_EQ(Get<FocusScope>("UIGameResult")->_defaultButton.Get(), Get<Button>("ButtonRestart"));
}

TEST_F(Hud, TheShuffleHasItsMessage) {
  // The event shows the message at once; no frame is needed before the checks.
  _game->_delShuffle.Raise();
  EXPECT_EQ(Message(), "Shuffle");
  EXPECT_TRUE(Shown("UIGameMessage"));
}

TEST_F(Hud, TheTestButtonMakesOneAreaBlastAtTheOrigin) {
  // Counted beforehand so that the check is on what this one click adds, whatever the scene
  // already holds.
  const std::size_t before = test::RootsNamed(*_engine, "Prefabs/EffBoomArea").size();
  Click("ButtonTest");
  const auto after = test::RootsNamed(*_engine, "Prefabs/EffBoomArea");
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(after.back()->Position(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace wf
