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
  std::string date;                       // YYYY-MM-DD
  int windowWidth = 0, windowHeight = 0;  // --window; 0: sized to the display (platform/WindowSize.h)
  bool acceleratedRenderer = false;       // --renderer accelerated: the window draws through the GPU
  long frames = -1;                       // without a script: frames to run (-1: headless 600, a window until closed)
  bool autoplay = false;                  // the bot plays (attract mode in a window)
  double autoplayCpm = 200;               // its typing speed, characters per minute
  double autoplayAccuracy = 1;            // its share of words typed right
  long games = -1;                        // headless bot: games to play (-1: one)
  std::string server;                     // --server: the leaderboard server's address; empty: the local stand-in
  bool daily = false;                     // --daily: open on the day's shared board
  std::string replay;                     // --replay: a replay (.wfr) to watch, opened at start
  std::vector<std::string> verify;        // --verify: the replays to check, each re-run headless
  std::string error;                      // set when the line could not be read
};

// The range --dt accepts, in seconds.
constexpr double kMinFrameTime = 0.001;
constexpr double kMaxFrameTime = 1.0;

// The bot's bounds: typing speed and games of a headless run.
constexpr double kMinAutoplayCpm = 1, kMaxAutoplayCpm = 2000;
constexpr long kMaxGames = 100000;

// Reads "CPM" or "CPM:ACCURACY" (the --autoplay value and the autoplay command's); false when
// the text is not that or a number lies outside its bounds.
bool ParseAutoplaySpeed(const std::string& i_text, double& o_cpm, double& o_accuracy);

CommandLine ParseCommandLine(const std::vector<std::string>& i_args);
std::string HelpText();

}  // namespace wf
