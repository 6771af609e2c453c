// One entry of the sound catalogue: a sound's clip, its volume group and the pool of players
// that play it, at most _maxChannel at once. The entry owns its players: it decides when they go.
#pragma once

#include <list>
#include <string>

#include "platform/Object.h"

namespace wf {

class SoundObject;

class SoundInfo {
 public:
  enum class TYPE { SFX = 0, BGM = 1, VCE = 2 };

  SoundInfo() = default;
  SoundInfo(const SoundInfo&) = default;
  SoundInfo& operator=(const SoundInfo&) = default;
  SoundInfo(SoundInfo&&) = default;
  SoundInfo& operator=(SoundInfo&&) = default;
  // Players still listed forget this entry, so none of them points at a freed one.
  ~SoundInfo();

  int _id = 0;
  int _maxChannel = 1;
  TYPE _volumeType = TYPE::SFX;
  std::string _resPath;
  std::list<Ref<SoundObject>> _listObj;  // the pool, in creation order

  // A player for one more sound: the first idle one of the pool, else a new one while the pool
  // is below _maxChannel; none when every channel is busy or the player template is missing.
  SoundObject* Create();
  // Takes a player out of the pool and destroys it.
  void Delete(SoundObject* i_player);
  void FadeOut();
  void AllStop();

  // The template every player is built from.
  static constexpr const char* kPlayerTemplate = "Prefabs/SoundObject";

 private:
  void DropDead();  // players destroyed elsewhere (with a scene) leave the pool
};

}  // namespace wf
