// The online game services in the app: the client started from --server (or the settings'
// server line), and the scripted commands that look at it ("server", "signin NAME").
#pragma once

#include <functional>
#include <string>

namespace wf {

class HttpGameServices;
class ScriptRunner;

// Starts the online client for the address given on the command line, else the one the
// settings keep ("server" in server.dat); neither: the local stand-in stays. Call once the engine
// runs, before the first frame. The client lives until StopOnlineServices.
HttpGameServices* StartOnlineServices(const std::string& i_commandLineServer);
void StopOnlineServices();
// The online client when one is the active game services, else none.
HttpGameServices* OnlineServices();

// The settings' key for the server's address.
inline constexpr const char* kServerSettingKey = "server";

// The settings' server address as kept in server.dat; empty: none.
std::string SavedServer();
// The settings' Server line: a panel takes an address (empty: this device only), keeps it in
// server.dat for the next start and hands it to i_saved.
void OpenServerAddressPanel(std::function<void(const std::string& i_saved)> i_saved);

void AddServerCommands(ScriptRunner& io_runner);

}  // namespace wf
