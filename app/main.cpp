#include <chrono>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
  // Read first: the start-up time a window run reports counts from here.
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> args(argv + 1, argv + argc);
  return wf::RunApp(args, argv[0], started);
}
