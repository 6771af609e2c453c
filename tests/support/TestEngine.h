// A headless engine for tests: the game's own data folder, a fixed seed, a quiet log.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"

namespace wf::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::Clear();
    EngineOptions o;
    o.dataDir = WORDFUSE_TEST_DATA_DIR;
    o.saveDir = ::testing::TempDir();
    o.seed = 7;
    o.seedGiven = true;
    auto backend = std::make_unique<HeadlessBackend>(1.0 / 60);
    _headless = backend.get();
    _engine = std::make_unique<Engine>(std::move(backend), o);
  }
  void TearDown() override { _engine.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) _engine->RunFrame();
  }

  std::unique_ptr<Engine> _engine;
  HeadlessBackend* _headless = nullptr;
};

}  // namespace wf::test
