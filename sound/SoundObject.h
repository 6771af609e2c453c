// One sound player: an audio source that plays a catalogue entry's clip (or a clip given by path),
// fades out or in on the frame clock, and removes itself once it has stood idle for its lifetime.
#pragma once

#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scheduler.h"

namespace wf {

class SoundInfo;

class SoundObject : public Component {
 public:
  SoundInfo* _info = nullptr;  // the entry whose pool holds this player; none for path and clip plays
  Ref<AudioSource> _source;
  Ref<GameObject> _trRoot;

  bool IsPlaying() const;
  bool IsFadeOut() const { return _isFadeOut; }
  bool IsFadeIn() const { return _isFadeIn; }
  float Volume() const;
  void SetVolume(float i_volume);
  void SetLoop(bool i_loop);

  // Plays the entry's clip (loaded on first use).
  void Play();
  void PlayWithPath(const std::string& i_path);
  void PlayWithClip(const AudioClip& i_clip);
  void Stop();
  // Lowers the volume by 30 % every 0.02 s and stops once it is inaudible.
  void FadeOut();
  // Closes 30 % of the gap to i_volume every 0.05 s, then holds it there.
  void FadeIn(float i_volume);

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool i_pause) override;

  float _targetVolume = 1;
  float _lifeTime = 30;  // idle seconds before the player goes

  // The fade steps.
  static constexpr float kFadeOutFactor = 0.7f;
  static constexpr float kFadeOutStep = 0.02f;
  static constexpr float kFadeInShare = 0.3f;
  static constexpr float kFadeInStep = 0.05f;
  static constexpr float kFadeDone = 0.005f;

 private:
  void StartPlaying();
  void EndFades();

  bool _isPlay = false;
  bool _isFadeOut = false;
  bool _isFadeIn = false;
  double _timePlayStart = 0;
  SequenceHandle _fadeOutRun;
  SequenceHandle _fadeInRun;
};

// Registers the player template "Prefabs/SoundObject": an object "SoundObject" with an audio
// source and a player wired to it.
void RegisterSoundTemplates();

}  // namespace wf
