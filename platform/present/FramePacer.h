// FramePacer: the one owner of when a window's frames run and which of them are shown.
//
// The contract:
//  - Per tick (Engine::RunFrame's last step), Look says whether the frame's draw list is built and
//    compared at all, and Decide whether a frame looked at is skipped (it draws what is on screen,
//    or what changed need not be shown yet), presented whole (nothing presented yet) or presented
//    over the frame on screen (the backend then draws only the damage). Skipped or Presented tells
//    the pacer what came of it.
//  - A widget may give a redraw-rate hint (Image::_redrawRate, Text::_redrawRate: an animation that
//    needs at most N steps a second, such as a light turning slowly behind a panel). A frame whose
//    only changes are in hinted items is shown once 1/N s has passed since the last present (N the
//    highest hint among them), and skipped before; the widget goes on changing every frame, and a
//    window shows it where it has got to. The hint is read here alone.
//  - A screen that showed nothing new for kStillFrames frames in a row is still, until input
//    arrives, a scene loads or two frames looked at in a row both show something new. An animation
//    changes every frame and is never still; a change now and then (a cursor's blink, a hinted
//    animation's step) is shown at the next look and leaves the screen still.
//  - Per turn of a window's loop (WaitBefore, FramesToRun, WaitAfter): a screen that is not still
//    runs one frame a tick, each looked at; a still screen sleeps through kStillStride - 1 ticks
//    (input wakes it at once, through the backend's WaitUntil), then runs the ticks that passed
//    one after another and looks only at the last (and the one before, to tell an animation from
//    a step).
// The game's clock is not the pacer's: every frame is one tick of the game whenever it runs.
// The pacer holds no pixels and no draw lists; a headless run does not use it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "platform/DrawList.h"

namespace wf {

class FramePacer {
 public:
  static constexpr double kTick = 1.0 / 60;
  // Ticks a still screen sleeps through before it is stepped and looked at again: a change
  // that starts meanwhile (a cursor's blink, a clock's tick) shows at most this many ticks
  // minus one late. Input wakes the loop at once.
  static constexpr int kStillStride = 4;
  static constexpr int kStillFrames = 2;

  // -- per tick --------------------------------------------------------------------------------
  // Whether this frame is looked at: i_asked (the loop's wish), a screen that is not still, or
  // i_prompted (input came, a scene loaded, a present was asked for or none was made yet).
  bool Look(bool i_asked, bool i_prompted);
  enum class Show { Skip, Whole, OverShown };
  // What to do with a frame looked at, the tick of i_now: i_next its list, i_shown the list on
  // screen; i_requested, a present was asked for; i_first, nothing was presented yet.
  Show Decide(const DrawList& i_next, const DrawList& i_shown, bool i_requested, bool i_first, double i_now);
  // The frame was not looked at, or showed what is on screen (or a hinted change not due yet).
  void Skipped();
  // The frame Decide chose was presented: whether the output changed (a differing list may draw
  // the same pixels).
  void Presented(bool i_outputChanged);
  bool Still() const { return _stillFrames >= kStillFrames; }
  // Whether the last frame presented that changed something changed only hinted items.
  bool LastChangeHinted() const { return _lastChangeHinted; }

  // How often a window need show the change from i_shown to i_next: 0 when anything without a
  // redraw-rate hint differs (an item, items that came or went, the clear colour) or nothing
  // does; else the highest hint among the items that differ.
  static int HintedRate(const DrawList& i_next, const DrawList& i_shown) { return std::max(ChangeRate(i_next, i_shown), 0); }
  // The same in one walk that also tells the two apart: 0 when nothing differs, kUnhinted when
  // anything without a hint does, else the highest hint among the items that differ.
  static constexpr int kUnhinted = -1;
  static int ChangeRate(const DrawList& i_next, const DrawList& i_shown);

  // -- per turn of a window's loop ---------------------------------------------------------------
  void StartLoop(double i_now) { _due = i_now; }
  // When to wait until before this turn's frames (none: run at once).
  std::optional<double> WaitBefore() const;
  // The frames to run now, after the wait ended at i_now, and which of them are looked at.
  struct Frames {
    std::array<double, kStillStride> at{};  // the tick each stands for
    std::array<bool, kStillStride> look{};
    std::size_t count = 0;
  };
  Frames FramesToRun(double i_now);
  // When to wait until after this turn's frames (none: the next turn at once).
  std::optional<double> WaitAfter();

  // After a still screen's wait ended at i_now: the times of the frames to run now, one after
  // another (the ticks that passed since io_due, at most kStillStride of them; or one frame at
  // i_now when input woke the loop before the next tick). io_due moves on past the ticks run, or
  // to the next tick after now after a long stall (no burst of frames to catch up).
  static Frames StillFrames(double& io_due, double i_now);

 private:
  void Calm() { _stillFrames = _stillFrames + 1 < kStillFrames ? _stillFrames + 1 : kStillFrames; }

  // Per tick.
  int _stillFrames = 0;           // frames in a row whose look showed nothing new on the window
  bool _lastLookChanged = false;  // the frame before was looked at and showed something new
  bool _lastChangeHinted = false;
  bool _hinted = false;        // the frame Decide chose to present changed only hinted items
  double _decidedAt = 0;       // the tick Decide looked at last
  double _lastPresent = -1e9;  // the tick of the last present
  bool _wasStill = false;      // at this tick's start
  bool _prompted = false;      // this tick
  // Per turn.
  double _due = 0;  // the next tick
  bool _turnStill = false;
  double _turnBegan = 0;
};

}  // namespace wf
