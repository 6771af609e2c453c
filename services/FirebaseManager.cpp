/*
 * Passes the game's events to the active analytics client, with one LogEvent overload for each
 * kind of parameter value. Nothing is stored or queued here, and events do not wait for the check
 * made in Start.
 */
#include "services/FirebaseManager.h"

#include "platform/Log.h"

namespace wf {

void FirebaseManager::Start() {
  AnalyticsClient::Active().CheckAndFixDependencies([](int i_status) {
    if (i_status != AnalyticsClient::kAvailable)
      Debug::Log("Could not Initialize : " + AnalyticsClient::Active().StatusName(i_status));
  });
}

void FirebaseManager::LogEvent(const std::string& i_name) { AnalyticsClient::Active().LogEvent(i_name); }

void FirebaseManager::LogEvent(const std::string& i_name, const std::string& i_parameter, int i_value) {
  // Widening to 64 bits keeps every int unchanged.
  AnalyticsClient::Active().LogEvent(i_name, i_parameter, static_cast<std::int64_t>(i_value));
}

void FirebaseManager::LogEvent(const std::string& i_name, const std::string& i_parameter, float i_value) {
  // The conversion is exact, but it shows the float's rounding: 0.1f arrives as about 0.100000001.
  AnalyticsClient::Active().LogEvent(i_name, i_parameter, static_cast<double>(i_value));
}

void FirebaseManager::LogEvent(const std::string& i_name, const std::string& i_parameter, const std::string& i_value) {
  AnalyticsClient::Active().LogEvent(i_name, i_parameter, i_value);
}

void FirebaseManager::LogEvent(const std::string& i_name, const std::vector<AnalyticsParameter>& i_parameters) {
  AnalyticsClient::Active().LogEvent(i_name, i_parameters);
}

}  // namespace wf
