/*
 * Turns the stored records into the rows of the list it inherits. Refresh collects the numbers of
 * the records that pass the current choice and rebuilds the list, which takes its length from
 * Count and each row's content from OnAddItem. The choice is held in two fields, the input method
 * and the daily flag; both setters write the two together and then refresh.
 */
#include "screens/UIRecord.h"

#include "core/GameMode.h"
#include "core/InitManager.h"
#include "platform/Log.h"
#include "screens/SceneChanger.h"
#include "screens/UIRecordItemPanel.h"
#include "sound/SoundUtil.h"

namespace wf {

void UIRecord::Awake() {
  Debug::Log("UIRecord 1");
  InitManager::Init();
  Debug::Log("UIRecord 2");
  Refresh();
  Debug::Log("UIRecord 3");
}

void UIRecord::Refresh() {
  _listShown.clear();
  const RecordData* records = InitManager::GetRecordData();
  const std::int32_t n = records ? records->Count() : 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const RecordItem* r = records->Get(i);
    // The daily choice looks at the mode alone; otherwise Unknown lets every record through, daily
    // ones too. With records typed by keyboard, screen and keyboard, the Keyboard choice keeps 0
    // and 2, so the second row shows record 2.
    if (_isDaily ? r->_mode == kModeDaily : _filter == InputMethod::Unknown || r->_inputMethod == _filter)
      _listShown.push_back(i);
  }
  InitPanel();
  if (GameObject* empty = _objEmpty.Get()) empty->SetActive(_listShown.empty());
  // Only a player with no record at all is sent to play; one whose records were typed another
  // way is pointed at the filter, one with no daily game at the title's DAILY.
  const bool none = (_filter == InputMethod::Unknown && !_isDaily) || n == 0;
  if (Text* t = _textEmpty.Get())
    t->SetText(none ? "No records yet" : _isDaily ? "No daily games yet" : "No records typed this way");
  if (Text* t = _textEmptyHint.Get())
    t->SetText(none       ? "Play a game to set your first record"
               : _isDaily ? "Press DAILY on the title to play the day's board"
                          : "Press the filter to see your other records");
  // Daily is tested first because _filter is Unknown then and the switch would label it ALL.
  if (Text* t = _textFilter.Get(); t && _isDaily) {
    t->SetText("DAILY");
  } else if (t) {
    switch (_filter) {
      case InputMethod::Keyboard: t->SetText("KEYBOARD"); break;
      case InputMethod::Screen: t->SetText("SCREEN"); break;
      case InputMethod::Mixed: t->SetText("MIXED"); break;
      case InputMethod::Unknown: t->SetText("ALL"); break;
    }
  }
}

void UIRecord::SetFilter(InputMethod i_filter) {
  _filter = i_filter;
  _isDaily = false;
  Refresh();
}

void UIRecord::SetDailyFilter() {
  _filter = InputMethod::Unknown;
  _isDaily = true;
  Refresh();
}

void UIRecord::OnClickFilter() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  // The daily choice also has _filter at Unknown, so without this the switch would go on to
  // Keyboard and skip the return to all records.
  if (_isDaily) {
    SetFilter(InputMethod::Unknown);
    return;
  }
  switch (_filter) {
    case InputMethod::Unknown: SetFilter(InputMethod::Keyboard); break;
    case InputMethod::Keyboard: SetFilter(InputMethod::Screen); break;
    case InputMethod::Screen: SetFilter(InputMethod::Mixed); break;
    case InputMethod::Mixed: SetDailyFilter(); break;
  }
}

std::int32_t UIRecord::Count() const { return static_cast<std::int32_t>(_listShown.size()); }

void UIRecord::OnAddItem(int i_index, RectTransform* i_row) {
  const RecordData* records = InitManager::GetRecordData();
  // i_index counts rows, not records; _listShown turns it into the record's number, and a row past
  // its end is left as it was.
  if (!records || !i_row || i_index < 0 || static_cast<std::size_t>(i_index) >= _listShown.size()) return;
  const RecordItem* item = records->Get(_listShown[static_cast<std::size_t>(i_index)]);
  if (!item) return;
  if (auto* panel = i_row->gameObject()->GetComponent<UIRecordItemPanel>()) panel->SetRecordItem(*item);
}

void UIRecord::OnClickBack() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::TITLE, 0.4f);
}

}  // namespace wf
