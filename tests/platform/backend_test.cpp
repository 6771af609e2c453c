// The backends' own parts: WAV lengths, the headless clock, input and voices, text measuring,
// and what the software painter puts into pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/WavInfo.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Painter.h"
#include "platform/text/TextRenderer.h"
#include "tests/support/DataRootTest.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// Little-endian RIFF pieces for hand-made WAV files.
void Put32(std::string& io_bytes, std::uint32_t i_value) {
  // The low byte goes first whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) io_bytes.push_back(static_cast<char>((i_value >> (8 * i)) & 0xff));
}
void Put16(std::string& io_bytes, std::uint16_t i_value) {
  io_bytes.push_back(static_cast<char>(i_value & 0xff));
  io_bytes.push_back(static_cast<char>(i_value >> 8));
}

// The defaults describe half a second: 22050 frames at 44100 per second. Each frame takes 2 × 16 /
// 8 = 4 bytes, so there are 88200 data bytes, which the truncation tests count on.
struct WavShape {
  std::uint16_t format = 1;
  std::uint16_t channels = 2;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  std::uint32_t frames = 22050;
  // The text must bring its own four-letter id, size field and pad byte, because MakeWav adds none
  // of them.
  std::string extraChunk;  // inserted between fmt and data, written as given
  // Only the size field in the data header changes; the bytes that follow still match the frame
  // count.
  bool lieAboutDataSize = false;
  std::uint32_t dataSizeLie = 0;
};

// Without an extra chunk the header is 44 bytes: 12 for RIFF and WAVE, 24 for the fmt chunk and 8
// for the data chunk's id and size. The tests that cut a file at 36 or 44 bytes rely on this
// layout.
std::string MakeWav(const WavShape& i_shape) {
  // Multiplying before dividing keeps the result whole for the shapes used here: 1 × 8 / 8 = 1.
  // Zero channels give a frame size of 0 and so no data bytes at all.
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(i_shape.channels * i_shape.bits / 8);
  const std::uint32_t dataBytes = i_shape.frames * blockAlign;
  std::string out = "RIFF";
  Put32(out, 0);  // patched below
  out += "WAVE";
  out += "fmt ";
  Put32(out, 16);
  Put16(out, i_shape.format);
  Put16(out, i_shape.channels);
  Put32(out, i_shape.rate);
  Put32(out, i_shape.rate * blockAlign);
  Put16(out, blockAlign);
  Put16(out, i_shape.bits);
  out += i_shape.extraChunk;
  out += "data";
  Put32(out, i_shape.lieAboutDataSize ? i_shape.dataSizeLie : dataBytes);
  out.append(dataBytes, '\x01');
  // The RIFF size leaves out its own eight bytes of id and size, and it is known only once
  // everything is appended. For the default shape it is 44 + 88200 - 8 = 88236.
  const std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xff);
  return out;
}

// Creates the folder but not the file. The folder is shared by these tests and may hold files from
// an earlier run, so a test that needs a file to be absent removes it first.
fs::path TempFile(const std::string& i_name) {
  const fs::path dir = fs::path(::testing::TempDir()) / "wf_backend_test";
  fs::create_directories(dir);
  return dir / i_name;
}

void WriteBytes(const fs::path& i_file, const std::string& i_bytes) {
  std::ofstream out(i_file, std::ios::binary | std::ios::trunc);
  out.write(i_bytes.data(), static_cast<std::streamsize>(i_bytes.size()));
}

// Searching backwards from position 0 can match only at the start of the line, so a prefix that
// turns up later in a message does not count.
int CountLinesStartingWith(const std::string& i_prefix) {
  int n = 0;
  for (const std::string& line : Debug::Recent()) n += line.rfind(i_prefix, 0) == 0;
  return n;
}

class BackendTest : public test::DataRootTest {};

// WAV lengths ---------------------------------------------------------------------------------

TEST_F(BackendTest, WavLengthOfPlainPcm) {
  WavShape shape;  // 22050 stereo 16-bit frames at 44.1 kHz
  // A refused file becomes -1, which fails the comparison with a readable number instead of
  // reading an empty optional.
  EXPECT_DOUBLE_EQ(WavLengthFromBytes(MakeWav(shape)).value_or(-1), 0.5);
  shape.channels = 1;
  shape.bits = 8;
  shape.rate = 8000;
  shape.frames = 12000;
  // 12000 one-byte frames at 8000 per second.
  EXPECT_DOUBLE_EQ(WavLengthFromBytes(MakeWav(shape)).value_or(-1), 1.5);
}

