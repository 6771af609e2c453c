// The frame pacer: which frames a window looks at and shows, when a screen is still, and when the
// loop sleeps and wakes (the ticks that passed during a still screen's sleep, each at its own
// time, at most a few; one frame now for input that came before the next tick).
#include "platform/present/FramePacer.h"

#include <gtest/gtest.h>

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

// One looked tick as the engine runs it, and what it showed.
enum class Came { Same, Changed, ChangedStepped, DrewNoPixels };
void Tick(FramePacer& io_pacer, Came i_came, bool i_prompted = false) {
  const bool look = io_pacer.Look(true, i_prompted);
  if (!look || i_came == Came::Same) {
    io_pacer.Skipped();
    return;
  }
  io_pacer.Presented(i_came != Came::DrewNoPixels, i_came == Came::ChangedStepped);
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

TEST(FramePacer, TheFirstFrameIsShownWholeThenOnlyFramesThatDiffer) {
  EXPECT_EQ(FramePacer::Decide(false, true), FramePacer::Show::Whole);
  EXPECT_EQ(FramePacer::Decide(true, true), FramePacer::Show::Whole);
  EXPECT_EQ(FramePacer::Decide(true, false), FramePacer::Show::OverShown);
  EXPECT_EQ(FramePacer::Decide(false, false), FramePacer::Show::Skip);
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

  // After a look that showed only a stepped picture, the last alone.
  Tick(pacer, Came::ChangedStepped);
  ASSERT_TRUE(pacer.Still());
  EXPECT_TRUE(pacer.LastChangeStepped());
  frames = pacer.FramesToRun(due + 7 * kTick + 0.001);
  ASSERT_EQ(frames.count, 4u);
  EXPECT_EQ(std::vector<bool>(frames.look.begin(), frames.look.end()), (std::vector<bool>{false, false, false, true}));
}

}  // namespace
}  // namespace wf
