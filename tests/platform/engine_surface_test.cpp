// What the engine's parts let the rest of the code do with their state: read it through their
// calls, never write it. Each check asks the compiler whether an outside write would compile
// (access is part of the question), so a field made public again, or a writer opened to all,
// fails here; the reads beside them show the question can answer yes.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scheduler.h"

namespace wf {
namespace {

// The frame's input as the engine kept it before it had an input state of its own.
template <class T>
concept InputFieldsOpen = requires(T& t) {
  t._backKeyDown = true;
}
|| requires(T& t) { t._wheelThisFrame = 1.0f; }
|| requires(T& t) { t._textThisFrame = "x"; }
|| requires(T& t) { t._keysThisFrame.clear(); }
|| requires(T& t) { t._pointerHeld = true; }
|| requires(T& t) { t._pointerPos = Vec2(); }
|| requires(T& t) { t._textTyped.Raise("x"); }
|| requires(T& t) { t._keyPressed.Raise(KeyCode::Enter); };

template <class T>
concept InputWritersOpen = requires(T& t) {
  t.BeginFrame();
}
|| requires(T& t) { t.AddText("x"); }
|| requires(T& t) { t.AddKey(KeyCode::Enter); }
|| requires(T& t) { t.AddWheel(1.0f); }
|| requires(T& t) { t.MovePointer(Vec2()); }
|| requires(T& t) { t.HoldPointer(true); };

template <class T>
concept InputReadable = requires(T& t) {
  t.BackKeyDown();
  t.TextThisFrame();
  t.KeysThisFrame();
  t.WheelThisFrame();
  t.PointerHeld();
  t.PointerPosition();
  t.TextTyped().Add([](const std::string&) {});
  t.KeyPressed().Add([](KeyCode) {});
};

template <class T>
concept ClockOpen = requires(T& t) {
  t._now = 1.0;
}
|| requires(T& t) { t._frame = 1u; };

TEST(EngineSurface, TheSchedulersClockMovesOnlyThroughItsOwnCall) {
  EXPECT_FALSE(ClockOpen<Scheduler>) << "the scheduler's clock can be written from outside";
  EXPECT_TRUE((requires(Scheduler & s) { s.AdvanceTo(1.0, 1u); }));
}

TEST(EngineSurface, TheFramesInputIsReadThroughItsCallsAndWrittenOnlyByTheEnginesEventStep) {
  EXPECT_FALSE(InputFieldsOpen<Engine>) << "the engine shows a field of the frame's input";
  EXPECT_FALSE(InputWritersOpen<InputState>) << "something besides the engine can write the frame's input";
  EXPECT_TRUE(InputReadable<InputState>);
  EXPECT_TRUE((requires(Engine & e) { e.GetInput().TextThisFrame(); }));
}

}  // namespace
}  // namespace wf
