// The frame pacer: which frames a window looks at and shows, when a screen is still, and when the
// loop sleeps and wakes (the ticks that passed during a still screen's sleep, each at its own
// time, at most a few; one frame now for input that came before the next tick).
#include "platform/present/FramePacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace wf {
namespace {

constexpr double kTick = FramePacer::kTick;

TEST(FramePacer, AStillScreenRunsTheTicksThatPassedEachAtItsTime) {
  struct Case {
    const char* what;
    double due, now;
    std::vector<double> frames;
    double dueAfter;
  };
  const double t = 10.0;
  const Case cases[] = {
      {"slept through the stride", t, t + 3 * kTick + 0.001, {t, t + kTick, t + 2 * kTick, t + 3 * kTick}, t + 4 * kTick},
      {"woken on the tick", t, t, {t}, t + kTick},
      {"woken by input between two ticks", t, t + 1.5 * kTick, {t, t + kTick}, t + 2 * kTick},
      {"woken by input before the tick", t, t - 0.004, {t - 0.004}, t},
      {"a long stall: no burst, the next tick after now",
       t,
       t + 2.0,
       {t, t + kTick, t + 2 * kTick, t + 3 * kTick},
       t + 2.0 + kTick},
  };
  for (const Case& c : cases) {
    double due = c.due;
    const FramePacer::Frames frames = FramePacer::StillFrames(due, c.now);
    ASSERT_EQ(frames.count, c.frames.size()) << c.what;
    for (std::size_t i = 0; i < frames.count; ++i) EXPECT_NEAR(frames.at[i], c.frames[i], 1e-9) << c.what << " #" << i;
    EXPECT_NEAR(due, c.dueAfter, 1e-9) << c.what;
  }
}

// Draw lists to decide on: a block, a light with a redraw-rate hint of 15 and a label.
struct Lists {
  DrawList shown;
  Lists() {
    DrawItem light, block, label;
    light.mesh.picture = "Pictures/light";
    light.redrawRate = 15;
    light.mesh.vertices = {{{0, 0}, {0, 0}}};
    block.mesh.picture = "Pictures/stone";
    block.mesh.vertices = {{{5, 5}, {0, 0}}};
    label.kind = DrawItem::Kind::Text;
    label.text.text = "FUSE";
    shown.items = {block, light, label};
  }
  DrawList With(const std::function<void(DrawList&)>& i_change) const {
    DrawList next = shown;
    i_change(next);
    return next;
  }
  DrawList Changed() const {
    return With([](DrawList& l) { l.items[2].text.text = "FUSED"; });
  }
  DrawList Turned() const {
    return With([](DrawList& l) { l.items[1].mesh.vertices[0].pos.x += 3; });
  }
};

// One looked tick as the engine runs it, at i_now, and what it showed.
enum class Came { Same, Changed, ChangedHinted, DrewNoPixels };
void Tick(FramePacer& io_pacer, Came i_came, bool i_prompted = false, double i_now = 0) {
  static const Lists lists;
  const bool look = io_pacer.Look(true, i_prompted);
  const DrawList next = i_came == Came::Same ? lists.shown : i_came == Came::ChangedHinted ? lists.Turned() : lists.Changed();
  if (!look || io_pacer.Decide(next, lists.shown, false, false, i_now) == FramePacer::Show::Skip) {
    io_pacer.Skipped();
    return;
  }
  io_pacer.Presented(i_came != Came::DrewNoPixels);
}

TEST(FramePacer, AScreenIsStillUntilTwoLooksInARowChangeOrInputComes) {
  FramePacer pacer;
  EXPECT_TRUE(pacer.Look(false, false));  // not still yet: every frame is looked at
  Tick(pacer, Came::Changed, true);
  EXPECT_FALSE(pacer.Still());
  Tick(pacer, Came::Same);
  EXPECT_FALSE(pacer.Still());
  Tick(pacer, Came::Same);
  ASSERT_TRUE(pacer.Still());
  EXPECT_FALSE(pacer.Look(false, false));  // a still screen's frame is looked at only when asked
  pacer.Skipped();
  EXPECT_TRUE(pacer.Look(true, false));
  pacer.Skipped();

  // A change now and then (a cursor's blink) leaves it still; a list that draws the very pixels
  // on screen counts as no change.
  Tick(pacer, Came::Changed);
  EXPECT_TRUE(pacer.Still());
  Tick(pacer, Came::DrewNoPixels);
  Tick(pacer, Came::Changed);
  EXPECT_TRUE(pacer.Still());
  // Two looked frames in a row that both change are an animation.
  Tick(pacer, Came::Changed);
  EXPECT_FALSE(pacer.Still());
  Tick(pacer, Came::Same);
  Tick(pacer, Came::Same);
  ASSERT_TRUE(pacer.Still());
  // Input that changes the picture ends the stillness at once.
  Tick(pacer, Came::Changed, true);
  EXPECT_FALSE(pacer.Still());
}

// The first frame is shown whole, then only frames that differ; a change only of hinted items
// waits until its hint is due since the last present, unless input came (prompted).
TEST(FramePacer, DecidesWhatALookedFrameShows) {
  using Show = FramePacer::Show;
  const Lists lists;
  struct Case {
    const char* what;
    DrawList next;
    bool requested, first, prompted;
    double sinceLastPresent;
    Show show;
    bool hinted;
  };
  const double t = 1.0 / 60;
  const Case cases[] = {
      {"the first frame", lists.shown, false, true, false, 10, Show::Whole, false},
      {"the first frame, changed", lists.Changed(), false, true, false, 10, Show::Whole, false},
      {"nothing new", lists.shown, false, false, false, 10, Show::Skip, false},
      {"a present asked for", lists.shown, true, false, false, 0, Show::OverShown, false},
      {"a label changed", lists.Changed(), false, false, false, t, Show::OverShown, false},
      {"the light turned, a tick after a present", lists.Turned(), false, false, false, t, Show::Skip, false},
      {"the light turned, three ticks after", lists.Turned(), false, false, false, 3 * t, Show::Skip, false},
      {"the light turned, four ticks after", lists.Turned(), false, false, false, 4 * t, Show::OverShown, true},
      {"the light turned, a second after", lists.Turned(), false, false, false, 1, Show::OverShown, true},
      {"the light turned with input", lists.Turned(), false, false, true, t, Show::OverShown, false},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    const double at = 50.0;
    if (!c.first) {  // a frame presented sinceLastPresent before
      pacer.Look(true, true);
      pacer.Decide(lists.Changed(), lists.shown, false, true, at - c.sinceLastPresent);
      pacer.Presented(true);
    }
    pacer.Look(true, c.prompted);
    EXPECT_EQ(pacer.Decide(c.next, lists.shown, c.requested, c.first, at), c.show) << c.what;
    if (c.show == Show::Skip) continue;
    pacer.Presented(true);
    EXPECT_EQ(pacer.LastChangeHinted(), c.hinted) << c.what;
  }
}

// A change's rate is the hint of the items that changed, when only hinted items did.
TEST(FramePacer, AChangesRateIsItsHintedItemsHint) {
  const Lists lists;
  struct Case {
    const char* what;
    DrawList next;
    int rate;
  };
  DrawList twice = lists.shown;
  twice.items[0].redrawRate = 30;
  const Case cases[] = {
      {"nothing differs", lists.shown, 0},
      {"the light turned", lists.Turned(), 15},
      {"a label", lists.Changed(), 0},
      {"the light and a block", lists.With([](DrawList& l) {
         l.items[1].mesh.vertices[0].pos.x = 3;
         l.items[0].mesh.vertices[0].pos.y = 9;
       }),
       0},
      {"an item more", lists.With([&](DrawList& l) { l.items.push_back(lists.shown.items[1]); }), 0},
      {"the light gone and a block in its place", lists.With([&](DrawList& l) { l.items[1] = l.items[0]; }), 0},
      {"the clear colour", lists.With([](DrawList& l) { l.clearColor = Color(1, 0, 0, 1); }), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FramePacer::HintedRate(c.next, lists.shown), c.rate) << c.what;
  // An item that only now gained or lost its hint is no hinted change.
  EXPECT_EQ(FramePacer::HintedRate(twice, lists.shown), 0);
  EXPECT_EQ(FramePacer::HintedRate(lists.shown, twice), 0);
  // Two hinted items changed: the faster sets the pace.
  DrawList both = twice;
  both.items[0].mesh.vertices[0].pos.y = 9;
  both.items[1].mesh.vertices[0].pos.x = 3;
  EXPECT_EQ(FramePacer::HintedRate(both, twice), 30);
}

TEST(FramePacer, AWindowsLoopRunsATickAFrameAndAStillScreenAFewAtATime) {
  FramePacer pacer;
  const double t = 5.0;
  pacer.StartLoop(t);
  // Not still: no wait first, one frame looked at, then the wait for the next tick.
  EXPECT_FALSE(pacer.WaitBefore());
  FramePacer::Frames frames = pacer.FramesToRun(t);
  ASSERT_EQ(frames.count, 1u);
  EXPECT_TRUE(frames.look[0]);
  ASSERT_TRUE(pacer.WaitAfter());
  EXPECT_NEAR(*pacer.WaitAfter(), t + 2 * kTick, 1e-9);  // each asking moves on a tick
  // A frame that ran late (a stall): the next tick from when it began, no burst.
  frames = pacer.FramesToRun(t + 1.0);
  EXPECT_NEAR(*pacer.WaitAfter(), t + 1.0, 1e-9);

  // Still: sleep through the stride, then its ticks with the last two looked at.
  Tick(pacer, Came::Same);
  Tick(pacer, Came::Same);
  ASSERT_TRUE(pacer.Still());
  const double due = t + 1.0;
  ASSERT_TRUE(pacer.WaitBefore());
  EXPECT_NEAR(*pacer.WaitBefore(), due + (FramePacer::kStillStride - 1) * kTick, 1e-9);
  frames = pacer.FramesToRun(due + 3 * kTick + 0.001);
  ASSERT_EQ(frames.count, 4u);
  EXPECT_EQ(std::vector<bool>(frames.look.begin(), frames.look.end()), (std::vector<bool>{false, false, true, true}));
  EXPECT_FALSE(pacer.WaitAfter());  // the next turn sleeps first

  // After a look that showed only a hinted change, the last alone.
  Tick(pacer, Came::ChangedHinted, false, due + 3 * kTick);
  ASSERT_TRUE(pacer.Still());
  EXPECT_TRUE(pacer.LastChangeHinted());
  frames = pacer.FramesToRun(due + 7 * kTick + 0.001);
  ASSERT_EQ(frames.count, 4u);
  EXPECT_EQ(std::vector<bool>(frames.look.begin(), frames.look.end()), (std::vector<bool>{false, false, false, true}));
}

}  // namespace
}  // namespace wf
