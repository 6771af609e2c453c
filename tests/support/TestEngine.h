// A headless engine for tests: the game's own data folder, a fixed seed, a quiet log. Each new
// engine starts a new run, as the app's does: whatever a run keeps (start-up, singletons, caches,
// the service switch) starts afresh.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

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
    NewRun();
  }
  void TearDown() override {
    _engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(_saveDir, ec);
  }

  // A new run of the app on the same save folder (the first one is made by SetUp): the engine
  // and start-up begin again, the files on disk stay. The data folder is _dataDir.
  void NewRun(std::uint64_t i_seed = 7, double i_frameTime = 1.0 / 60, std::string i_date = "") {
    _engine.reset();
    EngineOptions o;
    o.dataDir = _dataDir;
    o.saveDir = _saveDir;
    o.seed = i_seed;
    o.seedGiven = true;
    o.frameTime = static_cast<float>(i_frameTime);
    o.date = std::move(i_date);
    auto backend = std::make_unique<HeadlessBackend>(i_frameTime);
    _headless = backend.get();
    _engine = std::make_unique<Engine>(std::move(backend), o);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) _engine->RunFrame();
  }

  std::unique_ptr<Engine> _engine;
  HeadlessBackend* _headless = nullptr;
  std::filesystem::path _saveDir;
  std::filesystem::path _dataDir = WORDFUSE_TEST_DATA_DIR;
};

}  // namespace wf::test
