// The colour marks as a player sees them: a level-8 board drawn by the offscreen renderer and
// turned to grey. Every colour's mark has a shape of its own, it is big enough to read in the
// default window, and a word on one line never reaches it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/WindowSize.h"
#include "platform/render/Offscreen.h"
#include "tests/support/GameBoard.h"

namespace wf {
namespace {

constexpr BlockColor kColours[] = {BlockColor::Red,    BlockColor::Blue,   BlockColor::Green, BlockColor::Yellow,
                                   BlockColor::Purple, BlockColor::Orange, BlockColor::Brown};
constexpr int kColourCount = static_cast<int>(std::size(kColours));

// Where the mark sits, in pixels of the 128-pixel face picture: the top-left corner square from
// kProbeFrom to kProbeTo each way. The face's own shading in the same rows is read just right
// of it, where nothing else is drawn while the player is not typing.
constexpr double kPicture = 128;
constexpr double kProbeFrom = 8, kProbeTo = 48;
constexpr double kFaceFrom = 51, kFaceTo = 60;

// A probe pixel is lit when the mark lifts it at least this share of the way from the face's
// grey towards white (the mark is white at 0.7 cover, so its inside lifts by 0.7 on every face);
// two marks differ at a pixel when their lifts differ by as much.
constexpr double kLit = 0.35;
// Two colours' marks must differ on at least this share of the larger one's lit pixels. One shape
// on two faces of any colours reads the same (no pixel differs); the closest two shapes, the
// circle and the square, differ on about a fifth.
constexpr double kLeastDifference = 0.1;
// The mark's lit area, in pixels of the face picture, and its larger side in screen pixels in
// the default window: marks 22 to 25 pixels across (at most 311 pixels lit, 10.6 screen pixels
// across) fall well short of both.
constexpr double kLeastArea = 380;
constexpr double kLeastSideOnScreen = 13;

double Luma(Rgba i_p) { return (0.2126 * i_p.r + 0.7152 * i_p.g + 0.0722 * i_p.b) / 255.0; }

// One block's mark corner in grey: per canvas pixel, how far the mark lifts the face towards
// white (0 … 1; the face itself, its rim and the mark's shadow are 0).
struct Probe {
  int side = 0;              // canvas pixels each way
  double pictureScale = 1;   // canvas pixels per face-picture pixel
  std::vector<double> lift;  // side × side, row by row
  double Lift(int i_x, int i_y) const { return lift[static_cast<std::size_t>(i_y * side + i_x)]; }
  bool Lit(int i_x, int i_y) const { return Lift(i_x, i_y) >= kLit; }
};

// The face's canvas box: left, top and its width (the face picture is square).
struct FaceBox {
  double x = 0, y = 0, size = 0;
};

FaceBox BoxOf(const WordBlock& i_block) {
  Vec2 c[4];
  i_block._imageBack->gameObject()->GetComponent<RectTransform>()->CanvasCorners(c);
  double x0 = c[0].x, x1 = c[0].x, y0 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, static_cast<double>(p.x));
    x1 = std::max(x1, static_cast<double>(p.x));
    y0 = std::min(y0, static_cast<double>(p.y));
  }
  return {x0, y0, x1 - x0};
}

Probe Read(const SDL_Surface* i_surface, const FaceBox& i_box) {
  Probe p;
  p.pictureScale = i_box.size / kPicture;
  p.side = static_cast<int>(std::lround((kProbeTo - kProbeFrom) * p.pictureScale));
  const int x0 = static_cast<int>(std::lround(i_box.x + kProbeFrom * p.pictureScale));
  const int y0 = static_cast<int>(std::lround(i_box.y + kProbeFrom * p.pictureScale));
  const int f0 = static_cast<int>(std::lround(i_box.x + kFaceFrom * p.pictureScale));
  const int f1 = static_cast<int>(std::lround(i_box.x + kFaceTo * p.pictureScale));
  p.lift.reserve(static_cast<std::size_t>(p.side * p.side));
  for (int y = y0; y < y0 + p.side; ++y) {
    double face = 0;
    for (int x = f0; x < f1; ++x) face += Luma(PixelAt(i_surface, x, y));
    face /= std::max(1, f1 - f0);
    for (int x = x0; x < x0 + p.side; ++x) {
      const double l = Luma(PixelAt(i_surface, x, y));
      p.lift.push_back(face >= 1 ? 0 : std::clamp((l - face) / (1 - face), 0.0, 1.0));
    }
  }
  return p;
}

