/*
 * Turns the series into child pictures and labels under one "ChartContent" object, which each
 * Rebuild replaces with a new one. Rebuild first fixes the value range and tick step, then makes
 * the grid, axes, step labels, series and the marked point. PointAt and Format read that stored
 * range and step, so nothing can be placed or labelled before they are set. Changed fields show
 * only after another Rebuild.
 */
#include "Chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "UiBuild.h"
#include "Widgets.h"

namespace wf {

namespace {

// A round step near i_raw: 1, 2, 2.5 or 5 times a power of ten.
float NiceStep(float i_raw) {
  // The negated test also catches NaN, which a plain i_raw <= 0 would let through to the
  // logarithm.
  if (!(i_raw > 0) || !std::isfinite(i_raw)) return 1;
  const float power = std::pow(10.0f, std::floor(std::log10(i_raw)));
  const float f = i_raw / power;
  // Rounds up, so the step doesn't fall below the one asked for: 23 gives power 10 and f 2.3,
  // which becomes 2.5 and a step of 25.
  const float nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5f ? 2.5f : f <= 5 ? 5 : 10;
  return nice * power;
}

}  // namespace

GameObject* Chart::Content() {
  // The pictures of the chart before go at once from the drawing, and from the tree at the end
  // of the frame.
  if (GameObject* old = gameObject()->FindChild("ChartContent")) {
    old->SetActive(false);
    // The old object stays in the tree until the frame ends; under its old name, a second Rebuild
    // in the same frame could find it instead of the newer content.
    old->SetName("ChartContentGone");
    old->Destroy();
  }
  GameObject* content = GameObject::Create("ChartContent", gameObject());
  content->AddComponent<RectTransform>()->SetSize({0, 0});
  return content;
}

Rect Chart::PlotRect() const {
  const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
  const Rect r = rt ? rt->LocalRect() : Rect{0, 0, 100, 100};
  // Margins wider than the object would give a negative size: 80 units less 72 and 16 is -8, held
  // at 1.
  return {r.x + _marginLeft, r.y + _marginBottom, std::max(1.0f, r.width - _marginLeft - _marginRight),
          std::max(1.0f, r.height - _marginTop - _marginBottom)};
}

std::size_t Chart::Steps() const {
  std::size_t n = 0;
  for (const Series& s : _series) n = std::max(n, s.values.size());
  return n;
}

Vec2 Chart::PointAt(std::size_t i_step, float i_value) const {
  const Rect plot = PlotRect();
  const std::size_t n = Steps();
  // A lone step sits in the middle; the test also keeps n - 1 from being zero, or wrapping round
  // when there are no steps.
  const float x = n <= 1 ? plot.x + plot.width / 2 : plot.x + plot.width * static_cast<float>(i_step) / static_cast<float>(n - 1);
  const float span = _rangeMax - _rangeMin;
  const float t = span > 0 ? (i_value - _rangeMin) / span : 0.5f;
  // Values outside the range land on the plot's edge. The clamp doesn't stop NaN, so callers leave
  // out non-finite values first.
  return {x, plot.y + plot.height * std::clamp(t, 0.0f, 1.0f)};
}

std::string Chart::Format(float i_value) const {
  if (_formatValue) return _formatValue(i_value);
  char buffer[32];
  // The tick step decides the decimals, not the value, so the labels along one axis agree.
  if (std::fabs(_tickStep) < 1) std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(i_value));
  else std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(i_value));
  return buffer;
}

void Chart::AddLine(GameObject* i_parent, Vec2 i_a, Vec2 i_b, float i_width, Color i_color, const std::string& i_name) {
  const float dx = i_b.x - i_a.x, dy = i_b.y - i_a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Each piece reaches half a width past its ends, so the pieces of a line meet without gaps.
  Image* line = ui::MakeImage(i_name, i_parent, {(i_a.x + i_b.x) / 2, (i_a.y + i_b.y) / 2, 0}, {length + i_width, i_width},
                              i_color);
  // The bar is made level at the midpoint and then turned by the slope's angle in degrees: equal
  // dx and dy give 45.
  line->gameObject()->_localRotation = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
}

void Chart::AddLabel(GameObject* i_parent, const std::string& i_text, Vec2 i_pos, Vec2 i_size, int i_align) {
  const TextAnchor align = i_align < 0   ? TextAnchor::MiddleRight
                           : i_align > 0 ? TextAnchor::MiddleLeft
                                         : TextAnchor::MiddleCenter;
  Text* t = ui::MakeText("Label", i_parent, {i_pos.x, i_pos.y, 0}, i_size, i_text, _fontSize, _labelColor, align);
  t->_font = _font;
}

