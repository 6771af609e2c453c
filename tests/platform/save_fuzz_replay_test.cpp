// Replays the save-file fuzz inputs in the normal test run: the seed corpus (real saves of each
// file and an empty file) and every input that once broke the store (save_fuzz_cases).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/SaveFuzzInput.h"
#include "platform/SaveStore.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& i_dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(i_dir, ec))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

class SaveStoreFuzzReplay : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { _oldFolder = SaveStore::Folder(); }
  void TearDown() override {
    SaveStore::CloseAll();
    SaveStore::SetFolder(_oldFolder);
  }
  fs::path _oldFolder;
};

TEST_P(SaveStoreFuzzReplay, EveryInputKeepsTheStoresPromises) {
  const fs::path dir = fs::path(WORDFUSE_TEST_SOURCE_DIR) / GetParam();
  const auto files = FilesIn(dir);
  ASSERT_FALSE(files.empty()) << "no inputs in " << dir;
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    std::ifstream in(f, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(FuzzSaveFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(SaveStore, SaveStoreFuzzReplay, ::testing::Values("../fuzz/corpus", "platform/save_fuzz_cases"),
                         [](const auto& i) { return std::string(i.index == 0 ? "SeedCorpus" : "FoundCases"); });

}  // namespace
}  // namespace wf