TEST_F(BackendTest, WavLengthSkipsOtherChunksWithTheirPadding) {
  WavShape shape;
  // The size 5 covers "INFOx" alone, since RIFF does not count the pad byte. A reader that moved
  // on by only 5 would stand on the pad and take the next chunk's id from the wrong place.
  std::string list = "LIST";
  Put32(list, 5);  // odd size: one pad byte follows
  list += "INFOx";
  list.push_back('\0');
  shape.extraChunk = list;
  EXPECT_DOUBLE_EQ(WavLengthFromBytes(MakeWav(shape)).value_or(-1), 0.5);
}

TEST_F(BackendTest, WavLengthCountsOnlyTheBytesThatAreThere) {
  WavShape shape;
  std::string bytes = MakeWav(shape);
  // The header still claims 88200 bytes, but 44100 are left: 44100 / 4 = 11025 frames, a quarter
  // of a second.
  bytes.resize(bytes.size() - 44100);  // half of the 88200 data bytes
  EXPECT_DOUBLE_EQ(WavLengthFromBytes(bytes).value_or(-1), 0.25);

  // The claimed size is far beyond the end of the file, so the length has to come from the 88200
  // bytes that follow the header.
  shape.lieAboutDataSize = true;  // a streaming writer's unset size
  shape.dataSizeLie = 0xFFFFFFFFu;
  EXPECT_DOUBLE_EQ(WavLengthFromBytes(MakeWav(shape)).value_or(-1), 0.5);
}

TEST_F(BackendTest, WavLengthRefusesGarbage) {
  std::string reason;
  EXPECT_FALSE(WavLengthFromBytes("", &reason));
  EXPECT_FALSE(reason.empty());
  // The explicit length of 12 is needed because the literal contains zero bytes; without it the
  // string would end after the fifth character.
  EXPECT_FALSE(WavLengthFromBytes(std::string("RIFF\x04\0\0\0WAVE", 12)));  // no chunks
  EXPECT_FALSE(WavLengthFromBytes(std::string(64, '\xff')));                // not RIFF
  const std::string good = MakeWav(WavShape{});
  EXPECT_FALSE(WavLengthFromBytes(good.substr(0, 30)));  // fmt cut short
  WavShape noChannels;
  // Zero channels or a zero rate would leave the length calculation with a zero divisor, so both
  // must be refused, not answered with infinity.
  noChannels.channels = 0;
  EXPECT_FALSE(WavLengthFromBytes(MakeWav(noChannels)));
  WavShape noRate;
  noRate.rate = 0;
  EXPECT_FALSE(WavLengthFromBytes(MakeWav(noRate)));
  // Every cut before the data chunk's header is refused (and read within its bytes).
  ASSERT_EQ(good.substr(36, 4), "data");
  for (std::size_t n = 0; n < 44; ++n) EXPECT_FALSE(WavLengthFromBytes(good.substr(0, n))) << n;
  // With the data header complete but no data behind it, the file is valid and lasts 0 seconds.
  // The fallback of -1 tells this apart from a refusal.
  EXPECT_DOUBLE_EQ(WavLengthFromBytes(good.substr(0, 44)).value_or(-1), 0);
}

TEST_F(BackendTest, WavLengthOfAFileAndOfAMissingOne) {
  const fs::path file = TempFile("half.wav");
  WriteBytes(file, MakeWav(WavShape{}));
  EXPECT_DOUBLE_EQ(WavLengthSeconds(file).value_or(-1), 0.5);
  EXPECT_EQ(CountLinesStartingWith("Clip Load Failed : "), 0);

  const fs::path missing = TempFile("no_such_clip.wav");
  // Removing a file that does not exist is not an error, so this works on a first run as well as
  // after a leftover.
  fs::remove(missing);
  EXPECT_FALSE(WavLengthSeconds(missing));
  EXPECT_EQ(CountLinesStartingWith("Clip Load Failed : " + missing.string()), 1);
}

// Headless backend ----------------------------------------------------------------------------

TEST_F(BackendTest, HeadlessClockStartsAtZeroAndStepsPerFrame) {
  // A quarter is exact in binary, so adding steps gathers no rounding error.
  HeadlessBackend backend(0.25);
  EXPECT_EQ(backend.Now(), 0);
  backend.BeginFrame();
  EXPECT_EQ(backend.Now(), 0);  // the first frame runs at time 0
  backend.BeginFrame();
  EXPECT_DOUBLE_EQ(backend.Now(), 0.25);
  backend.BeginFrame();
  EXPECT_DOUBLE_EQ(backend.Now(), 0.5);
}

TEST_F(BackendTest, HeadlessPollDeliversPushedEventsOnceInOrder) {
  HeadlessBackend backend;
  PlatformEvent text;
  text.type = PlatformEvent::Type::Text;
  text.text = "ab";
  PlatformEvent key;
  key.type = PlatformEvent::Type::Key;
  key.key = PlatformEvent::Key::Enter;
  backend.Push(text);
  backend.Push(key);
  std::vector<PlatformEvent> events;
  backend.Poll(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].text, "ab");
  EXPECT_EQ(events[1].key, PlatformEvent::Key::Enter);
  // Emptied so that whatever the vector holds after the second Poll must have been delivered by
  // that call.
  events.clear();
  backend.Poll(events);
  EXPECT_TRUE(events.empty());
}

