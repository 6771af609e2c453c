// A test whose resources come from the shipped data folder, with a quiet, empty debug log; the
// resources' earlier root comes back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace wf::test {

class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::Clear();
    _savedRoot = Resources::Root();
    Resources::SetRoot(WORDFUSE_TEST_DATA_DIR);
  }
  void TearDown() override { Resources::SetRoot(_savedRoot); }

 private:
  std::filesystem::path _savedRoot;
};

}  // namespace wf::test
