#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/WindowSize.h"
#include "platform/render/Offscreen.h"
#include "platform/render/SdlRect.h"
#include "platform/sdl/SoundLibraryLog.h"

namespace wf {
namespace {

constexpr int kChannels = 32;
constexpr float kDefaultDpi = 160;
// A short sound asked for while the device was opening still plays when the device opens within
// this many seconds of the request; later it would sound out of step with what caused it.
constexpr double kPendingSoundLife = 0.25;

// The keys that move the focus and scroll lists.
PlatformEvent::Key NamedKey(SDL_Keycode i_key) {
  using K = PlatformEvent::Key;
  switch (i_key) {
    case SDLK_TAB: return K::Tab;
    case SDLK_UP: return K::Up;
    case SDLK_DOWN: return K::Down;
    case SDLK_LEFT: return K::Left;
    case SDLK_RIGHT: return K::Right;
    case SDLK_PAGEUP: return K::PageUp;
    case SDLK_PAGEDOWN: return K::PageDown;
    case SDLK_HOME: return K::Home;
    case SDLK_END: return K::End;
    default: return K::None;
  }
}

// What the sound libraries said, into the debug log (from the main thread only, as the log wants).
void LogSoundLibraryLines() {
  for (const std::string& line : SoundLibraryLog::Take()) Debug::Log(line);
}

int MixerVolume(float i_volume) { return static_cast<int>(std::lround(std::clamp(i_volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlBackend::SdlBackend(SdlBackendOptions i_options) : _options(std::move(i_options)) {
  _startCounter = SDL_GetPerformanceCounter();
  _counterFrequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // Before any subsystem starts: a player's terminal gets the game's own lines, not the libraries'.
  SoundLibraryLog::Capture();
  OpenWindow();
  StartAudio();
}

SdlBackend::~SdlBackend() {
  if (_audioThread.joinable()) {
    // A run shorter than the device's opening still tells the player the sound was off.
    _audioThread.join();
    if (_audioState.load() != AudioState::Open) FinishAudio();
  }
  if (_audioState.load() == AudioState::Open) {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _clips) {
      if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  _clips.clear();
  _painter.reset();  // its textures go before the renderer that owns them
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  if (_videoOk) {
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  LogSoundLibraryLines();
  SoundLibraryLog::Restore();
}

void SdlBackend::OpenWindow() {
  // The phone's back key arrives as a key instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // A click that focuses the window also counts, as a tap on a phone would.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::Log(std::string("Window Open Failed : ") + SDL_GetError());
    return;
  }
  _videoOk = true;
  if (_options.windowWidth <= 0 || _options.windowHeight <= 0) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
      Debug::Log(std::string("Display Size Unknown : ") + SDL_GetError());
      usable = SDL_Rect{0, 0, 0, 0};
    }
    const WindowSize size = DefaultWindowSize(usable.w, usable.h);
    _options.windowWidth = size.width;
    _options.windowHeight = size.height;
  }
  _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, _options.windowWidth), std::max(1, _options.windowHeight),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    Debug::Log(std::string("Window Open Failed : ") + SDL_GetError());
    return;
  }
  if (_options.renderer == SdlRenderer::Software) {
    // Straight into the window's own surface (shared memory under X): no GL library is loaded
    // and no driver threads start. No vsync either: the frame loop paces itself.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    // Back to what the environment says, should a software window have come before this one.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (_options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    _renderer = SDL_CreateRenderer(_window, -1, flags);
    if (!_renderer) {
      Debug::Log(std::string("Accelerated Renderer Failed : ") + SDL_GetError());
      _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!_renderer) {
    Debug::Log(std::string("Window Open Failed : ") + SDL_GetError());
    return;
  }
  Debug::Log("Renderer : " + RendererName());
  IMG_Init(IMG_INIT_PNG);
  _painter = std::make_unique<Painter>(_renderer, _text);
  _redraw = Redraw{};
  _keepsPixels = RendererName() == "software";
  SDL_StartTextInput();
}

std::string SdlBackend::RendererName() const {
  SDL_RendererInfo info;
  if (!_renderer || SDL_GetRendererInfo(_renderer, &info) != 0 || !info.name) return "";
  return info.name;
}

std::string SdlBackend::CacheReport() const {
  const auto kib = [](std::size_t i_bytes) { return std::to_string((i_bytes + 1023) / 1024) + " KiB"; };
  std::string out = std::to_string(_painter ? _painter->CachedPictures() : 0) + " pictures (" +
                    kib(_painter ? _painter->CachedPictureBytes() : 0) + "), ";
  out += std::to_string(_painter ? _painter->CachedScaled() : 0) + " scaled parts (" +
         kib(_painter ? _painter->CachedScaledBytes() : 0) + "), ";
  out += "turned pictures' pixels (" + kib(_painter ? _painter->TurnedPictureBytes() : 0) + "), " +
         std::to_string(_painter ? _painter->CoverageCount() : 0) + " kept turned draws (" +
         kib(_painter ? _painter->CoverageBytes() : 0) + "), ";
  out += std::to_string(_text.CachedTextures()) + " text runs (" + kib(_text.CachedTextureBytes()) + "), " +
         std::to_string(_text.OpenFonts()) + " font sizes, a backing store of " +
         std::to_string(_painter ? _redraw.StoredItems() : 0) + " items";
  if (_outputPixels > 0)
    out += "; presents redrew " + std::to_string(static_cast<int>(std::lround(100 * _drawnPixels / _outputPixels))) +
           " % of the window";
  return out;
}

void SdlBackend::StartAudio() {
  // The video subsystem is up before the thread starts, so the two never initialise at once.
  try {
    _audioThread = std::thread([this] {
      OpenAudioDevice();
      // A thread SDL did not make has its thread-local data (the error text among it) freed only
      // when asked: asked here, before the thread ends.
      SDL_TLSCleanup();
    });
  } catch (const std::system_error&) {
    // No thread to spare: open it here and now, first frame or not.
    OpenAudioDevice();
    FinishAudio();
  }
}

void SdlBackend::OpenAudioDevice() {
  // Only SDL and the mixer are touched here; the log and the voices wait for FinishAudio.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    _audioError = SDL_GetError();
    _audioState.store(AudioState::Failed);
    return;
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder; OGG when the library has one
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    _audioError = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _audioState.store(AudioState::Failed);
    return;
  }
  _audioChannels = Mix_AllocateChannels(kChannels);
  _audioState.store(AudioState::Open);
}

void SdlBackend::AdoptAudio() {
  LogSoundLibraryLines();
  if (!_audioThread.joinable() || _audioState.load() == AudioState::Opening) return;
  _audioThread.join();
  FinishAudio();
}

void SdlBackend::FinishAudio() {
  std::vector<PendingVoice> pending;
  pending.swap(_pendingVoices);
  LogSoundLibraryLines();
  if (_audioState.load() != AudioState::Open) {
    Debug::Log("Audio Open Failed : " + _audioError);
    // The game plays on silent; the player is told once, in the game's words rather than SDL's.
    Debug::Notice("wordfuse: sound is off (no audio device could be opened)");
    return;
  }
  _channelVoice.assign(static_cast<std::size_t>(std::max(0, _audioChannels)), 0);
  _audioOk = true;
  const double now = Now();
  for (const PendingVoice& p : pending) {
    if (p.loop || now - p.askedAt <= kPendingSoundLife) StartVoice(p.voice, p.clipPath, p.volume, p.loop);
  }
}

double SdlBackend::Now() { return static_cast<double>(SDL_GetPerformanceCounter() - _startCounter) / _counterFrequency; }

// Input ---------------------------------------------------------------------------------------

CanvasViewport SdlBackend::Viewport() const {
  int width = 0, height = 0;
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &width, &height);
  return LetterboxViewport(width, height);
}

Vec2 SdlBackend::WindowToCanvas(float i_x, float i_y) const {
  int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
  SDL_GetWindowSize(_window, &windowW, &windowH);
  SDL_GetRendererOutputSize(_renderer, &outputW, &outputH);
  // On a high-density screen the window's coordinates are coarser than its pixels.
  const float sx = windowW > 0 ? static_cast<float>(outputW) / static_cast<float>(windowW) : 1;
  const float sy = windowH > 0 ? static_cast<float>(outputH) / static_cast<float>(windowH) : 1;
  return OutputToCanvas({i_x * sx, i_y * sy}, LetterboxViewport(outputW, outputH));
}

void SdlBackend::AddPointer(PlatformEvent::Type i_type, Vec2 i_canvas, std::vector<PlatformEvent>& o_events) {
  PlatformEvent event;
  event.type = i_type;
  event.pos = i_canvas;
  o_events.push_back(std::move(event));
}

void SdlBackend::AddKey(PlatformEvent::Key i_key, std::vector<PlatformEvent>& o_events) {
  PlatformEvent event;
  event.type = PlatformEvent::Type::Key;
  event.key = i_key;
  o_events.push_back(std::move(event));
}

void SdlBackend::SetPaused(bool i_paused, std::vector<PlatformEvent>& o_events) {
  // A phone reports going away both as the app and as its window: one Pause, one Resume.
  if (_paused == i_paused) return;
  _paused = i_paused;
  PlatformEvent event;
  event.type = i_paused ? PlatformEvent::Type::Pause : PlatformEvent::Type::Resume;
  o_events.push_back(std::move(event));
}

void SdlBackend::Poll(std::vector<PlatformEvent>& o_events) {
  AdoptAudio();
  if (!_renderer) {
    // Nothing to show and no input to wait for: end the run rather than spin unseen.
    if (!_quitSent) {
      _quitSent = true;
      PlatformEvent event;
      event.type = PlatformEvent::Type::Quit;
      o_events.push_back(std::move(event));
    }
    return;
  }
  using Type = PlatformEvent::Type;
  SDL_Event e;
  // One look at the window system a frame, then the events it queued (SDL_PollEvent would look
  // again before every event). A wait for input that just ended has looked already: SDL reads
  // the window system's queue up to the moment the wait returns. So has the frame before, in a
  // run of frames the loop owes (each at its own tick, a few microseconds apart): input that
  // comes meanwhile ends the loop's next wait at once. The run's first frame looks, unless a
  // wait just did.
  if (!_queueCurrent) SDL_PumpEvents();
  _queueCurrent = _frameClock.has_value();
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: {
        PlatformEvent event;
        event.type = Type::Quit;
        o_events.push_back(std::move(event));
        break;
      }
      // A touch also arrives as a synthetic mouse event; the finger events below handle it.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          AddPointer(Type::PointerDown, WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), o_events);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          AddPointer(Type::PointerUp, WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), o_events);
        }
        break;
      case SDL_MOUSEMOTION:
        if ((e.motion.state & SDL_BUTTON_LMASK) != 0 && e.motion.which != SDL_TOUCH_MOUSEID) {
          AddPointer(Type::PointerMove, WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), o_events);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse dressed up as a touch
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(_window, &windowW, &windowH);
        // Finger positions are 0 … 1 across the window.
        const Vec2 canvas = WindowToCanvas(e.tfinger.x * static_cast<float>(windowW), e.tfinger.y * static_cast<float>(windowH));
        if (e.type == SDL_FINGERDOWN) {
          if (_finger >= 0) break;
          _finger = e.tfinger.fingerId;
          AddPointer(Type::PointerDown, canvas, o_events);
        } else if (e.tfinger.fingerId == _finger) {
          if (e.type == SDL_FINGERUP) {
            _finger = -1;
            AddPointer(Type::PointerUp, canvas, o_events);
          } else {
            AddPointer(Type::PointerMove, canvas, o_events);
          }
        }
        break;
      }
      case SDL_MOUSEWHEEL: {
        PlatformEvent event;
        event.type = Type::Wheel;
        const float dy = static_cast<float>(e.wheel.y);
        event.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -dy : dy;
        if (event.wheel != 0) o_events.push_back(std::move(event));
        break;
      }
      case SDL_TEXTINPUT: {
        PlatformEvent event;
        event.type = Type::Text;
        event.text = e.text.text;
        o_events.push_back(std::move(event));
        break;
      }
      case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_BACKSPACE) {
          AddKey(PlatformEvent::Key::Backspace, o_events);  // held down, it repeats: deleting runs on
        } else if (e.key.repeat != 0) {
          break;
        } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
          AddKey(PlatformEvent::Key::Enter, o_events);
        } else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
          AddKey(PlatformEvent::Key::Escape, o_events);
        } else if (const PlatformEvent::Key named = NamedKey(key); named != PlatformEvent::Key::None) {
          AddKey(named, o_events);
          o_events.back().shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          SetPaused(true, o_events);
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
          SetPaused(false, o_events);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          PlatformEvent event;
          event.type = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? Type::FocusLost : Type::FocusGained;
          o_events.push_back(std::move(event));
        }
        // The window system may have thrown the pixels away, or the canvas sits elsewhere now:
        // the same frame has to be drawn again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
          _redraw.Invalidate();
          PlatformEvent event;
          event.type = Type::Expose;
          o_events.push_back(std::move(event));
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND: SetPaused(true, o_events); break;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(false, o_events); break;
      default: break;
    }
  }
}

