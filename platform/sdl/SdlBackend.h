// The desktop backend: an SDL2 window showing the canvas letterboxed, real time, mouse,
// touch and keyboard input, and sound through SDL_mixer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/present/Redraw.h"
#include "platform/render/Painter.h"
#include "platform/text/TextRenderer.h"

struct Mix_Chunk;

namespace wf {

// How the window's pixels are made. Software draws into the window's own surface and loads no
// GL stack (the lightest by far for a picture that changes a few times a second); accelerated
// draws through the GPU's driver (falling back to software when there is none).
enum class SdlRenderer { Software, Accelerated };

struct SdlBackendOptions {
  // Window coordinates (a high-density screen has more pixels); 0: sized to the display's usable
  // area by DefaultWindowSize.
  int windowWidth = 0;
  int windowHeight = 0;
  SdlRenderer renderer = SdlRenderer::Software;
  bool vsync = true;  // accelerated only: the software renderer is paced by the frame loop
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
  // The sound device opens on a thread of its own, so the first frame never waits for it (a
  // missing device can take a tenth of a second to give up). True once a Poll has taken it.
  bool AudioOpen() const { return _audioOk; }
  // True while the device is still being opened (or a Poll has yet to take the outcome).
  bool AudioPending() const { return _audioThread.joinable(); }
  // The SDL renderer's name ("software", "opengl", …), empty without a window.
  std::string RendererName() const;
  // What the picture and text caches hold now, for the log.
  std::string CacheReport() const;
  // The window's own pixels the software renderer draws into; none for an accelerated one.
  SDL_Surface* WindowSurface() const { return _keepsPixels && _window ? SDL_GetWindowSurface(_window) : nullptr; }

  void Poll(std::vector<PlatformEvent>& o_events) override;
  double Now() override;
  // Drops the pointer moving with no button held while it waits (the game never sees it).
  void WaitUntil(double i_until) override;
  double FrameClock() override { return _frameClock.value_or(Now()); }
  // The time the next frames stand for (the loop running ticks it owes); none: now, after the
  // run, and the next frame looks at the window system again.
  void SetFrameClock(std::optional<double> i_at) {
    _frameClock = i_at;
    if (!i_at) _queueCurrent = false;
  }
  void Present(const DrawList& i_frame) override;
  void PresentOver(const DrawList& i_frame, const DrawList& i_shown) override;
  bool PresentChangedOutput() const override { return _presentChanged; }
  bool Screenshot(const std::string& i_file) override;

  TextSize MeasureText(std::string_view i_utf8, int i_fontSize, FontFace i_font = FontFace::Bold) override;

  VoiceId PlayVoice(const std::string& i_clipPath, float i_volume, bool i_loop) override;
  void StopVoice(VoiceId i_voice) override;
  void SetVoiceVolume(VoiceId i_voice, float i_volume) override;
  bool IsVoicePlaying(VoiceId i_voice) override;

  void SetTextInput(bool i_on) override;
  bool SetClipboardText(const std::string& i_utf8) override;

  int ScreenWidth() override;  // output pixels
  int ScreenHeight() override;
  float Dpi() override;
  bool IsHeadless() const override { return false; }

 private:
  void OpenWindow();
  void StartAudio();
  // Runs on the audio thread: opens the device and the mixer, nothing else.
  void OpenAudioDevice();
  // Takes the audio thread's outcome once it is done (each Poll looks).
  void AdoptAudio();
  // With the device open, plays what was asked for meanwhile; without it, says the sound is off.
  void FinishAudio();
  VoiceId StartVoice(VoiceId i_voice, const std::string& i_clipPath, float i_volume, bool i_loop);
  VoiceId NextVoiceId();
  CanvasViewport Viewport() const;
  // Draws the frame over what the window shows (none: drawn whole) and sends what was drawn.
  void Draw(const DrawList& i_frame, const DrawList* i_shown);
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
  Redraw _redraw;                              // what of each frame the painter draws again
  DrawList _lastFrame;                         // the frame presented last
  DrawList _shownFrame;                        // the one before it, for a while after (what the window showed)
  bool _framesKept = true;                     // the two above are what they say (no PresentOver since)
  bool _keepsPixels = false;                   // the renderer draws into the window's own surface
  bool _queueCurrent = false;                  // SDL's event queue holds all the window system sent (a wait just ended)
  std::optional<double> _frameClock;           // the time the running frame stands for (SetFrameClock)
  bool _presentChanged = true;                 // the last Present drew something
  bool _loggedPartialPresent = false;          // sending only the drawn places failed once
  double _outputPixels = 0, _drawnPixels = 0;  // over every present: the window's, and redrawn
  std::vector<SDL_Rect> _sendRects;            // the drawn places, as SDL takes them
  bool _quitSent = false;
  bool _paused = false;
  std::int64_t _finger = -1;  // the touch that drives the pointer; other fingers are ignored

  bool _audioOk = false;
  enum class AudioState { Opening, Open, Failed };
  std::thread _audioThread;
  std::atomic<AudioState> _audioState{AudioState::Opening};
  std::string _audioError;  // written by the audio thread before it sets _audioState
  int _audioChannels = 0;   // likewise
  // Sounds asked for while the device is still opening; they start when it opens (a short sound
  // only when it would still sound on time), and are dropped when it cannot be opened.
  struct PendingVoice {
    VoiceId voice = 0;
    std::string clipPath;
    float volume = 1;
    bool loop = false;
    double askedAt = 0;
  };
  std::vector<PendingVoice> _pendingVoices;
  std::unordered_map<std::string, Mix_Chunk*> _clips;  // by path; a failure is kept as none
  std::vector<VoiceId> _channelVoice;                  // channel → the voice started on it last
  std::unordered_map<VoiceId, int> _voiceChannel;      // only the current voice of each channel
  VoiceId _lastVoice = 0;
};

}  // namespace wf
