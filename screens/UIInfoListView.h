// A vertical list of rows copied from one row template into a scrolling content rectangle; derived
// lists say how many items there are and fill each row. Only the rows in view (and a margin on each
// side) exist: as the list scrolls, rows that leave the view are filled again for the items coming
// in, so a list of any length opens and scrolls at the cost of one screenful.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace wf {

class UIInfoListView : public Component {
 public:
  Template _prefPanel;            // the row template; its pivot is its centre
  Ref<RectTransform> _rtContent;  // holds the rows; its top edge is the rows' origin
  float _panelWidth = 300;
  float _panelHeight = 300;
  std::vector<Ref<RectTransform>> _listRT;  // the live rows, in item order

  virtual std::int32_t Count() const { return 0; }
  virtual void OnAddItem(int /*i_index*/, RectTransform* /*i_row*/) {}
  virtual Vec3 GetPanelPosition(int i_index) const;
  virtual int GetLineCount(int i_count) const { return i_count; }
  virtual float GetLineHeight() const { return _panelHeight; }

  // One row made from the template under the content; none when the template cannot be made.
  RectTransform* CreateNewPanel();
  // The item each live row shows, in the order of _listRT.
  const std::vector<int>& ShownIndices() const { return _listIndex; }

  // Rows kept beyond each edge of the view, so a fast scroll never shows a gap.
  static constexpr int kMarginLines = 2;

  void Update() override;

 protected:
  // Rebuilds the list at its top.
  void InitPanel();

 private:
  // The items that should have rows now: [o_first, o_last), all of them without a viewport.
  void WantedRange(int i_count, int& o_first, int& o_last) const;
  // Makes the live rows match the wanted range, filling only rows that change item.
  void RefreshRows();
  void PlaceRow(RectTransform* i_row, int i_index);

  std::vector<int> _listIndex;                 // the item of each entry of _listRT
  std::vector<Ref<RectTransform>> _listSpare;  // made, hidden, waiting to be filled
  int _count = 0;
  float _refreshedScroll = 0;
  bool _isListening = false;
};

}  // namespace wf
