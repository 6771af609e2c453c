// The window backend on SDL's dummy video and audio drivers: the software renderer it picks by
// default, and the sound device it opens without holding up the start (what is asked for
// meanwhile plays once the device is there, and nothing plays when there is none).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/render/Painter.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/text/TextRenderer.h"
#include "tests/support/DataRootTest.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* i_name, const char* i_value) : _name(i_name) {
    if (const char* old = std::getenv(i_name)) _old = old;
    setenv(i_name, i_value, 1);
  }
  ~ScopedEnv() {
    if (_old) setenv(_name.c_str(), _old->c_str(), 1);
    else unsetenv(_name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string _name;
  std::optional<std::string> _old;
};

class SdlBackendTest : public test::DataRootTest {
 protected:
  // Polls until the backend has taken the audio thread's outcome (the thread ends on its own; the
  // bound only keeps a broken driver from hanging the test run).
  static void PollUntilAudioSettled(SdlBackend& io_backend) {
    std::vector<PlatformEvent> events;
    for (int i = 0; i < 20000 && io_backend.AudioPending(); ++i) {
      SDL_Delay(1);
      io_backend.Poll(events);
    }
    ASSERT_FALSE(io_backend.AudioPending());
  }

  static std::string Clip(const char* i_file) { return (fs::path(WORDFUSE_TEST_DATA_DIR) / "Sounds" / i_file).string(); }

  ScopedEnv _video{"SDL_VIDEODRIVER", "dummy"};
};

// A hint SDL reads, as a string ("" when unset).
std::string Hint(const char* i_name) {
  const char* value = SDL_GetHint(i_name);
  return value ? value : "";
}

TEST_F(SdlBackendTest, TheWindowDrawsWithTheSoftwareRendererUnlessAskedOtherwise) {
  SdlBackend backend;
  ASSERT_TRUE(backend.IsOpen());
  EXPECT_EQ(backend.RendererName(), "software");
  EXPECT_TRUE(Debug::Contains("Renderer : software"));
  // Neither the renderer nor the window's surface may go through GL (which a display with GL
  // would otherwise offer for both).
  EXPECT_EQ(Hint(SDL_HINT_RENDER_DRIVER), "software");
  EXPECT_EQ(Hint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
  DrawList frame;
  DrawItem item;
  item.mesh.vertices = {{{0, 0}, {0, 0}}, {{720, 0}, {1, 0}}, {{720, 1280}, {1, 1}}};
  frame.items.push_back(item);
  backend.Present(frame);
  const fs::path shot = fs::path(::testing::TempDir()) / "wf_sdl_backend_shot.png";
  EXPECT_TRUE(backend.Screenshot(shot.string()));
}

// Another window taking the keyboard, and the window getting it back, reach the game as focus
// events; the app itself stays in the foreground (no pause).
TEST_F(SdlBackendTest, TheWindowsKeyboardFocusComesAsFocusEvents) {
  SdlBackend backend;
  ASSERT_TRUE(backend.IsOpen());
  std::vector<PlatformEvent> events;
  backend.Poll(events);  // whatever the window's opening reported
  events.clear();
  for (const SDL_WindowEventID id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  backend.Poll(events);
  std::vector<PlatformEvent::Type> types;
  for (const PlatformEvent& e : events)
    if (e.type != PlatformEvent::Type::Expose) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<PlatformEvent::Type>{PlatformEvent::Type::FocusLost, PlatformEvent::Type::FocusGained}));
}

// Frames presented over the engine's own lists, and through the backend's copies after them:
// the window shows each frame exactly as it is drawn whole, whichever way it came.
TEST_F(SdlBackendTest, FramesPresentedEitherWayShowWhatTheyShowDrawnWhole) {
  SdlBackend backend;
  ASSERT_TRUE(backend.IsOpen());
  SDL_Surface* window = backend.WindowSurface();
  ASSERT_NE(window, nullptr);
  SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, window->format->format);
  ASSERT_NE(whole, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(whole);
  ASSERT_NE(renderer, nullptr);
  {
    TextRenderer text;
    Painter painter(renderer, text, whole);
    const auto quad = [](float i_x0, float i_y0, float i_x1, float i_y1, Color i_color) {
      DrawItem item;
      item.mesh.vertices = {{{i_x0, i_y0}, {0, 0}}, {{i_x1, i_y0}, {1, 0}}, {{i_x1, i_y1}, {1, 1}}, {{i_x0, i_y1}, {0, 1}}};
      item.mesh.indices = {0, 1, 2, 0, 2, 3};
      item.mesh.color = i_color;
      return item;
    };
    const auto frame = [&](Color i_back, DrawItem i_quad) {
      DrawList l;
      l.items = {quad(0, 0, 720, 1280, i_back), std::move(i_quad)};
      return l;
    };
    const Color dark = Color::Hex(0x203040), light = Color::Hex(0x607080);
    const DrawList start = frame(dark, quad(100, 100, 300, 300, Color::Hex(0xff6633)));
    const DrawList one = frame(light, quad(100, 100, 300, 300, Color::Hex(0xff6633)));
    const DrawList moved = frame(light, quad(400, 400, 600, 600, Color::Hex(0x3366ff, 0.5f)));
    // The first frame again: drawn over the backend's copy of it, nothing would change.
    const DrawList other = start;
    const auto differing = [&](const DrawList& i_frame) {
      painter.Draw(i_frame, LetterboxViewport(whole->w, whole->h));
      SDL_RenderPresent(renderer);
      int count = 0;
      for (int y = 0; y < whole->h; ++y)
        for (int x = 0; x < whole->w; ++x) {
          const auto at = [&](const SDL_Surface* s) {
            return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
          };
          count += at(window) != at(whole);
        }
      return count;
    };
    backend.Present(start);
    EXPECT_EQ(differing(start), 0);
    backend.PresentOver(one, start);
    EXPECT_EQ(differing(one), 0);
    backend.PresentOver(moved, one);
    EXPECT_EQ(differing(moved), 0);
    // The backend's own copies are of frames long gone: this one is drawn whole.
    backend.Present(other);
    EXPECT_EQ(differing(other), 0);
    backend.PresentOver(moved, other);
    EXPECT_EQ(differing(moved), 0);
    // What the window shows was never copied: a screenshot asks for a frame presented first.
    const fs::path shot = fs::path(::testing::TempDir()) / "wf_sdl_backend_over.png";
    EXPECT_FALSE(backend.Screenshot(shot.string()));
    backend.Present(moved);
    EXPECT_TRUE(backend.Screenshot(shot.string()));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(whole);
}

TEST_F(SdlBackendTest, AnAcceleratedWindowWithoutAGraphicsDriverFallsBackToSoftware) {
  { SdlBackend software; }
  SdlBackendOptions options;
  options.renderer = SdlRenderer::Accelerated;
  SdlBackend backend(options);
  ASSERT_TRUE(backend.IsOpen());
  // The dummy video driver has no GL: the software renderer takes over, and says so.
  EXPECT_EQ(Hint(SDL_HINT_RENDER_DRIVER), "");
  EXPECT_EQ(backend.RendererName(), "software");
  int failed = 0;
  for (const std::string& line : Debug::Recent()) failed += line.rfind("Accelerated Renderer Failed : ", 0) == 0;
  EXPECT_EQ(failed, 1);
}

TEST_F(SdlBackendTest, SoundsAskedForWhileTheDeviceOpensPlayWhenItIsOpen) {
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  SdlBackend backend;
  // The constructor did not wait for the device: it is taken by a later poll.
  EXPECT_FALSE(backend.AudioOpen());
  EXPECT_TRUE(backend.AudioPending());
  const VoiceId music = backend.PlayVoice(Clip("bgm_title.wav"), 0.5f, true);
  const VoiceId stopped = backend.PlayVoice(Clip("bgm_game.wav"), 0.5f, true);
  ASSERT_NE(music, 0);
  ASSERT_NE(stopped, 0);
  EXPECT_NE(music, stopped);
  EXPECT_TRUE(backend.IsVoicePlaying(music));
  backend.StopVoice(stopped);
  EXPECT_FALSE(backend.IsVoicePlaying(stopped));

  PollUntilAudioSettled(backend);
  ASSERT_TRUE(backend.AudioOpen());
  EXPECT_TRUE(backend.IsVoicePlaying(music));
  EXPECT_FALSE(backend.IsVoicePlaying(stopped));
  backend.StopVoice(music);
  EXPECT_FALSE(backend.IsVoicePlaying(music));
  // From now on a sound starts at once.
  const VoiceId later = backend.PlayVoice(Clip("bgm_title.wav"), 1, true);
  EXPECT_NE(later, 0);
  EXPECT_TRUE(backend.IsVoicePlaying(later));
}

TEST_F(SdlBackendTest, AShortSoundAskedForLongBeforeTheDeviceOpenedIsDropped) {
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  SdlBackend backend;
  const VoiceId late = backend.PlayVoice(Clip("sfx_block_crush.wav"), 1, false);
  const VoiceId music = backend.PlayVoice(Clip("bgm_title.wav"), 1, true);
  SDL_Delay(400);  // longer than a short sound may wait for the device
  PollUntilAudioSettled(backend);
  ASSERT_TRUE(backend.AudioOpen());
  EXPECT_FALSE(backend.IsVoicePlaying(late));
  EXPECT_TRUE(backend.IsVoicePlaying(music));  // music has no moment to miss
}

TEST_F(SdlBackendTest, WithoutASoundDeviceNothingPlaysAndThePlayerIsToldOnce) {
  ScopedEnv audio("SDL_AUDIODRIVER", "no-such-driver");
  SdlBackend backend;
  const VoiceId asked = backend.PlayVoice(Clip("bgm_title.wav"), 1, true);
  PollUntilAudioSettled(backend);
  EXPECT_FALSE(backend.AudioOpen());
  EXPECT_FALSE(backend.IsVoicePlaying(asked));
  EXPECT_EQ(backend.PlayVoice(Clip("bgm_title.wav"), 1, true), 0);
  std::vector<PlatformEvent> events;
  backend.Poll(events);
  int failures = 0, notices = 0;
  for (const std::string& line : Debug::Recent()) {
    failures += line.rfind("Audio Open Failed : ", 0) == 0;
    notices += line == "wordfuse: sound is off (no audio device could be opened)";
  }
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(notices, 1);
}

}  // namespace
}  // namespace wf
