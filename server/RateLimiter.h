// Token buckets by key (a player, an address): each holds up to `burst` requests and refills at
// `perMinute`. A key over its budget is told how long until its next request may come.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wf::server {

class RateLimiter {
 public:
  RateLimiter(double i_perMinute, double i_burst) : _perSecond(i_perMinute / 60.0), _burst(std::max(1.0, i_burst)) {}

  // 0 when the request may go ahead (and it is counted), else the whole seconds to wait.
  int Take(const std::string& i_key) {
    if (_perSecond <= 0) return 0;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(_mutex);
    if (_buckets.size() >= kMaxKeys) Forget(now);
    auto [it, fresh] = _buckets.try_emplace(i_key, Bucket{_burst, now});
    Bucket& b = it->second;
    if (!fresh) {
      b.tokens = std::min(_burst, b.tokens + std::chrono::duration<double>(now - b.at).count() * _perSecond);
      b.at = now;
    }
    if (b.tokens >= 1.0) {
      b.tokens -= 1.0;
      return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / _perSecond)));
  }

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point at;
  };
  // The map stays bounded: full buckets carry nothing worth keeping, and when too many keys are
  // still refilling the oldest half goes (those callers get a fresh burst).
  static constexpr std::size_t kMaxKeys = 100000;
  void Forget(std::chrono::steady_clock::time_point i_now) {
    for (auto it = _buckets.begin(); it != _buckets.end();) {
      const double tokens = it->second.tokens + std::chrono::duration<double>(i_now - it->second.at).count() * _perSecond;
      it = tokens >= _burst ? _buckets.erase(it) : std::next(it);
    }
    for (auto it = _buckets.begin(); _buckets.size() > kMaxKeys / 2 && it != _buckets.end();) it = _buckets.erase(it);
  }

  double _perSecond;
  double _burst;
  std::mutex _mutex;
  std::unordered_map<std::string, Bucket> _buckets;
};

}  // namespace wf::server