TEST_F(BackendTest, HeadlessVoicePlaysForItsClipLength) {
  const fs::path file = TempFile("half_voice.wav");
  WriteBytes(file, MakeWav(WavShape{}));  // 0.5 s
  HeadlessBackend backend(0.125);
  // This first frame leaves the clock at 0, so the voice starts at 0 and pass i of the loop below
  // looks at time i × 0.125.
  backend.BeginFrame();
  const VoiceId voice = backend.PlayVoice(file.string(), 0.7f, false);
  ASSERT_NE(voice, 0);
  EXPECT_FLOAT_EQ(backend.VoiceVolume(voice), 0.7f);
  EXPECT_DOUBLE_EQ(backend.VoiceLength(voice), 0.5);
  int playingFrames = 0;
  // Ten passes reach time 1.125, well past the end of the clip, so a voice that started again
  // would raise the count above 4.
  for (int i = 0; i < 10; ++i) {
    if (backend.IsVoicePlaying(voice)) ++playingFrames;
    backend.BeginFrame();
  }
  // Times 0, 0.125, 0.25 and 0.375 are before the end at 0.5; 0.5 itself is not.
  EXPECT_EQ(playingFrames, 4);
  EXPECT_FALSE(backend.IsVoicePlaying(voice));
}

TEST_F(BackendTest, HeadlessLoopPlaysUntilStoppedAndIdsAreFresh) {
  const fs::path file = TempFile("loop_voice.wav");
  WriteBytes(file, MakeWav(WavShape{}));
  // With a step of one second, five frames bring the clock to 4, far beyond the half-second clip.
  // Only the looped voice can still be playing then.
  HeadlessBackend backend(1.0);
  const VoiceId loop = backend.PlayVoice(file.string(), 1, true);
  const VoiceId other = backend.PlayVoice(file.string(), 1, false);
  EXPECT_NE(loop, 0);
  EXPECT_NE(other, loop);
  for (int i = 0; i < 5; ++i) backend.BeginFrame();
  EXPECT_TRUE(backend.IsVoicePlaying(loop));
  EXPECT_FALSE(backend.IsVoicePlaying(other));
  backend.SetVoiceVolume(loop, 0.25f);
  EXPECT_FLOAT_EQ(backend.VoiceVolume(loop), 0.25f);
  backend.StopVoice(loop);
  EXPECT_FALSE(backend.IsVoicePlaying(loop));
  // Neither 0 nor an id that was not handed out is an error; both just count as not playing.
  EXPECT_FALSE(backend.IsVoicePlaying(0));
  EXPECT_FALSE(backend.IsVoicePlaying(12345));
}

TEST_F(BackendTest, HeadlessUnreadableClipNeverPlaysAndLogsOnce) {
  const fs::path file = TempFile("garbage.wav");
  WriteBytes(file, "this is not a wav file at all");
  HeadlessBackend backend;
  const VoiceId a = backend.PlayVoice(file.string(), 1, false);
  const VoiceId b = backend.PlayVoice(file.string(), 1, false);
  // An unreadable clip still gets an id other than 0, so the id alone does not tell a caller
  // whether there is sound.
  EXPECT_NE(a, 0);
  EXPECT_FALSE(backend.IsVoicePlaying(a));
  EXPECT_FALSE(backend.IsVoicePlaying(b));
  EXPECT_FALSE(backend.IsVoicePlaying(backend.PlayVoice(file.string(), 1, true)));  // nor looped
  // The same file was asked for three times, once looped, and the failure is reported for the
  // first only.
  EXPECT_EQ(CountLinesStartingWith("Clip Load Failed : " + file.string()), 1);
}

TEST_F(BackendTest, HeadlessKeepsTheLastFrameAndScreenshotsIt) {
  HeadlessBackend backend;
  DrawList frame;
  frame.clearColor = Color(1, 0, 0, 1);
  backend.Present(frame);
  EXPECT_EQ(backend.LastFrame().clearColor, Color(1, 0, 0, 1));
  const fs::path png = TempFile("headless_shot.png");
  fs::remove(png);
  // The picture is made from the frame handed to Present, which is why the red clear colour must
  // come back from the file.
  ASSERT_TRUE(backend.Screenshot(png.string()));
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  ASSERT_NE(loaded, nullptr);
  // A PNG may load in another pixel layout, so it is converted to four bytes in the order red,
  // green, blue, alpha before a pixel is read. The conversion makes a new surface, hence the two
  // separate frees.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 720);
  EXPECT_EQ(rgba->h, 1280);
  // The middle of the 720 × 1280 canvas.
  EXPECT_EQ(PixelAt(rgba, 360, 640), (Rgba{255, 0, 0, 255}));
  SDL_FreeSurface(rgba);
}

