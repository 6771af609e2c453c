// The narrow interface between the engine and what runs it: a window (SDL2) or nothing at all
// (headless, on a virtual clock). Game code never sees it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DrawList.h"
#include "Input.h"
#include "Math.h"

namespace wf {

struct PlatformEvent {
  enum class Type {
    PointerDown,
    PointerUp,
    PointerMove,  // with the button held: a drag
    Wheel,        // the mouse wheel: wheel lines, positive away from the player (scrolls up)
    Text,         // typed text, UTF-8
    Key,          // a named key: see Key
    Pause,        // the app goes to the background
    Resume,       // the app comes back
    Quit,
    Expose,       // the window's pixels were lost or its size changed: the frame must be shown again
    FocusLost,    // the window no longer gets the keyboard (the player switched to another one)
    FocusGained,  // it gets the keyboard again
  } type = Type::Quit;
  using Key = KeyCode;  // the keys the game sees (platform/Input.h)
  Key key = Key::None;
  bool shift = false;  // for keys: Shift held (Shift+Tab moves the focus back)
  float wheel = 0;     // for Wheel
  Vec2 pos;            // canvas pixels, for pointer events
  std::string text;

  static PlatformEvent Of(Type i_type) {
    PlatformEvent e;
    e.type = i_type;
    return e;
  }
  static PlatformEvent Pointer(Type i_type, Vec2 i_pos) {
    PlatformEvent e = Of(i_type);
    e.pos = i_pos;
    return e;
  }
};

struct TextSize {
  float width = 0;
  float height = 0;  // line height
  float ascent = 0;
};

using VoiceId = int;  // 0: none

class Backend {
 public:
  virtual ~Backend() = default;

  virtual void Poll(std::vector<PlatformEvent>& o_events) = 0;
  // Seconds since the backend started: real time in a window, the virtual clock headless.
  virtual double Now() = 0;
  // Called at the start of every frame; the headless backend advances its clock here.
  virtual void BeginFrame() {}
  // Sleeps until an event the game may see arrives or the clock (Now) reaches i_until; at once
  // when it has passed. A window whose frame showed nothing new waits here instead of spinning
  // (the frame pacer says until when); a backend on a virtual clock has nothing to wait for.
  virtual void WaitUntil(double i_until) { (void)i_until; }
  // The time the frame about to run stands for: now, unless the window's loop runs frames it owes
  // one after another (each then at its own tick).
  virtual double FrameClock() { return Now(); }
  virtual void Present(const DrawList& i_frame) = 0;
  // The same, from a caller that still holds the frame presented before this one (i_shown, what
  // the output shows now) for the length of the call: a window that redraws only what changed
  // needs keep no copies of its own. Screenshot then needs the frame given to Present.
  virtual void PresentOver(const DrawList& i_frame, const DrawList& i_shown) {
    (void)i_shown;
    Present(i_frame);
  }
  // Whether the last Present changed what the output shows (a window that redraws only what
  // changed may find a differing list draws the same pixels).
  virtual bool PresentChangedOutput() const { return true; }
  // Writes what the last presented frame shows to a PNG (software renderer); false on failure.
  virtual bool Screenshot(const std::string& i_file) = 0;

  // Text measured with one of the bundled faces at a pixel size.
  virtual TextSize MeasureText(std::string_view i_utf8, int i_fontSize, FontFace i_font = FontFace::Bold) = 0;

  // Audio. A clip is a file path resolved by the resources; headless runs track playing time
  // from the clip's length on the virtual clock.
  virtual VoiceId PlayVoice(const std::string& i_clipPath, float i_volume, bool i_loop) = 0;
  virtual void StopVoice(VoiceId i_voice) = 0;
  virtual void SetVoiceVolume(VoiceId i_voice, float i_volume) = 0;
  virtual bool IsVoicePlaying(VoiceId i_voice) = 0;

  // The physical or on-screen text keyboard (the phone's keyboard later).
  virtual void SetTextInput(bool /*i_on*/) {}

  // The system clipboard: false when the text could not be put there. A headless run keeps the
  // text for ClipboardText; the others answer nothing there (the system holds it).
  virtual bool SetClipboardText(const std::string& /*i_utf8*/) { return false; }
  virtual std::string ClipboardText() const { return {}; }

  // Screen metrics.
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  virtual float Dpi() = 0;
  virtual bool IsHeadless() const = 0;
};

}  // namespace wf
