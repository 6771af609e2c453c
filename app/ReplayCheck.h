// Checks replays: each is re-run headless from its seed with its inputs at their ticks, on the
// game's own screens, as fast as the machine goes, and its hashes and result compared with the
// re-run's. `wordfuse --verify FILE…` prints one JSON line a file.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Replay.h"

namespace wf {

struct ReplayVerdict {
  bool valid = false;
  bool read = false;   // the file was a replay (its result and rules version are known)
  Replay replay;       // as read
  std::string reason;  // empty when valid
};

// Re-runs one replay already read. No engine may be running; the data come from i_dataDir.
ReplayVerdict CheckReplay(const Replay& i_replay, const std::filesystem::path& i_dataDir);
// Reads and re-runs one file.
ReplayVerdict CheckReplayFile(const std::filesystem::path& i_file, const std::filesystem::path& i_dataDir);
// The verdict's JSON line: file, valid, score, level, letters, gameTime, rulesVersion, reason.
nlohmann::json VerdictJson(const std::string& i_file, const ReplayVerdict& i_verdict);
// Every file in turn, one line each; 0 when all are valid, else 1.
int VerifyReplays(const std::vector<std::string>& i_files, const std::filesystem::path& i_dataDir, std::ostream& o_out);

// The rules version as the file and the JSON write it: 16 hex digits.
std::string RulesVersionText(std::uint64_t i_version);

}  // namespace wf
