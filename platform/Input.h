// Input of the current frame: the physical keyboard (typed text, Backspace, Enter, Escape) and
// the back key (Escape on a desktop, the device's back key on a phone). Pointer input is
// routed by the engine to buttons and sliders.
#pragma once

#include <string>
#include <vector>

#include "Backend.h"
#include "Event.h"

namespace wf {

class Input {
 public:
  static bool BackKeyDown();  // pressed in this frame
  static const std::string& TextThisFrame();  // UTF-8 typed in this frame
  static const std::vector<PlatformEvent::Key>& KeysThisFrame();
  static float WheelThisFrame();  // wheel lines turned in this frame, positive away from the player
  static bool PointerHeld();
  static Vec2 PointerPosition();  // canvas pixels

  // Raised as keyboard input arrives, in arrival order, before the frame's updates.
  static Event<const std::string&>& TextTyped();
  static Event<PlatformEvent::Key>& KeyPressed();
};

}  // namespace wf
