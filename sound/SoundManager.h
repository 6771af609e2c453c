// The sound system: the catalogue of sounds by id, pooled players for effects and music, the
// music switch with its fades, and the effect, music and voice volumes. A run-long singleton; its
// players live under its object, so they survive scene loads with it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "screens/MonoSingleton.h"
#include "sound/SoundInfo.h"
#include "sound/SoundObject.h"

namespace wf {

class SoundManager : public MonoSingleton<SoundManager> {
 public:
  static constexpr const char* kTypeName = "SoundManager";

  Ref<GameObject> _trRoot;  // where players live; the manager's own object unless set
  // Entries stay at one address for their whole life: players point back at them.
  std::map<int, std::unique_ptr<SoundInfo>> _dicSoundInfo;
  float _volumeSFX = 1;
  float _volumeBGM = 1;
  float _volumeVCE = 1;
  int _curBGM = -1;  // the music playing now, or -1
  int _idClick = 0;
  int _count = 0;

  void Awake() override;

  // Plays a catalogue sound, after i_delay seconds when it is above 0. None when the id is
  // unknown, every channel of it is busy or its volume group is not one the manager knows.
  SoundObject* Play(int i_id, bool i_loop = false, float i_delay = 0);
  // Switches the music: the current one fades out, the new one loops and fades in to the music
  // volume. None (and the music untouched) when i_id is already the current music.
  SoundObject* PlayBGM(int i_id);
  // Stops the current music at once and forgets it.
  void StopBGM();
  void FadeOut(int i_id);
  SoundInfo* GetInfo(int i_id) const;
  // Adds an entry under its _id; an id already present is refused (false, one log line).
  bool AddSoundInfo(SoundInfo i_info);
  // Applies the current volumes to every playing catalogue sound.
  void ResetVolume();
  SoundObject* PlayClickSound() { return Play(_idClick); }
  // One-off plays outside the catalogue: a fresh player each time, in no pool, at the effects
  // (or music) volume times i_rate, gone 20 s after it falls idle.
  SoundObject* PlayWithPath(const std::string& i_path, bool i_loop = false, bool i_isSFX = true, float i_rate = 1);
  SoundObject* PlayWithClip(const AudioClip& i_clip, bool i_loop = false, bool i_isSFX = true, float i_rate = 1);
  // A new player from the template (none when the template is missing).
  static SoundObject* CreateSoundObject();

  static constexpr float kOneOffLifeTime = 20;

 private:
  // The volume of a group; false (with a log line) for a group the manager does not know.
  bool VolumeOf(SoundInfo::TYPE i_type, float& o_volume) const;
  SoundObject* PrepareOneOff(bool i_loop, bool i_isSFX, float i_rate);
};

}  // namespace wf