TEST_F(BackendTest, ScreenshotToAnUnwritablePlaceFailsWithOneLine) {
  HeadlessBackend backend;
  EXPECT_FALSE(backend.Screenshot("/nonexistent_dir_for_wf/shot.png"));
  EXPECT_EQ(CountLinesStartingWith("Screenshot Failed : /nonexistent_dir_for_wf/shot.png"), 1);
}

// Text ----------------------------------------------------------------------------------------

TEST_F(BackendTest, MeasureUsesTheBundledFont) {
  TextRenderer text;
  ASSERT_TRUE(text.FontAvailable());
  const TextSize wide = text.Measure("WWWW", 40);
  const TextSize narrow = text.Measure("iiii", 40);
  // The estimate gives each code point the same width, so under it both strings would measure
  // alike. A factor of two can only come from real glyph widths.
  EXPECT_GT(wide.width, narrow.width * 2);  // a real proportional font, not the estimate
  EXPECT_GT(wide.height, 40);
  EXPECT_LT(wide.height, 60);
  EXPECT_GT(wide.ascent, 25);
  EXPECT_LT(wide.ascent, wide.height);
  // Twice the font size gives about twice the width; the four pixels of slack allow for glyph
  // advances being rounded at each size.
  EXPECT_NEAR(text.Measure("WWWW", 80).width, wide.width * 2, 4);
  // Empty text has no width but keeps the full line height, so layout built on Measure does not
  // collapse an empty line.
  const TextSize empty = text.Measure("", 40);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, wide.height);
  EXPECT_EQ(CountLinesStartingWith("Font Load Failed"), 0);
}

TEST_F(BackendTest, MeasureWithoutTheFontEstimatesAndLogsOnce) {
  const fs::path missing = TempFile("no_such_font.ttf");
  fs::remove(missing);
  TextRenderer text(missing);
  const TextSize size = text.Measure("h\xC3\xA9llo", 20);  // 5 code points, 6 bytes
  // Five code points at 0.55 of the font size give 55. Counting bytes instead would give 66.
  EXPECT_FLOAT_EQ(size.width, 0.55f * 20 * 5);
  EXPECT_GT(size.height, 0);
  (void)text.Measure("again", 30);
  // The second Measure used another text and another size, yet the missing font is still reported
  // once.
  EXPECT_EQ(CountLinesStartingWith("Font Load Failed : " + missing.string()), 1);
}

