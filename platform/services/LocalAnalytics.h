#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace wf {

// The analytics that stand in until a vendor SDK fills AnalyticsClient in. It appends every
// event as one JSON line to "analytics.jsonl" in the save folder:
//   {"time": 12.5, "name": "game_over", "parameters": [{"name": "score", "type": "int", "value": 42}]}
// ("time" is the engine's clock, 0 without an engine; "type" is "int", "double" or "string").
class LocalAnalytics final : public AnalyticsClient {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  static LocalAnalytics& Instance();

  // Answers kAvailable, or kUnavailableOther while the service switch is failing.
  void CheckAndFixDependencies(std::function<void(int i_status)> i_done) override;
  using AnalyticsClient::LogEvent;
  // Appends the event's line and flushes it; a write that fails costs one debug-log line.
  void LogEvent(const std::string& i_name, const std::vector<Parameter>& i_parameters) override;

  // The JSON line of one event (without the line break).
  static std::string EventLine(double i_time, const std::string& i_name, const std::vector<Parameter>& i_parameters);
};

}  // namespace wf
