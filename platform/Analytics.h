// The analytics service: named events with typed parameters. AnalyticsClient is what the game
// talks to; a vendor SDK can fill it later. Until then LocalAnalytics, our own stand-in, appends
// every event as one JSON line to "analytics.jsonl" in the save folder:
//   {"time": 12.5, "name": "game_over", "parameters": [{"name": "score", "type": "int", "value": 42}]}
// ("time" is the engine's clock, 0 without an engine; "type" is "int", "double" or "string").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace wf {

class AnalyticsClient {
 public:
  using Value = std::variant<std::int64_t, double, std::string>;
  struct Parameter {
    std::string name;
    Value value;
  };

  // Dependency check answers. Any other value is an unknown failure.
  static constexpr int kAvailable = 0;
  static constexpr int kUnavailableDisabled = 1;
  static constexpr int kUnavailableOther = 2;

  virtual ~AnalyticsClient();

  // The client the game logs through: the local stand-in unless another one was made active.
  static AnalyticsClient& Active();
  // Makes i_client the active one (none: the local stand-in again).
  static void SetActive(AnalyticsClient* i_client);

  // Whether the service can be used; the answer (kAvailable or a failure) comes a frame later.
  virtual void CheckAndFixDependencies(std::function<void(int i_status)> i_done) = 0;
  virtual std::string StatusName(int i_status) const;

  // The service's predefined name of the score parameter.
  virtual std::string ParameterScore() const { return "score"; }

  virtual void LogEvent(const std::string& i_name, const std::vector<Parameter>& i_parameters) = 0;
  void LogEvent(const std::string& i_name) { LogEvent(i_name, std::vector<Parameter>{}); }
  void LogEvent(const std::string& i_name, const std::string& i_parameter, std::int64_t i_value) {
    LogEvent(i_name, std::vector<Parameter>{Parameter{i_parameter, Value(i_value)}});
  }
  void LogEvent(const std::string& i_name, const std::string& i_parameter, double i_value) {
    LogEvent(i_name, std::vector<Parameter>{Parameter{i_parameter, Value(i_value)}});
  }
  void LogEvent(const std::string& i_name, const std::string& i_parameter, const std::string& i_value) {
    LogEvent(i_name, std::vector<Parameter>{Parameter{i_parameter, Value(i_value)}});
  }
};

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
