// The desktop backend: an SDL2 window showing the canvas letterboxed, real time, mouse,
// touch and keyboard input, and sound through SDL_mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/render/Painter.h"
#include "platform/text/TextRenderer.h"

struct Mix_Chunk;

namespace wf {

struct SdlBackendOptions {
  int windowWidth = 450;  // window coordinates; a high-density screen has more pixels
  int windowHeight = 800;
  bool vsync = true;
  std::string title = "Wordfuse";
};

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(SdlBackendOptions i_options = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // False when no window could be made (no display): the first Poll then answers Quit.
  bool IsOpen() const { return _renderer != nullptr; }
  bool AudioOpen() const { return _audioOk; }

  void Poll(std::vector<PlatformEvent>& o_events) override;
  double Now() override;
  void Present(const DrawList& i_frame) override;
  bool Screenshot(const std::string& i_file) override;

  TextSize MeasureText(std::string_view i_utf8, int i_fontSize) override;

  VoiceId PlayVoice(const std::string& i_clipPath, float i_volume, bool i_loop) override;
  void StopVoice(VoiceId i_voice) override;
  void SetVoiceVolume(VoiceId i_voice, float i_volume) override;
  bool IsVoicePlaying(VoiceId i_voice) override;

  void SetTextInput(bool i_on) override;

  int ScreenWidth() override;  // output pixels
  int ScreenHeight() override;
  float Dpi() override;
  bool IsHeadless() const override { return false; }

 private:
  void OpenWindow();
  void OpenAudio();
  CanvasViewport Viewport() const;
  // A position in window coordinates (what SDL reports for the mouse) in canvas pixels.
  Vec2 WindowToCanvas(float i_x, float i_y) const;
  void AddPointer(PlatformEvent::Type i_type, Vec2 i_canvas, std::vector<PlatformEvent>& o_events);
  void AddKey(PlatformEvent::Key i_key, std::vector<PlatformEvent>& o_events);
  void SetPaused(bool i_paused, std::vector<PlatformEvent>& o_events);
  Mix_Chunk* Clip(const std::string& i_path);
  // The channel a voice plays on while it is still the voice there, or -1.
  int ChannelOf(VoiceId i_voice) const;

  SdlBackendOptions _options;
  std::uint64_t _startCounter = 0;
  double _counterFrequency = 1;

  bool _videoOk = false;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  TextRenderer _text;
  std::unique_ptr<Painter> _painter;
  DrawList _lastFrame;
  bool _quitSent = false;
  bool _paused = false;
  std::int64_t _finger = -1;  // the touch that drives the pointer; other fingers are ignored

  bool _audioOk = false;
  std::unordered_map<std::string, Mix_Chunk*> _clips;  // by path; a failure is kept as none
  std::vector<VoiceId> _channelVoice;                  // channel → the voice started on it last
  std::unordered_map<VoiceId, int> _voiceChannel;      // only the current voice of each channel
  VoiceId _lastVoice = 0;
};

}  // namespace wf
