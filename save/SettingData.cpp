/*
 * Setters raise _isDirty only on a real change, Save writes all three values while it is up, and
 * Load replaces them from the file after checking it.
 */
#include "save/SettingData.h"

#include "save/SaveKeys.h"

namespace wf {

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

void SettingData::SetChainMarks(bool i_value) {
  if (i_value == _isChainMarks) return;
  _isChainMarks = i_value;
  _isDirty = true;
}

bool SettingData::Load() {
  if (!_header.LoadHeader()) return false;
  _isDirty = false;
  const SaveSettings& s = _header.Use();
  // Both volumes go into locals first, so a damaged one, say a volbgm of 1.5, leaves the members
  // as they were.
  const float bgm = SaveStore::Load("volbgm", 1.0f, s);
  const float sfx = SaveStore::Load("volsfx", 1.0f, s);
  // A volume is a factor from silent (0) to full (1); anything else damages the file.
  const char* damaged = !InRange(bgm, 0.0f, 1.0f) ? "volbgm" : !InRange(sfx, 0.0f, 1.0f) ? "volsfx" : nullptr;
  if (damaged) {
    SaveStore::SetAside(s, std::string(damaged) + " out of range");
    return false;
  }
  _volumeBGM = bgm;
  _volumeSFX = sfx;
  _isChainMarks = SaveStore::Load("chainmarks", true, s);
  return true;
}

bool SettingData::Save() {
  // False here means nothing needed writing, not that a write failed.
  if (!_isDirty) return false;
  const SaveSettings& s = _header.Use();
  SaveStore::Transaction tx(s);
  _header.SaveHeader();
  SaveStore::Save("volbgm", _volumeBGM, s);
  SaveStore::Save("volsfx", _volumeSFX, s);
  SaveStore::Save("chainmarks", _isChainMarks, s);
  // The flag drops only when the commit succeeds, so a failed write is tried again at the next
  // Save.
  _isDirty = !tx.Commit();
  return !_isDirty;
}

}  // namespace wf