void Chart::Rebuild() {
  GameObject* content = Content();
  const Rect plot = PlotRect();
  const std::size_t n = Steps();

  // The range: every value, widened to whole ticks; a flat series gets a tick either side.
  float lo = 0, hi = 0;
  // Until a finite value is met, lo and hi are placeholders; the first one replaces both, so data
  // from 40 to 60 isn't stretched down to 0.
  bool any = false;
  for (const Series& s : _series)
    for (const float v : s.values) {
      if (!std::isfinite(v)) continue;
      lo = any ? std::min(lo, v) : v;
      hi = any ? std::max(hi, v) : v;
      any = true;
    }
  if (!any) lo = 0, hi = 1;
  // Without the padding a flat series would have no height to scale by: all values at 50 give 45
  // to 55, all at 0 give -1 to 1.
  if (hi - lo < 1e-6f) {
    const float pad = std::max(1.0f, std::fabs(hi) * 0.1f);
    lo -= pad;
    hi += pad;
  }
  // Data from 12 to 93 with 4 ticks asks for 20.25, gets a step of 25, and the range becomes 0 to
  // 100.
  _tickStep = NiceStep((hi - lo) / static_cast<float>(std::max(1, _valueTicks)));
  _rangeMin = std::floor(lo / _tickStep) * _tickStep;
  _rangeMax = std::ceil(hi / _tickStep) * _tickStep;
  if (_rangeMax <= _rangeMin) _rangeMax = _rangeMin + _tickStep;

  // The grid and value labels, the axes over them.
  const int ticks = static_cast<int>(std::lround((_rangeMax - _rangeMin) / _tickStep));
  // The tick count is rounded, not truncated, since a float quotient just short of a whole number
  // would lose the top line. The second limit caps the labels at 21.
  for (int i = 0; i <= ticks && i <= 20; ++i) {
    const float v = _rangeMin + _tickStep * static_cast<float>(i);
    const float y = PointAt(0, v).y;
    if (i > 0) AddLine(content, {plot.x, y}, {plot.x + plot.width, y}, 2, _gridColor, "Grid");
    // With a left margin of 72 the box is 62 wide and ends 10 units left of the axis, where the
    // right-aligned text stops.
    AddLabel(content, any ? Format(v) : "", {plot.x - 10 - (_marginLeft - 10) / 2, y}, {_marginLeft - 10, 30}, -1);
  }
  AddLine(content, {plot.x, plot.y}, {plot.x, plot.y + plot.height}, 2, _axisColor, "AxisValue");
  AddLine(content, {plot.x, plot.y}, {plot.x + plot.width, plot.y}, 2, _axisColor, "AxisStep");
  if (n > 0) {
    // For 50 steps the indices are 0, 24 and 49; a single step gets one label.
    const std::vector<std::size_t> labelled = n == 1 ? std::vector<std::size_t>{0}
                                                     : std::vector<std::size_t>{0, (n - 1) / 2, n - 1};
    for (const std::size_t i : labelled) {
      const float x = PointAt(i, _rangeMin).x;
      AddLabel(content, std::to_string(static_cast<long long>(i) + _firstStepNumber), {x, plot.y - _marginBottom / 2},
               {90, _marginBottom - 6}, 0);
    }
  } else {
    AddLabel(content, _emptyText, {plot.x + plot.width / 2, plot.y + plot.height / 2}, {plot.width, 40}, 0);
  }

  for (std::size_t k = 0; k < _series.size(); ++k) {
    const Series& s = _series[k];
    GameObject* group = GameObject::Create("Series" + std::to_string(k), content);
    group->AddComponent<RectTransform>()->SetSize({0, 0});
    // A segment needs both ends finite, so a NaN value leaves a gap in the line instead of being
    // bridged.
    for (std::size_t i = 1; i < s.values.size(); ++i)
      if (std::isfinite(s.values[i - 1]) && std::isfinite(s.values[i]))
        AddLine(group, PointAt(i - 1, s.values[i - 1]), PointAt(i, s.values[i]), s.lineWidth, s.color, "Line");
    if (s.pointSize > 0)
      for (std::size_t i = 0; i < s.values.size(); ++i) {
        if (!std::isfinite(s.values[i])) continue;
        const Vec2 p = PointAt(i, s.values[i]);
        ui::MakeImage("Point" + std::to_string(i), group, {p.x, p.y, 0}, {s.pointSize, s.pointSize}, s.color, _pointSprite);
      }
  }

  // A mark whose series, index or value can't be used is skipped, so a mark left from longer data
  // doesn't read past the vectors.
  if (_mark.series >= 0 && static_cast<std::size_t>(_mark.series) < _series.size()) {
    const Series& s = _series[static_cast<std::size_t>(_mark.series)];
    if (_mark.index >= 0 && static_cast<std::size_t>(_mark.index) < s.values.size() &&
        std::isfinite(s.values[static_cast<std::size_t>(_mark.index)])) {
      const Vec2 p = PointAt(static_cast<std::size_t>(_mark.index), s.values[static_cast<std::size_t>(_mark.index)]);
      const float ring = std::max(18.0f, s.pointSize * 2.2f);
      ui::MakeImage("MarkRing", content, {p.x, p.y, 0}, {ring, ring}, _mark.color, _pointSprite);
      ui::MakeImage("MarkDot", content, {p.x, p.y, 0}, {ring * 0.5f, ring * 0.5f}, Color::White(), _pointSprite);
      // The label stays inside the plot: left of points on the right half, below points near the top.
      const float width = 150;
      const bool right = p.x > plot.x + plot.width / 2;
      // MakeImage centres the ring on the point, so with a ring of 18 the label's near edge is 13
      // units from the point: 9 of radius and 4 of gap.
      const float lx = right ? p.x - ring / 2 - 4 - width / 2 : p.x + ring / 2 + 4 + width / 2;
      // The label is 30 high, so a centre 16 below the plot's top keeps it just inside.
      const float ly = std::min(p.y, plot.y + plot.height - 16);
      Text* t = ui::MakeText("MarkLabel", content, {lx, ly, 0}, {width, 30}, _mark.label, _fontSize, _mark.color,
                             right ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
      t->_font = _font;
      t->_outline = true;
      t->_outlineColor = Color(0, 0, 0, 0.8f);
    }
  }
}

}  // namespace wf
