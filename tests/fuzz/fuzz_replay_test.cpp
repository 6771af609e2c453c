// Replays each reader's fuzz inputs in the normal test run: its seeds (the shipped data and the
// committed scripts it reads) and every input that once broke it (tests/fuzz/cases/<target>).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzInputs.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// One table drives both tests: an entry ties a reader's fuzz entry point to its seed folders and
// size limit, and gtest runs each test body once per entry. A body gathers paths through FilesIn,
// then Replay loads them one by one with Bytes and expects the entry point to return 0. The tests
// share only constants, so their order doesn't matter.
struct Target {
  const char* name;  // as in fuzz/CMakeLists.txt: <name>_fuzz, cases/<name>
  int (*input)(const std::uint8_t*, std::size_t);
  std::vector<std::pair<const char*, const char*>> seeds;  // folder under the source tree, file ending
  std::size_t maxLen;                                      // the target's -max_len: libFuzzer cuts longer seeds there
};

// gtest finds this by argument-dependent lookup, so it must stay in Target's namespace.
void PrintTo(const Target& i_target, std::ostream* o_out) { *o_out << i_target.name; }

const Target kTargets[] = {
    {"word_list", &FuzzWordList, {{"data/Tables", ".txt"}}, 16384},
    {"data_table", &FuzzDataTable, {{"data/Tables", ".csv"}, {"data", ".json"}}, 4096},
    {"json_data", &FuzzJsonData, {{"data", ".json"}}, 4096},
    {"script", &FuzzScript, {{"tests/app", ".script"}, {"docs", ".script"}}, 2048},
    {"wav", &FuzzWav, {{"data/Sounds", ".wav"}}, 4096},
    {"replay", &FuzzReplayFile, {{"tests/replays", ".wfr"}}, 16384},
    {"verify", &FuzzVerifyReplay, {{"tests/replays", ".wfr"}}, 16384},
};

const fs::path kSource = fs::path(WORDFUSE_TEST_SOURCE_DIR).parent_path();

std::vector<fs::path> FilesIn(const fs::path& i_dir, const std::string& i_ending) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With ec, a folder that doesn't exist gives an empty list instead of throwing. Subfolders
  // aren't entered.
  for (const auto& e : fs::directory_iterator(i_dir, ec)) {
    const std::string name = e.path().filename().string();
    // extension() keeps the dot, so endings are written ".json", not "json".
    if (e.is_regular_file() && name[0] != '.' && (i_ending.empty() || e.path().extension() == i_ending))
      files.push_back(e.path());
  }
  // Directory order is unspecified; sorting keeps the replay order stable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string Bytes(const fs::path& i_file, std::size_t i_limit) {
  std::ifstream in(i_file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // With a limit of 4096, a 5000-byte file is replayed as its first 4096 bytes.
  if (bytes.size() > i_limit) bytes.resize(i_limit);
  return bytes;
}

void Replay(const Target& i_target, const std::vector<fs::path>& i_files) {
  for (const auto& f : i_files) {
    SCOPED_TRACE(f.string());
    const std::string bytes = Bytes(f, i_target.maxLen);
    EXPECT_EQ(i_target.input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, SeedsKeepTheReadersPromises) {
  std::vector<fs::path> files;
  for (const auto& [dir, ending] : GetParam().seeds) {
    const auto some = FilesIn(kSource / dir, ending);
    // Checked per folder, so a full one can't hide an empty one.
    EXPECT_FALSE(some.empty()) << "no seeds in " << dir;
    files.insert(files.end(), some.begin(), some.end());
  }
  Replay(GetParam(), files);
}

TEST_P(FuzzReplay, FoundCasesKeepTheReadersPromises) {
  // No files here is a pass: a reader may have no found cases.
  Replay(GetParam(), FilesIn(kSource / "tests/fuzz/cases" / GetParam().name, ""));
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace wf
