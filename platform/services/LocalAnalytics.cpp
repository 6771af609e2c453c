/*
 * Turns each event into one line of JSON and appends it to a log in the save folder. LogEvent
 * takes the time, has EventLine build the text, then opens, writes and closes the log within the
 * same call, so nothing is held between events. The dependency check answers through the scheduler
 * with the state of the service switch.
 */
#include "platform/services/LocalAnalytics.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "platform/services/ServiceSwitch.h"

namespace wf {

LocalAnalytics& LocalAnalytics::Instance() {
  static LocalAnalytics instance;
  return instance;
}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(int i_status)> i_done) {
  // Read at the time of the request: flipping the switch before the callback runs does not change
  // the answer.
  const int status = ServiceSwitch::Failing() ? kUnavailableOther : kAvailable;
  Scheduler::NextFrameOfEngine(Scheduler::WithoutEngine::RunNow, [done = std::move(i_done), status] {
    if (done) done(status);
  });
}

std::string LocalAnalytics::EventLine(double i_time, const std::string& i_name, const std::vector<Parameter>& i_parameters) {
  // Ordered, so every line reads time, name, parameters.
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  for (const Parameter& p : i_parameters) {
    nlohmann::ordered_json entry;
    entry["name"] = p.name;
    // get_if gives null unless the variant holds that type, so the last branch is left with the
    // string.
    if (const auto* i = std::get_if<std::int64_t>(&p.value)) {
      entry["type"] = "int";
      entry["value"] = *i;
    } else if (const auto* d = std::get_if<double>(&p.value)) {
      entry["type"] = "double";
      entry["value"] = *d;
    } else {
      entry["type"] = "string";
      entry["value"] = std::get<std::string>(p.value);
    }
    params.push_back(std::move(entry));
  }
  nlohmann::ordered_json line;
  line["time"] = i_time;
  line["name"] = i_name;
  line["parameters"] = std::move(params);
  // Names come from the game, values may come from a player: broken UTF-8 must not throw.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalytics::LogEvent(const std::string& i_name, const std::vector<Parameter>& i_parameters) {
  const double time = Engine::Exists() ? Time::time() : 0.0;
  const std::string line = EventLine(time, i_name, i_parameters);
  const std::filesystem::path& folder = SaveStore::Folder();
  // With an error code, a folder that cannot be made does not throw; the stream then fails to open
  // and the message below reports it.
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::ofstream out(folder / kFileName, std::ios::app | std::ios::binary);
  if (out) {
    out << line << '\n';
    // Flushed before the test below, so an error in writing out the buffer is caught as well as a
    // failed open.
    out.flush();
  }
  if (!out) Debug::Log("[Analytics] Could not write event '" + i_name + "' to " + (folder / kFileName).string());
}

}  // namespace wf
