#include "save/UserData.h"

#include <limits>

#include "save/SaveKeys.h"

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
  const std::int32_t charCount = SaveStore::Load("charCount", std::int32_t{0}, s);
  const float charPerMin = SaveStore::Load("charPerMin", 0.0f, s);
  const std::int32_t score = SaveStore::Load("score", std::int32_t{0}, s);
  // A best no game can reach (below 0, a NaN speed) damages the file: the bests start again.
  const char* damaged = nullptr;
  if (charCount < 0) damaged = "charCount";
  else if (!InRange(charPerMin, 0.0f, std::numeric_limits<float>::max())) damaged = "charPerMin";
  else if (score < 0) damaged = "score";
  if (damaged) {
    SaveStore::SetAside(s, std::string(damaged) + " out of range");
    return false;
  }
  _charCount = charCount;
  _charPerMin = charPerMin;
  _score = score;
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

}  // namespace wf
