// The leaderboard's HTTP API (/v1/players, /v1/scores, /v1/boards/…, /v1/replays/…, /healthz,
// /metrics) on cpp-httplib: every handler answers JSON errors as {"error", "reason"}.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include <httplib.h>

#include "server/RateLimiter.h"
#include "server/Store.h"
#include "server/VerifyPool.h"

namespace wf::server {

struct ApiOptions {
  double playerPerMinute = 20;    // submissions of one player
  double addressPerMinute = 120;  // registrations and submissions from one address
  int dailyGraceMinutes = 30;     // yesterday's daily still counts this long after midnight (UTC)
};

class Api {
 public:
  Api(Store& io_store, VerifyPool& io_pool, ApiOptions i_options);
  void Install(httplib::Server& io_server);

 private:
  void Register(const httplib::Request& i_req, httplib::Response& o_res);
  void Submit(const httplib::Request& i_req, httplib::Response& o_res);
  void Top(const httplib::Request& i_req, httplib::Response& o_res);
  void Rank(const httplib::Request& i_req, httplib::Response& o_res);
  void Around(const httplib::Request& i_req, httplib::Response& o_res);
  void ReplayFile(const httplib::Request& i_req, httplib::Response& o_res);
  std::string Metrics() const;

  Store& _store;
  VerifyPool& _pool;
  ApiOptions _options;
  RateLimiter _players;
  RateLimiter _addresses;

  mutable std::mutex _metricsMutex;
  std::map<std::pair<std::string, int>, long long> _requests;  // (route, status)
  std::map<std::string, long long> _verifications;             // outcome
  double _verifySeconds = 0;
  double _submitSeconds = 0;  // whole submissions, verification included
  long long _submitted = 0;
};

}  // namespace wf::server
