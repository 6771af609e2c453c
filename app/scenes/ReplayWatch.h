// Watching a replay: the "Replay" scene is the game screen with its heads-up display, re-run
// from the replay's seed with its inputs at their ticks (a resumed game part by part, as --verify
// re-runs it), under controls of its own: back, pause, the speed (x1, x2, x4) and a progress bar
// that jumps (the game re-run from its start to that tick unseen, then shown). The player's keys
// and taps do not reach the game under it, and nothing the watched game does is kept: no record,
// best, snapshot, replay or analytics event.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/ReplayFeed.h"
#include "core/GameSnapshot.h"
#include "core/Replay.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace wf {

class GameManager;

class ReplayWatch : public Component {
 public:
  static constexpr std::array<int, 3> kSpeeds{1, 2, 4};
  // Ticks the arrow keys jump back or on.
  static constexpr std::uint32_t kArrowJump = 5 * 60;

  // Opens a replay to watch on the next frame. i_fromRecords: back returns to the records, else
  // to the title. A file that cannot be watched opens the screen with the reason on it.
  static void Open(const std::filesystem::path& i_file, bool i_fromRecords);
  static ReplayWatch* Instance() { return _instance.Get(); }
  // Registers the "Replay" scene.
  static void RegisterScene();

  int Speed() const { return _speed; }
  void SetSpeed(int i_speed);
  void CycleSpeed();
  bool IsPaused() const { return _isPaused; }
  void SetPaused(bool i_paused);
  // Re-runs the game from its start to the tick, unseen, and shows it there.
  void JumpTo(std::uint32_t i_tick);
  void Back();

  // The watched game's tick now and the tick it ends in.
  std::uint32_t Tick() const;
  std::uint32_t EndTick() const { return _replay.result.tick; }
  bool IsEnded() const;
  // Why the replay cannot be watched; empty when it can.
  const std::string& Error() const { return _error; }

  void Update() override;
  void OnDestroy() override;

 private:
  static Ref<ReplayWatch> _instance;

  // Deals part i_part on the next frame (the first, or the game after a resume).
  void StartPart(std::size_t i_part);
  bool MoreUnseen();
  bool IsHolding() const { return _isPaused && !_jumpTo; }
  void Hold(bool i_hold);
  void Leave();

  Replay _replay;
  std::string _error;
  bool _isFromRecords = false;
  int _speed = 1;
  bool _isPaused = false;
  int _unseenLeft = 0;  // unseen frames still to run before the next seen one
  std::optional<std::uint32_t> _jumpTo;
  std::optional<std::size_t> _pendingPart;
  std::size_t _part = 0;
  bool _isLoaded = false;          // the part's game screen is up
  std::uint32_t _ticksBefore = 0;  // the ticks before the part (shown until it is up)
  Ref<GameManager> _oldGame;
  ReplayFeed _feed;
  GameSnapshot _snapshot;
  Replay _soFar;
};

}  // namespace wf
