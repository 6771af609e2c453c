// The game screen with its heads-up display and panels, in a headless engine: objects found by
// name, buttons pressed, the back key, and getting past the tutorial that opens every game.
#pragma once

#include <string>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "tests/core/game_fixture.h"

namespace wf::test {

// A delay of t seconds on the 60 Hz test clock runs within this many frames of its request.
inline int FramesFor(float i_seconds) { return static_cast<int>(i_seconds * 60.0f + 0.5f) + 2; }

class GameScreenTest : public GameTest {
 protected:
  GameScreenTest() { _skipTutorial = false; }

  // An object of the open scene by name, shown or hidden.
  GameObject* Find(const std::string& i_name) const {
    for (GameObject* root : _engine->Roots()) {
      if (root->Name() == i_name) return root;
      if (GameObject* o = root->FindDescendant(i_name)) return o;
    }
    return nullptr;
  }
  template <class T>
  T* Get(const std::string& i_name) const {
    GameObject* o = Find(i_name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  bool Shown(const std::string& i_name) const {
    GameObject* o = Find(i_name);
    return o && o->IsActiveInHierarchy();
  }
  void Click(const std::string& i_name) {
    Button* b = Get<Button>(i_name);
    ASSERT_NE(b, nullptr) << i_name;
    b->Press();
  }
  void PressBack() {
    PlatformEvent e;
    e.type = PlatformEvent::Type::Key;
    e.key = PlatformEvent::Key::Escape;
    _engine->Inject(e);
    Frames(1);
  }
  // Closes the tutorial and waits for the play to start.
  void CloseTutorial() {
    Click("ButtonTutorialClose");
    Frames(FramesFor(0.4f));
  }
  // Runs the clock out: the game ends in the next frame.
  void EndGame() {
    _game->_gameTime = _game->_gameTimeMax;
    Frames(1);
  }
};

}  // namespace wf::test
