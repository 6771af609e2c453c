/*
 * Shows a long list with rows only for the items in or near the viewport, reusing them as it
 * scrolls. InitPanel sizes the content for the full count and starts with no rows. RefreshRows
 * then finds the wanted index range, keeps the rows already showing a wanted item, and fills the
 * gaps from spare rows before creating new ones. _listRT and _listIndex run in parallel: the row
 * at k shows item _listIndex[k].
 */
#include "screens/UIInfoListView.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ScrollRect.h"
#include "screens/Util.h"

namespace wf {

Vec3 UIInfoListView::GetPanelPosition(int i_index) const {
  // Half a row is added to step to the row's middle, and y runs downwards: with a height of 100,
  // item 0 sits at -50 and item 2 at -250.
  return {_panelWidth * 0.5f, -(static_cast<float>(i_index) + 0.5f) * _panelHeight, 0};
}

RectTransform* UIInfoListView::CreateNewPanel() {
  RectTransform* content = _rtContent.Get();
  if (!content) return nullptr;
  GameObject* row = Instantiate(_prefPanel, content->gameObject());
  if (!row) return nullptr;
  row->_localScale = Vec3::One();
  return row->GetComponent<RectTransform>();
}

void UIInfoListView::InitPanel() {
  RectTransform* content = _rtContent.Get();
  if (!content) return;
  Util::DeleteAllChildren(content->gameObject());
  // The rows, spare ones included, are children of the content and have just been deleted, so no
  // list may go on referring to them.
  _listRT.clear();
  _listIndex.clear();
  _listSpare.clear();
  _count = Count();
  content->gameObject()->_localPosition = {0, 0, 0};
  // Half a line more than the lines need: 10 lines of 80 give a height of 840.
  content->SetSize({_panelWidth, (static_cast<float>(GetLineCount(_count)) + 0.5f) * GetLineHeight()});
  _refreshedScroll = 0;
  // InitPanel can run again, and the flag keeps the handler from being added twice. It stays false
  // while no ScrollRect is found, so the next call looks again.
  if (!_isListening) {
    // Scrolling refills the rows in the same frame, before anything is drawn.
    if (GameObject* viewport = content->gameObject()->Parent())
      if (auto* scroll = viewport->GetComponent<ScrollRect>()) {
        scroll->_onValueChanged.AddFor(this, [this](float) { RefreshRows(); });
        _isListening = true;
      }
  }
  RefreshRows();
}

// Gives the half-open range from o_first up to but not including o_last. Without a viewport or a
// positive line height it falls back to the whole list.
void UIInfoListView::WantedRange(int i_count, int& o_first, int& o_last) const {
  o_first = 0;
  o_last = i_count;
  const RectTransform* content = _rtContent.Get();
  const GameObject* viewportObject = content ? content->gameObject()->Parent() : nullptr;
  const auto* viewport = viewportObject ? viewportObject->GetComponent<RectTransform>() : nullptr;
  const float lineHeight = GetLineHeight();
  if (!viewport || i_count <= 0 || !(lineHeight > 0)) return;
  const int lines = GetLineCount(i_count);
  if (lines <= 0) return;
  // Division rounded up: 7 items on 3 lines give 3 per line.
  const int perLine = std::max(1, (i_count + lines - 1) / lines);
  // How far the content's top edge has moved above the viewport's top edge.
  const float contentTop = content->gameObject()->_localPosition.y + (1 - content->_pivot.y) * content->_size.y;
  const Rect view = viewport->LocalRect();
  const float below = contentTop - view.yMax();
  const int firstLine = static_cast<int>(std::floor(below / lineHeight)) - kMarginLines;
  const int lastLine = static_cast<int>(std::floor((below + view.height) / lineHeight)) + kMarginLines;
  o_first = std::clamp(firstLine, 0, lines) * perLine;
  o_last = std::clamp((lastLine + 1) * perLine, 0, i_count);
  // The first index is clamped by lines and the last by items: 7 items on 3 lines of 3 could give
  // a first of 9. RefreshRows uses the difference as a size, so it must not be negative.
  o_first = std::min(o_first, o_last);
}

void UIInfoListView::PlaceRow(RectTransform* i_row, int i_index) {
  i_row->gameObject()->_localPosition = GetPanelPosition(i_index);
  i_row->SetSize({_panelWidth, _panelHeight});
}

void UIInfoListView::RefreshRows() {
  RectTransform* content = _rtContent.Get();
  if (!content) return;
  _refreshedScroll = content->gameObject()->_localPosition.y;
  int first = 0, last = 0;
  WantedRange(_count, first, last);

  // Rows whose item is still wanted stay as they are; the others are filled again.
  std::vector<Ref<RectTransform>> rows;
  std::vector<int> indices;
  rows.reserve(static_cast<std::size_t>(last - first));
  indices.reserve(rows.capacity());
  // One slot for each wanted item, at index - first; a slot still empty after the next loop needs
  // a row.
  std::vector<Ref<RectTransform>> kept(static_cast<std::size_t>(std::max(0, last - first)));
  for (std::size_t k = 0; k < _listRT.size(); ++k) {
    RectTransform* row = _listRT[k].Get();
    if (!row) continue;
    const int index = _listIndex[k];
    if (index >= first && index < last) {
      kept[static_cast<std::size_t>(index - first)] = row;
    } else {
      _listSpare.push_back(row);
    }
  }
  for (int i = first; i < last; ++i) {
    Ref<RectTransform>& slot = kept[static_cast<std::size_t>(i - first)];
    if (!slot) {
      RectTransform* row = nullptr;
      // A spare reference may have lost its object, so spares are popped until one is alive or
      // none is left.
      while (!row && !_listSpare.empty()) {
        row = _listSpare.back().Get();
        _listSpare.pop_back();
      }
      if (!row) row = CreateNewPanel();
      // An item without a row is left out of both lists, which keeps them parallel; a later
      // refresh tries it again.
      if (!row) continue;
      row->gameObject()->SetActive(true);
      PlaceRow(row, i);
      OnAddItem(i, row);
      slot = row;
    }
    rows.push_back(slot);
    indices.push_back(i);
  }
  // Spares left over are hidden, not destroyed, and stay in _listSpare for the next refresh.
  for (auto& spare : _listSpare)
    if (RectTransform* row = spare.Get()) row->gameObject()->SetActive(false);
  _listRT = std::move(rows);
  _listIndex = std::move(indices);
}

void UIInfoListView::Update() {
  // A scroll that raised no event (the content moved by other code) still brings its rows.
  if (const RectTransform* content = _rtContent.Get(); content && content->gameObject()->_localPosition.y != _refreshedScroll)
    RefreshRows();
}

}  // namespace wf