void SdlBackend::WaitUntil(double i_until) {
  if (!_renderer) return;
  for (;;) {
    const double left = i_until - Now();
    if (left <= 0) return;
    // Whole milliseconds, rounded up: waking a little late costs nothing (the frame clock keeps
    // the pace), waking early would spin through the rest.
    const int ms = static_cast<int>(std::ceil(left * 1000));
    const int woken = SDL_WaitEventTimeout(nullptr, ms);
    _queueCurrent = true;
    if (woken == 0) return;
    // The pointer moving with no button held is all that the game never sees; it is dropped
    // here, so a mouse passing over the window does not run frames.
    SDL_Event e;
    if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && e.type == SDL_MOUSEMOTION &&
        (e.motion.state & SDL_BUTTON_LMASK) == 0) {
      SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
      continue;
    }
    return;
  }
}

void SdlBackend::SetTextInput(bool i_on) {
  if (!_videoOk) return;
  if (i_on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

bool SdlBackend::SetClipboardText(const std::string& i_utf8) {
  if (!_videoOk) return false;
  if (SDL_SetClipboardText(i_utf8.c_str()) == 0) return true;
  Debug::Log(std::string("SdlBackend : the clipboard took no text: ") + SDL_GetError());
  return false;
}

// Output --------------------------------------------------------------------------------------

void SdlBackend::Present(const DrawList& i_frame) {
  std::swap(_shownFrame, _lastFrame);
  _lastFrame = i_frame;
  // (After frames presented over the caller's lists, the window shows none of these two.)
  const bool known = _framesKept;
  _framesKept = true;
  Draw(_lastFrame, known ? &_shownFrame : nullptr);
}

void SdlBackend::PresentOver(const DrawList& i_frame, const DrawList& i_shown) {
  // No copies: the painter compares the very lists the engine has just compared.
  _framesKept = false;
  Draw(i_frame, &i_shown);
}

void SdlBackend::Draw(const DrawList& i_frame, const DrawList* i_shown) {
  if (!_painter) return;
  // The software renderer draws into the window's own surface, which keeps its pixels from one
  // frame to the next: only what changed is drawn again. A GPU's back buffer keeps nothing.
  PaintFrame(*_painter, _redraw, i_frame, Viewport(), _keepsPixels ? i_shown : nullptr);
  // A frame whose every change stays inside the pixels it had (a bar shrinking by a part of a
  // pixel) leaves the window as it is: nothing to send.
  _presentChanged = !_painter->LastDrawn().empty();
  if (!_presentChanged) return;
  // The window's own surface is sent to the display in the places drawn again only: sending it
  // whole costs as much as drawing a busy frame. The queued drawing goes into the surface first.
  _sendRects.clear();
  for (const PixelRect& r : _painter->LastDrawn()) _sendRects.push_back(ToSdl(r));
  bool sent = false;
  if (_keepsPixels && _window && SDL_RenderFlush(_renderer) == 0) {
    sent = SDL_UpdateWindowSurfaceRects(_window, _sendRects.data(), static_cast<int>(_sendRects.size())) == 0;
    if (!sent && !_loggedPartialPresent) {
      _loggedPartialPresent = true;
      Debug::Log(std::string("Window Update Failed : ") + SDL_GetError() + "; sending whole frames");
    }
  }
  if (!sent) SDL_RenderPresent(_renderer);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(_renderer, &width, &height);
  _outputPixels += static_cast<double>(width) * height;
  for (const PixelRect& r : _painter->LastDrawn()) _drawnPixels += static_cast<double>(r.Area());
}

bool SdlBackend::Screenshot(const std::string& i_file) {
  if (!_framesKept) {
    Debug::Log("Screenshot Failed : the last frame was presented over the caller's lists, present it first");
    return false;
  }
  return RenderToPng(_lastFrame, _text, i_file);
}

TextSize SdlBackend::MeasureText(std::string_view i_utf8, int i_fontSize, FontFace i_font) {
  return _text.Measure(i_utf8, i_fontSize, i_font);
}

int SdlBackend::ScreenWidth() {
  int width = 0, height = 0;
  if (!_renderer || SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) return _options.windowWidth;
  return width;
}

int SdlBackend::ScreenHeight() {
  int width = 0, height = 0;
  if (!_renderer || SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) return _options.windowHeight;
  return height;
}

float SdlBackend::Dpi() {
  if (!_window) return kDefaultDpi;
  const int display = SDL_GetWindowDisplayIndex(_window);
  float dpi = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0)) return kDefaultDpi;
  return dpi;
}

