// The player's bests, "usr.dat". Written only when it changed.
#pragma once

#include <cstdint>

#include "save/DataHeader.h"

namespace wf {

// The player's best character count, typing speed and score.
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

}  // namespace wf
