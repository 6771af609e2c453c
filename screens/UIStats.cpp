/*
 * Turns the saved records and typing statistics into a chart, a tinted keyboard, and lists and
 * totals as text. StatsSeries::Of does the chart's arithmetic without touching a widget, and
 * RefreshChart hands its result to the chart and the note below. The metric, range, filter and
 * selected key are the shared state: their click handlers change one of them, then redraw only
 * what depends on it. A value that a game lacks travels as NaN from ValueOf through the averages
 * until the text helpers turn it into a dash.
 */
#include "screens/UIStats.h"

#include <algorithm>
#include <cstdio>

#include "core/InitManager.h"
#include "save/RecordData.h"
#include "save/StatsData.h"
#include "screens/SceneChanger.h"
#include "screens/TextFormat.h"
#include "sound/SoundUtil.h"

namespace wf {

namespace {

// Gives NaN rather than 0 for an accuracy that was not kept (stored as negative), so that the
// averages and the best can skip the game instead of being dragged down by it.
float ValueOf(const RecordItem& i_record, StatsMetric i_metric) {
  switch (i_metric) {
    case StatsMetric::Score: return static_cast<float>(i_record._score);
    case StatsMetric::Speed: return i_record._charPerMin;
    case StatsMetric::Accuracy: return i_record._accuracy >= 0 ? i_record._accuracy * 100 : NAN;
  }
  return NAN;
}

// The finite check must come before lround, whose result for NaN or infinity is unspecified.
std::string Whole(float i_value) {
  return std::isfinite(i_value) ? TextFormat::Grouped(static_cast<std::int64_t>(std::lround(i_value))) : "-";
}

std::string MetricText(StatsMetric i_metric, float i_value) {
  // Tested here as well as in Whole, so that a missing value shows a bare dash without a unit
  // after it.
  if (!std::isfinite(i_value)) return "-";
  switch (i_metric) {
    case StatsMetric::Score: return Whole(i_value);
    case StatsMetric::Speed: return Whole(i_value) + " /m";
    case StatsMetric::Accuracy: return Whole(i_value) + " %";
  }
  return "-";
}

std::string Seconds(float i_seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f s", static_cast<double>(i_seconds));
  return buffer;
}

}  // namespace

// Works in three passes: pick and sort the games, run the moving average over all of them, then
// group the chosen range into chart steps. The pointers it sorts point into i_records and are not
// kept after the return.
StatsSeries StatsSeries::Of(const RecordData& i_records, StatsMetric i_metric, InputMethod i_filter, bool i_last) {
  // The records in the order they were played.
  std::vector<const RecordItem*> played;
  played.reserve(static_cast<std::size_t>(i_records.Count()));
  for (std::int32_t i = 0; i < i_records.Count(); ++i)
    if (const RecordItem* r = i_records.Get(i); r && (i_filter == InputMethod::Unknown || r->_inputMethod == i_filter))
      played.push_back(r);
  std::sort(played.begin(), played.end(), [](const RecordItem* a, const RecordItem* b) { return a->_fileIndex < b->_fileIndex; });

  StatsSeries s;
  s.games = static_cast<std::int32_t>(played.size());
  // With 60 games and the last 50 wanted, first is 10 and firstGame is 11. With 50 or fewer the
  // range starts at the oldest game, which also keeps the unsigned subtraction from wrapping.
  const std::size_t first = i_last && played.size() > kLastGames ? played.size() - kLastGames : 0;
  s.firstGame = static_cast<std::int32_t>(first) + 1;
  // The average runs over the games before the range too, so its start is no different.
  std::vector<float> all(played.size()), average(played.size());
  float sum = 0;
  std::size_t valid = 0;
  // Holds at most the last ten finite values, with sum as their running total. Games without a
  // value do not enter it, so the ten values can span more than ten games.
  std::vector<float> window;
  for (std::size_t i = 0; i < played.size(); ++i) {
    all[i] = ValueOf(*played[i], i_metric);
    if (std::isfinite(all[i])) {
      window.push_back(all[i]);
      sum += all[i];
      ++valid;
      if (window.size() > kAverageOver) {
        sum -= window.front();
        window.erase(window.begin());
      }
    }
    // A game without a value repeats the average before it; until the first finite value there is
    // nothing to average and the entry is NaN.
    average[i] = valid > 0 && !window.empty() ? sum / static_cast<float>(window.size()) : NAN;
  }
  const std::size_t n = played.size() - first;
  // Rounds up so that the steps never exceed kMaxSteps: 450 games give (450 + 199) / 200 = 3 games
  // a step and 150 steps, while 201 games give 2 a step and 101 steps.
  s.perStep = static_cast<std::int32_t>(n > kMaxSteps ? (n + kMaxSteps - 1) / kMaxSteps : 1);
  const std::size_t per = static_cast<std::size_t>(s.perStep);
  for (std::size_t b = first; b < played.size(); b += per) {
    float vs = 0, as = 0;
    std::size_t vn = 0, an = 0;
    // The last step may hold fewer games than the others, so the end is capped and the means below
    // divide by the values counted, not by per.
    for (std::size_t i = b; i < std::min(played.size(), b + per); ++i) {
      if (std::isfinite(all[i])) vs += all[i], ++vn;
      if (std::isfinite(average[i])) as += average[i], ++an;
      // Looks at single games, not step means, and only within the shown range. The strict
      // comparison leaves the mark on the earliest of equal bests.
      if (std::isfinite(all[i]) && (!std::isfinite(s.best) || all[i] > s.best)) {
        s.best = all[i];
        // This step's mean is pushed only after the loop, so the current size is the index of the
        // step being built.
        s.bestIndex = static_cast<std::int32_t>(s.values.size());
      }
    }
    // A step in which no game has a value stays NaN, which keeps its place in the series and so
    // keeps values and average the same length.
    s.values.push_back(vn > 0 ? vs / static_cast<float>(vn) : NAN);
    s.average.push_back(an > 0 ? as / static_cast<float>(an) : NAN);
  }
  return s;
}

Color UIStats::HeatColor(float i_share) {
  // Green for the quickest, through yellow, to red for the slowest.
  const float t = std::clamp(i_share, 0.0f, 1.0f);
  const Color fast = Color::Hex(0x3fae6a), mid = Color::Hex(0xe8c547), slow = Color::Hex(0xe0533f);
  const auto mix = [](Color a, Color b, float k) {
    return Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1);
  };
  // Each half of the range is stretched to 0 … 1 for its own blend: 0.25 is halfway from green to
  // yellow, 0.75 halfway from yellow to red.
  return t < 0.5f ? mix(fast, mid, t * 2) : mix(mid, slow, (t - 0.5f) * 2);
}

