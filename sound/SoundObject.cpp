/*
 * Drives one audio source: the play calls give it a clip and go through StartPlaying, which marks
 * the player as started and stamps the time. Fades run as looped sequences that move the volume
 * step by step; their handles and flags let Stop, or a new fade-out, end them early. Update
 * compares the stamp with the lifetime while the source is silent and then removes the player,
 * through its entry when it has one.
 */
#include "sound/SoundObject.h"

#include <charconv>
#include <optional>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "sound/SoundInfo.h"

namespace wf {
namespace {

// A float in its shortest exact form ("1", "0.5").
std::string ShortFloat(float i_value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, i_value);
  // to_chars writes no terminating zero, so the string is cut at res.ptr.
  return std::string(buf, res.ptr);
}

}  // namespace

bool SoundObject::IsPlaying() const {
  const AudioSource* source = _source.Get();
  return source && source->IsPlaying();
}

float SoundObject::Volume() const {
  const AudioSource* source = _source.Get();
  return source ? source->Volume() : 0.0f;
}

void SoundObject::SetVolume(float i_volume) {
  if (AudioSource* source = _source.Get()) source->SetVolume(i_volume);
}

void SoundObject::SetLoop(bool i_loop) {
  if (AudioSource* source = _source.Get()) source->_loop = i_loop;
}

void SoundObject::StartPlaying() {
  if (AudioSource* source = _source.Get()) source->Play();
  _isPlay = true;
  _timePlayStart = Time::time();
}

void SoundObject::Play() {
  // A clip already on the source is kept, so the entry's path is read only for the first play. A
  // failed load is logged and StartPlaying still runs, which restarts the idle clock.
  if (AudioSource* source = _source.Get(); source && !source->_clip) {
    const std::string path = _info ? _info->_resPath : std::string();
    source->_clip = AudioClip::Load(path);
    if (!source->_clip) Debug::Log("Clip Load Failure : " + path);
  }
  StartPlaying();
}

void SoundObject::PlayWithPath(const std::string& i_path) {
  if (AudioSource* source = _source.Get(); source && (!source->_clip || source->_clip.name != i_path))
    source->_clip = AudioClip::Load(i_path);
  StartPlaying();
}

void SoundObject::PlayWithClip(const AudioClip& i_clip) {
  if (AudioSource* source = _source.Get()) source->_clip = i_clip;
  StartPlaying();
}

void SoundObject::EndFades() {
  // A fade that outlived its sound would otherwise keep moving the next one's volume.
  if (_fadeOutRun) StopSequence(_fadeOutRun);
  if (_fadeInRun) StopSequence(_fadeInRun);
  _fadeOutRun = {};
  _fadeInRun = {};
  _isFadeOut = false;
  _isFadeIn = false;
}

void SoundObject::Stop() {
  // A second Stop must not restart the idle clock. The flag stays set when a clip ends by itself,
  // so Stop still ends the fades then.
  if (!_isPlay) return;
  if (AudioSource* source = _source.Get()) source->Stop();
  _isPlay = false;
  EndFades();
  _timePlayStart = Time::time();
}

void SoundObject::FadeOut() {
  if (!IsPlaying() || _isFadeOut) return;
  // A sound on its way out stops rising: two fades on one source would take turns setting it.
  if (_isFadeIn) {
    if (_fadeInRun) StopSequence(_fadeInRun);
    _fadeInRun = {};
    _isFadeIn = false;
  }
  _isFadeOut = true;
  // The fade keeps its own level, so a volume reset meanwhile does not stretch it.
  _fadeOutRun = StartSequence(Sequence().Loop([this, v = Volume()]() mutable -> std::optional<float> {
    // From volume 1 the fifteenth step gives about 0.0047, below 0.005, so the next call stops the
    // sound after roughly 0.3 s.
    if (v <= kFadeDone) {
      Stop();
      _isFadeOut = false;
      return std::nullopt;
    }
    v *= kFadeOutFactor;
    SetVolume(v);
    return kFadeOutStep;
  }));
}

void SoundObject::FadeIn(float i_volume) {
  // The sound must already be playing, so start it first. A call during a rise is ignored and
  // leaves the old target.
  if (!IsPlaying() || _isFadeIn) return;
  _targetVolume = i_volume;
  _isFadeIn = true;
  Debug::Log("FadeIn : " + ShortFloat(_targetVolume));
  _fadeInRun = StartSequence(Sequence().Loop([this, v = Volume()]() mutable -> std::optional<float> {
    // A target at or below the present volume makes the gap zero or negative, so it is set at
    // once.
    if (_targetVolume - v <= kFadeDone) {
      SetVolume(_targetVolume);
      _isFadeIn = false;
      _fadeInRun = {};
      return std::nullopt;
    }
    v += (_targetVolume - v) * kFadeInShare;
    SetVolume(v);
    return kFadeInStep;
  }));
}

void SoundObject::Awake() {
  // A player counts its idle time from its creation until it first plays.
  _timePlayStart = Time::time();
}

void SoundObject::Update() {
  if (IsPlaying() || Time::time() - _timePlayStart <= static_cast<double>(_lifeTime)) return;
  // An object already on its way out must not be removed twice.
  if (!gameObject() || gameObject()->IsDestroying()) return;
  if (_info) _info->Delete(this);
  else Destroy(gameObject());
}

// The idle count restarts whichever value arrives.
void SoundObject::OnApplicationPause(bool /*i_pause*/) { _timePlayStart = Time::time(); }

void RegisterSoundTemplates() {
  Templates::Register(SoundInfo::kPlayerTemplate, [](GameObject* i_parent) {
    GameObject* root = GameObject::Create("SoundObject", i_parent);
    auto* source = root->AddComponent<AudioSource>();
    auto* player = root->AddComponent<SoundObject>();
    player->_source = source;
    player->_trRoot = root;
    return root;
  });
}

}  // namespace wf
