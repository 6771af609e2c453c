// The scene switcher: every move between the title, records and game screens goes through it,
// after a delay that lets the click sound and the leaving screen's animation finish.
#pragma once

#include <cstdint>

#include "screens/MonoSingleton.h"

namespace wf {

class SceneChanger : public MonoSingleton<SceneChanger> {
 public:
  static constexpr const char* kTypeName = "SceneChanger";
  enum class SCENETAG : std::int32_t { NONE = 0, INTRO = 1, TITLE = 2, RECORD = 3, GAME = 4, TROPHIES = 6 };

  SCENETAG _prevScene = SCENETAG::NONE;
  SCENETAG _curScene = SCENETAG::NONE;

  void ChangeScene(SCENETAG i_nextScene, float i_delay = 0);
  void BackScene(float i_delay = 0);
  bool IsStartScene() const { return _curScene == SCENETAG::NONE; }
  static const char* SceneName(SCENETAG i_tag);

 private:
  void Switch(SCENETAG i_target, float i_delay);
};

}  // namespace wf
