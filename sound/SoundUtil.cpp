#include "sound/SoundUtil.h"

#include <string>

#include "platform/Log.h"

namespace wf {

// Until the sound catalogue and its players exist, a request is only reported, in the line
// the sound manager writes for every request.
void SoundUtil::PlayBGM(SoundID i_id) { Debug::Log("SoundPlay : " + std::to_string(static_cast<int>(i_id)) + ", True"); }

void SoundUtil::PlaySFX(SoundID i_id) { Debug::Log("SoundPlay : " + std::to_string(static_cast<int>(i_id)) + ", False"); }

}  // namespace wf
