// The frames a window's loop runs after a still screen's wait: the ticks that passed, each at
// its own time, at most a few; one frame now for input that came before the next tick.
#include "app/FramePacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace wf {
namespace {

constexpr double kTick = FramePacing::kTick;

TEST(FramePacing, AStillScreenRunsTheTicksThatPassedEachAtItsTime) {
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
    const FramePacing::Frames frames = FramePacing::StillFrames(due, c.now);
    ASSERT_EQ(frames.count, c.frames.size()) << c.what;
    for (std::size_t i = 0; i < frames.count; ++i) EXPECT_NEAR(frames.at[i], c.frames[i], 1e-9) << c.what << " #" << i;
    EXPECT_NEAR(due, c.dueAfter, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace wf
