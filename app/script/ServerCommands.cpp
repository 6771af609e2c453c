/*
 * Owns the online game services client and lets scripts and the settings reach it. The address
 * comes from the command line or from server.dat, where the panel writes it; StartOnlineServices
 * reads it when building the client, so a newly saved one waits for the next start. The script
 * commands ask OnlineServices and fall back on the active service when it answers null.
 */
#include "app/script/ServerCommands.h"

#include "app/scenes/ReplayWatch.h"

#include <memory>
#include <variant>

#include "app/script/ScriptRunner.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/services/GameServices.h"
#include "platform/services/HttpGameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/NamePanel.h"

namespace wf {
namespace {

// Owns the client; the pointers that StartOnlineServices and OnlineServices hand out are borrowed
// and end with StopOnlineServices.
std::unique_ptr<HttpGameServices> g_online;
// Its own file, so the settings file keeps only what SettingData writes.
constexpr const char* kSettingsFile = "server.dat";

// Gives the same four keys with or without a client; without one, signedIn comes from the active
// service.
nlohmann::json ServerJson() {
  HttpGameServices* online = OnlineServices();
  if (!online)
    return {{"url", nullptr}, {"signedIn", GameServicesClient::Active().IsSignedIn()}, {"player", nullptr}, {"queued", 0}};
  const auto player = online->Player();
  return {{"url", online->Url()},
          {"signedIn", online->IsSignedIn()},
          {"player", player ? nlohmann::json(*player) : nlohmann::json(nullptr)},
          {"queued", online->Queued()}};
}

}  // namespace

// An entry under the key that holds no text is passed over, and the address found is normalised
// before it is returned.
std::string SavedServer() {
  // Only looks: a settings file that does not read is the settings' own to set aside.
  if (const auto found = SaveStore::Inspect(SaveSettings{kSettingsFile}))
    for (const auto& e : *found)
      if (e.key == kServerSettingKey)
        if (const auto* text = std::get_if<std::string>(&e.value)) return HttpGameServices::NormalisedUrl(*text);
  return "";
}

void OpenServerAddressPanel(std::function<void(const std::string&)> i_saved) {
  NamePanel::Options o;
  o.root = "ServerPanel";
  o.title = "LEADERBOARD SERVER";
  o.hint = "http://HOST:PORT (empty: this device only)";
  o.ok = "SAVE";
  o.initial = SavedServer();
  o.keyRows = {"1234567890", "qwertyuiop", "asdfghjkl:", "zxcvbnm./-"};
  // Capitals and square brackets have no key in the rows above but pass if they arrive another
  // way; a URL puts the brackets around an IPv6 address.
  o.allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '/' || c == '.' ||
           c == '-' || c == '[' || c == ']';
  };
  o.max = 200;
  o.refused = "Letters, digits and : / . - only";
  o.check = [](const std::string& i_text) -> std::string {
    return i_text.empty() || !HttpGameServices::NormalisedUrl(i_text).empty() ? "" : "An address reads http://HOST:PORT";
  };
  o.fontSize = 28;
  // The callbacks are built before Open has returned a panel, so they share this holder, which is
  // filled last. Get is tested because the object may be gone by then.
  auto panel = std::make_shared<Ref<GameObject>>();
  const auto close = [panel] {
    if (GameObject* shown = panel->Get()) shown->Destroy();
  };
  NamePanel* open = NamePanel::Open(
      [close, saved = std::move(i_saved)](const std::string& i_text) {
        const std::string url = HttpGameServices::NormalisedUrl(i_text);
        if (!SaveStore::Save(kServerSettingKey, url, SaveSettings{kSettingsFile}))
          Debug::Log("Settings : the server could not be saved");
        else
          Debug::Log(url.empty() ? "Settings : no server from the next start"
                                 : "Settings : server " + url + " from the next start");
        close();
        // Runs last, once the panel is told to close, and gets the normalised address, not the
        // typed text.
        if (saved) saved(url);
      },
      close, std::move(o));
  *panel = open->gameObject();
}

HttpGameServices* StartOnlineServices(const std::string& i_commandLineServer) {
  const std::string url = i_commandLineServer.empty() ? SavedServer() : i_commandLineServer;
  if (url.empty()) return nullptr;
  g_online = std::make_unique<HttpGameServices>(url, HttpTransport::MakeDefault());
  // A ranked game's replay, fetched from the board, opens on the watching screen.
  HttpGameServices::SetReplayWatcher([](const std::filesystem::path& i_file) { ReplayWatch::Open(i_file, false); });
  g_online->SetDebugLogging(true);
  g_online->Activate();
  return g_online.get();
}

void StopOnlineServices() { g_online.reset(); }

// A client that exists but is not the active service counts as none.
HttpGameServices* OnlineServices() {
  GameServicesClient* active = &GameServicesClient::Active();
  return g_online && active == g_online.get() ? g_online.get() : nullptr;
}

void AddServerCommands(ScriptRunner& io_runner) {
  io_runner.AddCommand("server", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "server takes no arguments";
    // The answer is the state once every request on its way has its answer.
    if (HttpGameServices* online = OnlineServices()) online->Settle();
    r.Emit({{"server", ServerJson()}});
    return "";
  });
  io_runner.AddCommand("signin", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    std::string name = l.rest;
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) name.pop_back();
    if (name.empty()) return "signin needs a NAME";
    // The callbacks write to these locals by reference, so the answer has to arrive before the
    // handler returns; Settle and the frame loop below wait for it.
    bool answered = false, ok = false;
    std::string reason;
    if (HttpGameServices* online = OnlineServices()) {
      online->Register(name, [&](bool i_ok, const std::string& i_reason) {
        answered = true;
        ok = i_ok;
        reason = i_reason;
      });
      online->Settle();
    } else {
      GameServicesClient::Active().SignIn([&](bool i_ok) {
        answered = true;
        ok = i_ok;
      });
      // The stand-in answers a frame later.
      for (int i = 0; i < 2 && !answered; ++i) r.GetEngine().RunFrame(false);
    }
    nlohmann::json answer = ServerJson();
    // No answer counts as a refusal. A refusal does not stop the run, so the driver has to read
    // ok; reason stays empty when the local service was asked.
    answer["ok"] = answered && ok;
    answer["reason"] = reason;
    r.Emit({{"signin", answer}});
    return "";
  });
}

}  // namespace wf