void UIStats::Awake() {
  // Has to precede Refresh, which reads the records and statistics through InitManager.
  InitManager::Init();
  Refresh();
}

// Redraws the whole screen, as needed at the start and after a filter change. The totals and the
// streak are read without the filter, so they stay the same whichever games are chosen.
void UIStats::Refresh() {
  if (Text* t = _textFilter.Get()) {
    switch (_filter) {
      case InputMethod::Keyboard: t->SetText("KEYBOARD"); break;
      case InputMethod::Screen: t->SetText("SCREEN"); break;
      case InputMethod::Mixed: t->SetText("MIXED"); break;
      case InputMethod::Unknown: t->SetText("ALL"); break;
    }
  }
  RefreshChart();
  RefreshLetters();
  const StatsData* stats = InitManager::GetStatsData();
  const StatsData::Totals totals = stats ? stats->GetTotals() : StatsData::Totals{};
  const std::optional<std::int32_t> streak = StatsData::DailyStreak();
  char hours[32];
  // The play time is divided as seconds into hours: 5400 shows as 1.5.
  std::snprintf(hours, sizeof hours, "%.1f", static_cast<double>(totals.playTime) / 3600);
  // The order here must match the order of _textTotals, since the loop below pairs them by index.
  // A streak without a value shows a dash, distinct from a streak of 0.
  const std::array<std::string, 6> values{
      TextFormat::Grouped(totals.games),        hours,
      TextFormat::Grouped(totals.letters),      TextFormat::Grouped(totals.bestChain),
      TextFormat::Grouped(totals.highestLevel), streak ? TextFormat::Grouped(*streak) : std::string("-")};
  for (std::size_t i = 0; i < values.size(); ++i)
    if (Text* t = _textTotals[i].Get()) t->SetText(values[i]);
}

