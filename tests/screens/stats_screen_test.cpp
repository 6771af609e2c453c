// The stats screen: the chart's points against the records (each metric, the moving average,
// the last 50 or all, the best marked, the filter), the heatmap's tints and a key's numbers,
// the totals, and the ways in (title, records) and back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/App.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/Chart.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "save/RecordData.h"
#include "save/StatsData.h"
#include "screens/SceneChanger.h"
#include "screens/UIStats.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// The tests fill the saved data first and then call Open(), so the screen is built over data that
// is already there. Press() works the buttons, and the results are checked against figures worked
// out again from the formulas in Store().
class StatsScreen : public test::EngineTest {
 protected:
  // Init() has to come before Store() and the tests' own data calls, which fetch their objects
  // from InitManager.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
    InitManager::Init();
  }
  // n records in the order played: game i scores i * 7 % 50 + i, types i * 10 characters in 60 s
  // (every third by keyboard, the rest on the screen's keys), at an accuracy of i % 5 tenths
  // above a half (unknown for game 0).
  void Store(int n) {
    RecordData* records = InitManager::GetRecordData();
    for (int i = 0; i < n; ++i) {
      RecordItem r;
      // For game 7 this is 49 + 7 = 56 and for game 10 it is 20 + 10 = 30, so scores do not rise
      // with the order played.
      r._score = i * 7 % 50 + i;
      r._charTotal = 10 * i;
      r._time = 60;
      r._charPerMin = RecordItem::Speed(r._charTotal, r._time);
      // Here -1 marks an unknown accuracy. The rest cycle from 0.5 to 0.9; game 14 has 14 % 5 = 4
      // and so gets 0.9.
      r._accuracy = i == 0 ? -1 : 0.5f + 0.1f * static_cast<float>(i % 5);
      r._inputMethod = i % 3 == 0 ? InputMethod::Keyboard : InputMethod::Screen;
      r._fileIndex = i;
      records->_listRecord.push_back(r);
    }
    // The list ends up best score first, with game 7 ahead of game 10. A chart that simply walked
    // it would show the wrong order; _fileIndex still carries the number of the game.
    std::stable_sort(records->_listRecord.begin(), records->_listRecord.end(),
                     [](const RecordItem& a, const RecordItem& b) { return a._score > b._score; });
  }
  UIStats* Open() {
    _engine->LoadSceneNow("Stats");
    Frames(1);
    return FindObjectOfType<UIStats>();
  }
  // Looks through the roots in turn and stops at the first match; with no match the last
  // assignment leaves o null. A failed assertion leaves this helper but not the calling test. The
  // frame at the end lets the screen react before the caller looks at it.
  void Press(const std::string& i_name) {
    GameObject* o = nullptr;
    for (GameObject* r : _engine->Roots())
      if ((o = r->Name() == i_name ? r : r->FindDescendant(i_name))) break;
    ASSERT_NE(o, nullptr) << i_name;
    Button* b = o->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << i_name;
    b->Press();
    Frames(1);
  }
  // The chart's drawn points (or line pieces) of its first series, in order.
  static std::vector<Vec2> DrawnPoints(const Chart& i_chart, const std::string& i_kind = "Point") {
    std::vector<Vec2> out;
    const GameObject* content = i_chart.gameObject()->FindChild("ChartContent");
    const GameObject* series = content ? content->FindChild("Series0") : nullptr;
    // A missing content or series object gives an empty list, so callers compare the count before
    // they index.
    for (std::size_t i = 0; series && i < series->ChildCount(); ++i) {
      const GameObject* c = series->Child(i);
      // The kind is matched as a name prefix, which tells points and line pieces apart among the
      // children of one series.
      if (c->Name().rfind(i_kind, 0) == 0) out.push_back({c->_localPosition.x, c->_localPosition.y});
    }
    return out;
  }
};

