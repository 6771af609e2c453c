// The records screen: the stored play records in one scrolling list, best score first, all of
// them, only those typed one way (keyboard, screen keys, mixed) or the day's board's counted games,
// and the way back to the title.
#pragma once

#include <cstdint>
#include <vector>

#include "core/TypingStats.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "screens/UIInfoListView.h"

namespace wf {

class UIRecord : public UIInfoListView {
 public:
  Ref<GameObject> _objEmpty;  // the message shown while there is no record yet
  Ref<Text> _textFilter;      // the filter button's label
  Ref<Text> _textEmpty;       // the empty message's first line
  Ref<Text> _textEmptyHint;   // its second line: what to do about it

  void Awake() override;
  std::int32_t Count() const override;
  void OnAddItem(int i_index, RectTransform* i_row) override;
  void OnClickBack();
  // Shows the next choice of records: all, keyboard, screen keys, mixed, daily, then all again.
  void OnClickFilter();
  // Unknown stands for all records (or, with IsDailyFilter, the daily ones of every method).
  InputMethod Filter() const { return _filter; }
  void SetFilter(InputMethod i_filter);
  // Only the counted games of the day's board (mode "daily"; their practice games are not).
  bool IsDailyFilter() const { return _isDaily; }
  void SetDailyFilter();
  void Init() {}
  void ClosePanel() {}

 private:
  void Refresh();
  InputMethod _filter = InputMethod::Unknown;
  bool _isDaily = false;
  std::vector<std::int32_t> _listShown;  // the record of each row, in rank order
};

}  // namespace wf