// Audio ---------------------------------------------------------------------------------------

Mix_Chunk* SdlBackend::Clip(const std::string& i_path) {
  auto found = _clips.find(i_path);
  if (found != _clips.end()) return found->second;
  Mix_Chunk* chunk = Mix_LoadWAV(i_path.c_str());
  if (!chunk) Debug::Log("Clip Load Failed : " + i_path + " (" + Mix_GetError() + ")");
  _clips.emplace(i_path, chunk);
  return chunk;
}

int SdlBackend::ChannelOf(VoiceId i_voice) const {
  auto found = _voiceChannel.find(i_voice);
  if (found == _voiceChannel.end()) return -1;
  const int channel = found->second;
  return _channelVoice[static_cast<std::size_t>(channel)] == i_voice ? channel : -1;
}

VoiceId SdlBackend::NextVoiceId() {
  _lastVoice = _lastVoice >= std::numeric_limits<VoiceId>::max() ? 1 : _lastVoice + 1;
  return _lastVoice;
}

VoiceId SdlBackend::PlayVoice(const std::string& i_clipPath, float i_volume, bool i_loop) {
  if (i_clipPath.empty()) return 0;
  if (AudioPending()) {
    const VoiceId voice = NextVoiceId();
    _pendingVoices.push_back(PendingVoice{voice, i_clipPath, i_volume, i_loop, Now()});
    return voice;
  }
  if (!_audioOk) return 0;
  return StartVoice(NextVoiceId(), i_clipPath, i_volume, i_loop);
}