TEST_F(StatsScreen, TheChartsPointsAreTheRecordsInTheOrderPlayed) {
  Store(60);
  UIStats* stats = Open();
  ASSERT_NE(stats, nullptr);
  const Chart* chart = stats->_chart.Get();
  ASSERT_NE(chart, nullptr);
  struct Case {
    const char* button;
    StatsMetric metric;
  };
  for (const Case& c : {Case{nullptr, StatsMetric::Score}, Case{"ButtonChartSpeed", StatsMetric::Speed},
                        Case{"ButtonChartAccuracy", StatsMetric::Accuracy}}) {
    // The first case has no button because Score is the metric the screen opens with.
    if (c.button) Press(c.button);
    ASSERT_EQ(stats->Metric(), c.metric);
    const auto value = [&](int i) {
      switch (c.metric) {
        case StatsMetric::Score: return static_cast<float>(i * 7 % 50 + i);
        case StatsMetric::Speed: return static_cast<float>(10 * i);
        case StatsMetric::Accuracy: return i == 0 ? NAN : 100 * (0.5f + 0.1f * static_cast<float>(i % 5));
      }
      return NAN;
    };
    // The last 50 games: games 10 … 59, numbered from 11.
    const StatsSeries& s = stats->Shown();
    ASSERT_EQ(s.values.size(), 50u);
    EXPECT_EQ(s.firstGame, 11);
    EXPECT_EQ(s.games, 60);
    float best = -1;
    int bestAt = -1;
    for (int k = 0; k < 50; ++k) {
      EXPECT_FLOAT_EQ(s.values[static_cast<std::size_t>(k)], value(10 + k)) << k;
      // The strict comparison keeps the earliest of equal bests. Accuracy reaches 90 % first at
      // game 14, so the index expected there is 4, not that of a later game with the same value.
      if (value(10 + k) > best) best = value(10 + k), bestAt = k;
      // The mean of the ten games up to this one.
      float sum = 0;
      // The mean reaches back before the window: at k = 0 it covers games 1 to 10, for speed (10 +
      // ... + 100) / 10 = 55. Game 0, whose accuracy is NaN, stays just outside it.
      for (int j = 10 + k - 9; j <= 10 + k; ++j) sum += value(j);
      EXPECT_NEAR(s.average[static_cast<std::size_t>(k)], sum / 10, 1e-3) << k;
    }
    EXPECT_EQ(s.bestIndex, bestAt);
    EXPECT_FLOAT_EQ(s.best, best);
    // Drawn where the chart puts those values.
    const std::vector<Vec2> points = DrawnPoints(*chart);
    ASSERT_EQ(points.size(), 50u);
    for (std::size_t k = 0; k < points.size(); ++k) {
      const Vec2 want = chart->PointAt(k, s.values[k]);
      EXPECT_FLOAT_EQ(points[k].x, want.x);
      EXPECT_FLOAT_EQ(points[k].y, want.y);
    }
    // The best value has to lie inside the vertical range, or its mark would fall off the chart.
    EXPECT_LE(chart->RangeMin(), best);
    EXPECT_GE(chart->RangeMax(), best);
  }
  // All games: from game 1, whose accuracy is unknown: no line reaches it. Over more than 50
  // games the line goes without points.
  Press("ButtonChartRange");
  EXPECT_FALSE(stats->IsLastGames());
  ASSERT_EQ(stats->Shown().values.size(), 60u);
  EXPECT_TRUE(std::isnan(stats->Shown().values[0]));
  // Accuracy is still selected from the last case. Sixty values have 59 gaps between them, and the
  // gap beside the unknown first value has no line, which leaves 58.
  EXPECT_EQ(DrawnPoints(*chart, "Line").size(), 58u);
  EXPECT_EQ(DrawnPoints(*chart).size(), 0u);
}

TEST_F(StatsScreen, TheFilterShowsTheGamesTypedOneWay) {
  Store(30);
  UIStats* stats = Open();
  ASSERT_NE(stats, nullptr);
  Press("ButtonFilter");
  EXPECT_EQ(stats->Filter(), InputMethod::Keyboard);
  const StatsSeries& s = stats->Shown();
  ASSERT_EQ(s.values.size(), 10u);
  // Keyboard games are 0, 3, ... 27, so the k-th value belongs to game 3k. The last, game 27,
  // scores 189 % 50 + 27 = 66.
  for (std::size_t k = 0; k < s.values.size(); ++k) EXPECT_FLOAT_EQ(s.values[k], static_cast<float>(3 * k * 7 % 50 + 3 * k));
}

TEST_F(StatsScreen, OverManyGamesEachPointIsTheMeanOfItsGames) {
  Store(1000);
  UIStats* stats = Open();
  ASSERT_NE(stats, nullptr);
  Press("ButtonChartRange");
  Press("ButtonChartSpeed");
  const StatsSeries& s = stats->Shown();
  EXPECT_EQ(s.perStep, 5);
  ASSERT_EQ(s.values.size(), 200u);
  EXPECT_FLOAT_EQ(s.values[0], 20);  // games 0 … 4 at 0, 10 … 40 a minute
  // The best is that of a single game, 10 * 999, while the mean of the last step, games 995 to
  // 999, is 9970. Its index is the step holding that game: 999 / 5 = 199.
  EXPECT_FLOAT_EQ(s.best, 9990);
  EXPECT_EQ(s.bestIndex, 199);
}

