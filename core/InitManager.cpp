#include "core/InitManager.h"

#include "core/LevelInfo.h"
#include "screens/MonoSingleton.h"

namespace wf {

bool InitManager::_isInit = false;
std::unique_ptr<DataTableStore> InitManager::_data;
std::unique_ptr<SettingData> InitManager::_settingData;
std::unique_ptr<UserData> InitManager::_userData;
std::unique_ptr<RecordData> InitManager::_recordData;

void InitManager::Init() {
  if (_isInit) return;
  _data = std::make_unique<DataTableStore>();
  _data->AddTable<LevelInfo, Data_LevelInfo_Sheet>("Tables/LevelInfo");
  _data->LoadAll();
  _settingData = std::make_unique<SettingData>();
  _settingData->Load();
  _userData = std::make_unique<UserData>();
  _userData->Load();
  _recordData = std::make_unique<RecordData>();
  _recordData->Load();
  _isInit = true;
}

void InitManager::Reset() {
  _isInit = false;
  SingletonRegistry::ResetAll();
  _data.reset();
  _settingData.reset();
  _userData.reset();
  _recordData.reset();
}

}  // namespace wf
