// The backend for tests and scripted runs: no window and no audio device. Time is a virtual
// clock stepped once per frame, input is what the test pushes, frames are kept for tests to look at,
// and sounds "play" for their clip's length on the virtual clock.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "platform/Backend.h"
#include "platform/text/TextRenderer.h"

namespace wf {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(double i_frameTime = 1.0 / 60);

  // Scripted input: delivered, in push order, by the next Poll.
  void Push(PlatformEvent i_event);

  void Poll(std::vector<PlatformEvent>& o_events) override;
  double Now() override { return _now; }
  // The clock starts at 0 and every frame but the first adds one frame time before it runs,
  // so frame n (from 0) runs at n × frame time and the first frame sees time 0.
  void BeginFrame() override;
  // Sets the clock the next frame runs at (a replay's re-run starts where its game started).
  void SetClock(double i_now) { _now = i_now; }
  void Present(const DrawList& i_frame) override;
  bool Screenshot(const std::string& i_file) override;

  TextSize MeasureText(std::string_view i_utf8, int i_fontSize, FontFace i_font = FontFace::Bold) override;

  VoiceId PlayVoice(const std::string& i_clipPath, float i_volume, bool i_loop) override;
  void StopVoice(VoiceId i_voice) override;
  void SetVoiceVolume(VoiceId i_voice, float i_volume) override;
  bool IsVoicePlaying(VoiceId i_voice) override;

  void SetTextInput(bool i_on) override { _textInput = i_on; }
  bool SetClipboardText(const std::string& i_utf8) override {
    _clipboard = i_utf8;
    return true;
  }
  std::string ClipboardText() const override { return _clipboard; }

  int ScreenWidth() override { return static_cast<int>(kCanvasWidth); }
  int ScreenHeight() override { return static_cast<int>(kCanvasHeight); }
  float Dpi() override { return 160; }
  bool IsHeadless() const override { return true; }

  // For tests.
  const DrawList& LastFrame() const { return _lastFrame; }
  double FrameTime() const { return _frameTime; }
  bool TextInputOn() const { return _textInput; }
  float VoiceVolume(VoiceId i_voice) const;  // 0 for a voice it does not know
  // The clip length a voice plays for (0 for an unreadable clip or an unknown voice).
  double VoiceLength(VoiceId i_voice) const;
  TextRenderer& Text() { return _text; }

 private:
  struct Voice {
    double start = 0;
    double length = 0;
    bool loop = false;
    bool stopped = false;
    float volume = 1;
  };
  double ClipLength(const std::string& i_clipPath);
  bool Playing(const Voice& i_voice) const;

  double _frameTime;
  double _now = 0;
  bool _firstFrame = true;
  std::deque<PlatformEvent> _pending;
  DrawList _lastFrame;
  bool _textInput = true;
  std::string _clipboard;
  TextRenderer _text;

  std::unordered_map<std::string, double> _clipLengths;  // by path; an unreadable clip is 0
  std::unordered_map<VoiceId, Voice> _voices;
  VoiceId _lastVoice = 0;
};

}  // namespace wf
