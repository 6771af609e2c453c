// What the player sees while blocks clear, frame by frame through the offscreen renderer: the
// board never whites out, its words stay readable, no effect strobes the screen faster than
// three flashes a second (the usual limit for light-sensitive players), and a hit flash lights
// only the block it hits.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "board/EffectBase.h"
#include "board/ObjHitEffect.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/render/Offscreen.h"
#include "screens/UIInputPanel.h"
#include "tests/support/GameBoard.h"

namespace wf {
namespace {

// Luminance on a 0 … 1 scale. A flash is a frame whose mean over the canvas is brighter than the
// frame before by more than kFlashJump; a burst over a few cells stays well under it.
constexpr double kFlashJump = 0.10;
constexpr int kMostFlashesPerSecond = 3;
// How much brighter than before the clear the board may get while its blocks burst.
constexpr double kBoardMargin = 0.06;
constexpr int kFramesPerSecond = 60;

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // canvas pixels, x1 and y1 past the end
};

Box BoxOf(const RectTransform& i_rt, int i_inset = 0) {
  Vec2 c[4];
  i_rt.CanvasCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  Box b{static_cast<int>(std::ceil(x0)) + i_inset, static_cast<int>(std::ceil(y0)) + i_inset,
        static_cast<int>(std::floor(x1)) - i_inset, static_cast<int>(std::floor(y1)) - i_inset};
  b.x0 = std::max(b.x0, 0);
  b.y0 = std::max(b.y0, 0);
  b.x1 = std::min(b.x1, static_cast<int>(kCanvasWidth));
  b.y1 = std::min(b.y1, static_cast<int>(kCanvasHeight));
  return b;
}

double Luma(Rgba i_p) { return (0.2126 * i_p.r + 0.7152 * i_p.g + 0.0722 * i_p.b) / 255.0; }

// Mean and spread of the luminance over a box.
struct Measure {
  double mean = 0, spread = 0;
};

// i_step: every i_step-th pixel each way (a screen-wide mean needs no more).
Measure MeasureBox(const SDL_Surface* i_surface, const Box& i_box, int i_step = 1) {
  double sum = 0, sumSq = 0;
  int n = 0;
  for (int y = i_box.y0; y < i_box.y1; y += i_step)
    for (int x = i_box.x0; x < i_box.x1; x += i_step) {
      const double l = Luma(PixelAt(i_surface, x, y));
      sum += l;
      sumSq += l * l;
      ++n;
    }
  if (n == 0) return {};
  const double mean = sum / n;
  return {mean, std::sqrt(std::max(0.0, sumSq / n - mean * mean))};
}

// The frames (indices into i_means) that flash.
std::vector<int> FlashFrames(const std::vector<double>& i_means) {
  std::vector<int> out;
  for (std::size_t i = 1; i < i_means.size(); ++i)
    if (i_means[i] - i_means[i - 1] > kFlashJump) out.push_back(static_cast<int>(i));
  return out;
}

// The most flashes that fall within any one second.
int MostFlashesInASecond(const std::vector<int>& i_flashFrames) {
  int most = 0;
  for (std::size_t i = 0; i < i_flashFrames.size(); ++i) {
    int n = 0;
    for (std::size_t k = i; k < i_flashFrames.size() && i_flashFrames[k] - i_flashFrames[i] < kFramesPerSecond; ++k) ++n;
    most = std::max(most, n);
  }
  return most;
}

TEST(FlashCount, CountsSuddenBrighteningsWithinASecond) {
  struct Case {
    const char* name;
    std::function<double(int)> mean;  // canvas mean of frame i
    int frames, want;
  };
  const Case cases[] = {
      {"a steady screen", [](int) { return 0.35; }, 120, 0},
      {"a slow fade up", [](int i) { return 0.2 + 0.005 * i; }, 120, 0},
      {"a white frame every sixth frame (10 Hz)", [](int i) { return i % 6 == 1 ? 1.0 : 0.35; }, 60, 10},
      {"a white frame every half second", [](int i) { return i % 30 == 1 ? 1.0 : 0.35; }, 120, 2},
      {"a jump just over the margin", [](int i) { return i == 5 ? 0.35 + kFlashJump + 0.01 : 0.35; }, 10, 1},
      {"a jump just under it", [](int i) { return i == 5 ? 0.35 + kFlashJump - 0.01 : 0.35; }, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> means;
    for (int i = 0; i < c.frames; ++i) means.push_back(c.mean(i));
    EXPECT_EQ(MostFlashesInASecond(FlashFrames(means)), c.want);
  }
}

class FlashTest : public test::GameBoardTest {
 protected:
  void SetUp() override {
    GameBoardTest::SetUp();
    EmptyBoard();
  }

  void Type(const std::string& i_line) {
    UIInputPanel* panel = FindObjectOfType<UIInputPanel>();
    ASSERT_NE(panel, nullptr);
    for (char c : i_line) panel->OnClickKey(std::string(1, c));
    panel->OnClickInput();
  }

  SurfacePtr Draw() { return RenderToSurface(_engine->BuildDrawList(), _headless->Text()); }

  // One frame as drawn: the canvas's and the board's mean, and the spread of the watched
  // block's word (its letters against its face).
  struct Shot {
    double canvas = 0, board = 0, word = 0;
  };
  Shot Take(const Ref<WordBlock>& i_watched) {
    const SurfacePtr s = Draw();
    EXPECT_TRUE(s);
    Shot shot;
    if (!s) return shot;
    shot.canvas = MeasureBox(s.get(), {0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)}, 3).mean;
    shot.board = MeasureBox(s.get(), BoxOf(*_board->_rtRoot.Get()), 3).mean;
    if (const WordBlock* b = i_watched.Get(); b && b->_textWord)
      shot.word = MeasureBox(s.get(), BoxOf(*b->_textWord->gameObject()->GetComponent<RectTransform>(), 2)).spread;
    return shot;
  }

  // Types the chain, records a few frames of it lit and waiting, submits the empty line that
  // sets it off, and records every frame after until its effects are gone.
  struct Recording {
    std::vector<Shot> before, during;
  };
  Recording Record(const std::vector<std::string>& i_chain, const Ref<WordBlock>& i_watched, int i_framesAfter) {
    Recording r;
    for (const std::string& w : i_chain) Type(w);
    for (int i = 0; i < 10; ++i) {
      Frames(1);
      r.before.push_back(Take(i_watched));
    }
    Type("");  // the ignited chain goes off at once
    for (int i = 0; i < i_framesAfter; ++i) {
      Frames(1);
      r.during.push_back(Take(i_watched));
    }
    return r;
  }

  static std::vector<double> CanvasMeans(const Recording& i_r) {
    std::vector<double> out;
    for (const auto* part : {&i_r.before, &i_r.during})
      for (const Shot& s : *part) out.push_back(s.canvas);
    return out;
  }
};

// An effect made in a frame's timed steps (a delayed clearing) is drawn before it starts: in
// that first drawing each effect already has its own size, not the whole screen.
TEST_F(FlashTest, EffectIsDrawnAtItsOwnSizeInTheFrameItIsMade) {
  struct Case {
    const char* name;
    float mostSize;  // canvas pixels: its picture's own size (its growth starts below it)
  };
  const Case cases[] = {
      {"Prefabs/EffSelect", 120},    {"Prefabs/EffDie", 150},       {"Prefabs/EffBoomArea", 330},
      {"Prefabs/EffTimeBonus", 200}, {"Prefabs/EffBoomColor", 150}, {"Prefabs/EffBreakStone", 130},
  };
  const Vec3 at = _board->GetCell(3, 2)->Position();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = _engine->BuildDrawList().items.size();
    GameObject* effect = Instantiate(Template(c.name), at);
    ASSERT_NE(effect, nullptr);
    const DrawList frame = _engine->BuildDrawList();
    ASSERT_GT(frame.items.size(), before) << "the effect is not drawn";
    float width = 0, height = 0;
    for (const DrawItem& item : frame.items) {
      if (item.kind != DrawItem::Kind::Mesh || item.mesh.picture.rfind("Pictures/eff_", 0) != 0) continue;
      float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
      for (const DrawVertex& v : item.mesh.vertices) {
        x0 = std::min(x0, v.pos.x);
        x1 = std::max(x1, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        y1 = std::max(y1, v.pos.y);
      }
      width = std::max(width, x1 - x0);
      height = std::max(height, y1 - y0);
    }
    EXPECT_GT(width, 0.0f);
    EXPECT_LE(width, c.mostSize);
    EXPECT_LE(height, c.mostSize);
    effect->Destroy();
    Frames(1);
  }
}

// A red chain filling the bottom rows (five blocks a row) under a row of other colours, and one
// block on top of those, two rows clear of the bursts: its word is watched. Each clear's first
// level-up shows in it as well.
TEST_F(FlashTest, ChainClearsWithoutWhitingOutTheBoard) {
  const BlockColor others[] = {BlockColor::Blue, BlockColor::Green, BlockColor::Blue, BlockColor::Green, BlockColor::Blue};
  int n = 0;
  for (const int rows : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "a chain of " << rows * 5);
    _game->DeleteAllBlock();
    Frames(60);
    // Along the bottom row, then back along the next one: each block touches the one before.
    std::vector<std::string> chain;
    for (int y = 1; y <= rows; ++y)
      for (int k = 0; k < 5; ++k) {
        const int x = y % 2 == 1 ? 1 + k : 5 - k;
        chain.push_back("QF" + std::string(1, static_cast<char>('A' + n++)));
        ASSERT_NE(Place(x, y, BlockColor::Red, chain.back()), nullptr);
      }
    for (int x = 1; x <= 5; ++x) ASSERT_NE(Place(x, rows + 1, others[x - 1], "QFO" + std::to_string(n++)), nullptr);
    const Ref<WordBlock> watched = Place(3, rows + 2, BlockColor::Green, "WATCH");
    ASSERT_TRUE(watched);
    Frames(60);  // every block grown in and at rest
    const int level = _game->_curLevel;
    const Recording r = Record(chain, watched, 60 + rows * 30);

    EXPECT_EQ(_game->_listBlock.size(), 6u) << "the chain was not cleared";
    EXPECT_GT(_game->_curLevel, level) << "no level-up";
    double boardBefore = 0, wordBefore = 1;
    for (const Shot& s : r.before) {
      boardBefore = std::max(boardBefore, s.board);
      wordBefore = std::min(wordBefore, s.word);
    }
    ASSERT_GT(wordBefore, 0.1) << "the watched word should stand out from its block";
    for (std::size_t i = 0; i < r.during.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i + 1 << " of the clear");
      EXPECT_LE(r.during[i].board, boardBefore + kBoardMargin);
      EXPECT_GE(r.during[i].word, wordBefore * 0.5) << "the watched word is lost";
    }
    const std::vector<int> flashes = FlashFrames(CanvasMeans(r));
    EXPECT_TRUE(flashes.empty()) << flashes.size() << " flashes";
  }
}

