// Work put off until a frame's picture is out (a save) runs at the end of that frame, after the
// picture went to the window, once, in the order asked for; asked for between frames, at the end
// of the next one; and a scheduler without an engine runs it at once or drops it, as asked.
#include <memory>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "platform/UiBuild.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

std::vector<std::string>* g_trace = nullptr;

// A window as far as the engine can tell, noting every frame it is handed to show.
class TracingWindow : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool IsHeadless() const override { return false; }
  void Present(const DrawList& i_frame) override {
    if (g_trace) g_trace->push_back("present");
    HeadlessBackend::Present(i_frame);
  }
};

// Asks, in its first two updates, for work after the picture; the first asks for more from there.
class Asker : public Component {
 public:
  int _updates = 0;
  void Update() override {
    ++_updates;
    if (_updates > 2) return;
    g_trace->push_back("update " + std::to_string(_updates));
    const int n = _updates;
    Scheduler::AfterPresentOfEngine(Scheduler::WithoutEngine::Drop, [n] {
      g_trace->push_back("after " + std::to_string(n));
      if (n == 1) Scheduler::AfterPresentOfEngine(Scheduler::WithoutEngine::Drop, [] { g_trace->push_back("asked after"); });
    });
    // The label changes every frame, so each frame is shown.
    gameObject()->_localPosition.x += 1;
  }
};

class AfterPresent : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_trace = &_trace;
    _engine.reset();
    EngineOptions o;
    o.dataDir = _dataDir;
    o.saveDir = _saveDir;
    o.seed = 7;
    o.seedGiven = true;
    _engine = std::make_unique<Engine>(std::make_unique<TracingWindow>(1.0 / 60), o);
    GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakeText("Label", canvas, ui::FromTopLeft(360, 300), {400, 60}, "moving", 32)->gameObject()->AddComponent<Asker>();
  }
  void TearDown() override {
    g_trace = nullptr;
    EngineTest::TearDown();
  }
  std::vector<std::string> _trace;
};

TEST_F(AfterPresent, RunsAtTheEndOfItsFrameAfterThePicture) {
  Frames(3);
  // The frame after the last change shows nothing new: no picture, nothing after it.
  EXPECT_EQ(_trace,
            (std::vector<std::string>{"update 1", "present", "after 1", "update 2", "present", "asked after", "after 2"}));
}

TEST_F(AfterPresent, AskedForBetweenFramesRunsAtTheEndOfTheNext) {
  Frames(3);
  _trace.clear();
  _engine->GetScheduler().AfterPresent([] { g_trace->push_back("between"); });
  EXPECT_TRUE(_trace.empty());
  Frames(1);
  EXPECT_EQ(_trace, (std::vector<std::string>{"between"}));
  Frames(1);
  EXPECT_EQ(_trace.size(), 1u) << "once";
}

TEST(AfterPresentWithoutEngine, RunsAtOnceOrIsDropped) {
  int runs = 0;
  Scheduler::AfterPresentOfEngine(Scheduler::WithoutEngine::RunNow, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  Scheduler::AfterPresentOfEngine(Scheduler::WithoutEngine::Drop, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace wf
