// "Trophies": the trophies room — a header with the way back, the count of trophies won over a
// bar, and every trophy in one scrolling list of rows.
#pragma once

namespace wf {

void RegisterTrophiesScene();

// The room's geometry, canvas units.
struct TrophiesLayout {
  static constexpr float kListTop = 280;  // canvas pixels from the top
  static constexpr float kListBottom = 1260;
  static constexpr float kRowWidth = 680;
  static constexpr float kRowHeight = 132;
  static constexpr float kRowGap = 10;
  static constexpr float ListHeight() { return kListBottom - kListTop; }
};

}  // namespace wf