// Every effect a clearing plays, each as a whole sequence from before it to its end.
TEST_F(FlashTest, NoEffectFlashesTheScreenMoreThanThreeTimesASecond) {
  struct Case {
    const char* name;
    int chain;      // red blocks in the bottom row, typed as one chain
    ItemType item;  // carried by the chain's second block
    int extraRed;   // red blocks at rest in the last column (a colour blast takes them all)
  };
  const Case cases[] = {
      {"a chain of five and the level-up it brings", 5, ItemType::None, 0},
      {"area blast", 3, ItemType::BoomArea, 0},
      {"colour blast", 3, ItemType::BoomColor, 3},
      {"time bonus", 3, ItemType::TimeBonus, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _game->DeleteAllBlock();
    Frames(60);
    std::vector<std::string> words;
    for (int x = 1; x <= c.chain; ++x) {
      words.push_back("QG" + std::string(1, static_cast<char>('A' + n++)));
      ASSERT_NE(Place(x, 1, BlockColor::Red, words.back(), x == 2 ? c.item : ItemType::None), nullptr);
      ASSERT_NE(Place(x, 2, BlockColor::Blue, "QGB" + std::to_string(n++)), nullptr);  // in reach of an area blast
    }
    for (int k = 0; k < c.extraRed; ++k) ASSERT_NE(Place(5, 1 + k, BlockColor::Red, "QGR" + std::to_string(n++)), nullptr);
    Frames(60);
    const int level = _game->_curLevel;
    const float timeMax = _game->_gameTimeMax;
    const Recording r = Record(words, Ref<WordBlock>(), 70);
    // The effect under test did play.
    if (c.chain == 5) {
      EXPECT_GT(_game->_curLevel, level);
    }
    if (c.item == ItemType::TimeBonus) {
      EXPECT_GT(_game->_gameTimeMax, timeMax);
    }
    if (c.item == ItemType::BoomArea) {
      EXPECT_TRUE(_game->_listBlock.empty()) << "the blast left its neighbours";
    }
    if (c.item == ItemType::BoomColor) {
      EXPECT_EQ(_game->_listBlock.size(), 3u) << "the blast left red blocks";
    }
    EXPECT_LE(MostFlashesInASecond(FlashFrames(CanvasMeans(r))), kMostFlashesPerSecond);
  }
}

// The hit flash brightens the block it hits, for a moment, and nothing else.
TEST_F(FlashTest, HitFlashLightsOnlyTheHitBlockAndPasses) {
  Hold(true);  // two lone blocks would be shuffled
  Ref<WordBlock> hit = Place(2, 1, BlockColor::Blue, "QHA");
  Ref<WordBlock> other = Place(4, 1, BlockColor::Blue, "QHB");
  ASSERT_TRUE(hit && other);
  // Each block face drawn with a material of its own.
  ObjHitEffect* effect = nullptr;
  for (WordBlock* b : {hit.Get(), other.Get()}) {
    GameObject* face = b->_imageBack->gameObject();
    face->AddComponent<MeshRenderer>()->_sharedMaterials = {std::make_shared<Material>()};
    auto* onFace = face->AddComponent<ObjHitEffect>();
    if (b == hit.Get()) effect = onFace;
  }
  Frames(60);
  const Box hitBox = BoxOf(*hit->_imageBack->gameObject()->GetComponent<RectTransform>(), 4);
  const Box otherBox = BoxOf(*other->_imageBack->gameObject()->GetComponent<RectTransform>(), 4);
  const Box screen{0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
  auto measure = [&] {
    const SurfacePtr s = Draw();
    EXPECT_TRUE(s);
    struct {
      double hit, other, screen;
    } m{};
    if (s) m = {MeasureBox(s.get(), hitBox).mean, MeasureBox(s.get(), otherBox).mean, MeasureBox(s.get(), screen, 3).mean};
    return m;
  };
  const auto before = measure();
  effect->Hit(Shader::Find("Flash"));
  Frames(1);
  const auto during = measure();
  EXPECT_GT(during.hit, before.hit + 0.1) << "the hit block should light up";
  EXPECT_NEAR(during.other, before.other, 0.005) << "a block that was not hit lit up";
  EXPECT_LT(during.screen - before.screen, kFlashJump / 4) << "the screen lit up";
  Frames(12);  // past the hit's tenth of a second
  const auto after = measure();
  EXPECT_NEAR(after.hit, before.hit, 0.005);
  EXPECT_NEAR(after.screen, before.screen, 0.005);
}

}  // namespace
}  // namespace wf
