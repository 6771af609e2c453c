// A headless engine for tests: the game's own data folder, a fixed seed, a quiet log.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/InitManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"

namespace wf::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::Clear();
    // Every test starts a run of its own: its own empty save folder, start-up not yet done.
    static int serial = 0;
    _saveDir = std::filesystem::path(::testing::TempDir()) /
               ("wf-save-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(_saveDir);
    InitManager::Reset();
    EngineOptions o;
    o.dataDir = WORDFUSE_TEST_DATA_DIR;
    o.saveDir = _saveDir;
    o.seed = 7;
    o.seedGiven = true;
    auto backend = std::make_unique<HeadlessBackend>(1.0 / 60);
    _headless = backend.get();
    _engine = std::make_unique<Engine>(std::move(backend), o);
  }
  void TearDown() override {
    _engine.reset();
    InitManager::Reset();
    std::error_code ec;
    std::filesystem::remove_all(_saveDir, ec);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) _engine->RunFrame();
  }

  std::unique_ptr<Engine> _engine;
  HeadlessBackend* _headless = nullptr;
  std::filesystem::path _saveDir;
};

}  // namespace wf::test
