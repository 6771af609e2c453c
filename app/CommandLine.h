// The command line of the wordfuse executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wf {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool verbose = false;  // a window run echoes its debug log to the terminal
  std::string script;    // file, or "-" for standard input
  std::string scene;     // launch scene
  std::optional<std::uint64_t> seed;
  double dt = 1.0 / 60;  // headless frame time
  std::string saveDir;
  std::string dataDir;
  std::string date;  // YYYY-MM-DD
  int windowWidth = 450, windowHeight = 800;
  long frames = -1;   // without a script: frames to run (-1: headless 600, a window until closed)
  std::string error;  // set when the line could not be read
};

// The range --dt accepts, in seconds.
constexpr double kMinFrameTime = 0.001;
constexpr double kMaxFrameTime = 1.0;

CommandLine ParseCommandLine(const std::vector<std::string>& i_args);
std::string HelpText();

}  // namespace wf
