// Builds the game screen's panels over everything else: the result panel, the pause menu and
// the tutorial, in that drawing order (the tutorial opens over the pause menu at every start,
// and the back key can open the pause menu over the result).
#pragma once

#include "platform/GameObject.h"

namespace wf {

struct GamePanelParts {
  GameObject* result = nullptr;
  GameObject* menu = nullptr;
  GameObject* tutorial = nullptr;
};

GamePanelParts BuildGamePanels(GameObject* i_canvas);

}  // namespace wf
