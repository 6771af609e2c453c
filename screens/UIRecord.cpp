#include "screens/UIRecord.h"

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
  InitPanel();
  Debug::Log("UIRecord 3");
  if (GameObject* empty = _objEmpty.Get()) empty->SetActive(Count() == 0);
}

std::int32_t UIRecord::Count() const {
  const RecordData* records = InitManager::GetRecordData();
  return records ? records->Count() : 0;
}

void UIRecord::OnAddItem(int i_index, RectTransform* i_row) {
  const RecordData* records = InitManager::GetRecordData();
  const RecordItem* item = records ? records->Get(i_index) : nullptr;
  if (!item || !i_row) return;
  if (auto* panel = i_row->gameObject()->GetComponent<UIRecordItemPanel>()) panel->SetRecordItem(*item);
}

void UIRecord::OnClickBack() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::TITLE, 0.4f);
}

}  // namespace wf