// A small surface and a software renderer on it, for the text cache's textures.
struct SmallRenderer {
  // A software renderer draws into a plain surface, so no window or display is needed. If either
  // step fails the renderer stays null, which the tests check before going on.
  SmallRenderer() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  // The renderer draws into the surface, so it has to go first. The checks for null cover a
  // constructor that got only part of the way.
  ~SmallRenderer() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // A copy would hold the same two pointers and release them a second time.
  SmallRenderer(const SmallRenderer&) = delete;
  SmallRenderer& operator=(const SmallRenderer&) = delete;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(BackendTest, RunTexturesAreCachedSizedAndReleased) {
  SmallRenderer output;
  SDL_Renderer* renderer = output.renderer;
  ASSERT_NE(renderer, nullptr);
  {
    // The text cache lives in an inner block, so it is gone before the renderer that its textures
    // belong to.
    TextRenderer text;
    const TextSize measured = text.Measure("Fuse", 30);
    const TextRenderer::Run fill = text.RunTexture(renderer, "Fuse", 30, 0);
    const TextRenderer::Run outline = text.RunTexture(renderer, "Fuse", 30, 3);
    ASSERT_NE(fill.texture, nullptr);
    ASSERT_NE(outline.texture, nullptr);
    EXPECT_NE(fill.texture, outline.texture);
    EXPECT_EQ(fill.width, static_cast<int>(measured.width));
    EXPECT_EQ(fill.height, static_cast<int>(measured.height));
    // The outline adds its width on both sides, so a width of 3 makes the run 2 × 3 = 6 pixels
    // wider and, in the same way, taller.
    EXPECT_EQ(outline.width, fill.width + 6);
    EXPECT_EQ(outline.height, fill.height + 6);
    // The outline font is separate: plain runs measured afterwards are unchanged.
    EXPECT_EQ(text.Measure("Fuse", 30).width, measured.width);
    // The same text, size and outline must find the cached texture again instead of making
    // another.
    EXPECT_EQ(text.RunTexture(renderer, "Fuse", 30, 0).texture, fill.texture);
    EXPECT_EQ(text.RunTexture(renderer, "", 30, 0).texture, nullptr);
    // Only the fill and the outline count: the repeated request added nothing, and empty text
    // gives no texture and takes no place.
    EXPECT_EQ(text.CachedTextures(), 2u);

    // Each number is a different text, so these are 600 separate runs, enough to fill the cache up
    // to its limit and make it drop older ones.
    for (int i = 0; i < 600; ++i) (void)text.RunTexture(renderer, std::to_string(i), 12, 0);
    EXPECT_EQ(text.CachedTextures(), TextRenderer::kMaxTextures);
    text.ReleaseTextures(renderer);
    EXPECT_EQ(text.CachedTextures(), 0u);
  }
}

// A token marks a run used as finding it would, until the cache lets any run go; then it is
// refused and the run must be asked for again.
TEST_F(BackendTest, ARunTokenKeepsItsRunUntilTheCacheLetsARunGo) {
  SmallRenderer output;
  SDL_Renderer* renderer = output.renderer;
  ASSERT_NE(renderer, nullptr);
  {
    TextRenderer text;
    TextRenderer::Token made, found, empty;
    const TextRenderer::Run run = text.RunTexture(renderer, "Fuse", 30, 0, false, &made);
    ASSERT_NE(run.texture, nullptr);
    // Asking for the same run again must lead to the same texture and, through the second token,
    // to the same place in the cache.
    EXPECT_EQ(text.RunTexture(renderer, "Fuse", 30, 0, false, &found).texture, run.texture);
    EXPECT_EQ(found.entry, made.entry) << "one run, one place in the cache";
    (void)text.RunTexture(renderer, "", 30, 0, false, &empty);
    EXPECT_FALSE(text.Touch(empty)) << "an empty run is not cached";
    (void)text.RunTexture(renderer, "Fade", 30, 0);
    // Touched each frame, "Fuse" outlives "Fade", which nothing uses.
    for (std::uint64_t i = 0; i < TextRenderer::kKeepFrames + 2; ++i) {
      text.NextFrame();
      // Once "Fade" is dropped the count falls to 1 and the token for "Fuse" is refused, although
      // "Fuse" itself is still cached. Touching has to stop there, or the assertion would fail.
      if (text.CachedTextures() == 2) {
        ASSERT_TRUE(text.Touch(made)) << "frame " << i;
      }
    }
    EXPECT_EQ(text.CachedTextures(), 1u);
    EXPECT_FALSE(text.Touch(made)) << "a run was let go since the token was taken";
    TextRenderer::Token again;
    // The texture is the old one, which shows that the run survived and only its token went stale.
    // Asking again yields a token that works.
    EXPECT_EQ(text.RunTexture(renderer, "Fuse", 30, 0, false, &again).texture, run.texture);
    EXPECT_TRUE(text.Touch(again));
    text.ReleaseTextures(renderer);
    // Releasing everything also lets runs go, so even the token just taken is refused.
    EXPECT_FALSE(text.Touch(again));
  }
}

// Painting ------------------------------------------------------------------------------------

DrawItem Quad(float i_x0, float i_y0, float i_x1, float i_y1, Color i_color, std::string i_picture = {}) {
  DrawItem item;
  item.kind = DrawItem::Kind::Mesh;
  item.mesh.picture = std::move(i_picture);
  item.mesh.color = i_color;
  // The corners run from top left through top right and bottom right to bottom left, with the
  // picture coordinates going from 0 to 1 alongside. The indices then make two triangles that
  // share the diagonal from corner 0 to corner 2.
  item.mesh.vertices = {{{i_x0, i_y0}, {0, 0}}, {{i_x1, i_y0}, {1, 0}}, {{i_x1, i_y1}, {1, 1}}, {{i_x0, i_y1}, {0, 1}}};
  item.mesh.indices = {0, 1, 2, 0, 2, 3};
  return item;
}

// The outline settings keep their defaults here; a test that wants an outline sets them on the
// returned item.
DrawItem TextRun(std::string i_text, int i_size, Vec2 i_pos, Color i_color) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text.text = std::move(i_text);
  item.text.fontSize = i_size;
  item.text.pos = i_pos;
  item.text.color = i_color;
  return item;
}

// Compares red, green and blue but not alpha. The tolerance takes up rounding in blending and
// filtering, so tests that scale pictures or sample glyphs pass a larger one.
bool Near(Rgba i_pixel, int i_r, int i_g, int i_b, int i_tolerance = 3) {
  return std::abs(i_pixel.r - i_r) <= i_tolerance && std::abs(i_pixel.g - i_g) <= i_tolerance &&
         std::abs(i_pixel.b - i_b) <= i_tolerance;
}

