#include "sound/SoundUtil.h"

#include "sound/SoundManager.h"

namespace wf {

// While the app shuts down the manager is gone and is not made again: the request is dropped.
void SoundUtil::PlayBGM(SoundID i_id) {
  if (SoundManager* manager = SoundManager::Instance()) manager->PlayBGM(static_cast<int>(i_id));
}

void SoundUtil::PlaySFX(SoundID i_id) {
  if (SoundManager* manager = SoundManager::Instance()) manager->Play(static_cast<int>(i_id), false, 0);
}

}  // namespace wf
