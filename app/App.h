// The app: registers the scenes and templates, then runs in a window or headless.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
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

// The per-user folder of saves and the log where the XDG base directories put it (Linux and the
// other Unix desktops), from the values of XDG_DATA_HOME and HOME (null when unset):
// $XDG_DATA_HOME/Wordfuse/wordfuse, or $HOME/.local/share/Wordfuse/wordfuse when XDG_DATA_HOME is
// unset, empty or relative (the XDG rules read all three as unset). Empty when HOME, too, names no
// absolute folder.
std::filesystem::path XdgSaveDir(const char* i_xdgDataHome, const char* i_home);

// i_started: when main() began; a window run reports how long its first frame took from there.
// i_moreScenes registers scenes besides the game's, once the engine exists: the game passes none;
// a program of the tests built on the same app adds its demo scenes there.
int RunApp(const std::vector<std::string>& i_args, const char* i_argv0,
           std::chrono::steady_clock::time_point i_started = std::chrono::steady_clock::now(),
           const std::function<void()>& i_moreScenes = {});

}  // namespace wf
