// The backend a replay check runs on in the browser build, in place of the desktop's headless
// one (which draws and measures through SDL): the same virtual clock stepped one frame time a
// frame, the same pushed events and the same clip clock, text measured with the page's faces
// (as the page lays it out, the desktop's way), and nothing drawn or heard.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "platform/Backend.h"

namespace wf {

class CheckBackend : public Backend {
 public:
  explicit CheckBackend(double i_frameTime = 1.0 / 60);

  void Push(PlatformEvent i_event) { _pending.push_back(std::move(i_event)); }
  void SetClock(double i_now) { _now = i_now; }

  void Poll(std::vector<PlatformEvent>& o_events) override;
  double Now() override { return _now; }
  void BeginFrame() override;
  void Present(const DrawList& /*i_frame*/) override {}
  bool Screenshot(const std::string& /*i_file*/) override { return false; }
  TextSize MeasureText(std::string_view i_utf8, int i_fontSize, FontFace i_font = FontFace::Bold) override;

  VoiceId PlayVoice(const std::string& i_clipPath, float i_volume, bool i_loop) override;
  void StopVoice(VoiceId i_voice) override;
  void SetVoiceVolume(VoiceId /*i_voice*/, float /*i_volume*/) override {}
  bool IsVoicePlaying(VoiceId i_voice) override;

  int ScreenWidth() override { return 720; }
  int ScreenHeight() override { return 1280; }
  float Dpi() override { return 160; }
  bool IsHeadless() const override { return true; }

 private:
  struct Voice {
    double start = 0;
    double length = 0;
    bool loop = false;
    bool stopped = false;
  };
  bool Playing(const Voice& i_voice) const;
  double ClipLength(const std::string& i_clipPath);

  double _frameTime;
  double _now = 0;
  bool _isFirstFrame = true;
  std::deque<PlatformEvent> _pending;
  std::unordered_map<VoiceId, Voice> _voices;
  std::unordered_map<std::string, double> _clipLengths;
  VoiceId _lastVoice = 0;
};

}  // namespace wf
