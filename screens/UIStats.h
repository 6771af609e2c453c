// The stats screen: the progress chart over the player's games (score, speed or accuracy, with
// its moving average and the best marked, the last 50 games or all), the letter heatmap on the
// on-screen keyboard's layout (each key tinted by its mean time, marked by its miss share; a
// key pressed shows its numbers), the slowest letters, the most-missed words and the totals,
// for all games or those typed one way.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/TypingStats.h"
#include "platform/Chart.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace wf {

class RecordData;
class StatsData;

// What the chart shows of the records.
enum class StatsMetric : int { Score = 0, Speed = 1, Accuracy = 2 };

// The chart's figures: each game's value, oldest first (NaN where the game has none, as an
// accuracy from before they were kept), and the mean of the last ten values up to each game.
struct StatsSeries {
  std::vector<float> values;
  std::vector<float> average;
  std::int32_t firstGame = 1;   // the number of the first game shown, counting from the oldest
  std::int32_t games = 0;       // games of the filter in all
  std::int32_t bestIndex = -1;  // the shown game with the highest value
  float best = NAN;
  // Games per chart step: with more games than the chart has room for, each step is the mean
  // of this many games (the best still marks the step that holds it, with its own value).
  std::int32_t perStep = 1;

  static constexpr std::size_t kAverageOver = 10;
  static constexpr std::size_t kLastGames = 50;
  static constexpr std::size_t kMaxSteps = 200;
  // i_last: the last kLastGames only; i_filter Unknown: all games.
  static StatsSeries Of(const RecordData& i_records, StatsMetric i_metric, InputMethod i_filter, bool i_last);
};

class UIStats : public Component {
 public:
  static constexpr int kLetters = 26;

  Ref<Chart> _chart;
  std::array<Ref<Image>, 3> _imageMetric;       // the three chart buttons' faces, the chosen one lit
  Ref<Text> _textRange;                         // the range button's label
  Ref<Text> _textFilter;                        // the filter button's label
  Ref<Text> _textChartNote;                     // under the chart: the best and the latest average
  std::array<Ref<Image>, kLetters> _imageKey;   // the heatmap's keys, A … Z
  std::array<Ref<Image>, kLetters> _imageMiss;  // each key's miss bar
  std::array<Ref<GameObject>, kLetters> _objKeySelected;
  Ref<Text> _textKeyDetail;
  Ref<Text> _textHeatLegend;  // what the tints span: the quickest and the slowest mean
  Ref<Text> _textSlowest;
  std::array<Ref<Text>, 2> _textMissed;  // the most-missed words, two columns of five
  std::array<Ref<Text>, 6> _textTotals;  // games, hours, letters, best chain, highest level, streak

  Color _colorMetricOn = Color::Hex(0x3f8fe0);
  Color _colorMetricOff = Color::Hex(0x3a4560);

  void Awake() override;

  void OnClickMetric(int i_metric);
  void OnClickRange();
  // All games, then keyboard, screen keys, mixed, and all again.
  void OnClickFilter();
  void OnClickKey(int i_letter);
  void OnClickBack();

  StatsMetric Metric() const { return _metric; }
  bool IsLastGames() const { return _isLast; }
  InputMethod Filter() const { return _filter; }
  int SelectedKey() const { return _selected; }
  const StatsSeries& Shown() const { return _shown; }

  // A key's tint for its mean time against the fastest and slowest of the shown letters.
  static Color HeatColor(float i_share);

 private:
  void Refresh();
  void RefreshChart();
  void RefreshLetters();
  void RefreshKeyDetail();

  StatsMetric _metric = StatsMetric::Score;
  bool _isLast = true;
  InputMethod _filter = InputMethod::Unknown;
  int _selected = -1;
  StatsSeries _shown;
};

}  // namespace wf
