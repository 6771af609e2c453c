// Audio sources: a clip, a volume, a loop flag, play, stop and a playing state.
#pragma once

#include <string>

#include "Component.h"

namespace wf {

// A loaded audio clip: its resource name and file. None when the name has no file.
struct AudioClip {
  std::string name;
  std::string path;
  explicit operator bool() const { return !path.empty(); }
  static AudioClip Load(std::string_view i_name);
};

class AudioSource : public Component {
 public:
  AudioClip _clip;
  float _volume = 1;
  bool _loop = false;

  void Play();
  void Stop();
  bool IsPlaying() const;
  void SetVolume(float i_volume);
  float Volume() const { return _volume; }
  void OnDestroy() override;

 private:
  int _voice = 0;  // the backend's voice (a VoiceId); 0: none
};

}  // namespace wf
