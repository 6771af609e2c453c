// The analytics service: named events with typed parameters. AnalyticsClient is what the game
// talks to; a vendor SDK can fill it later. Until then LocalAnalytics, our own stand-in, writes
// the events to the save folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace wf {

// What the game logs its events through: the one in use is Active().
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

}  // namespace wf
