// "Record": the records screen — a header, the column captions, the scrolling list of play
// records and the way back to the title — and the row template its list is made of.
#pragma once

namespace wf {

void RegisterRecordScene();

// The records list's geometry, canvas units.
struct RecordLayout {
  static constexpr float kListLeft = 20;
  static constexpr float kListTop = 222;  // canvas pixels from the top
  static constexpr float kListBottom = 1260;
  static constexpr float kRowWidth = 680;
  static constexpr float kRowHeight = 104;
  static constexpr float ListHeight() { return kListBottom - kListTop; }
};

}  // namespace wf
