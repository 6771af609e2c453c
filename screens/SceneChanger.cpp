#include "screens/SceneChanger.h"

#include "platform/Scene.h"
#include "platform/Scheduler.h"

namespace wf {

const char* SceneChanger::SceneName(SCENETAG i_tag) {
  switch (i_tag) {
    case SCENETAG::TITLE: return "Title";
    case SCENETAG::RECORD: return "Record";
    case SCENETAG::GAME: return "Game";
    case SCENETAG::TROPHIES: return "Trophies";
    case SCENETAG::NONE:
    case SCENETAG::INTRO: break;
  }
  return nullptr;
}

void SceneChanger::ChangeScene(SCENETAG i_nextScene, float i_delay) {
  if (i_nextScene == _curScene) return;
  Switch(i_nextScene, i_delay);
}

void SceneChanger::BackScene(float i_delay) { Switch(_prevScene, i_delay); }

void SceneChanger::Switch(SCENETAG i_target, float i_delay) {
  // The wait runs on this run-long object, so the load it ends with does not stop it.
  StartSequence(Sequence().Wait(i_delay).Call([this, i_target] {
    _prevScene = _curScene;
    _curScene = i_target;
    if (const char* scene = SceneName(i_target)) SceneManager::LoadScene(scene);
  }));
}

}  // namespace wf