void UIStats::RefreshChart() {
  for (std::size_t i = 0; i < _imageMetric.size(); ++i)
    if (Image* face = _imageMetric[i].Get())
      face->_color = static_cast<int>(i) == static_cast<int>(_metric) ? _colorMetricOn : _colorMetricOff;
  if (Text* t = _textRange.Get()) t->SetText(_isLast ? "LAST 50" : "ALL");
  const RecordData* records = InitManager::GetRecordData();
  // Kept in a member so that Shown() reports the same figures the chart draws; without records it
  // becomes an empty series.
  _shown = records ? StatsSeries::Of(*records, _metric, _filter, _isLast) : StatsSeries{};
  Chart* chart = _chart.Get();
  if (chart) {
    // Series 0 is the games and series 1 their moving average; the best mark below refers to
    // series 0 by that position.
    chart->_series.resize(2);
    chart->_series[0].values = _shown.values;
    chart->_series[0].color = Color::Hex(0x4fc3f7, 0.85f);
    chart->_series[0].lineWidth = 2;
    // Dots are drawn only up to 50 steps; a longer series is a plain line.
    chart->_series[0].pointSize = _shown.values.size() <= StatsSeries::kLastGames ? 9 : 0;
    chart->_series[1].values = _shown.average;
    chart->_series[1].color = Color::Hex(0xffd36e);
    chart->_series[1].lineWidth = 4;
    chart->_series[1].pointSize = 0;
    chart->_firstStepNumber = _shown.firstGame;
    // With no finite value in the range bestIndex is -1, and the series is set to -1 along with
    // it.
    chart->_mark.series = _shown.bestIndex >= 0 ? 0 : -1;
    chart->_mark.index = _shown.bestIndex;
    chart->_mark.label = "BEST " + MetricText(_metric, _shown.best);
    chart->_mark.color = Color::Hex(0xffd36e);
    chart->_emptyText = _filter == InputMethod::Unknown ? "Play a game to start your chart" : "No games typed this way";
    chart->Rebuild();
  }
  if (Text* t = _textChartNote.Get()) {
    if (_shown.values.empty()) {
      t->SetText("");
    } else {
      const float latest = _shown.average.empty() ? NAN : _shown.average.back();
      // The count covers all games that pass the filter, even when the chart shows only the last
      // 50.
      std::string note = std::to_string(_shown.games) + (_shown.games == 1 ? " game" : " games") +
                         "   Average of the last 10: " + MetricText(_metric, latest);
      if (_shown.perStep > 1) note += "   (" + std::to_string(_shown.perStep) + " games a point)";
      t->SetText(note);
    }
  }
}

// Needs two passes over the letters: the quickest and slowest means must be known before any key
// can be tinted between them. It ends with RefreshKeyDetail, because the selected key's numbers
// depend on the filter too.
void UIStats::RefreshLetters() {
  const StatsData* stats = InitManager::GetStatsData();
  const StatsData::Letters letters = stats ? stats->LettersOf(_filter) : StatsData::Letters{};
  float lo = 0, hi = 0;
  bool any = false;
  for (const auto& l : letters) {
    if (l.count <= 0) continue;
    const float mean = l.time / static_cast<float>(l.count);
    // The first timed letter sets both bounds; starting from 0 would pin the quickest mean at 0.
    lo = any ? std::min(lo, mean) : mean;
    hi = any ? std::max(hi, mean) : mean;
    any = true;
  }
  for (int i = 0; i < kLetters; ++i) {
    const auto& l = letters[static_cast<std::size_t>(i)];
    if (Image* key = _imageKey[static_cast<std::size_t>(i)].Get()) {
      if (l.count <= 0) {
        key->_color = Color::Hex(0x4a5370);
      } else {
        const float mean = l.time / static_cast<float>(l.count);
        // With means from 0.2 to 0.6 s, a key at 0.4 s gets 0.5, the yellow middle. When all timed
        // letters share one mean the range is zero, so the division is skipped and they turn
        // green.
        key->_color = HeatColor(hi > lo ? (mean - lo) / (hi - lo) : 0);
      }
    }
    if (Image* bar = _imageMiss[static_cast<std::size_t>(i)].Get()) {
      // A fifth of a letter's words missed at it fills the bar.
      const std::int32_t typed = l.count + l.misses;
      // Misses are counted apart from the timed letters, so both make up the total: 18 timed and 2
      // missed give 0.1, which fills half the bar.
      const float share = typed > 0 ? static_cast<float>(l.misses) / static_cast<float>(typed) : 0;
      bar->SetFillAmount(std::clamp(share * 5, 0.0f, 1.0f));
      bar->gameObject()->SetActive(l.misses > 0);
    }
  }
  if (Text* t = _textHeatLegend.Get())
    t->SetText(any ? "green " + Seconds(lo) + " to red " + Seconds(hi) + ", bar: misses" : std::string("no letters typed yet"));
  if (Text* t = _textSlowest.Get()) {
    const std::string slow = stats ? stats->SlowestLetters(5, _filter) : std::string();
    std::string text;
    for (const char c : slow) {
      // Relies on SlowestLetters giving only capitals A to Z that have a timed count, since each
      // one is used as an index and its count as a divisor.
      const auto& l = letters[static_cast<std::size_t>(c - 'A')];
      if (!text.empty()) text += '\n';
      text += std::string(1, c) + "   " + Seconds(l.time / static_cast<float>(l.count));
    }
    t->SetText(text.empty() ? std::string("Type more to find them") : text);
  }
  // Stays 0 without statistics, which keeps the loop below from reaching through the null pointer.
  const std::size_t words = stats ? stats->MissedWords().size() : 0;
  for (std::size_t column = 0; column < _textMissed.size(); ++column) {
    Text* t = _textMissed[column].Get();
    if (!t) continue;
    std::string text;
    // Column 0 takes words 0 to 4 and column 1 takes 5 to 9; a column past the end of the list is
    // cleared.
    for (std::size_t i = column * 5; i < words && i < column * 5 + 5; ++i) {
      if (!text.empty()) text += '\n';
      text += stats->MissedWords()[i].first + "  <size=20>" + TextFormat::Grouped(stats->MissedWords()[i].second) + "</size>";
    }
    t->SetText(column == 0 && text.empty() ? std::string("No missed words yet") : text);
  }
  RefreshKeyDetail();
}