TEST_F(StatsScreen, TheHeatmapTintsTheSlowKeysRedAndAKeyShowsItsNumbers) {
  StatsData* data = InitManager::GetStatsData();
  GameFigures f;
  f.method = InputMethod::Keyboard;
  f.counts.lettersTyped = 100;
  f.counts.letterCount['A' - 'A'] = 10;
  f.counts.letterTime['A' - 'A'] = 1;  // 0.1 s
  f.counts.letterCount['Q' - 'A'] = 10;
  f.counts.letterTime['Q' - 'A'] = 5;  // 0.5 s
  f.counts.letterMiss['Q' - 'A'] = 2;
  f.missedWords = {{"QUIZ", 2}};
  InitManager::GetRecordData()->AddNewData(5, 10, 60, 1.0f, InputMethod::Keyboard);
  // The game goes into the records before the figures are taken, since TakeGame() is handed those
  // records.
  ASSERT_TRUE(data->TakeGame(f, *InitManager::GetRecordData()));
  UIStats* stats = Open();
  ASSERT_NE(stats, nullptr);
  const auto colour = [&](char c) { return stats->_imageKey[static_cast<std::size_t>(c - 'A')]->_color; };
  // Q is the slowest timed key and A the quickest, so they sit at the two ends of the scale, 1 and
  // 0.
  EXPECT_EQ(colour('Q'), UIStats::HeatColor(1));
  EXPECT_EQ(colour('A'), UIStats::HeatColor(0));
  EXPECT_FALSE(colour('B') == UIStats::HeatColor(0)) << "an untyped key is no quick one";
  EXPECT_EQ(stats->_textHeatLegend->GetText(), "green 0.10 s to red 0.50 s, bar: misses");
  EXPECT_TRUE(stats->_imageMiss['Q' - 'A']->gameObject()->IsActiveSelf());
  EXPECT_FALSE(stats->_imageMiss['A' - 'A']->gameObject()->IsActiveSelf());
  // Two misses beside ten timed presses are 2 of 12. The bar shows five times that share, about
  // 0.83; the detail line below rounds the same share to 17 %.
  EXPECT_NEAR(stats->_imageMiss['Q' - 'A']->_fillAmount, 5 * 2.0f / 12, 1e-5);
  Press("ButtonHeatKey_Q");
  EXPECT_EQ(stats->SelectedKey(), 'Q' - 'A');
  EXPECT_EQ(stats->_textKeyDetail->GetText(), "Q:  10 timed,  0.50 s each,  2 misses (17 %)");
  EXPECT_TRUE(stats->_objKeySelected['Q' - 'A']->IsActiveSelf());
  EXPECT_NE(stats->_textSlowest->GetText().find("Q"), std::string::npos);
  EXPECT_NE(stats->_textMissed[0]->GetText().find("QUIZ"), std::string::npos);
  EXPECT_EQ(stats->_textTotals[0]->GetText(), "1");
  EXPECT_EQ(stats->_textTotals[5]->GetText(), "0") << "no daily game in the records: no streak yet";
}

TEST_F(StatsScreen, TheTitleAndTheRecordsOpenItAndBackLeadsWhereItCameFrom) {
  SceneChanger* changer = SceneChanger::Instance();
  ASSERT_NE(changer, nullptr);
  _engine->LoadSceneNow("Title");
  Frames(1);
  // LoadSceneNow() was called directly instead of through the changer, so the changer's current
  // scene is set by hand to match.
  changer->_curScene = SceneChanger::SCENETAG::TITLE;
  Press("ButtonStats");
  // Forty frames are about 0.67 s, enough for the delayed switch to happen.
  Frames(40);
  EXPECT_EQ(SceneManager::ActiveScene(), "Stats");
  // Escape goes back.
  PlatformEvent escape;
  escape.type = PlatformEvent::Type::Key;
  escape.key = PlatformEvent::Key::Escape;
  _engine->Inject(escape);
  Frames(40);
  EXPECT_EQ(SceneManager::ActiveScene(), "Title");
  changer->ChangeScene(SceneChanger::SCENETAG::RECORD, 0);
  Frames(3);
  ASSERT_EQ(SceneManager::ActiveScene(), "Record");
  Press("ButtonStats");
  Frames(40);
  EXPECT_EQ(SceneManager::ActiveScene(), "Stats");
  // The same screen now has to lead back to the records, so the way back depends on where it was
  // opened from and is not fixed to the title.
  Press("ButtonBack");
  Frames(40);
  EXPECT_EQ(SceneManager::ActiveScene(), "Record");
}

TEST_F(StatsScreen, ThePracticeButtonStartsAPracticeGame) {
  _engine->LoadSceneNow("Title");
  Frames(1);
  Press("ButtonPractice");
  Frames(40);
  ASSERT_EQ(SceneManager::ActiveScene(), "Game");
  const GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->_curMode, "practice");
  // No games are stored beforehand, yet five practice letters are expected.
  EXPECT_EQ(game->PracticeLettersNow().size(), 5u);
}

}  // namespace
}  // namespace wf