int LitCount(const Probe& i_p) {
  int n = 0;
  for (int y = 0; y < i_p.side; ++y)
    for (int x = 0; x < i_p.side; ++x) n += i_p.Lit(x, y);
  return n;
}

// The larger side of the box around the lit pixels, canvas pixels.
int LitSide(const Probe& i_p) {
  int x0 = i_p.side, x1 = -1, y0 = i_p.side, y1 = -1;
  for (int y = 0; y < i_p.side; ++y)
    for (int x = 0; x < i_p.side; ++x)
      if (i_p.Lit(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  return x1 < 0 ? 0 : std::max(x1 - x0, y1 - y0) + 1;
}

// The share of the larger mark's lit pixels where the two marks' lifts differ by kLit or more.
double Difference(const Probe& i_a, const Probe& i_b) {
  const int side = std::min(i_a.side, i_b.side);
  int differ = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) differ += std::abs(i_a.Lift(x, y) - i_b.Lift(x, y)) >= kLit;
  return static_cast<double>(differ) / std::max({1, LitCount(i_a), LitCount(i_b)});
}

class ColourMarksTest : public test::GameBoardTest {
 protected:
  // A level-8 board, emptied and held still, with one block of every colour along its bottom
  // row, each grown to its full size. The words are short, so they stay on one line.
  void SetUp() override {
    GameBoardTest::SetUp();
    SkipCountdown();
    while (_game->_curLevel < 8) _game->GameLevelUp();
    EmptyBoard();
    Hold(true);
    ASSERT_EQ(_game->_curLevel, 8);
    int x = 0;
    for (int i = 0; i < kColourCount; ++i) {
      while (x < _board->_width && (!CellAt(x, 1) || CellAt(x, 1)->IsBlocked())) ++x;
      ASSERT_LT(x, _board->_width) << "no open cell left in the bottom row";
      _blocks.push_back(Place(x++, 1, kColours[i], "QM" + std::string(1, static_cast<char>('A' + i))));
      ASSERT_NE(_blocks.back(), nullptr);
    }
    // Held, the game does not step its blocks (nor shuffle a board where no colour chains):
    // they are stepped here until grown to full size.
    for (int f = 0; f < 120; ++f) {
      for (const Ref<WordBlock>& b : _blocks) b->Process(1.0f / 60);
      Frames(1);  // the level-up banner goes as well
    }
  }

  SurfacePtr Draw() {
    SurfacePtr s = RenderToSurface(_engine->BuildDrawList(), _headless->Text());
    EXPECT_TRUE(s) << "the frame was not drawn";
    return s;
  }

  std::vector<Probe> ReadAll(const SDL_Surface* i_surface) const {
    std::vector<Probe> out;
    for (const Ref<WordBlock>& b : _blocks) out.push_back(Read(i_surface, BoxOf(*b.Get())));
    return out;
  }

  std::vector<Ref<WordBlock>> _blocks;  // in the order of kColours
};

// What makes the colours tell apart in grey is the shape: two colours' marks differ in a good
// share of the mark's pixels, whatever the faces' own greys.
TEST_F(ColourMarksTest, EveryPairOfColoursHasMarksOfDifferentShapes) {
  const SurfacePtr s = Draw();
  ASSERT_TRUE(s);
  const std::vector<Probe> probes = ReadAll(s.get());
  for (int a = 0; a < kColourCount; ++a)
    for (int b = a + 1; b < kColourCount; ++b) {
      SCOPED_TRACE(ColorName(kColours[a]) + " and " + ColorName(kColours[b]));
      EXPECT_GE(Difference(probes[a], probes[b]), kLeastDifference) << "the two marks look alike in grey";
    }
}

// The measure itself: a mark drawn again in another cell reads as alike.
TEST_F(ColourMarksTest, TheSameMarkInAnotherCellReadsAlike) {
  const SurfacePtr before = Draw();
  ASSERT_TRUE(before);
  const std::vector<Probe> own = ReadAll(before.get());
  // Every block shows the next colour's face: each probe now reads a neighbour's mark.
  for (int i = 0; i < kColourCount; ++i) _blocks[i]->SetColor(kColours[(i + 1) % kColourCount]);
  Frames(1);
  const SurfacePtr after = Draw();
  ASSERT_TRUE(after);
  const std::vector<Probe> moved = ReadAll(after.get());
  for (int i = 0; i < kColourCount; ++i) {
    SCOPED_TRACE(ColorName(kColours[(i + 1) % kColourCount]));
    EXPECT_LT(Difference(own[(i + 1) % kColourCount], moved[i]), kLeastDifference / 3);
  }
}

// Each mark is big enough to read at the smallest window the game opens by itself.
TEST_F(ColourMarksTest, EveryMarkIsBigEnoughToReadInTheDefaultWindow) {
  const double screenPerCanvas = kSmallWindow.width / static_cast<double>(kCanvasWidth);
  const SurfacePtr s = Draw();
  ASSERT_TRUE(s);
  const std::vector<Probe> probes = ReadAll(s.get());
  for (int i = 0; i < kColourCount; ++i) {
    SCOPED_TRACE(ColorName(kColours[i]));
    const Probe& p = probes[i];
    EXPECT_GE(LitCount(p) / (p.pictureScale * p.pictureScale), kLeastArea) << "face-picture pixels lit";
    EXPECT_GE(LitSide(p) * screenPerCanvas, kLeastSideOnScreen) << "screen pixels across";
  }
}

// The word is drawn over the face: a word on one line, at the largest size a word gets and as wide
// as the face lets it be, leaves every pixel of every mark (and a pixel round it) as it was.
TEST_F(ColourMarksTest, AWordOnOneLineStaysClearOfTheMark) {
  // The one-line words of the level's lists that reach furthest: the widest at the largest size,
  // and the widest of all.
  Text* sample = _blocks[0]->_textWord.Get();
  ASSERT_NE(sample, nullptr);
  struct Fit {
    std::string word;
    int size = 0;
    float width = 0;
  };
  Fit tallest, widest;
  for (const WordRef& w : _game->_listWord) {
    sample->SetText(w->_word);
    const Text::Layout layout = sample->GetLayout();
    if (layout.lines.size() != 1) continue;
    const Fit f{w->_word, layout.size, sample->PreferredWidth() * layout.size / sample->_fontSize};
    if (f.size > tallest.size || (f.size == tallest.size && f.width > tallest.width)) tallest = f;
    if (f.width > widest.width) widest = f;
  }
  ASSERT_FALSE(tallest.word.empty());
  ASSERT_GT(tallest.width, sample->gameObject()->GetComponent<RectTransform>()->_size.x * 0.8f)
      << tallest.word << ": no word comes near the face's width";

  for (Ref<WordBlock>& b : _blocks) b->_textWord->SetText("");
  const SurfacePtr bare = Draw();
  ASSERT_TRUE(bare);
  for (const Fit& f : {tallest, widest}) {
    SCOPED_TRACE(f.word + " at size " + std::to_string(f.size));
    for (Ref<WordBlock>& b : _blocks) b->_textWord->SetText(f.word);
    const SurfacePtr worded = Draw();
    ASSERT_TRUE(worded);
    for (int i = 0; i < kColourCount; ++i) {
      SCOPED_TRACE(ColorName(kColours[i]));
      const FaceBox box = BoxOf(*_blocks[i].Get());
      const Probe mark = Read(bare.get(), box);
      const int x0 = static_cast<int>(std::lround(box.x + kProbeFrom * mark.pictureScale));
      const int y0 = static_cast<int>(std::lround(box.y + kProbeFrom * mark.pictureScale));
      int touched = 0;
      for (int y = 0; y < mark.side; ++y)
        for (int x = 0; x < mark.side; ++x) {
          bool nearMark = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = x + dx, ny = y + dy;
              nearMark = nearMark || (nx >= 0 && ny >= 0 && nx < mark.side && ny < mark.side && mark.Lit(nx, ny));
            }
          if (!nearMark) continue;
          const double before = Luma(PixelAt(bare.get(), x0 + x, y0 + y));
          const double after = Luma(PixelAt(worded.get(), x0 + x, y0 + y));
          touched += std::abs(after - before) > 0.02;
        }
      EXPECT_EQ(touched, 0) << "pixels of the mark under the word";
    }
  }
}

}  // namespace
}  // namespace wf
