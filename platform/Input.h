// Input of the current frame: the physical keyboard (typed text, Backspace, Enter, Escape) and
// the back key (Escape on a desktop, the device's back key on a phone). Pointer input is
// routed by the engine to buttons and sliders.
#pragma once

#include <string>
#include <vector>

#include "Event.h"
#include "Math.h"

namespace wf {

class Button;

// The named keys of the physical keyboard (letters and other text arrive as typed text).
enum class KeyCode { None, Backspace, Enter, Escape, Tab, Up, Down, Left, Right, PageUp, PageDown, Home, End };

class Input {
 public:
  static bool BackKeyDown();                  // pressed in this frame
  static const std::string& TextThisFrame();  // UTF-8 typed in this frame
  static const std::vector<KeyCode>& KeysThisFrame();
  static float WheelThisFrame();  // wheel lines turned in this frame, positive away from the player
  static bool PointerHeld();
  static Vec2 PointerPosition();  // canvas pixels
  // The button a pointer press at a canvas point would take now: none when the point meets no
  // button or a shown blocking widget lies over it (or no engine runs).
  static Button* ButtonAt(Vec2 i_canvas);
  // The button that holds the keyboard focus (Enter would press it); none without an engine.
  static Button* FocusedButton();
  // Moves the keyboard focus to a button it could reach now (false: refused, the focus stays).
  static bool FocusOn(Button* i_button);

  // Raised as keyboard input arrives, in arrival order, before the frame's updates.
  static Event<const std::string&>& TextTyped();
  static Event<KeyCode>& KeyPressed();
};

}  // namespace wf
