// The game's program with the widgets demo scene added: the tests drive the engine's widgets
// through the real command line and scripted runs here, so the game itself ships without it.
#include <chrono>
#include <string>
#include <vector>

#include "app/App.h"
#include "tests/app/WidgetsScene.h"

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> args(argv + 1, argv + argc);
  return wf::RunApp(args, argv[0], started, wf::RegisterWidgetsScene);
}