TEST_F(BackendTest, PainterFillsClearColourAndMeshes) {
  TextRenderer text;
  DrawList frame;
  frame.clearColor = Color(0, 0, 1, 1);
  frame.items.push_back(Quad(100, 200, 300, 400, Color(1, 0, 0, 1)));
  // Half green over full blue leaves half of each, about (0, 128, 128).
  frame.items.push_back(Quad(400, 200, 600, 400, Color(0, 1, 0, 0.5f)));  // half over blue
  DrawItem flash = Quad(100, 600, 300, 800, Color(0.25f, 0.25f, 0.25f, 1));
  flash.mesh.flash = true;
  frame.items.push_back(flash);
  const SurfacePtr surface = RenderToSurface(frame, text);
  ASSERT_TRUE(surface);
  EXPECT_TRUE(Near(PixelAt(surface.get(), 10, 10), 0, 0, 255));
  EXPECT_TRUE(Near(PixelAt(surface.get(), 200, 300), 255, 0, 0));
  // One pixel left of the quad's edge at 100, and in the next check one pixel right of its edge at
  // 300, so a quad that is drawn too wide shows up.
  EXPECT_TRUE(Near(PixelAt(surface.get(), 99, 300), 0, 0, 255));
  EXPECT_TRUE(Near(PixelAt(surface.get(), 301, 300), 0, 0, 255));
  EXPECT_TRUE(Near(PixelAt(surface.get(), 500, 300), 0, 128, 128, 4));
  // The flash adds the mesh a second time: a quarter grey becomes a half grey.
  const Rgba flashed = PixelAt(surface.get(), 200, 700);
  EXPECT_TRUE(Near(flashed, 128, 128, 128, 4)) << int(flashed.r) << "," << int(flashed.g) << "," << int(flashed.b);
}

TEST_F(BackendTest, PainterDrawsPicturesAndPlainColourForMissingOnes) {
  // A 2 × 1 picture, red on the left and green on the right, in a data folder of its own.
  const fs::path data = TempFile("data");
  fs::create_directories(data / "Pictures");
  // Two pixels in one row are 8 bytes, so the copy below fits and needs no care for padding
  // between rows.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(picture, nullptr);
  auto* px = static_cast<std::uint8_t*>(picture->pixels);
  const std::uint8_t bytes[8] = {255, 0, 0, 255, 0, 255, 0, 255};
  std::copy(bytes, bytes + 8, px);
  ASSERT_EQ(IMG_SavePNG(picture, (data / "Pictures" / "two.png").string().c_str()), 0);
  SDL_FreeSurface(picture);
  // The data folder now points at the temporary one, which holds no fonts. That is why the text
  // renderer below is given the full path of its font.
  Resources::SetRoot(data);

  TextRenderer text(fs::path(WORDFUSE_TEST_DATA_DIR) / "Fonts" / "DejaVuSans-Bold.ttf");
  DrawList frame;
  frame.clearColor = Color(0, 0, 0, 1);
  frame.items.push_back(Quad(0, 0, 400, 100, Color::White(), "Pictures/two"));
  // The picture does not exist, so the mesh must appear in its own colour, yellow, and not vanish.
  frame.items.push_back(Quad(0, 200, 400, 300, Color(1, 1, 0, 1), "Pictures/not_there"));
  DrawItem flash = Quad(0, 400, 400, 500, Color(0.25f, 0.25f, 0.25f, 1), "Pictures/two");
  flash.mesh.flash = true;
  frame.items.push_back(flash);
  DrawItem mirrored = Quad(0, 600, 400, 700, Color::White(), "Pictures/two");
  // Swapping the horizontal picture coordinate, 0 for 1 and 1 for 0, turns the picture round
  // without moving the quad.
  for (DrawVertex& v : mirrored.mesh.vertices) v.uv.x = 1 - v.uv.x;
  frame.items.push_back(mirrored);
  const SurfacePtr surface = RenderToSurface(frame, text);
  ASSERT_TRUE(surface);
  // The samples lie 20 pixels from the ends, because a two-pixel picture stretched to 400 may
  // blend its colours around the middle.
  EXPECT_TRUE(Near(PixelAt(surface.get(), 20, 50), 255, 0, 0, 8));
  EXPECT_TRUE(Near(PixelAt(surface.get(), 380, 50), 0, 255, 0, 8));
  EXPECT_TRUE(Near(PixelAt(surface.get(), 200, 250), 255, 255, 0));
  EXPECT_TRUE(Near(PixelAt(surface.get(), 20, 450), 128, 0, 0, 8));  // a quarter red, added twice
  EXPECT_TRUE(Near(PixelAt(surface.get(), 380, 450), 0, 128, 0, 8));
  EXPECT_TRUE(Near(PixelAt(surface.get(), 20, 650), 0, 255, 0, 8));  // mirrored
  EXPECT_TRUE(Near(PixelAt(surface.get(), 380, 650), 255, 0, 0, 8));
  EXPECT_EQ(CountLinesStartingWith("Picture Load Failed : Pictures/not_there"), 1);
  EXPECT_EQ(CountLinesStartingWith("Picture Load Failed : Pictures/two"), 0);
}

