// What a watched replay asks of the engine: frames run unseen before a frame for as long as the
// hook asks (and a frame that clears the hook ends them); held roots neither start nor update
// while the rest does; a clock set for the frames stands where it is set and steps as told, the
// first frame on it one step long, and the engine's own clock goes on from it when it is cleared.
#include <optional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

class Counter : public Component {
 public:
  int _starts = 0;
  int _updates = 0;
  void Start() override { ++_starts; }
  void Update() override { ++_updates; }
};

class EngineReplayFrames : public test::EngineTest {};

TEST_F(EngineReplayFrames, FramesRunUnseenWhileTheHookAsksAndAFrameCanEndThem) {
  auto* counter = GameObject::Create("Counted")->AddComponent<Counter>();
  Frames(1);
  int asked = 0;
  // Three unseen frames before each seen one.
  _engine->SetUnseenFrames([&] { return ++asked % 4 != 0; });
  const std::uint64_t before = _engine->FrameCount();
  Frames(2);
  EXPECT_EQ(_engine->FrameCount() - before, 8u);
  EXPECT_EQ(counter->_updates, 9);
  // A frame that clears the hook (a watched replay left) runs no further unseen frame.
  _engine->SetUnseenFrames([&] {
    _engine->SetUnseenFrames(nullptr);
    return true;
  });
  Frames(1);
  EXPECT_EQ(_engine->FrameCount() - before, 10u);
  Frames(1);
  EXPECT_EQ(_engine->FrameCount() - before, 11u);
}

TEST_F(EngineReplayFrames, HeldRootsNeitherStartNorUpdate) {
  GameObject* heldRoot = GameObject::Create("Held");
  auto* held = GameObject::Create("Child", heldRoot)->AddComponent<Counter>();
  auto* free = GameObject::Create("Free")->AddComponent<Counter>();
  bool hold = true;
  _engine->SetHold([&](const GameObject& i_root) { return hold && i_root.Name() == "Held"; });
  Frames(3);
  EXPECT_EQ(held->_starts, 0);
  EXPECT_EQ(held->_updates, 0);
  EXPECT_EQ(free->_updates, 3);
  hold = false;
  Frames(2);
  EXPECT_EQ(held->_starts, 1);
  EXPECT_EQ(held->_updates, 2);
  _engine->SetHold(nullptr);
  Frames(1);
  EXPECT_EQ(held->_updates, 3);
}

TEST_F(EngineReplayFrames, ASetClockStandsWhereItIsSetAndStepsAsTold) {
  Frames(5);
  const double step = static_cast<double>(1.0f / 60);
  _engine->SetClock(1234.5, step);
  std::vector<double> times;
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    times.push_back(Time::time());
    EXPECT_EQ(Time::deltaTime(), static_cast<float>(step)) << i;
  }
  EXPECT_EQ(times, (std::vector<double>{1234.5, 1234.5 + step, 1234.5 + step + step}));
  // A clock that stands still.
  _engine->SetClock(times.back(), 0);
  Frames(2);
  EXPECT_EQ(Time::time(), times.back());
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  // Cleared, the engine's own clock goes on from there, one backend frame a frame.
  _engine->SetClock(std::nullopt);
  Frames(1);
  EXPECT_NEAR(Time::time(), times.back() + 1.0 / 60, 1e-9);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 60, 1e-6);
}

}  // namespace
}  // namespace wf
