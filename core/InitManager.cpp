#include "core/InitManager.h"

#include <utility>

#include "core/LevelInfo.h"
#include "platform/Log.h"
#include "platform/RunState.h"
#include "save/SettingData.h"
#include "save/SocialManager.h"
#include "screens/SceneChanger.h"
#include "services/AdsOperatorMain.h"
#include "services/FirebaseManager.h"
#include "sound/SoundData.h"
#include "sound/SoundManager.h"

namespace wf {

bool InitManager::_isInit = false;
std::unique_ptr<DataTableStore> InitManager::_data;
std::unique_ptr<SettingData> InitManager::_settingData;
std::unique_ptr<UserData> InitManager::_userData;
std::unique_ptr<RecordData> InitManager::_recordData;
std::unique_ptr<StatsData> InitManager::_statsData;

void InitManager::Init() {
  RunState::Register("InitManager", &InitManager::Reset);
  if (_isInit) return;
  _data = std::make_unique<DataTableStore>();
  _data->AddTable<LevelInfo, Data_LevelInfo_Sheet>("Tables/LevelInfo");
  _data->AddTable<SoundData, Data_SoundData_Sheet>(SoundData::kTableResource);
  _data->LoadAll();
  _settingData = std::make_unique<SettingData>();
  _settingData->Load();
  _userData = std::make_unique<UserData>();
  _userData->Load();
  _recordData = std::make_unique<RecordData>();
  _recordData->Load();
  // Stats missing (a save folder from before them, or set aside as damaged) start empty and
  // take in the games from the next record on; stats that missed records catch up from them.
  _statsData = std::make_unique<StatsData>();
  if (_statsData->Load()) _statsData->CatchUp(*_recordData);
  else _statsData->Begin(_recordData->Count());
  if (SceneChanger* changer = SceneChanger::Instance()) changer->CheckInstance();
  // The sound catalogue, one entry per table row, at the saved volumes.
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->CheckInstance();
    for (const SoundData* row : _data->GetRows<SoundData>()) {
      SoundInfo info;
      info._id = row->id();
      info._maxChannel = row->maxChannel();
      info._resPath = row->resPath();
      info._volumeType = row->volumeType() == "BGM" ? SoundInfo::TYPE::BGM : SoundInfo::TYPE::SFX;
      sound->AddSoundInfo(std::move(info));
    }
    sound->_volumeBGM = _settingData->VolumeBGM();
    sound->_volumeSFX = _settingData->VolumeSFX();
  }
  AdsOperatorMain::Init();
  Debug::Log("Social Login Start");
  SocialManager::Init();
  if (FirebaseManager* analytics = FirebaseManager::Instance()) analytics->CheckInstance();
  _isInit = true;
}

void InitManager::Reset() {
  _isInit = false;
  _data.reset();
  _settingData.reset();
  _userData.reset();
  _recordData.reset();
  _statsData.reset();
}

}  // namespace wf
