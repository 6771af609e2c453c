#include "services/FirebaseManager.h"

#include "platform/Log.h"

namespace wf {

FirebaseManager& FirebaseManager::Instance() {
  static FirebaseManager instance;
  return instance;
}

void FirebaseManager::LogEvent(const std::string& i_name) { Debug::Log("Analytics : " + i_name); }

void FirebaseManager::LogEvent(const std::string& i_name, const std::string& i_parameter, std::int64_t i_value) {
  Debug::Log("Analytics : " + i_name + " " + i_parameter + "=" + std::to_string(i_value));
}

void FirebaseManager::LogEvent(const std::string& i_name, const std::vector<AnalyticsParameter>& i_parameters) {
  std::string line = "Analytics : " + i_name;
  for (const auto& p : i_parameters) {
    line += " " + p.name + "=";
    if (const auto* i = std::get_if<std::int64_t>(&p.value)) line += std::to_string(*i);
    else if (const auto* d = std::get_if<double>(&p.value)) line += std::to_string(*d);
    else line += std::get<std::string>(p.value);
  }
  Debug::Log(line);
}

}  // namespace wf