VoiceId SdlBackend::StartVoice(VoiceId i_voice, const std::string& i_clipPath, float i_volume, bool i_loop) {
  Mix_Chunk* chunk = Clip(i_clipPath);
  if (!chunk) return 0;
  // The channel is picked here rather than by the mixer so its volume is set before it starts.
  int channel = -1;
  for (int c = 0; c < static_cast<int>(_channelVoice.size()); ++c) {
    if (Mix_Playing(c) == 0) {
      channel = c;
      break;
    }
  }
  if (channel < 0) {
    Debug::Log("Voice Play Failed : no free channel (" + i_clipPath + ")");
    return 0;
  }
  Mix_Volume(channel, MixerVolume(i_volume));
  if (Mix_PlayChannel(channel, chunk, i_loop ? -1 : 0) < 0) {
    Debug::Log("Voice Play Failed : " + i_clipPath + " (" + Mix_GetError() + ")");
    return 0;
  }
  // Every play gets a new id, so an id kept after its sound ended never matches the sound
  // that later reuses the channel.
  VoiceId& previous = _channelVoice[static_cast<std::size_t>(channel)];
  if (previous != 0) _voiceChannel.erase(previous);
  previous = i_voice;
  _voiceChannel[i_voice] = channel;
  return i_voice;
}

void SdlBackend::StopVoice(VoiceId i_voice) {
  std::erase_if(_pendingVoices, [i_voice](const PendingVoice& p) { return p.voice == i_voice; });
  const int channel = _audioOk ? ChannelOf(i_voice) : -1;
  if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlBackend::SetVoiceVolume(VoiceId i_voice, float i_volume) {
  for (PendingVoice& p : _pendingVoices)
    if (p.voice == i_voice) p.volume = i_volume;
  const int channel = _audioOk ? ChannelOf(i_voice) : -1;
  if (channel >= 0) Mix_Volume(channel, MixerVolume(i_volume));
}

bool SdlBackend::IsVoicePlaying(VoiceId i_voice) {
  // A sound waiting for the device counts as playing: it will start as soon as the device opens.
  for (const PendingVoice& p : _pendingVoices)
    if (p.voice == i_voice) return true;
  const int channel = _audioOk ? ChannelOf(i_voice) : -1;
  return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace wf