TEST_F(BackendTest, PainterSkipsAMeshWithBadIndicesWithOneLine) {
  TextRenderer text;
  DrawList frame;
  frame.clearColor = Color(0, 0, 0, 1);
  DrawItem bad = Quad(0, 0, 720, 1280, Color::White());
  // The quad has four vertices, 0 to 3, so index 7 points past them. The whole mesh must be left
  // out, which keeps the canvas black.
  bad.mesh.indices = {0, 1, 7};
  frame.items.push_back(bad);
  // The same broken mesh goes in twice to check that the log still gets one line.
  frame.items.push_back(bad);
  const SurfacePtr surface = RenderToSurface(frame, text);
  ASSERT_TRUE(surface);
  EXPECT_TRUE(Near(PixelAt(surface.get(), 360, 640), 0, 0, 0));
  EXPECT_EQ(CountLinesStartingWith("Mesh Draw Failed : "), 1);
}

TEST_F(BackendTest, PainterDrawsTextInsideItsLineBoxWithTheOutlineAround) {
  TextRenderer text;
  const TextSize box = text.Measure("I", 100);
  DrawList frame;
  frame.clearColor = Color(0, 0, 0, 1);
  // The position is the top left corner of the line box, so the box covers the rows from 300 to
  // 300 plus its height.
  DrawItem run = TextRun("I", 100, {200, 300}, Color(1, 1, 1, 1));
  run.text.outline = true;
  run.text.outlineWidth = 8;
  run.text.outlineColor = Color(1, 0, 0, 1);
  frame.items.push_back(run);
  const SurfacePtr surface = RenderToSurface(frame, text);
  ASSERT_TRUE(surface);

  // Along the middle row of the line box: red outline, then the white stem, then red again.
  const int y = 300 + static_cast<int>(box.ascent * 0.6f);
  // -1 stands for "not found". If no white pixel turns up, the first assertion below stops the
  // test before the other comparisons mean anything.
  int firstRed = -1, firstWhite = -1, lastWhite = -1, lastRed = -1;
  for (int x = 150; x < 400; ++x) {
    const Rgba p = PixelAt(surface.get(), x, y);
    // Smoothed edge pixels between red and white match neither colour closely enough and are
    // passed over, so each range holds nearly pure pixels only.
    if (Near(p, 255, 0, 0, 30)) {
      if (firstRed < 0) firstRed = x;
      lastRed = x;
    }
    if (Near(p, 255, 255, 255, 30)) {
      if (firstWhite < 0) firstWhite = x;
      lastWhite = x;
    }
  }
  ASSERT_GE(firstWhite, 200);
  ASSERT_LE(lastWhite, 200 + static_cast<int>(box.width));
  // The outline is 8 pixels wide; two more allow for the smoothed pixels at its edge.
  EXPECT_GE(firstRed, firstWhite - 10);
  EXPECT_LT(firstRed, firstWhite);
  EXPECT_GT(lastRed, lastWhite);
  EXPECT_LE(lastRed, lastWhite + 10);
  // Nothing is drawn above the line box or below it.
  EXPECT_EQ(surface->w, 720);
  // The rows looked at are 10 pixels outside the box, beyond the reach of the 8-pixel outline, so
  // they must be black even where the outline spills over the box.
  for (int x = 150; x < 400; ++x) {
    EXPECT_TRUE(Near(PixelAt(surface.get(), x, 300 - 10), 0, 0, 0)) << x;
    EXPECT_TRUE(Near(PixelAt(surface.get(), x, 300 + static_cast<int>(box.height) + 10), 0, 0, 0)) << x;
  }
}

TEST_F(BackendTest, PainterTintsTextAndFadesIt) {
  TextRenderer text;
  DrawList frame;
  frame.clearColor = Color(0, 0, 0, 1);
  frame.items.push_back(TextRun("\xE2\x96\x88", 120, {100, 100}, Color(0, 1, 0, 1)));  // a full block
  frame.items.push_back(TextRun("\xE2\x96\x88", 120, {100, 500}, Color(1, 1, 1, 0.5f)));
  // The block glyph fills its cell, so a point at half the width and half the ascent lies on solid
  // ink, away from smoothed edges.
  const TextSize box = text.Measure("\xE2\x96\x88", 120);
  const int cx = 100 + static_cast<int>(box.width / 2);
  const SurfacePtr surface = RenderToSurface(frame, text);
  ASSERT_TRUE(surface);
  EXPECT_TRUE(Near(PixelAt(surface.get(), cx, 100 + static_cast<int>(box.ascent / 2)), 0, 255, 0, 8));
  // White at half alpha over black gives about 128 in each channel.
  EXPECT_TRUE(Near(PixelAt(surface.get(), cx, 500 + static_cast<int>(box.ascent / 2)), 128, 128, 128, 8));
}

