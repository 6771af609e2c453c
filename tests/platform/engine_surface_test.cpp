// What the engine's parts let the rest of the code do with their state: read it through their
// calls, never write it. Each check asks the compiler whether an outside write would compile
// (access is part of the question), so a field made public again, or a writer opened to all,
// fails here; the reads beside them show the question can answer yes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scheduler.h"

namespace wf {
namespace {

// A way into a part's state, and whether code outside the part could take it.
struct WayIn {
  const char* what;
  bool open;
};

void ExpectClosed(const std::vector<WayIn>& i_ways) {
  for (const WayIn& way : i_ways) EXPECT_FALSE(way.open) << way.what << " can be reached from outside";
}

// The frame's input as the engine kept it before it had an input state of its own, and the
// input state's writers.
template <class E, class S>
std::vector<WayIn> InputWaysIn() {
  return {
      {"Engine::_backKeyDown", (requires(E & e) { e._backKeyDown = true; })},
      {"Engine::_wheelThisFrame", (requires(E & e) { e._wheelThisFrame = 1.0f; })},
      {"Engine::_textThisFrame", (requires(E & e) { e._textThisFrame = "x"; })},
      {"Engine::_keysThisFrame", (requires(E & e) { e._keysThisFrame.clear(); })},
      {"Engine::_pointerHeld", (requires(E & e) { e._pointerHeld = true; })},
      {"Engine::_pointerPos", (requires(E & e) { e._pointerPos = Vec2(); })},
      {"Engine::_textTyped", (requires(E & e) { e._textTyped.Raise("x"); })},
      {"Engine::_keyPressed", (requires(E & e) { e._keyPressed.Raise(KeyCode::Enter); })},
      {"InputState::BeginFrame", (requires(S & s) { s.BeginFrame(); })},
      {"InputState::AddText", (requires(S & s) { s.AddText("x"); })},
      {"InputState::AddKey", (requires(S & s) { s.AddKey(KeyCode::Enter); })},
      {"InputState::AddWheel", (requires(S & s) { s.AddWheel(1.0f); })},
      {"InputState::MovePointer", (requires(S & s) { s.MovePointer(Vec2()); })},
      {"InputState::HoldPointer", (requires(S & s) { s.HoldPointer(true); })},
      {"InputState::_textThisFrame", (requires(S & s) { s._textThisFrame; })},
  };
}

template <class S>
std::vector<WayIn> ClockWaysIn() {
  return {
      {"Scheduler::_now", (requires(S & s) { s._now = 1.0; })},
      {"Scheduler::_frame", (requires(S & s) { s._frame = 1u; })},
  };
}

// The engine's part of the objects' bookkeeping, which only objects and components do.
template <class E>
std::vector<WayIn> BookkeepingWaysIn() {
  return {
      {"Engine::AdoptRoot", (requires(E & e, std::unique_ptr<GameObject> r) { e.AdoptRoot(std::move(r)); })},
      {"Engine::ReleaseRoot", (requires(E & e, GameObject * o) { e.ReleaseRoot(o); })},
      {"Engine::RootIndex", (requires(E & e, GameObject * o) { e.RootIndex(o); })},
      {"Engine::MoveRoot", (requires(E & e, GameObject * o) { e.MoveRoot(o, 0); })},
      {"Engine::ComponentAdded", (requires(E & e, Component * c) { e.ComponentAdded(c); })},
      {"Engine::ComponentFreed", (requires(E & e, Component * c) { e.ComponentFreed(c); })},
      {"Engine::MarkDestroyed", (requires(E & e, GameObject * o) { e.MarkDestroyed(o); })},
      {"Engine::IsBuilding", (requires(E & e) { e.IsBuilding(); })},
  };
}

// C is the cache as the object hands it out.
template <class O, class C>
std::vector<WayIn> DrawListCacheWaysIn() {
  return {
      {"GameObject::_drawListCache", (requires(O & o) { o._drawListCache; })},
      {"GameObject::ChildrenChanged", (requires(O & o) { o.ChildrenChanged(); })},
      {"GameObject::RefreshShownChildren", (requires(O & o) { o.RefreshShownChildren(); })},
      {"the cache written through ForDrawList", (requires(O & o) { o.ForDrawList().drawn.clear(); })},
      {"DrawListCache::_shownChildren", (requires(C & c) { c._shownChildren.clear(); })},
      {"DrawListCache::_isShownStale", (requires(C & c) { c._isShownStale = false; })},
  };
}

TEST(EngineSurface, TheFramesInputIsReadThroughItsCallsAndWrittenOnlyByTheEnginesEventStep) {
  ExpectClosed(InputWaysIn<Engine, InputState>());
  using TextHandler = Event<const std::string&>::Handler;
  using KeyHandler = Event<KeyCode>::Handler;
  EXPECT_TRUE((requires(Engine & e, const InputState& s, TextHandler t, KeyHandler k) {
    s.BackKeyDown();
    s.TextThisFrame();
    s.KeysThisFrame();
    s.WheelThisFrame();
    s.PointerHeld();
    s.PointerPosition();
    e.GetInput().TextTyped().Add(t);
    e.GetInput().KeyPressed().Add(k);
  }));
}

TEST(EngineSurface, TheSchedulersClockMovesOnlyThroughItsOwnCall) {
  ExpectClosed(ClockWaysIn<Scheduler>());
  EXPECT_TRUE((requires(Scheduler & s) { s.AdvanceTo(1.0, 1u); }));
}

TEST(EngineSurface, TheEnginesSideOfTheObjectsBookkeepingIsForObjectsAndComponentsAlone) {
  ExpectClosed(BookkeepingWaysIn<Engine>());
  EXPECT_TRUE((requires(Engine & e, GameObject * o) {
    e.Awaken(o);
    o->SetSiblingIndex(0);
  }));
}

TEST(EngineSurface, TheDrawListsCacheOnAnObjectIsReadOnlyToAllButTheObject) {
  using Handed = std::remove_reference_t<decltype(std::declval<GameObject&>().ForDrawList())>;
  EXPECT_TRUE((std::is_same_v<Handed, const DrawListCache>)) << "the object hands out its draw list's cache to be written";
  ExpectClosed(DrawListCacheWaysIn<GameObject, Handed>());
  EXPECT_TRUE((requires(const GameObject& o) {
    o.ForDrawList().drawn.size();
    o.ShownChildren().size();
  }));
}

}  // namespace
}  // namespace wf
