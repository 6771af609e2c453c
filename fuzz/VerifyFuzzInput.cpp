#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/ReplayCheck.h"
#include "core/Replay.h"
#include "fuzz/FuzzInputs.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace wf {
namespace {

enum Broken {
  kVerdictTorn = 1 << 0,       // valid with a reason, or invalid without one, or a replay read as none
  kUnknownReason = 1 << 1,     // a reason --verify does not give
  kNotDeterministic = 1 << 2,  // the same replay checked twice answers two verdicts
  kLeftBehind = 1 << 3,        // an engine still running, or the re-run's save folder still there
  kNotAsRead = 1 << 4,         // the verdict carries another replay than the one it checked
};

// "state differs at M:SS", the first hash that does not match.
bool IsStateReason(std::string_view i_reason) {
  constexpr std::string_view kHead = "state differs at ";
  if (i_reason.substr(0, kHead.size()) != kHead) return false;
  const std::string_view clock = i_reason.substr(kHead.size());
  const auto colon = clock.find(':');
  if (colon == std::string_view::npos || colon == 0 || clock.size() != colon + 3) return false;
  for (std::size_t i = 0; i < clock.size(); ++i)
    if (i != colon && (clock[i] < '0' || clock[i] > '9')) return false;
  return true;
}

bool IsKnownReason(const std::string& i_reason) {
  return i_reason == "other rules version" || i_reason == "result differs" || IsStateReason(i_reason);
}

// The re-runs' save folders of this process (ReplayCheck makes one per check in the temporary
// folder and removes it when the check ends).
bool ScratchLeft() {
  const std::string prefix = "wordfuse-verify-" + std::to_string(::getpid()) + "-";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::temp_directory_path(ec), ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
  return false;
}

}  // namespace

int FuzzVerifyReplay(const std::uint8_t* i_data, std::size_t i_size) {
  Debug::SetEcho(false);
  const std::string_view bytes(reinterpret_cast<const char*>(i_data), i_size);
  const auto replay = Replay::Decode(bytes);
  // The reader's own promises are the replay target's; a replay past the budget is left out.
  if (!replay || replay->result.tick > kMaxVerifyTicks) return 0;
  int broken = 0;
  const ReplayVerdict first = CheckReplay(*replay, WORDFUSE_FUZZ_DATA_DIR);
  if (first.valid != first.reason.empty() || !first.read) broken |= kVerdictTorn;
  if (!first.valid && !IsKnownReason(first.reason)) broken |= kUnknownReason;
  if (!(first.replay == *replay)) broken |= kNotAsRead;
  if (Engine::Exists() || ScratchLeft()) broken |= kLeftBehind;
  // A re-run depends on nothing but the replay and the data: the run before leaves no trace.
  const ReplayVerdict again = CheckReplay(*replay, WORDFUSE_FUZZ_DATA_DIR);
  if (again.valid != first.valid || again.reason != first.reason) broken |= kNotDeterministic;
  return broken;
}

}  // namespace wf
