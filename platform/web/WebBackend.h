// The browser backend: draws each frame on the page's canvas through WebGL, measures and draws
// text with the bundled font (loaded by the page as a font face), plays clips through WebAudio,
// and turns the page's pointer, touch and keyboard events into the engine's input. The page side
// of each call lives in web/WordfuseLib.js.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/Backend.h"

namespace wf {

class WebBackend : public Backend {
 public:
  // A virtual clock steps one frame time per frame, as a headless run does, so a scripted page
  // plays exactly as a scripted run; otherwise the clock is the page's real time.
  explicit WebBackend(bool i_virtualClock, double i_frameTime = 1.0 / 60);

  void Poll(std::vector<PlatformEvent>& o_events) override;
  double Now() override;
  void BeginFrame() override;
  // Keeps the frame; Show draws it. A page runs as many game ticks in an animation frame as the
  // time owes (none on a fast screen's every other frame, several after a stall) and a script
  // line runs many: only the last frame of them reaches the canvas.
  void Present(const DrawList& i_frame) override;
  void Show();
  // Writes the canvas as it shows the last frame to a PNG in the page's file system.
  bool Screenshot(const std::string& i_file) override;

  TextSize MeasureText(std::string_view i_utf8, int i_fontSize, FontFace i_font = FontFace::Bold) override;

  VoiceId PlayVoice(const std::string& i_clipPath, float i_volume, bool i_loop) override;
  void StopVoice(VoiceId i_voice) override;
  void SetVoiceVolume(VoiceId i_voice, float i_volume) override;
  bool IsVoicePlaying(VoiceId i_voice) override;

  int ScreenWidth() override;
  int ScreenHeight() override;
  float Dpi() override;
  bool IsHeadless() const override { return false; }

  // The page's clipboard (navigator.clipboard, which a page reaches only in a secure context and
  // after the player's gesture: a refusal is logged). The text is kept too, for scripted runs.
  bool SetClipboardText(const std::string& i_utf8) override;
  std::string ClipboardText() const override { return _clipboard; }

  // Draws the last frame again when the page asks for it (a picture finished decoding, the
  // canvas was resized); a still screen is otherwise not drawn twice.
  void RedrawIfAsked();
  bool VirtualClock() const { return _isVirtualClock; }

 private:
  std::string _clipboard;
  void Draw(const DrawList& i_frame);
  void LogOnce(const std::string& i_line);

  bool _isVirtualClock;
  double _frameTime;
  double _now = 0;
  double _start = 0;
  bool _isFirstFrame = true;
  DrawList _lastFrame;
  bool _isDrawn = false;
  bool _isShowPending = false;
  std::unordered_map<std::string, TextSize> _measured;  // by size and text; cleared when large
  std::unordered_set<std::string> _logged;
};

}  // namespace wf
