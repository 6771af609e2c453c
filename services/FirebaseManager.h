// The analytics logger: the game's events with their parameters.
//
// Until the analytics client exists, every event is written to the debug log.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace wf {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
};

class FirebaseManager {
 public:
  static FirebaseManager& Instance();
  static std::string ParameterScore() { return "score"; }

  void LogEvent(const std::string& i_name);
  void LogEvent(const std::string& i_name, const std::string& i_parameter, std::int64_t i_value);
  void LogEvent(const std::string& i_name, const std::vector<AnalyticsParameter>& i_parameters);
};

}  // namespace wf
