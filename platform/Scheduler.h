// Delayed calls, next-frame calls and timed sequences, all on the engine's frame clock (Time.h),
// which the game's own pause does not stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Object.h"

namespace wf {

class Component;

// A list of steps with waits between them. A wait always lasts until a later frame.
class Sequence {
 public:
  // Return the seconds to wait before calling again, or nullopt when the step is finished.
  using LoopFn = std::function<std::optional<float>()>;

  Sequence& Wait(float i_seconds);
  Sequence& Call(std::function<void()> i_call);
  Sequence& WaitUntil(std::function<bool()> i_done);  // checked once per frame
  Sequence& Loop(LoopFn i_step);                      // a repeating step with its own waits

  struct Step {
    enum class Kind { Wait, Call, WaitUntil, Loop } kind;
    float seconds = 0;
    std::function<void()> call;
    std::function<bool()> until;
    LoopFn loop;
  };
  std::vector<Step> _steps;
};

// Names a started sequence, so that it can be stopped; empty: none.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// The engine's scheduler. Entries are checked through their owner's reference: an owner
// destroyed before an entry falls due drops the entry.
class Scheduler {
 public:
  void Invoke(Component* i_owner, std::string i_name, float i_delay, std::function<void()> i_call);
  // Runs a call once on the next frame, after that frame's delayed calls and sequence steps. It
  // has no owner: a service's answer "a frame later" comes whichever object asked.
  void NextFrame(std::function<void()> i_call);
  // A service used on its own (no engine runs frames) either answers at once or not at all.
  enum class WithoutEngine { RunNow, Drop };
  // NextFrame on the running engine's scheduler.
  static void NextFrameOfEngine(WithoutEngine i_without, std::function<void()> i_call);
  // Runs a call once at the end of the frame running now (or of the next one, between frames),
  // after its picture went to the backend: work that must not hold a frame's picture up, such as
  // a save. Calls run in the order they were asked for; they have no owner, as NextFrame's.
  void AfterPresent(std::function<void()> i_call);
  static void AfterPresentOfEngine(WithoutEngine i_without, std::function<void()> i_call);
  // The engine, once the frame's picture is out.
  void RunAfterPresent();
  SequenceHandle Start(Component* i_owner, Sequence i_sequence);
  void Stop(SequenceHandle i_handle);
  // The engine, as each frame begins: the frame's clock and number, which the requests made from
  // then on are stamped with and the frame's tick checks what is due against.
  void AdvanceTo(double i_now, std::uint64_t i_frame);
  // Runs every call and sequence step due on the frame's clock, then the next-frame calls; once
  // per frame, after its updates.
  void Tick();
  std::size_t PendingCalls() const;
  std::size_t RunningSequences() const;
  // Names of pending delayed calls of one owner (tests and tools look at them).
  std::vector<std::string> PendingNames(const Component* i_owner) const;
  void Clear();

 private:
  struct Call {
    Ref<Component> owner;
    std::string name;
    double due = 0;
    std::uint64_t requestFrame = 0;
    std::uint64_t order = 0;
    std::function<void()> call;
  };
  struct Later {
    std::uint64_t requestFrame = 0;
    std::function<void()> call;
  };
  struct Running {
    std::uint64_t id = 0;
    Ref<Component> owner;
    bool owned = false;  // an owner was given: the sequence ends with it
    Sequence sequence;
    std::size_t step = 0;
    double resumeAt = 0;          // when waiting on time
    bool waiting = false;         // a wait (or loop wait) is in progress
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    bool cancelled = false;
  };
  // Advances a sequence as far as it can go now; false when it has finished.
  bool Advance(Running& io_run, bool i_fromTick);

  double _now = 0;
  std::uint64_t _frame = 0;
  std::vector<Call> _calls;
  std::vector<Later> _nextFrame;
  std::vector<std::function<void()>> _afterPresent;
  std::vector<Running> _running;
  std::vector<Running> _started;  // sequences started during a tick, merged after it
  bool _ticking = false;
  std::uint64_t _nextOrder = 1;
  std::uint64_t _nextId = 1;
};

}  // namespace wf
