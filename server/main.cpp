// wordfuse-server: the online leaderboard. Registers players, re-runs every submitted replay
// before it is ranked, and answers the boards. See docs/SERVER.md.
#include <signal.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "server/Api.h"
#include "server/ServerText.h"
#include "server/Store.h"
#include "server/VerifyPool.h"

namespace {

// Holds what the command line settled, with defaults for whatever it left out. A non-empty error
// means the parse failed, so main looks at it before it uses any other field.
struct Options {
  std::string host = "127.0.0.1";
  int port = 8765;
  std::string database;
  std::string dataDir = WORDFUSE_SERVER_DATA_DIR;
  std::string migrations = WORDFUSE_SERVER_MIGRATIONS_DIR;
  std::string workerProgram;  // empty: this program
  int workers = 0;            // 0: one a core
  int threads = 64;
  int connections = 16;
  int verifySeconds = 60;
  int holdBeforeCommit = 0;
  bool verifyWorker = false;
  wf::server::ApiOptions api;
  std::string error;
};

constexpr const char* kUsage =
    "usage: wordfuse-server --db CONNINFO [--port N] [--host ADDRESS] [--data-dir DIR] [--migrations DIR]\n"
    "       [--workers N] [--threads N] [--db-connections N] [--verify-seconds N]\n"
    "       [--limit-player N] [--limit-address N] [--daily-grace-minutes N]\n"
    "  --limit-player N    submissions a player may send a minute (0: no limit; default 20)\n"
    "  --limit-address N   registrations and submissions from one address a minute (0: no limit; default 120)\n"
    "  --workers N         replays re-run at once (default: one a core)\n"
    "  --verify-seconds N  a re-run's time budget (default 60)\n"
    "  --worker-program P  what runs a re-run (default: this program, as P --verify-worker --data-dir DIR)\n";

// Walks the arguments once, left to right. A repeated option overwrites the earlier value, so the
// last one counts.
Options Parse(int i_argc, char** i_argv) {
  Options o;
  const std::vector<std::string> args(i_argv + 1, i_argv + i_argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the following argument as the value and moves i past it, so the loop does not read it
    // as an option. The reference a stays bound to the option's own element, so messages still
    // name the option. The value is not inspected: "--host --port" sets the host to "--port".
    const auto text = [&](std::string& o_value) {
      if (i + 1 < args.size()) o_value = args[++i];
      else o.error = a + " needs a value";
    };
    // With no value left, text has already set the error and the check on error keeps that
    // message. Otherwise "--port 70000" ends as "--port needs a whole number from 0 to 65535".
    const auto number = [&](auto& o_value, long long i_min, long long i_max) {
      std::string v;
      text(v);
      const auto n = wf::server::ParseCount(v, i_min, i_max);
      if (n) o_value = static_cast<std::remove_reference_t<decltype(o_value)>>(*n);
      else if (o.error.empty())
        o.error = a + " needs a whole number from " + std::to_string(i_min) + " to " + std::to_string(i_max);
    };
    // Help ends the process here, before later arguments are looked at.
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (a == "--verify-worker") o.verifyWorker = true;
    else if (a == "--host") text(o.host);
    else if (a == "--port") number(o.port, 0, 65535);
    else if (a == "--db") text(o.database);
    else if (a == "--data-dir") text(o.dataDir);
    else if (a == "--migrations") text(o.migrations);
    else if (a == "--worker-program") text(o.workerProgram);
    else if (a == "--workers") number(o.workers, 1, 1024);
    else if (a == "--threads") number(o.threads, 1, 4096);
    else if (a == "--db-connections") number(o.connections, 1, 1024);
    else if (a == "--verify-seconds") number(o.verifySeconds, 1, 3600);
    else if (a == "--limit-player") number(o.api.playerPerMinute, 0, 1000000);
    else if (a == "--limit-address") number(o.api.addressPerMinute, 0, 1000000);
    else if (a == "--daily-grace-minutes") number(o.api.dailyGraceMinutes, 0, 720);
    else if (a == "--test-hold-before-commit") number(o.holdBeforeCommit, 0, 600000);
    else o.error = "unknown option " + a;
    // Stopping here makes the message name the first bad argument.
    if (!o.error.empty()) break;
  }
  // A verify worker is started with a data directory alone, so only the server itself must have a
  // database.
  if (o.error.empty() && !o.verifyWorker && o.database.empty()) o.error = "--db is needed";
  return o;
}

// On Linux /proc/self/exe links to the running executable, whatever the working directory or PATH.
// argv[0] may be a bare or relative name, so it is only the fallback.
std::string SelfPath(const char* i_argv0) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(i_argv0) : self.string();
}

}  // namespace

