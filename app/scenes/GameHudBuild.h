// Builds the game screen's heads-up display: the top bar under the banner strip, and the
// pop-ups over the board (start countdown, message line, level-up banner, combo and score).
#pragma once

#include "platform/GameObject.h"

namespace wf {

class UIGameMenuBar;
class UIGameMessage;
class UIPanelCombo;
class UIPanelScore;

struct GameHudParts {
  UIGameMenuBar* menuBar = nullptr;
};

struct GamePopupParts {
  UIGameMessage* message = nullptr;
  UIPanelCombo* combo = nullptr;
  UIPanelScore* score = nullptr;
  GameObject* levelUp = nullptr;
};

GameHudParts BuildGameTopBar(GameObject* i_canvas);
GamePopupParts BuildGamePopups(GameObject* i_canvas);

}  // namespace wf
