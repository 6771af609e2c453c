// The game folders see only the engine's public types: no file there reaches the engine's own
// header, the backend interface or a backend, not even through a platform header it includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(WORDFUSE_TEST_SOURCE_DIR).parent_path();

// The project headers a file includes, as paths from the repository root. A quoted name is
// looked up beside the file first, then from the root; system headers come back as "<name>".
std::vector<std::string> Includes(const fs::path& i_file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> out;
  std::ifstream in(i_file);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (!std::regex_search(line, m, kInclude)) continue;
    const std::string name = m[2];
    if (m[1] == "<") {
      out.push_back("<" + name + ">");
      continue;
    }
    const fs::path beside = i_file.parent_path() / name;
    const fs::path from = fs::exists(beside) ? beside : kRoot / name;
    out.push_back(fs::relative(fs::weakly_canonical(from), kRoot).generic_string());
  }
  return out;
}

bool IsEngineInside(const std::string& i_path) {
  for (const char* backendPart : {"platform/sdl/", "platform/headless/", "platform/text/", "platform/render/", "<SDL"})
    if (i_path.rfind(backendPart, 0) == 0) return true;
  return i_path == "platform/Engine.h" || i_path == "platform/Backend.h";
}

// Every way from i_file to an engine-inside header, as "a -> b -> c".
void Walk(const std::string& i_file, std::vector<std::string>& io_chain, std::set<std::string>& io_seen,
          std::vector<std::string>& o_found) {
  for (const std::string& inc : Includes(kRoot / i_file)) {
    if (IsEngineInside(inc)) {
      std::string chain;
      for (const auto& c : io_chain) chain += c + " -> ";
      o_found.push_back(chain + inc);
      continue;
    }
    if (inc.front() == '<' || inc.rfind("platform/", 0) != 0 || !io_seen.insert(inc).second) continue;
    io_chain.push_back(inc);
    Walk(inc, io_chain, io_seen, o_found);
    io_chain.pop_back();
  }
}

TEST(Layering, GameFoldersSeeOnlyTheEnginesPublicTypes) {
  std::vector<std::string> found;
  int files = 0;
  for (const char* folder : {"core", "board", "save", "sound", "screens", "services"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".h" && ext != ".cpp") continue;
      ++files;
      const std::string file = fs::relative(entry.path(), kRoot).generic_string();
      std::vector<std::string> chain{file};
      std::set<std::string> seen;
      Walk(file, chain, seen, found);
    }
  }
  EXPECT_GT(files, 50) << "the game folders were not found under " << kRoot;
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

// The walk itself: a chain through a platform header is followed and reported.
TEST(Layering, AChainThroughAPlatformHeaderIsFound) {
  std::vector<std::string> chain{"platform/Engine.h"}, found;
  std::set<std::string> seen;
  Walk("platform/Engine.h", chain, seen, found);
  ASSERT_FALSE(found.empty());
  EXPECT_NE(std::find(found.begin(), found.end(), "platform/Engine.h -> platform/Backend.h"), found.end())
      << ::testing::PrintToString(found);
}

}  // namespace
