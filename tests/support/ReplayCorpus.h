// The committed replay corpus (tests/replays/) and a file's bytes, for the replay tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Replay.h"

namespace wf::test {

inline const std::filesystem::path kReplayCorpus = std::filesystem::path(WORDFUSE_TEST_SOURCE_DIR) / "replays";

inline std::string ReadBytes(const std::filesystem::path& i_file) {
  std::ifstream in(i_file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A corpus file read back; an empty replay (and a failed expectation) when it does not read.
inline Replay CorpusReplay(const std::string& i_name) {
  const auto replay = Replay::Decode(ReadBytes(kReplayCorpus / i_name));
  EXPECT_TRUE(replay) << i_name;
  return replay.value_or(Replay{});
}

}  // namespace wf::test