void UIStats::RefreshKeyDetail() {
  // A selection of -1 matches no key, so this also clears the previous highlight.
  for (int i = 0; i < kLetters; ++i)
    if (GameObject* o = _objKeySelected[static_cast<std::size_t>(i)].Get()) o->SetActive(i == _selected);
  Text* t = _textKeyDetail.Get();
  if (!t) return;
  if (_selected < 0 || _selected >= kLetters) {
    t->SetText("Press a key for its numbers");
    return;
  }
  const StatsData* stats = InitManager::GetStatsData();
  const StatsData::Letters letters = stats ? stats->LettersOf(_filter) : StatsData::Letters{};
  const auto& l = letters[static_cast<std::size_t>(_selected)];
  const std::string letter(1, static_cast<char>('A' + _selected));
  // Both counts must be zero: a letter that was only ever missed still shows its misses, with a
  // dash for its mean time.
  if (l.count <= 0 && l.misses <= 0) {
    t->SetText(letter + ": not typed yet");
    return;
  }
  const std::int32_t typed = l.count + l.misses;
  // 27 timed and 3 missed give 100 * 3 / 30, shown as 10 %.
  const float share = typed > 0 ? 100.0f * static_cast<float>(l.misses) / static_cast<float>(typed) : 0;
  t->SetText(letter + ":  " + TextFormat::Grouped(l.count) + " timed,  " +
             (l.count > 0 ? Seconds(l.time / static_cast<float>(l.count)) : std::string("-")) + " each,  " +
             TextFormat::Grouped(l.misses) + (l.misses == 1 ? " miss (" : " misses (") + Whole(share) + " %)");
}

void UIStats::OnClickMetric(int i_metric) {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  // Clamping keeps the cast within the three metrics, whatever number the button passes. Only the
  // chart uses the metric, so the rest is not redrawn.
  _metric = static_cast<StatsMetric>(std::clamp(i_metric, 0, 2));
  RefreshChart();
}

void UIStats::OnClickRange() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  _isLast = !_isLast;
  RefreshChart();
}

void UIStats::OnClickFilter() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  // The full Refresh afterwards is needed because the label, the chart and the letters all follow
  // the filter.
  switch (_filter) {
    case InputMethod::Unknown: _filter = InputMethod::Keyboard; break;
    case InputMethod::Keyboard: _filter = InputMethod::Screen; break;
    case InputMethod::Screen: _filter = InputMethod::Mixed; break;
    case InputMethod::Mixed: _filter = InputMethod::Unknown; break;
  }
  Refresh();
}

void UIStats::OnClickKey(int i_letter) {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  // A number outside the alphabet clears the selection, which brings back the prompt to press a
  // key.
  _selected = i_letter >= 0 && i_letter < kLetters ? i_letter : -1;
  RefreshKeyDetail();
}

void UIStats::OnClickBack() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  // Back where the screen was opened from: the records or the title.
  if (SceneChanger* changer = SceneChanger::Instance()) {
    // Worked out before _curScene is overwritten below, because the test reads it. Unless the
    // records led here, the way back is the title.
    const bool fromRecords = changer->_curScene == SceneChanger::SCENETAG::STATS &&
                             changer->_prevScene == SceneChanger::SCENETAG::RECORD;
    changer->_curScene = SceneChanger::SCENETAG::STATS;
    changer->ChangeScene(fromRecords ? SceneChanger::SCENETAG::RECORD : SceneChanger::SCENETAG::TITLE, 0.4f);
  }
}

}  // namespace wf
