// The one-time start-up of a run: the data tables and the saved data every screen needs.
#pragma once

#include <memory>

#include "platform/DataTableStore.h"
#include "save/RecordData.h"
#include "save/SettingData.h"
#include "save/StatsData.h"
#include "save/UserData.h"

namespace wf {

class InitManager {
 public:
  static void Init();
  static DataTableStore* Data() { return _data.get(); }
  static RecordData* GetRecordData() { return _recordData.get(); }
  static SettingData* GetSettingData() { return _settingData.get(); }
  static UserData* GetUserData() { return _userData.get(); }
  static StatsData* GetStatsData() { return _statsData.get(); }

 private:
  // Forgets the start-up: a new run does it again.
  static void Reset();

  static bool _isInit;
  static std::unique_ptr<DataTableStore> _data;
  static std::unique_ptr<SettingData> _settingData;
  static std::unique_ptr<UserData> _userData;
  static std::unique_ptr<RecordData> _recordData;
  static std::unique_ptr<StatsData> _statsData;
};

}  // namespace wf
