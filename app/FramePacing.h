// When a window's frames run. The game steps sixty times a second on the real clock; a screen
// that is still is stepped a few ticks at a time, so the loop wakes fifteen times a second
// instead of sixty while nothing shows anything new.
#pragma once

#include <array>
#include <cstddef>

namespace wf {

struct FramePacing {
  static constexpr double kTick = 1.0 / 60;
  // Ticks a still screen sleeps through before it is stepped and looked at again: a change
  // that starts meanwhile (a cursor's blink, a clock's tick) shows at most this many ticks
  // minus one late. Input wakes the loop at once.
  static constexpr int kStillStride = 4;

  // After a still screen's wait ended at i_now: the times of the frames to run now, one after
  // another (the ticks that passed since io_due, at most kStillStride of them; or one frame at
  // i_now when input woke the loop before the next tick). io_due moves on past the ticks run, or
  // to the next tick after now after a long stall (no burst of frames to catch up).
  struct Frames {
    std::array<double, kStillStride> at{};
    std::size_t count = 0;
  };
  static Frames StillFrames(double& io_due, double i_now) {
    Frames out;
    while (io_due <= i_now && out.count < out.at.size()) {
      out.at[out.count++] = io_due;
      io_due += kTick;
    }
    if (io_due <= i_now) io_due = i_now + kTick;
    if (out.count == 0) out.at[out.count++] = i_now;
    return out;
  }
};

}  // namespace wf
