// A line chart: series of values drawn as lines and points over a plot area with axes, grid
// lines and labels in the game's font. It is made of the engine's own pictures and labels
// (children it builds under its object), so it draws wherever every widget draws. Values go
// left to right at even steps; the value range is the data's, widened to round tick values.
#pragma once

#include <string>
#include <vector>

#include "Component.h"
#include "FontFace.h"
#include "GameObject.h"
#include "Math.h"

namespace wf {

class Chart : public Component {
 public:
  struct Series {
    std::vector<float> values;
    Color color = Color::White();
    float lineWidth = 3;
    float pointSize = 0;  // 0: no points
  };
  // A point called out: a ring on it and a label beside it.
  struct Mark {
    int series = -1;  // none below 0
    int index = 0;
    std::string label;
    Color color = Color::White();
  };

  std::vector<Series> _series;
  Mark _mark;
  // Room around the plot area, canvas units: the value labels on the left, the step labels below.
  float _marginLeft = 72, _marginRight = 16, _marginTop = 16, _marginBottom = 44;
  int _fontSize = 22;
  FontFace _font = FontFace::Bold;
  Color _axisColor = Color(1, 1, 1, 0.55f);
  Color _gridColor = Color(1, 1, 1, 0.1f);
  Color _labelColor = Color(1, 1, 1, 0.7f);
  std::string _pointSprite;  // the points' picture (empty: plain squares)
  int _valueTicks = 4;       // grid lines over the value range, about
  // The steps' labels under the first, middle and last step ("1", "25", "50"); the first
  // step's number, so a chart of the last games counts them as the player does.
  int _firstStepNumber = 1;
  // A value label's text (default: the value as a whole number, or with one decimal under 10).
  std::string (*_formatValue)(float) = nullptr;
  std::string _emptyText = "No data yet";

  // Builds the chart's pictures and labels again from the fields.
  void Rebuild();

  // The range the values are drawn over, after rounding to ticks (valid after Rebuild).
  float RangeMin() const { return _rangeMin; }
  float RangeMax() const { return _rangeMax; }
  float TickStep() const { return _tickStep; }
  // Where a step's value lands in the chart's own units (relative to its pivot).
  Vec2 PointAt(std::size_t i_step, float i_value) const;
  // The plot area in the chart's own units.
  Rect PlotRect() const;
  // The most steps any series has.
  std::size_t Steps() const;

 private:
  GameObject* Content();
  void AddLine(GameObject* i_parent, Vec2 i_a, Vec2 i_b, float i_width, Color i_color, const std::string& i_name);
  void AddLabel(GameObject* i_parent, const std::string& i_text, Vec2 i_pos, Vec2 i_size, int i_align);
  std::string Format(float i_value) const;

  float _rangeMin = 0, _rangeMax = 1, _tickStep = 1;
};

}  // namespace wf
