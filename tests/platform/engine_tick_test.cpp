// An engine told to step by a fixed tick moves its clock by exactly that tick a frame, whatever
// its backend's clock does in between (a window's frames wake early for input or late after a
// stall): the times every frame sees are those a headless run on that tick sees.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"

namespace wf {
namespace {

// The clock of each of ten frames of an engine whose backend's clock moves i_backendStep a frame.
std::vector<double> Clocks(double i_backendStep, double i_tick) {
  Debug::SetEcho(false);
  EngineOptions o;
  o.frameTime = 1.0f / 60;
  o.tickSeconds = i_tick;
  Engine engine(std::make_unique<HeadlessBackend>(i_backendStep), o);
  std::vector<double> clocks;
  for (int i = 0; i < 10; ++i) {
    engine.RunFrame();
    clocks.push_back(Time::time());
    EXPECT_FLOAT_EQ(Time::deltaTime(), i == 0 || i_tick > 0 ? 1.0f / 60 : static_cast<float>(std::min(i_backendStep, 0.1)));
  }
  return clocks;
}

TEST(EngineTick, AFixedTickIgnoresTheBackendsClock) {
  const std::vector<double> onTheTick = Clocks(1.0 / 60, 0);
  EXPECT_EQ(Clocks(0.5, 1.0 / 60), onTheTick);
  EXPECT_EQ(Clocks(0.001, 1.0 / 60), onTheTick);
  // Without it the engine follows its backend.
  EXPECT_NE(Clocks(0.5, 0), onTheTick);
}

}  // namespace
}  // namespace wf
