/*
 * Checks replays in child processes and limits how many run at once. Verify waits for a slot and
 * calls RunChild, which starts the program again as a worker, sends the replay through one pipe
 * and reads a JSON line from another. RunVerifyWorker is the other end of those pipes, so the
 * fields it prints and the ones RunChild reads must change together. The mutex guards just the two
 * counters.
 */
#include "server/VerifyPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ReplayCheck.h"
#include "core/Replay.h"

extern char** environ;

namespace wf::server {

namespace {

// A verdict line is short; anything longer is not one.
constexpr std::size_t kMaxVerdictBytes = 4096;

// One write may take only part of the data, so this goes on from where it stopped.
bool WriteAll(int i_fd, const char* i_data, std::size_t i_size) {
  while (i_size > 0) {
    const ssize_t n = ::write(i_fd, i_data, i_size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    i_data += n;
    i_size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

VerifyPool::VerifyPool(Options i_options) : _options(std::move(i_options)) {
  // With no workers the wait in Verify would never end.
  if (_options.workers < 1) _options.workers = 1;
}

int VerifyPool::Queued() const {
  std::lock_guard lock(_mutex);
  return _queued;
}

int VerifyPool::Running() const {
  std::lock_guard lock(_mutex);
  return _running;
}

Verdict VerifyPool::Verify(const std::string& i_bytes) {
  {
    std::unique_lock lock(_mutex);
    if (_queued >= _options.maxQueued) {
      Verdict busy;
      busy.kind = Verdict::Kind::Busy;
      return busy;
    }
    ++_queued;
    _free.wait(lock, [this] { return _running < _options.workers; });
    // Leaving the queue and taking the slot happen under one lock, so a call is always counted in
    // one of the two.
    --_queued;
    ++_running;
  }
  // Runs without the lock; holding it would let only one child run at a time.
  Verdict v = RunChild(i_bytes);
  {
    std::lock_guard lock(_mutex);
    --_running;
  }
  _free.notify_one();
  return v;
}

Verdict VerifyPool::RunChild(const std::string& i_bytes) {
  // Starts as Failed, so each early return below reports a failure.
  Verdict v;
  const auto start = std::chrono::steady_clock::now();
  int in[2], out[2];
  // Close-on-exec keeps a child started by another thread from inheriting these ends. If it held
  // the write end, this child would not see its input end. The dup2 actions leave 0 and 1 open.
  if (::pipe2(in, O_CLOEXEC) != 0) return v;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return v;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{_options.program, "--verify-worker", "--data-dir", _options.dataDir};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, _options.program.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent now drops the child's two ends: while it held out[1] itself, the read loop would
  // not see the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(in[1]);
    ::close(out[0]);
    return v;
  }
  // The replay is at most 64 KB: the pipe takes it whole, or the child reads as it goes.
  WriteAll(in[1], i_bytes.data(), i_bytes.size());
  ::close(in[1]);

  std::string line;
  bool timedOut = false;
  // Counted from before the spawn, so start-up time uses up the budget too.
  const auto deadline = start + _options.budget;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Rounded down, so less than a millisecond left counts as none.
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[1024];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
    if (line.size() > kMaxVerdictBytes) break;
  }
  ::close(out[0]);
  if (timedOut) ::kill(pid, SIGKILL);
  int status = 0;
  // Collects the exit status, also after a kill; otherwise the child would stay behind as a
  // zombie.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  v.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (timedOut) {
    v.kind = Verdict::Kind::TimedOut;
    return v;
  }
  // A child ended by a signal fails the first test, so a crash is reported as Failed and not as an
  // invalid replay.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line.size() > kMaxVerdictBytes) return v;
  // With false as the last argument bad JSON does not throw; it gives a value that is no object
  // and fails the next test.
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object() || !j.contains("valid") || !j["valid"].is_boolean() || !j.contains("reason") || !j["reason"].is_string())
    return v;
  if (j["valid"].get<bool>()) {
    if (!j["score"].is_number_integer() || !j["level"].is_number_integer()) return v;
    v.kind = Verdict::Kind::Valid;
    v.score = j["score"].get<std::int32_t>();
    v.level = j["level"].get<std::int32_t>();
  } else {
    v.kind = Verdict::Kind::Invalid;
    v.reason = j["reason"].get<std::string>();
    if (v.reason.empty()) v.reason = "result differs";
  }
  return v;
}

int RunVerifyWorker(const std::string& i_dataDir) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // Stops one read past the limit, enough to show the file is too big; it is then refused
    // without decoding.
    if (bytes.size() > Replay::kMaxFileBytes) break;
  }
  ReplayVerdict verdict;
  std::optional<Replay> replay = bytes.size() <= Replay::kMaxFileBytes ? Replay::Decode(bytes) : std::nullopt;
  if (replay) verdict = CheckReplay(*replay, i_dataDir);
  else verdict.reason = "bad file";
  std::cout << VerdictJson("submission", verdict).dump() << std::endl;
  // Zero for a refused replay too, since the parent takes any other exit status as Failed.
  return 0;
}

}  // namespace wf::server
