/*
 * Resolves a clip's file by name and plays it on one backend voice, whose id _voice links the
 * calls.
 */
#include "Audio.h"

#include "Engine.h"
#include "Resources.h"

namespace wf {

AudioClip AudioClip::Load(std::string_view i_name) {
  AudioClip clip;
  clip.name = std::string(i_name);
  if (auto p = Resources::ClipPath(i_name)) clip.path = p->string();
  return clip;
}

void AudioSource::Play() {
  Backend& b = Engine::Get().GetBackend();
  // Stopping first keeps one voice per source; without a clip the source just falls silent.
  if (_voice) b.StopVoice(_voice);
  _voice = 0;
  if (!_clip) return;
  _voice = b.PlayVoice(_clip.path, _volume, _loop);
}

void AudioSource::Stop() {
  if (_voice) Engine::Get().GetBackend().StopVoice(_voice);
  _voice = 0;
}

bool AudioSource::IsPlaying() const { return _voice && Engine::Get().GetBackend().IsVoicePlaying(_voice); }

void AudioSource::SetVolume(float i_volume) {
  _volume = i_volume;
  if (_voice) Engine::Get().GetBackend().SetVoiceVolume(_voice, i_volume);
}

void AudioSource::OnDestroy() {
  // Stopping needs the engine's backend, so it is skipped once the engine is gone.
  if (Engine::Exists()) Stop();
}

}  // namespace wf
