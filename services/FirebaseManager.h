// The analytics logger: the game's events with their parameters, passed to the analytics client.
// It checks the client's dependencies once when it starts; events are passed on either way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"
#include "screens/MonoSingleton.h"

namespace wf {

using AnalyticsParameter = AnalyticsClient::Parameter;

class FirebaseManager : public MonoSingleton<FirebaseManager> {
 public:
  static constexpr const char* kTypeName = "FirebaseManager";

  // The client's predefined name of the score parameter.
  static std::string ParameterScore() { return AnalyticsClient::Active().ParameterScore(); }

  void Start() override;

  void LogEvent(const std::string& i_name);
  void LogEvent(const std::string& i_name, const std::string& i_parameter, int i_value);
  void LogEvent(const std::string& i_name, const std::string& i_parameter, float i_value);
  void LogEvent(const std::string& i_name, const std::string& i_parameter, const std::string& i_value);
  void LogEvent(const std::string& i_name, const std::vector<AnalyticsParameter>& i_parameters);

  // The vendor app handle a real SDK would hand over; the local client has none.
  void* _app = nullptr;
};

}  // namespace wf
