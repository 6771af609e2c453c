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
class Engine;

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

// What the frame's input has left, as Input's calls read it from the running engine. The
// engine holds one and alone writes it, in its event step: a frame's input is what its poll
// (and the events injected for it) brought, and nothing else can make it up. Keys the focus
// used (Tab and the arrows that moved it, Enter on the focused button, Escape taken by a
// scope's back) never reach it.
class InputState {
 public:
  bool BackKeyDown() const { return _backKeyDown; }
  const std::string& TextThisFrame() const { return _textThisFrame; }
  const std::vector<KeyCode>& KeysThisFrame() const { return _keysThisFrame; }
  float WheelThisFrame() const { return _wheelThisFrame; }
  bool PointerHeld() const { return _pointerHeld; }
  Vec2 PointerPosition() const { return _pointerPos; }
  // Handlers may be added by anyone; only the engine raises them.
  Event<const std::string&>& TextTyped() { return _textTyped; }
  Event<KeyCode>& KeyPressed() { return _keyPressed; }

 private:
  friend class Engine;
  // A new frame's poll: what the frame before typed, pressed and turned is gone; the pointer
  // stays where it was.
  void BeginFrame();
  void AddText(const std::string& i_text);
  void AddKey(KeyCode i_key);
  void AddWheel(float i_lines) { _wheelThisFrame += i_lines; }
  void MovePointer(Vec2 i_pos) { _pointerPos = i_pos; }
  void HoldPointer(bool i_held) { _pointerHeld = i_held; }

  bool _backKeyDown = false;
  float _wheelThisFrame = 0;  // wheel lines, positive away from the player
  std::string _textThisFrame;
  std::vector<KeyCode> _keysThisFrame;
  bool _pointerHeld = false;
  Vec2 _pointerPos;
  Event<const std::string&> _textTyped;
  Event<KeyCode> _keyPressed;
};

}  // namespace wf