TEST_F(BackendTest, LetterboxKeepsThePortraitCanvasCentred) {
  const CanvasViewport exact = LetterboxViewport(720, 1280);
  EXPECT_EQ(exact.rect.x, 0);
  EXPECT_EQ(exact.rect.w, 720);
  EXPECT_FLOAT_EQ(exact.scale, 1);

  // The smaller of the two ratios decides: 900 / 720 = 1.25 and 800 / 1280 = 0.625. The canvas
  // becomes 720 × 0.625 = 450 wide, which leaves (900 - 450) / 2 = 225 on each side.
  const CanvasViewport wide = LetterboxViewport(900, 800);  // bars left and right
  EXPECT_FLOAT_EQ(wide.scale, 0.625f);
  EXPECT_EQ(wide.rect.x, 225);
  EXPECT_EQ(wide.rect.y, 0);
  EXPECT_EQ(wide.rect.w, 450);
  EXPECT_EQ(wide.rect.h, 800);
  // The way back takes off the bar and then divides by the scale: (450 - 225) / 0.625 = 360 and
  // 400 / 0.625 = 640.
  EXPECT_EQ(OutputToCanvas({450, 400}, wide), Vec2(360, 640));
  EXPECT_EQ(OutputToCanvas({225, 0}, wide), Vec2(0, 0));

  // Here the width decides: 1440 / 720 = 2 against 4000 / 1280 = 3.125. The canvas is 2560 high,
  // and the bars take 720 each.
  const CanvasViewport tall = LetterboxViewport(1440, 4000);  // bars above and below
  EXPECT_FLOAT_EQ(tall.scale, 2);
  EXPECT_EQ(tall.rect.x, 0);
  EXPECT_EQ(tall.rect.y, (4000 - 2560) / 2);
  EXPECT_EQ(OutputToCanvas({0, 720}, tall), Vec2(0, 0));

  // An output without any size must give an empty rectangle.
  EXPECT_EQ(LetterboxViewport(0, 0).rect.w, 0);
}

}  // namespace
}  // namespace wf

namespace wf {
namespace {

// A picture turned and far larger than the canvas, as the result panel's light is: SDL's software
// triangle filler read past the picture for such triangles (streaks of other memory, or a
// crash), so the painter cuts them to the canvas. Tinted red on blue, every pixel must stay a
// mix of the two, the picture's centre red, and outside the turned square the clear colour.
TEST_F(BackendTest, PainterDrawsATurnedPictureThatReachesPastTheCanvas) {
  TextRenderer text;
  DrawList frame;
  frame.clearColor = Color(0, 0, 1, 1);
  DrawItem item;
  item.mesh.picture = "Pictures/light";
  item.mesh.color = Color(1, 0, 0, 1);
  const Vec2 centre{360, 640};
  // The square is 1400 on a side. Turned by half a radian, its first corner lands near (81, -310),
  // well above the canvas.
  const float half = 700, turn = 0.5f;  // radians
  const float c = std::cos(turn), s = std::sin(turn);
  const Vec2 corners[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    item.mesh.vertices.push_back(
        {{centre.x + corners[i].x * c - corners[i].y * s, centre.y + corners[i].x * s + corners[i].y * c}, uvs[i]});
  item.mesh.indices = {0, 1, 2, 0, 2, 3};
  frame.items.push_back(item);
  const SurfacePtr surface = RenderToSurface(frame, text);
  ASSERT_TRUE(surface);
  int foreign = 0, outsideWrong = 0;
  // Every eighth pixel both ways is 90 × 160 = 14400 samples, enough to meet streaks without
  // reading the whole canvas.
  for (int y = 0; y < 1280; y += 8)
    for (int x = 0; x < 720; x += 8) {
      const Rgba p = PixelAt(surface.get(), x, y);
      // Red laid over blue at any strength leaves green at 0 and red plus blue near 255. A pixel
      // with green in it, or with too small a sum, can come from neither colour.
      foreign += p.g > 8 || p.r + p.b < 240;
      const float dx = static_cast<float>(x) + 0.5f - centre.x, dy = static_cast<float>(y) + 0.5f - centre.y;
      // Turns the offset from the centre back by the same angle, so the square is upright again
      // and its edge lies where the larger coordinate equals half. The canvas's top right corner
      // gives about 734, outside 700; its top left gives about 623, inside.
      const float edge = std::max(std::abs(dx * c + dy * s), std::abs(-dx * s + dy * c));
      // Two pixels of margin keep the smoothed or rounded edge itself out of the check.
      if (edge > half + 2) outsideWrong += !Near(p, 0, 0, 255, 4);
    }
  EXPECT_EQ(foreign, 0);
  EXPECT_EQ(outsideWrong, 0);
  EXPECT_GT(PixelAt(surface.get(), 360, 640).r, 100);
}

}  // namespace
}  // namespace wf
