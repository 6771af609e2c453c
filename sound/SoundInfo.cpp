/*
 * Manages the pool of players for one sound: Create reuses or adds a player, and Delete removes
 * one. Each player's _info points back to its entry, so the list and that pointer must change
 * together.
 */
#include "sound/SoundInfo.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "sound/SoundObject.h"

namespace wf {

SoundInfo::~SoundInfo() {
  // Copied entries list the same players, so only a player that still points at this entry is
  // cleared.
  for (auto& ref : _listObj)
    if (SoundObject* player = ref.Get(); player && player->_info == this) player->_info = nullptr;
}

void SoundInfo::DropDead() {
  _listObj.remove_if([](const Ref<SoundObject>& i_ref) {
    const SoundObject* player = i_ref.Get();
    return !player || !player->gameObject() || player->gameObject()->IsDestroying();
  });
}

SoundObject* SoundInfo::Create() {
  // Must come first: the loop below uses each player without a null check, and dead players would
  // otherwise count as channels. With _maxChannel 2 and two busy players, the result is null.
  DropDead();
  for (auto& ref : _listObj) {
    SoundObject* player = ref.Get();
    if (!player->IsPlaying()) {
      player->_info = this;
      return player;
    }
  }
  if (static_cast<int>(_listObj.size()) >= _maxChannel) return nullptr;
  GameObject* obj = Instantiate(Template(kPlayerTemplate), nullptr);
  if (!obj) return nullptr;
  SoundObject* player = obj->GetComponent<SoundObject>();
  if (!player) {
    obj->Destroy();
    return nullptr;
  }
  _listObj.emplace_back(player);
  player->_info = this;
  return player;
}

void SoundInfo::Delete(SoundObject* i_player) {
  if (!i_player) return;
  _listObj.remove_if([i_player](const Ref<SoundObject>& i_ref) { return i_ref == i_player || !i_ref; });
  if (i_player->_info == this) i_player->_info = nullptr;
  Destroy(i_player->gameObject());
}

void SoundInfo::FadeOut() {
  for (auto& ref : _listObj)
    if (SoundObject* player = ref.Get()) player->FadeOut();
}

void SoundInfo::AllStop() {
  for (auto& ref : _listObj)
    if (SoundObject* player = ref.Get()) player->Stop();
}

}  // namespace wf
