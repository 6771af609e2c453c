// Shortcuts every screen uses to play effects and music by sound id.
#pragma once

#include "sound/SoundID.h"

namespace wf {

class SoundUtil {
 public:
  static void PlayBGM(SoundID i_id);
  static void PlaySFX(SoundID i_id);
  static void PlayClick() { PlaySFX(SoundID::SFX_BTN_CLICK); }
};

}  // namespace wf
