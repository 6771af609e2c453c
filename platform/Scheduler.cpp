/*
 * Keeps four kinds of deferred work on a clock that the caller sets: delayed calls, step-by-step
 * sequences, next-frame calls and after-present calls. Each frame needs AdvanceTo before Tick,
 * which runs due delayed calls, then sequences, then next-frame calls; RunAfterPresent drains its
 * own list separately. Waits, delayed calls and next-frame calls carry the frame they were asked
 * in and are held until a later one, so work that requeues itself cannot spin within one Tick.
 */
#include "Scheduler.h"

#include <algorithm>

#include "Component.h"
#include "Engine.h"

namespace wf {
namespace {
// Frame times are sums of floats; a call due "now" must not slip a frame by rounding.
constexpr double kEpsilon = 1e-7;
}  // namespace

// Builders only record steps, in call order; nothing runs before Start.
Sequence& Sequence::Wait(float i_seconds) {
  _steps.push_back({Step::Kind::Wait, i_seconds, {}, {}, {}});
  return *this;
}
Sequence& Sequence::Call(std::function<void()> i_call) {
  _steps.push_back({Step::Kind::Call, 0, std::move(i_call), {}, {}});
  return *this;
}
Sequence& Sequence::WaitUntil(std::function<bool()> i_done) {
  _steps.push_back({Step::Kind::WaitUntil, 0, {}, std::move(i_done), {}});
  return *this;
}
Sequence& Sequence::Loop(LoopFn i_step) {
  _steps.push_back({Step::Kind::Loop, 0, {}, {}, std::move(i_step)});
  return *this;
}

void Scheduler::Invoke(Component* i_owner, std::string i_name, float i_delay, std::function<void()> i_call) {
  Call c;
  c.owner = Ref<Component>(i_owner);
  c.name = std::move(i_name);
  // The delay counts from the frame's clock: 0.5 asked at 2.0 is due at 2.5. A zero delay still
  // waits for a later frame.
  c.due = _now + static_cast<double>(i_delay);
  c.requestFrame = _frame;
  c.order = _nextOrder++;
  c.call = std::move(i_call);
  _calls.push_back(std::move(c));
}

void Scheduler::NextFrame(std::function<void()> i_call) { _nextFrame.push_back({_frame, std::move(i_call)}); }

void Scheduler::NextFrameOfEngine(WithoutEngine i_without, std::function<void()> i_call) {
  if (Engine::Exists()) Engine::Get().GetScheduler().NextFrame(std::move(i_call));
  else if (i_without == WithoutEngine::RunNow) i_call();
}

// Carries no frame stamp, so the next RunAfterPresent takes it, even within the same frame.
void Scheduler::AfterPresent(std::function<void()> i_call) { _afterPresent.push_back(std::move(i_call)); }

void Scheduler::AfterPresentOfEngine(WithoutEngine i_without, std::function<void()> i_call) {
  if (Engine::Exists()) Engine::Get().GetScheduler().AfterPresent(std::move(i_call));
  else if (i_without == WithoutEngine::RunNow) i_call();
}

void Scheduler::RunAfterPresent() {
  // Taken out first: a call that asks for another gets it at the end of the next frame.
  std::vector<std::function<void()>> calls;
  calls.swap(_afterPresent);
  for (auto& call : calls) call();
}

// Runs the steps up to the first wait at once, inside this call. A sequence that finishes there is
// never stored, yet its handle is still returned.
SequenceHandle Scheduler::Start(Component* i_owner, Sequence i_sequence) {
  Running r;
  r.id = _nextId++;
  r.owner = Ref<Component>(i_owner);
  // Tells a sequence started without an owner, which keeps running, from one whose owner has gone.
  r.owned = i_owner != nullptr;
  r.sequence = std::move(i_sequence);
  const SequenceHandle handle{r.id};
  if (!Advance(r, false)) return handle;
  // Appending to _running during a tick could move the element Tick holds a reference to.
  if (_ticking) _started.push_back(std::move(r));
  else _running.push_back(std::move(r));
  return handle;
}

// Only sets a flag, so a step may stop its own sequence mid-tick; an unknown or finished id does
// nothing.
void Scheduler::Stop(SequenceHandle i_handle) {
  for (auto& r : _running)
    if (r.id == i_handle.id) r.cancelled = true;
  for (auto& r : _started)
    if (r.id == i_handle.id) r.cancelled = true;
}

// Returns true while the sequence waits and false once it is finished or cancelled. Steps that
// need no wait run back to back in one call.
bool Scheduler::Advance(Running& io_run, bool i_fromTick) {
  auto& steps = io_run.sequence._steps;
  auto waitOver = [&] { return i_fromTick && _frame > io_run.waitFrame && _now + kEpsilon >= io_run.resumeAt; };
  while (io_run.step < steps.size()) {
    if (io_run.cancelled) return false;
    auto& s = steps[io_run.step];
    switch (s.kind) {
      case Sequence::Step::Kind::Wait:
        if (!io_run.waiting) {
          io_run.waiting = true;
          // Counts from the current clock, not the previous deadline, so overshoot adds up: with
          // 0.2 s frames, two waits of 0.5 from 0 end at 0.6 and 1.2.
          io_run.resumeAt = _now + static_cast<double>(s.seconds);
          io_run.waitFrame = _frame;
          return true;
        }
        if (!waitOver()) return true;
        io_run.waiting = false;
        ++io_run.step;
        break;
      case Sequence::Step::Kind::Call:
        if (s.call) s.call();
        ++io_run.step;
        break;
      case Sequence::Step::Kind::WaitUntil:
        if (s.until && !s.until()) return true;
        ++io_run.step;
        break;
      case Sequence::Step::Kind::Loop: {
        if (io_run.waiting) {
          if (!waitOver()) return true;
          io_run.waiting = false;
        }
        // An empty result ends the loop; a number is the pause before this same step runs again,
        // where 0 means once per frame.
        std::optional<float> wait = s.loop ? s.loop() : std::nullopt;
        if (io_run.cancelled) return false;
        if (!wait) {
          ++io_run.step;
          break;
        }
        io_run.waiting = true;
        io_run.resumeAt = _now + static_cast<double>(*wait);
        io_run.waitFrame = _frame;
        return true;
      }
    }
  }
  return false;
}

void Scheduler::AdvanceTo(double i_now, std::uint64_t i_frame) {
  _now = i_now;
  _frame = i_frame;
}

void Scheduler::Tick() {
  _ticking = true;

  // Delayed calls due now, earliest first; calls requested during this tick wait.
  std::vector<std::uint64_t> due;
  {
    std::vector<const Call*> ready;
    for (const auto& c : _calls)
      if (c.requestFrame < _frame && _now + kEpsilon >= c.due) ready.push_back(&c);
    std::sort(ready.begin(), ready.end(),
              [](const Call* a, const Call* b) { return a->due != b->due ? a->due < b->due : a->order < b->order; });
    // Order numbers stay valid when a call appends to _calls; the pointers in ready may not.
    for (const Call* c : ready) due.push_back(c->order);
  }
  for (std::uint64_t order : due) {
    // Look the call up again: earlier calls may have appended to the list.
    auto it = std::find_if(_calls.begin(), _calls.end(), [&](const Call& c) { return c.order == order; });
    if (it == _calls.end()) continue;
    auto call = std::move(it->call);
    // Checked just before the call, so an owner lost to an earlier call this tick is skipped.
    const bool alive = static_cast<bool>(it->owner);
    it->call = nullptr;
    it->requestFrame = UINT64_MAX;  // spent: swept below
    if (alive && call) call();
  }
  std::erase_if(_calls, [](const Call& c) { return c.requestFrame == UINT64_MAX || !c.owner; });

  for (std::size_t i = 0; i < _running.size(); ++i) {
    Running& r = _running[i];
    if (r.cancelled || (r.owned && !r.owner)) {
      r.cancelled = true;
      continue;
    }
    // Finished sequences share the cancelled flag, so one sweep removes both.
    if (!Advance(r, true)) r.cancelled = true;
  }
  std::erase_if(_running, [](const Running& r) { return r.cancelled; });
  for (auto& r : _started)
    if (!r.cancelled) _running.push_back(std::move(r));
  _started.clear();
  // Cleared before the next-frame calls, so sequences they start go straight into _running.
  _ticking = false;

  // Next-frame calls last, in the order asked; one asked for by another waits for the frame after.
  std::vector<std::function<void()>> later;
  for (auto it = _nextFrame.begin(); it != _nextFrame.end();) {
    if (it->requestFrame < _frame) {
      later.push_back(std::move(it->call));
      it = _nextFrame.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& call : later) call();
}

std::size_t Scheduler::PendingCalls() const {
  std::size_t n = 0;
  for (const auto& c : _calls)
    if (c.owner) ++n;
  return n;
}

std::size_t Scheduler::RunningSequences() const {
  std::size_t n = 0;
  for (const auto& r : _running)
    if (!r.cancelled && (!r.owned || r.owner)) ++n;
  return n + _started.size();
}

std::vector<std::string> Scheduler::PendingNames(const Component* i_owner) const {
  std::vector<std::string> out;
  for (const auto& c : _calls)
    if (c.owner.Get() == i_owner) out.push_back(c.name);
  return out;
}

// Drops everything without running it. The id counter keeps its value, so old handles cannot match
// new sequences.
void Scheduler::Clear() {
  _calls.clear();
  _nextFrame.clear();
  _afterPresent.clear();
  _running.clear();
  _started.clear();
}

}  // namespace wf
