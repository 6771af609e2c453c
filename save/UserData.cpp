#include "save/UserData.h"

namespace wf {

UserData::UserData() : _header("usr.dat", 0.1f) {}

void UserData::SetCharCount(std::int32_t i_value) {
  if (i_value <= _charCount) return;
  _charCount = i_value;
  _isDirty = true;
}

void UserData::SetCharPerMin(float i_value) {
  if (!(i_value > _charPerMin)) return;
  _charPerMin = i_value;
  _isDirty = true;
}

void UserData::SetScore(std::int32_t i_value) {
  if (i_value <= _score) return;
  _score = i_value;
  _isDirty = true;
}

bool UserData::Load() {
  if (!_header.LoadHeader()) return false;
  _isDirty = false;
  const SaveSettings& s = _header.Use();
  _charCount = SaveStore::Load("charCount", std::int32_t{0}, s);
  _charPerMin = SaveStore::Load("charPerMin", 0.0f, s);
  _score = SaveStore::Load("score", std::int32_t{0}, s);
  return true;
}

bool UserData::Save() {
  if (!_isDirty) return false;
  const SaveSettings& s = _header.Use();
  SaveStore::Transaction tx(s);
  _header.SaveHeader();
  SaveStore::Save("charCount", _charCount, s);
  SaveStore::Save("charPerMin", _charPerMin, s);
  SaveStore::Save("score", _score, s);
  // A failed write keeps the flag, so the bests are written again next time.
  _isDirty = !tx.Commit();
  return !_isDirty;
}

SettingData::SettingData() : _header("set.dat", 0.1f) {}

void SettingData::SetVolumeBGM(float i_value) {
  if (i_value == _volumeBGM) return;
  _volumeBGM = i_value;
  _isDirty = true;
}

void SettingData::SetVolumeSFX(float i_value) {
  if (i_value == _volumeSFX) return;
  _volumeSFX = i_value;
  _isDirty = true;
}

bool SettingData::Load() {
  if (!_header.LoadHeader()) return false;
  _isDirty = false;
  const SaveSettings& s = _header.Use();
  _volumeBGM = SaveStore::Load("volbgm", 1.0f, s);
  _volumeSFX = SaveStore::Load("volsfx", 1.0f, s);
  return true;
}

bool SettingData::Save() {
  if (!_isDirty) return false;
  const SaveSettings& s = _header.Use();
  SaveStore::Transaction tx(s);
  _header.SaveHeader();
  SaveStore::Save("volbgm", _volumeBGM, s);
  SaveStore::Save("volsfx", _volumeSFX, s);
  _isDirty = !tx.Commit();
  return !_isDirty;
}

}  // namespace wf
