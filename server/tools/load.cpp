// A bounded load generator for wordfuse-server on loopback (not part of the tests):
//   wf_server_load --url http://127.0.0.1:PORT top  --requests N --concurrency C [--board B]
//   wf_server_load --url …                    rank --requests N --concurrency C --players LO-HI [--board B]
//   wf_server_load --url …                    submit --requests N --concurrency C --corpus DIR
// It prints one JSON line: requests, seconds, per second, latency p50/p99 (ms), statuses.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "core/Replay.h"

namespace {

struct Args {
  std::string url = "http://127.0.0.1:8765";
  std::string mode;
  std::string board = "all";
  std::string corpus;
  // The total for the run, shared by all threads rather than sent by each.
  long requests = 1000;
  // The number of threads, each with its own client; main clamps it to 1 to 512, so 1000 becomes
  // 512.
  int concurrency = 8;
  std::int64_t lo = 1, hi = 1;
};

// Loads the .wfr files that lie directly in the directory, without descending into subdirectories.
// The bytes stay encoded; each submission decodes its own copy.
std::vector<std::string> ReadCorpus(const std::string& i_dir) {
  std::vector<std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(i_dir))
    if (f.path().extension() == ".wfr") {
      std::ifstream in(f.path(), std::ios::binary);
      files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  return files;
}

}  // namespace