// Exits with 2 for bad arguments or a root start, 1 when start-up or listening fails, and 0 after
// an orderly stop.
int main(int i_argc, char** i_argv) {
  Options o = Parse(i_argc, i_argv);
  if (!o.error.empty()) {
    std::cerr << "wordfuse-server: " << o.error << "\n" << kUsage;
    return 2;
  }
  // The worker branches off before the database, the signal mask and the HTTP server are set up,
  // and its result becomes the exit code.
  if (o.verifyWorker) return wf::server::RunVerifyWorker(o.dataDir);
  if (::geteuid() == 0) {
    std::cerr << "wordfuse-server: refusing to run as root; start it as an ordinary user\n";
    return 2;
  }
  // libsodium answers 1 when it was already initialised, so only a negative result is a failure.
  if (sodium_init() < 0) {
    std::cerr << "wordfuse-server: libsodium did not start\n";
    return 1;
  }
  // SIGINT and SIGTERM are taken by one thread (below); every other thread, and the workers'
  // processes as they start, see them blocked until then.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A new thread inherits its creator's mask, so this must come before anything below starts one.
  // sigwait also needs the signals blocked.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  wf::server::Store store(o.database, o.connections);
  try {
    store.Migrate(o.migrations);
  } catch (const std::exception& e) {
    std::cerr << "wordfuse-server: the database could not be prepared: " << e.what() << "\n";
    return 1;
  }
  wf::server::Store::SetHoldBeforeCommit(o.holdBeforeCommit);

  wf::server::VerifyPool::Options pool;
  pool.program = o.workerProgram.empty() ? SelfPath(i_argv[0]) : o.workerProgram;
  pool.dataDir = o.dataDir;
  // hardware_concurrency may answer 0 when the count is unknown, and max turns that into one
  // worker.
  pool.workers = o.workers > 0 ? o.workers : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  pool.budget = std::chrono::seconds(o.verifySeconds);
  wf::server::VerifyPool verifier(pool);

  httplib::Server http;
  const int threads = o.threads;
  // The HTTP server takes ownership of the pool returned here, hence the bare new.
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http.set_payload_max_length(64 * 1024);
  http.set_read_timeout(10, 0);
  http.set_write_timeout(10, 0);
  // An idle kept-alive connection occupies a pool thread, so this bounds how long it can hold one
  // of them.
  http.set_keep_alive_timeout(5);
  // Answers go out as soon as they are written (no 40 ms wait for a delayed acknowledgement).
  http.set_tcp_nodelay(true);
  wf::server::Api api(store, verifier, o.api);
  api.Install(http);

  // Port 0 lets the system choose, and the chosen number is what gets printed below. Either way a
  // failed bind gives a value that is not positive.
  const int port = o.port == 0 ? http.bind_to_any_port(o.host) : (http.bind_to_port(o.host, o.port) ? o.port : -1);
  if (port <= 0) {
    std::cerr << "wordfuse-server: cannot listen on " << o.host << ":" << o.port << "\n";
    return 1;
  }
  // stop() makes listen_after_bind return in main. The thread refers to http, so it must be joined
  // before http is destroyed.
  std::thread stopper([&http, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    http.stop();
  });
  std::cout << "wordfuse-server listening on http://" << o.host << ":" << port << std::endl;
  const bool ok = http.listen_after_bind();
  // A stop that did not come from a signal still ends the signal thread.
  if (stopper.joinable()) {
    ::kill(::getpid(), SIGTERM);
    // If a signal caused the stop, the extra SIGTERM merely stays pending, because main has it
    // blocked. Without the join, destroying a joinable std::thread would terminate the process.
    stopper.join();
  }
  return ok ? 0 : 1;
}
