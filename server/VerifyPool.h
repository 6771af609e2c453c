// Re-runs submitted replays, each in a process of its own. The game's engine is one per process
// (its scenes, resources and the game's singletons are process-wide), so a thread cannot re-run a
// replay beside another; a child process can, and it also fences off what a hostile replay might
// do to the re-run: a crash or a hang ends that child alone. Each child is this same program
// started with --verify-worker: it reads one .wfr from its standard input, re-runs it with
// CheckReplay and writes the verdict as one JSON line. At most `workers` children run at once;
// the rest wait their turn (up to `maxQueued`), and a child past its time budget is killed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace wf::server {

struct Verdict {
  enum class Kind { Valid, Invalid, TimedOut, Failed, Busy };
  Kind kind = Kind::Failed;
  std::string reason;  // the replay check's reason when Invalid
  std::int32_t score = 0;
  std::int32_t level = 0;
  double seconds = 0;  // the child's wall time
};

class VerifyPool {
 public:
  struct Options {
    std::string program;  // this program's path
    std::string dataDir;
    int workers = 1;
    int maxQueued = 256;
    std::chrono::milliseconds budget{60000};
  };

  explicit VerifyPool(Options i_options);
  Verdict Verify(const std::string& i_bytes);

  int Queued() const;
  int Running() const;

 private:
  Verdict RunChild(const std::string& i_bytes);

  Options _options;
  mutable std::mutex _mutex;
  std::condition_variable _free;
  int _running = 0;
  int _queued = 0;
};

// The --verify-worker side: one replay from standard input, one verdict line on standard output.
int RunVerifyWorker(const std::string& i_dataDir);

}  // namespace wf::server