int main(int i_argc, char** i_argv) {
  Args a;
  const std::vector<std::string> args(i_argv + 1, i_argv + i_argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto next = [&] { return i + 1 < args.size() ? args[++i] : std::string(); };
    if (args[i] == "--url") a.url = next();
    else if (args[i] == "--requests") a.requests = std::clamp(std::stol(next()), 1L, 10000000L);
    else if (args[i] == "--concurrency") a.concurrency = std::clamp(std::stoi(next()), 1, 512);
    else if (args[i] == "--board") a.board = next();
    else if (args[i] == "--corpus") a.corpus = next();
    else if (args[i] == "--players") {
      const std::string range = next();
      const auto dash = range.find('-');
      a.lo = std::stoll(range.substr(0, dash));
      // "100-250" gives 100 and 250. Without a dash, find answers npos and npos + 1 wraps to 0, so
      // both substrings are the whole text and "7" means player 7 alone.
      a.hi = std::stoll(range.substr(dash + 1));
    } else a.mode = args[i];
  }
  // An argument that matches no option is stored as the mode, so a misspelt option left there is
  // refused here.
  if (a.mode != "top" && a.mode != "rank" && a.mode != "submit") {
    std::cerr
        << "usage: wf_server_load --url URL top|rank|submit --requests N --concurrency C [--players LO-HI] [--corpus DIR]\n";
    return 2;
  }
  std::vector<std::string> corpus;
  std::vector<std::string> tokens;
  // Names and replay variants of this run differ from every earlier run's.
  const long long stamp = std::chrono::system_clock::now().time_since_epoch().count() / 1000 % 1000000;
  // One player is registered for each thread before the clock starts, so registration is not part
  // of the measured time. Registrations count towards the server's per-address limit, so a high
  // concurrency may need that limit raised.
  if (a.mode == "submit") {
    corpus = ReadCorpus(a.corpus);
    // The submit loop takes an index modulo the corpus size, which must therefore not be 0.
    if (corpus.empty()) return 2;
    httplib::Client c(a.url);
    for (int i = 0; i < a.concurrency; ++i) {
      const auto r = c.Post("/v1/players",
                            nlohmann::json{{"name", "Load " + std::to_string(stamp) + " " + std::to_string(i)}}.dump(),
                            "application/json");
      if (!r || r->status != 201) {
        std::cerr << "could not register a load player\n";
        return 1;
      }
      tokens.push_back(nlohmann::json::parse(r->body)["token"].get<std::string>());
    }
  }

  // Hands out request numbers. Each is taken by exactly one thread, so faster threads simply send
  // more.
  std::atomic<long> next{0};
  std::mutex mutex;
  std::vector<double> latencies;
  std::map<int, long> statuses;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < a.concurrency; ++t)
    threads.emplace_back([&, t] {
      httplib::Client c(a.url);
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);
      // A long wait lets a slow answer under load be measured instead of ending as status 0.
      c.set_read_timeout(300, 0);
      // The seed depends only on the thread's number (1 for thread 0, 7920 for thread 1), so a
      // thread draws the same sequence in every run.
      std::mt19937_64 random(static_cast<std::uint64_t>(t) * 7919 + 1);
      std::vector<double> mine;
      std::map<int, long> seen;
      // The old value is tested after the increment: with 1000 requests, 0 to 999 are sent, and
      // each thread ends on its first number of 1000 or more.
      for (long i; (i = next++) < a.requests;) {
        const auto sent = std::chrono::steady_clock::now();
        // Status 0 stands for a request that got no HTTP answer, such as a refused connection or a
        // timeout.
        const auto status = [](const httplib::Result& i_r) { return i_r ? i_r->status : 0; };
        int answer = 0;
        if (a.mode == "top") {
          answer = status(c.Get(("/v1/boards/" + a.board + "/top").c_str()));
        } else if (a.mode == "rank") {
          // Both ends are included, so LO equal to HI asks for one player every time.
          const std::int64_t player = std::uniform_int_distribution<std::int64_t>(a.lo, a.hi)(random);
          answer = status(c.Get(("/v1/boards/" + a.board + "/rank/" + std::to_string(player)).c_str()));
        } else {
          // A variant of a corpus game that no one sent before: its header names another player.
          std::optional<wf::Replay> replay = wf::Replay::Decode(corpus[static_cast<std::size_t>(i) % corpus.size()]);
          // The request number i is unique within the run, so no two submissions share a name:
          // stamp 123456, thread 2 and request 17 give "L456-2-17-" and a random number.
          replay->player = "L" + std::to_string(stamp % 1000) + "-" + std::to_string(t) + "-" + std::to_string(i) + "-" +
                           std::to_string(random() % 100000);
          httplib::Headers h{{"Authorization", "Bearer " + tokens[static_cast<std::size_t>(t)]}};
          answer = status(c.Post("/v1/scores", h, replay->Encode(), "application/octet-stream"));
        }
        // The span begins before the replay is decoded, so in submit mode the latency includes
        // decoding and encoding as well as the exchange. Unanswered requests are counted too.
        mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
        ++seen[answer];
      }
      // Results are merged once, when a thread has finished sending, so the lock does not slow the
      // requests being measured.
      std::lock_guard lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
      for (const auto& [s, n] : seen) statuses[s] += n;
    });
  // After the joins no thread writes the shared results, so main reads them without the lock.
  for (auto& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::sort(latencies.begin(), latencies.end());
  // Needs the sorted list. The position is rounded down: for 1000 latencies p99 is index 989 (0.99
  // × 999 = 989.01) and p50 is index 499. The empty check also keeps size() - 1 from wrapping.
  const auto pct = [&](double p) {
    return latencies.empty() ? 0.0 : latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
  };
  nlohmann::json s = nlohmann::json::object();
  // JSON keys are text, so a status becomes "200", and "0" holds the unanswered requests.
  for (const auto& [status, n] : statuses) s[std::to_string(status)] = n;
  // The rate divides all requests by the wall time, whatever their status, so read it together
  // with the statuses.
  std::cout << nlohmann::json{{"mode", a.mode},
                              {"requests", a.requests},
                              {"concurrency", a.concurrency},
                              {"seconds", seconds},
                              {"perSecond", static_cast<double>(a.requests) / seconds},
                              {"p50ms", pct(0.5)},
                              {"p99ms", pct(0.99)},
                              {"statuses", s}}
                   .dump()
            << "\n";
  return 0;
}
