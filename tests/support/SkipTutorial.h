// Every game opens paused on the tutorial, with the pause menu under it. Tests of the board,
// the core and the services play at once, as if the player had closed it in the first frame;
// nothing is raised, so their event lists start as the core's own.
#pragma once

#include "core/GameManager.h"
#include "platform/Engine.h"

namespace wf::test {

inline void SkipTutorial(const Engine& i_engine) {
  for (GameObject* root : i_engine.Roots())
    for (const char* name : {"UIPanelTutorial", "UIGameMenuPanel"})
      if (GameObject* panel = root->FindDescendant(name)) panel->SetActive(false);
  if (GameManager* game = GameManager::Instance()) game->_isGamePause = false;
}

}  // namespace wf::test
