// The app: registers the scenes and templates, then runs in a window or headless.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace wf {

class ScriptRunner;

// Every scene and template of the game; called once the engine exists.
void RegisterGame();
// Game commands for scripted runs.
void RegisterGameCommands(ScriptRunner& io_runner);
// The scene a run opens when the command line names none.
std::string DefaultScene();

// i_started: when main() began; a window run reports how long its first frame took from there.
int RunApp(const std::vector<std::string>& i_args, const char* i_argv0,
           std::chrono::steady_clock::time_point i_started = std::chrono::steady_clock::now());

}  // namespace wf
