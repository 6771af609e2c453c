// The trophies' widgets: a trophy's picture (used by the trophies room, the toast and the result
// panel's list) and the toast of the game screen.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace wf {

class UITrophyPicture;
class UITrophyToast;

// A square trophy picture of i_size canvas units centred at i_localPos under i_parent.
UITrophyPicture* BuildTrophyPicture(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, float i_size);

// The toast's place on the 720 × 1280 canvas: over the top bar right of the pause button, under
// the banner strip and above the board's frame.
struct TrophyToastLayout {
  static constexpr float kLeft = 70, kRight = 716;
  static constexpr float kTop = 50, kBottom = 125;
};

// The game screen's toast, on a canvas of its own over the pop-ups and under the panels.
UITrophyToast* BuildTrophyToast(int i_sortingOrder);

}  // namespace wf
