// The player's bests, "usr.dat", and the volumes, "set.dat". Each is written only when it changed.
#pragma once

#include <cstdint>

#include "save/DataHeader.h"

namespace wf {

class UserData {
 public:
  UserData();

  std::int32_t CharCount() const { return _charCount; }
  float CharPerMin() const { return _charPerMin; }
  std::int32_t Score() const { return _score; }
  // A best only rises: a value not above the stored one changes nothing.
  void SetCharCount(std::int32_t i_value);
  void SetCharPerMin(float i_value);
  void SetScore(std::int32_t i_value);
  void SetDirty() { _isDirty = true; }
  bool IsDirty() const { return _isDirty; }
  bool Load();
  bool Save();

  DataHeader _header;
  std::int32_t _charCount = 0;
  float _charPerMin = 0;
  std::int32_t _score = 0;

 private:
  bool _isDirty = false;
};

class SettingData {
 public:
  SettingData();

  float VolumeBGM() const { return _volumeBGM; }
  float VolumeSFX() const { return _volumeSFX; }
  void SetVolumeBGM(float i_value);
  void SetVolumeSFX(float i_value);
  bool IsDirty() const { return _isDirty; }
  bool Load();
  bool Save();

  DataHeader _header;

 private:
  float _volumeBGM = 1.0f;
  float _volumeSFX = 1.0f;
  bool _isDirty = false;
};

}  // namespace wf
