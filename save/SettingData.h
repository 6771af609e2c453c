// The volumes and the play aids, "set.dat". Written only when it changed.
#pragma once

#include "save/DataHeader.h"

namespace wf {

// The player's music and sound-effect volumes, and whether the board marks what a typed word
// would do to the chain.
class SettingData {
 public:
  SettingData();

  float VolumeBGM() const { return _volumeBGM; }
  float VolumeSFX() const { return _volumeSFX; }
  void SetVolumeBGM(float i_value);
  void SetVolumeSFX(float i_value);
  bool ChainMarks() const { return _isChainMarks; }
  void SetChainMarks(bool i_value);
  bool IsDirty() const { return _isDirty; }
  bool Load();
  bool Save();

  DataHeader _header;

 private:
  float _volumeBGM = 1.0f;
  float _volumeSFX = 1.0f;
  bool _isChainMarks = true;  // on unless the player turned it off (files from before it: on)
  bool _isDirty = false;
};

}  // namespace wf
