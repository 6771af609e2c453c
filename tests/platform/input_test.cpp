// The frame's input as the game reads it through Input: what a frame's events leave (typed text,
// keys, the back key, the wheel, the pointer), what the next frame's poll takes away, and the
// order the keyboard's events are raised in.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// What one frame's updates read through Input.
struct Seen {
  std::string text;
  std::vector<KeyCode> keys;
  bool back = false;
  float wheel = 0;
  bool held = false;
  Vec2 pointer;
};
// Where InputReader records. It is null outside a FrameInput test, and a reader updated then
// records nothing.
std::vector<Seen>* g_seen = nullptr;

// Reads Input from inside Update, where game code reads it. The braces fill Seen by position, so
// the reads must stay in the order of Seen's fields. Text and keys are held by value and outlast
// the next poll.
class InputReader : public Component {
 public:
  void Update() override {
    if (g_seen)
      g_seen->push_back({Input::TextThisFrame(), Input::KeysThisFrame(), Input::BackKeyDown(), Input::WheelThisFrame(),
                         Input::PointerHeld(), Input::PointerPosition()});
  }
};

PlatformEvent Text(const char* i_text) {
  PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Text);
  e.text = i_text;
  return e;
}
PlatformEvent Key(KeyCode i_key) {
  PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Key);
  e.key = i_key;
  return e;
}
PlatformEvent Wheel(float i_lines) {
  PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Wheel);
  e.wheel = i_lines;
  return e;
}
PlatformEvent Pointer(PlatformEvent::Type i_type, float i_x, float i_y) { return PlatformEvent::Pointer(i_type, {i_x, i_y}); }

class FrameInput : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set before the reader exists, so none of its updates goes unrecorded.
    g_seen = &_seen;
    GameObject::Create("reader")->AddComponent<InputReader>();
  }
  void TearDown() override {
    // Cleared before the base tears down, since _seen dies with the fixture and a late update must
    // not write to it.
    g_seen = nullptr;
    EngineTest::TearDown();
  }
  std::vector<Seen> _seen;
};

TEST_F(FrameInput, AFramesEventsAreReadInItsUpdatesAndTheNextPollClearsAllButThePointer) {
  using T = PlatformEvent::Type;
  struct FrameCase {
    const char* what;
    std::vector<PlatformEvent> events;
    Seen seen;
  };
  // The rows share one engine and run in order: each starts from the pointer the row before left,
  // so moving or dropping a row changes what later ones expect. In the first, "ca" and "t" join to
  // "cat" across the wheel event between them, and 1.5 - 0.5 leaves 1.0, exact in a float, so
  // plain equality holds.
  const std::vector<FrameCase> frames{
      {"text pieces join, wheel turns add up, a press holds the pointer",
       {Text("ca"), Wheel(1.5f), Text("t"), Key(KeyCode::Backspace), Wheel(-0.5f), Pointer(T::PointerDown, 10, 20)},
       {"cat", {KeyCode::Backspace}, false, 1.0f, true, {10, 20}}},
      {"a frame without events: the pointer is still held where it was", {}, {"", {}, false, 0, true, {10, 20}}},
      {"Escape is the back key for its frame only; a drag moves the pointer",
       {Key(KeyCode::Escape), Pointer(T::PointerMove, 30, 40), Key(KeyCode::Enter)},
       {"", {KeyCode::Escape, KeyCode::Enter}, true, 0, true, {30, 40}}},
      {"the release lets go where it happens", {Pointer(T::PointerUp, 35, 45)}, {"", {}, false, 0, false, {35, 45}}},
      {"and the pointer stays there", {}, {"", {}, false, 0, false, {35, 45}}},
  };
  for (const FrameCase& f : frames) {
    SCOPED_TRACE(f.what);
    for (const PlatformEvent& e : f.events) _engine->Inject(e);
    // Leaves only this frame's record, so a size of 1 means the reader updated exactly once.
    _seen.clear();
    Frames(1);
    ASSERT_EQ(_seen.size(), 1u);
    const Seen& s = _seen[0];
    EXPECT_EQ(s.text, f.seen.text);
    EXPECT_EQ(s.keys, f.seen.keys);
    EXPECT_EQ(s.back, f.seen.back);
    EXPECT_EQ(s.wheel, f.seen.wheel);
    EXPECT_EQ(s.held, f.seen.held);
    EXPECT_EQ(s.pointer, f.seen.pointer);
    // Between frames the reads are still the last frame's.
    EXPECT_EQ(Input::TextThisFrame(), f.seen.text);
    EXPECT_EQ(Input::KeysThisFrame(), f.seen.keys);
  }
}

TEST_F(FrameInput, KeyboardEventsAreRaisedInArrivalOrderAndAnEventDeliveredBetweenFramesLastsUntilTheNextPoll) {
  std::vector<std::string> raised;
  // The handlers write to one list because the order between text and keys is what counts:
  // TextThisFrame and KeysThisFrame are read separately and cannot show that the key came between
  // "a" and "b".
  Input::TextTyped().Add([&](const std::string& i_text) { raised.push_back("text " + i_text); });
  Input::KeyPressed().Add([&](KeyCode i_key) { raised.push_back("key " + std::to_string(static_cast<int>(i_key))); });
  _engine->Inject(Text("a"));
  _engine->Inject(Key(KeyCode::Backspace));
  _engine->Inject(Text("b"));
  Frames(1);
  EXPECT_EQ(raised,
            (std::vector<std::string>{"text a", "key " + std::to_string(static_cast<int>(KeyCode::Backspace)), "text b"}));

  raised.clear();
  // Deliver acts without a frame being run, unlike the injected events above, which are checked
  // after Frames(1).
  _engine->Deliver(Text("z"));
  EXPECT_EQ(raised, (std::vector<std::string>{"text z"})) << "raised at once";
  EXPECT_EQ(Input::TextThisFrame(), "abz") << "joins what the last frame typed";
  _seen.clear();
  Frames(1);
  ASSERT_EQ(_seen.size(), 1u);
  // The poll comes before the updates, so the reader never sees "z"; only the handler and a read
  // between frames do.
  EXPECT_EQ(_seen[0].text, "") << "the next frame's poll clears it";
}

}  // namespace
}  // namespace wf
