#include "platform/present/FramePacer.h"

#include <algorithm>

namespace wf {

bool FramePacer::Look(bool i_asked, bool i_prompted) {
  _wasStill = Still();
  _prompted = i_prompted;
  return i_asked || !_wasStill || i_prompted;
}

void FramePacer::Skipped() {
  Calm();
  _lastLookChanged = false;
}

int FramePacer::ChangeRate(const DrawList& i_next, const DrawList& i_shown) {
  if (!(i_next.clearColor == i_shown.clearColor) || i_next.items.size() != i_shown.items.size()) return kUnhinted;
  int rate = 0;
  for (std::size_t i = 0; i < i_next.items.size(); ++i) {
    const DrawItem &a = i_next.items[i], &b = i_shown.items[i];
    if (a == b) continue;
    if (a.redrawRate == 0 || b.redrawRate == 0) return kUnhinted;
    rate = std::max(rate, static_cast<int>(std::max(a.redrawRate, b.redrawRate)));
  }
  return rate;
}

FramePacer::Show FramePacer::Decide(const DrawList& i_next, const DrawList& i_shown, bool i_requested, bool i_first,
                                    double i_now) {
  _hinted = false;
  _decidedAt = i_now;
  if (i_first) return Show::Whole;
  if (i_requested) return Show::OverShown;
  // Input or a scene shows everything at once; a hinted change alone waits until it is due (half a
  // tick early counts as due, so a hint of 15 is shown every fourth tick). One walk of the lists
  // tells both whether they differ and how.
  if (_prompted) return i_next == i_shown ? Show::Skip : Show::OverShown;
  const int rate = ChangeRate(i_next, i_shown);
  if (rate == 0) return Show::Skip;
  if (rate > 0) {
    if (i_now - _lastPresent + kTick / 2 < 1.0 / rate) return Show::Skip;
    _hinted = true;
  }
  return Show::OverShown;
}

void FramePacer::Presented(bool i_outputChanged) {
  _lastChangeHinted = _hinted;
  _lastPresent = _decidedAt;
  // A still screen that shows something new now and then (a cursor's blink, a hinted animation's
  // step) stays still; two frames looked at in a row that both changed are an animation, and input
  // or a scene ends the stillness at once.
  if (!i_outputChanged) Calm();
  else if (!_wasStill || _prompted || _lastLookChanged) _stillFrames = 0;
  _lastLookChanged = i_outputChanged;
}

std::optional<double> FramePacer::WaitBefore() const {
  if (!Still()) return std::nullopt;
  return _due + (kStillStride - 1) * kTick;
}

FramePacer::Frames FramePacer::FramesToRun(double i_now) {
  _turnStill = Still();
  if (!_turnStill) {
    _turnBegan = i_now;
    Frames one;
    one.at[0] = i_now;
    one.look[0] = true;
    one.count = 1;
    return one;
  }
  Frames ticks = StillFrames(_due, i_now);
  // The last two are looked at: a change in both is an animation, which ends the stillness.
  // After a look that showed only a hinted change, the last alone: such a change is shown at most
  // once a batch, and anything else that starts to move is found at the next look and the one after.
  const bool both = !_lastChangeHinted;
  for (std::size_t k = 0; k < ticks.count; ++k) ticks.look[k] = k + 1 == ticks.count || (both && k + 2 == ticks.count);
  return ticks;
}

std::optional<double> FramePacer::WaitAfter() {
  if (_turnStill) return std::nullopt;
  // Every frame is a tick: one run early for input takes the place of the one due, and the next
  // waits for the tick after; after a long stall the ticks go on from now (no burst of frames to
  // catch up).
  _due = std::max(_due + kTick, _turnBegan);
  return _due;
}

FramePacer::Frames FramePacer::StillFrames(double& io_due, double i_now) {
  Frames out;
  while (io_due <= i_now && out.count < out.at.size()) {
    out.at[out.count++] = io_due;
    io_due += kTick;
  }
  if (io_due <= i_now) io_due = i_now + kTick;
  if (out.count == 0) out.at[out.count++] = i_now;
  return out;
}

}  // namespace wf
