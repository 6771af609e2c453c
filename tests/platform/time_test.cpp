// Delayed calls and timed sequences on the frame clock.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

class Host : public Component {};

// Asks for a zero-delay call from each of its first updates and notes when each one runs.
class AsksFromUpdate : public Component {
 public:
  struct Asked {
    std::uint64_t askedIn = 0;
    std::uint64_t ranIn = 0;  // 0 until it runs
  };
  void Update() override {
    if (_asked.size() >= 3) return;
    const std::size_t i = _asked.size();
    _asked.push_back({Time::frameCount(), 0});
    Invoke("Soon", 0, [this, i] { _asked[i].ranIn = Time::frameCount(); });
  }
  std::vector<Asked> _asked;
};

class Timers : public test::EngineTest {
 protected:
  Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
};

TEST_F(Timers, ZeroDelayCallRunsInTheNextFrameNeverWithinTheRequest) {
  Host* h = MakeHost();
  int runs = 0;
  h->Invoke("Go", 0, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  Frames(1);
  EXPECT_EQ(runs, 1);
  Frames(3);
  EXPECT_EQ(runs, 1) << "a delayed call runs once";
}

// Updates run before the frame's delayed calls: a call asked for there must still wait a frame.
TEST_F(Timers, AZeroDelayCallAskedForInAnUpdateRunsInTheNextFrame) {
  auto* asker = GameObject::Create("asker")->AddComponent<AsksFromUpdate>();
  Frames(1);
  ASSERT_EQ(asker->_asked.size(), 1u);
  EXPECT_EQ(asker->_asked[0].ranIn, 0u) << "ran in the frame that asked for it";
  Frames(4);
  ASSERT_EQ(asker->_asked.size(), 3u);
  for (const auto& a : asker->_asked) EXPECT_EQ(a.ranIn, a.askedIn + 1) << "asked in frame " << a.askedIn;
}

TEST_F(Timers, ACallRequestedByACallWaitsForTheNextFrame) {
  Host* h = MakeHost();
  std::vector<std::uint64_t> frames;
  h->Invoke("First", 0, [&] {
    frames.push_back(Time::frameCount());
    h->Invoke("Second", 0, [&] { frames.push_back(Time::frameCount()); });
  });
  Frames(3);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(Timers, DelaysFallDueOnTheFrameClockInOrderAndALaterRequestCancelsNothing) {
  Frames(1);
  Host* h = MakeHost();
  std::vector<std::string> order;
  h->Invoke("B", 0.2f, [&] { order.push_back("B@" + std::to_string(Time::frameCount())); });
  h->Invoke("A", 0.1f, [&] { order.push_back("A@" + std::to_string(Time::frameCount())); });
  h->Invoke("A", 0.1f, [&] { order.push_back("A2@" + std::to_string(Time::frameCount())); });
  const auto start = Time::frameCount();
  Frames(30);
  // 0.1 s is six frames of 1/60 s, 0.2 s twelve; both requests named A run.
  EXPECT_EQ(order, (std::vector<std::string>{"A@" + std::to_string(start + 6), "A2@" + std::to_string(start + 6),
                                             "B@" + std::to_string(start + 12)}));
}

TEST_F(Timers, CallsAndSequencesAreDroppedWithTheirComponent) {
  Host* h = MakeHost();
  int calls = 0, steps = 0;
  h->Invoke("Later", 0.5f, [&] { ++calls; });
  h->StartSequence(Sequence().Wait(0.5f).Call([&] { ++steps; }));
  Frames(2);
  h->gameObject()->Destroy();
  Frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(_engine->GetScheduler().PendingCalls(), 0u);
  EXPECT_EQ(_engine->GetScheduler().RunningSequences(), 0u);
}

TEST_F(Timers, ACallDueInTheFrameOfTheDestroyStillRuns) {
  Host* h = MakeHost();
  int calls = 0;
  h->Invoke("Now", 0, [&] {
    ++calls;
    h->gameObject()->Destroy();
  });
  h->Invoke("AlsoNow", 0, [&] { ++calls; });
  Frames(2);
  EXPECT_EQ(calls, 2) << "destruction takes effect at the end of the frame";
}

TEST_F(Timers, SequenceRunsToItsFirstWaitAtOnceThenStepsOnTheClock) {
  Host* h = MakeHost();
  std::vector<std::string> log;
  h->StartSequence(Sequence()
                       .Call([&] { log.push_back("a@" + std::to_string(Time::frameCount())); })
                       .Wait(0.05f)
                       .Call([&] { log.push_back("b@" + std::to_string(Time::frameCount())); })
                       .Wait(0)
                       .Call([&] { log.push_back("c@" + std::to_string(Time::frameCount())); }));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "a@0");
  Frames(10);
  // Started before the first frame (clock 0): 0.05 s later is frame 4 (clock 3/60); a wait of
  // 0 still lasts until the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@4", "c@5"}));
}

TEST_F(Timers, LoopStepRepeatsWithItsOwnWaitsAndStops) {
  Host* h = MakeHost();
  float v = 1;
  int steps = 0;
  h->StartSequence(Sequence().Loop([&]() -> std::optional<float> {
    if (v <= 0.005f) return std::nullopt;
    v *= 0.7f;
    ++steps;
    return 0.02f;
  }));
  EXPECT_EQ(steps, 1);
  Frames(200);
  EXPECT_EQ(steps, 15) << "0.7^15 is the first power below 0.005";
  EXPECT_EQ(_engine->GetScheduler().RunningSequences(), 0u);
}

TEST_F(Timers, StoppedSequenceTakesNoFurtherStep) {
  Host* h = MakeHost();
  int steps = 0;
  SequenceHandle s = h->StartSequence(Sequence().Wait(0.1f).Call([&] { ++steps; }));
  Frames(2);
  h->StopSequence(s);
  Frames(20);
  EXPECT_EQ(steps, 0);
}

TEST_F(Timers, NextFrameCallsRunOnceOnTheNextFrameAfterItsDelayedCallsAndSteps) {
  Frames(1);
  Host* h = MakeHost();
  Scheduler& scheduler = _engine->GetScheduler();
  std::vector<std::string> order;
  auto mark = [&](const std::string& i_what) { order.push_back(i_what + "@" + std::to_string(Time::frameCount())); };
  scheduler.NextFrame([&] {
    mark("A");
    scheduler.NextFrame([&] { mark("C"); });
  });
  h->Invoke("Call", 0, [&] {
    mark("call");
    scheduler.NextFrame([&] { mark("D"); });
  });
  h->StartSequence(Sequence().Wait(0).Call([&] { mark("step"); }));
  scheduler.NextFrame([&] { mark("B"); });
  EXPECT_TRUE(order.empty()) << "never within the request";
  const std::string next = std::to_string(Time::frameCount() + 1), after = std::to_string(Time::frameCount() + 2);
  Frames(4);
  // One asked for within a frame's tick (by a delayed call or another next-frame call) waits a
  // frame more; each runs once.
  EXPECT_EQ(order,
            (std::vector<std::string>{"call@" + next, "step@" + next, "A@" + next, "B@" + next, "D@" + after, "C@" + after}));
}

TEST_F(Timers, ANextFrameCallHasNoOwnerToOutliveAndGoesWithTheEngine) {
  Host* h = MakeHost();
  int runs = 0;
  _engine->GetScheduler().NextFrame([&] { ++runs; });
  h->gameObject()->Destroy();
  Frames(2);
  EXPECT_EQ(runs, 1) << "the object that asked is gone, the answer still comes";
  _engine->GetScheduler().NextFrame([&] { ++runs; });
  _engine.reset();
  EXPECT_EQ(runs, 1) << "an engine that stops runs no more frames";
}

TEST_F(Timers, NextFrameOfTheEngineWaitsForAFrameAndWithoutAnEngineFollowsItsRule) {
  struct Case {
    Scheduler::WithoutEngine rule;
    int withoutEngine;  // runs at once when no engine runs frames
  };
  for (const Case& c : {Case{Scheduler::WithoutEngine::RunNow, 1}, Case{Scheduler::WithoutEngine::Drop, 0}}) {
    NewRun();
    int runs = 0;
    Scheduler::NextFrameOfEngine(c.rule, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
    _engine.reset();
    Scheduler::NextFrameOfEngine(c.rule, [&] { ++runs; });
    EXPECT_EQ(runs, 1 + c.withoutEngine);
  }
}

// A scheduler on its own, its clock moved by hand as the engine moves it at each frame's start:
// a wait lasts from the clock it began on, and a next-frame call waits for a later frame's tick.
TEST(SchedulerClock, WaitsAndNextFrameCallsGoByTheClockAndFrameItWasMovedTo) {
  Scheduler scheduler;
  std::vector<std::string> ran;
  scheduler.AdvanceTo(10.0, 100);
  scheduler.Start(nullptr, Sequence().Wait(0.5f).Call([&] { ran.push_back("waited"); }));
  scheduler.NextFrame([&] { ran.push_back("next"); });
  struct Step {
    double now;
    std::uint64_t frame;
    std::vector<std::string> ran;  // by this step's tick
  };
  const Step steps[] = {
      {10.0, 100, {}},          // the asking frame's own tick
      {10.25, 101, {"next"}},   // the next frame's
      {10.49, 102, {}},         // the wait began at 10, not at the clock's start
      {10.5, 103, {"waited"}},  // half a second on
      {11.0, 104, {}},          // each once
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.frame);
    ran.clear();
    scheduler.AdvanceTo(step.now, step.frame);
    scheduler.Tick();
    EXPECT_EQ(ran, step.ran);
  }
}

TEST_F(Timers, FrameTimeAndClock) {
  Frames(60);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 60, 1e-6);
  EXPECT_NEAR(Time::time(), 59.0 / 60, 1e-6);
  EXPECT_EQ(Time::frameCount(), 60u);
}

// The date the records keep: the one the run was started with, else the local date.
TEST_F(Timers, TodayIsTheDateTheRunWasGivenOrTheLocalDate) {
  NewRun(7, 1.0 / 60, "2031-02-28");
  const Date given = Time::Today();
  EXPECT_EQ(given.year, 2031);
  EXPECT_EQ(given.month, 2);
  EXPECT_EQ(given.day, 28);
  for (const char* unusable : {"", "2031-13-01", "not a date"}) {
    SCOPED_TRACE(unusable);
    NewRun(7, 1.0 / 60, unusable);
    EXPECT_GE(Time::Today().year, 2024) << "the clock's date, not a made-up one";
  }
  _engine.reset();
  EXPECT_EQ(Time::Today().year, 1970) << "no engine, no date";
}

}  // namespace
}  // namespace wf
