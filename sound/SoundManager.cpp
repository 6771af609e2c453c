/*
 * Plays sounds in two ways: by id through the catalogue of SoundInfo entries, whose pools limit
 * the number of players, or as one-off players built directly from a path or clip. The entry's
 * type selects one of three volumes. Players are placed under _trRoot, which is where ResetVolume
 * looks for them. At most one music id is current, held in _curBGM, with -1 for none.
 */
#include "sound/SoundManager.h"

#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace wf {

void SoundManager::Awake() {
  if (!_trRoot) _trRoot = gameObject();
}

bool SoundManager::VolumeOf(SoundInfo::TYPE i_type, float& o_volume) const {
  switch (i_type) {
    case SoundInfo::TYPE::SFX: o_volume = _volumeSFX; return true;
    case SoundInfo::TYPE::BGM: o_volume = _volumeBGM; return true;
    case SoundInfo::TYPE::VCE: o_volume = _volumeVCE; return true;
  }
  Debug::Log("Sound type is not correct!");
  return false;
}

SoundInfo* SoundManager::GetInfo(int i_id) const {
  const auto it = _dicSoundInfo.find(i_id);
  return it == _dicSoundInfo.end() ? nullptr : it->second.get();
}

bool SoundManager::AddSoundInfo(SoundInfo i_info) {
  // Copied out first because i_info is moved from below, while the id is still needed as the key.
  const int id = i_info._id;
  if (_dicSoundInfo.count(id)) {
    Debug::Log("SoundInfo Already Added : " + std::to_string(id));
    return false;
  }
  auto stored = std::make_unique<SoundInfo>(std::move(i_info));
  // Players that came along with the entry now belong to the stored copy.
  for (auto& ref : stored->_listObj)
    if (SoundObject* player = ref.Get()) player->_info = stored.get();
  _dicSoundInfo.emplace(id, std::move(stored));
  return true;
}

SoundObject* SoundManager::Play(int i_id, bool i_loop, float i_delay) {
  Debug::Log("SoundPlay : " + std::to_string(i_id) + ", " + (i_loop ? "True" : "False"));
  SoundInfo* info = GetInfo(i_id);
  if (!info) return nullptr;
  SoundObject* player = info->Create();
  if (!player) return nullptr;
  // Only a player without a parent is attached, which covers new ones. A reused player stays where
  // it is.
  if (GameObject* obj = player->gameObject(); obj && !obj->Parent() && _trRoot) obj->SetParent(_trRoot.Get());
  float volume = 1;
  if (!VolumeOf(info->_volumeType, volume)) return nullptr;
  player->SetVolume(volume);
  player->SetLoop(i_loop);
  if (i_delay > 0) player->Invoke("Play", i_delay, [player] { player->Play(); });
  else player->Play();
  return player;
}

SoundObject* SoundManager::PlayBGM(int i_id) {
  // Asking for the current music again leaves it playing undisturbed, so null here does not mean a
  // failure.
  if (i_id == _curBGM) return nullptr;
  if (_curBGM >= 0)
    if (SoundInfo* old = GetInfo(_curBGM)) old->FadeOut();
  _curBGM = i_id;
  SoundObject* player = Play(i_id, true, 0);
  if (player) {
    // Play has just set the full music volume, so it is put back to 0 for the fade to start from
    // silence. The old track fades out at the same time.
    player->SetVolume(0);
    player->FadeIn(_volumeBGM);
  }
  return player;
}

void SoundManager::StopBGM() {
  if (_curBGM >= 0)
    if (SoundInfo* info = GetInfo(_curBGM)) info->AllStop();
  // Cleared so that PlayBGM accepts the same id again.
  _curBGM = -1;
}

void SoundManager::FadeOut(int i_id) {
  if (SoundInfo* info = GetInfo(i_id)) info->FadeOut();
}

void SoundManager::ResetVolume() {
  GameObject* root = _trRoot.Get();
  if (!root) return;
  for (std::size_t i = 0; i < root->ChildCount(); ++i) {
    SoundObject* player = root->Child(i)->GetComponent<SoundObject>();
    // Idle players can be skipped because Play sets the volume each time it starts one. Without an
    // _info there is no type to pick a volume by.
    if (!player || !player->IsPlaying() || !player->_info) continue;
    float volume = 1;
    if (VolumeOf(player->_info->_volumeType, volume)) player->SetVolume(volume);
  }
}

SoundObject* SoundManager::CreateSoundObject() {
  GameObject* obj = Instantiate(Template(SoundInfo::kPlayerTemplate), nullptr);
  if (!obj) return nullptr;
  SoundObject* player = obj->GetComponent<SoundObject>();
  // An instance without the component is of no use and would stay in the scene, so it is destroyed
  // and null is returned.
  if (!player) obj->Destroy();
  return player;
}

SoundObject* SoundManager::PrepareOneOff(bool i_loop, bool i_isSFX, float i_rate) {
  SoundObject* player = CreateSoundObject();
  if (!player) return nullptr;
  if (GameObject* root = _trRoot.Get()) player->gameObject()->SetParent(root);
  // The rate scales the group volume: with _volumeSFX at 0.8 and a rate of 0.5, the player gets
  // 0.4. The result is not clamped here.
  player->SetVolume((i_isSFX ? _volumeSFX : _volumeBGM) * i_rate);
  player->SetLoop(i_loop);
  // A one-off belongs to no SoundInfo pool, so no entry will reuse or delete it. The lifetime is
  // set before the callers start playback.
  player->_lifeTime = kOneOffLifeTime;
  return player;
}

SoundObject* SoundManager::PlayWithPath(const std::string& i_path, bool i_loop, bool i_isSFX, float i_rate) {
  SoundObject* player = PrepareOneOff(i_loop, i_isSFX, i_rate);
  if (player) player->PlayWithPath(i_path);
  return player;
}

SoundObject* SoundManager::PlayWithClip(const AudioClip& i_clip, bool i_loop, bool i_isSFX, float i_rate) {
  SoundObject* player = PrepareOneOff(i_loop, i_isSFX, i_rate);
  if (player) player->PlayWithClip(i_clip);
  return player;
}

}  // namespace wf
