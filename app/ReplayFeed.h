// Hands a replay's inputs to the game screen, each in the tick it was recorded in: the keys and
// buttons through the same handlers the player's keys and taps reach, what the app was told
// (background, focus) as the app's notices reach the game. The re-run of --verify and a watched
// replay both feed the game through it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Replay.h"
#include "platform/Object.h"

namespace wf {

class UIInputPanel;

class ReplayFeed {
 public:
  static bool IsAppInput(ReplayInput i_input) {
    return i_input == ReplayInput::AppPause || i_input == ReplayInput::AppResume || i_input == ReplayInput::Blur ||
           i_input == ReplayInput::Focus;
  }

  const Replay* _replay = nullptr;
  std::size_t _next = 0;  // the first input not handed over yet

  // The game's inputs of every tick up to the game's tick now, before its next tick; with
  // i_withApp the app's notices among them too, else they stop the feed (handed over by the
  // caller before the frame, as a poll delivers them).
  void FeedTick(bool i_withApp);
  // The inputs of a tick up to (not including) input i_end, all handed over at once.
  void FeedUpTo(std::uint32_t i_tick, std::size_t i_end);
  // One input now.
  void Apply(const ReplayEvent& i_event);

 private:
  UIInputPanel* Panel();
  Ref<UIInputPanel> _panel;
};

}  // namespace wf
