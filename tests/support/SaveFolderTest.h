// A scratch folder of a test's own with the save store pointed into it ("<dir>/saves", not made
// in advance), and the store's earlier folder back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/SaveStore.h"

namespace wf::test {

class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::Clear();
    SaveStore::CloseAll();
    _oldFolder = SaveStore::Folder();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : leaf)
      if (c == '/') c = '_';
    // The process id keeps runs of the same test in parallel (two build folders) apart.
    _dir = std::filesystem::path(::testing::TempDir()) / ("wf_save_" + std::to_string(::getpid()) + "_" + leaf);
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
    _folder = _dir / "saves";
    SaveStore::SetFolder(_folder);
  }
  void TearDown() override {
    SaveStore::CloseAll();
    SaveStore::SetFolder(_oldFolder);
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }

  std::filesystem::path _oldFolder;
  std::filesystem::path _dir;
  std::filesystem::path _folder;
};

}  // namespace wf::test
