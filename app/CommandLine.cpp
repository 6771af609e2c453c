/*
 * Turns the program's arguments into one CommandLine value and supplies the usage text.
 * ParseCommandLine walks the arguments left to right, and numbers and dates go through small
 * parsers that take a text as a whole or refuse it. Bad input ends up as a message in the error
 * field, which RunApp tests before any other field and prints together with HelpText. Rules that
 * join two options wait until the walk is over, so they hold in whichever order the options were
 * typed.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/services/HttpGameServices.h"

namespace wf {
namespace {

// The whole text must be the number: "12x" stops at the x, so r.ptr falls short of end and the
// text is refused. from_chars also refuses an empty text, leading blanks, a plus sign and a value
// too large for T, and a minus sign when T is unsigned.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// An empty text is refused up front, because strtod would stop at its start, which is also its
// end, and pass it as 0. strtod does read "nan" and "inf", so callers must test the range, and out
// may be overwritten even when the result is false.
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty() || s.size() > 32) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

// The shape is checked first, so atoi below sees digits alone. The leap rule then decides 29
// February: 2000-02-29 passes because 2000 divides by 400, while 1900-02-29 fails with 29 against
// 28 days.
bool ValidDate(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (s[i] < '0' || s[i] > '9') return false;
  const int y = std::atoi(s.substr(0, 4).c_str());
  const int m = std::atoi(s.substr(5, 2).c_str()), d = std::atoi(s.substr(8, 2).c_str());
  // The month must be in range before it indexes kDays.
  if (m < 1 || m > 12 || d < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

// Works on locals and writes both outputs at the end, so a refused text leaves the caller's values
// as they were. "300:0.9" gives 300 and 0.9; "300" has no colon, so substr takes all of it and
// accuracy stays 1; "300:" is refused for its empty second part.
bool ParseAutoplaySpeed(const std::string& i_text, double& o_cpm, double& o_accuracy) {
  const auto colon = i_text.find(':');
  double cpm = 0, accuracy = 1;
  // The range is written as a negated "inside" test because a comparison with NaN is false: "nan"
  // is refused here, where "below the minimum or above the maximum" would let it through.
  if (!ParseDouble(i_text.substr(0, colon), cpm) || !(cpm >= kMinAutoplayCpm && cpm <= kMaxAutoplayCpm)) return false;
  if (colon != std::string::npos && (!ParseDouble(i_text.substr(colon + 1), accuracy) || !(accuracy >= 0 && accuracy <= 1)))
    return false;
  o_cpm = cpm;
  o_accuracy = accuracy;
  return true;
}

// Stops at the first error and returns what was read so far, so the other fields mean something
// only while error is empty. A repeated option overwrites its earlier value, except --verify,
// which adds to its list.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one that starts with "--", and moves i past it so
    // the loop does not read it as an option. The reference a still names the option afterwards,
    // which the messages rely on.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        cl.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // A folder given as "" would quietly fall back to the default one.
    auto folder = [&](std::string& out) {
      if (value(out) && out.empty()) cl.error = a + " needs a folder name";
    };
    std::string v;
    if (a == "--help" || a == "-h") cl.help = true;
    else if (a == "--version") cl.version = true;
    else if (a == "--headless") cl.headless = true;
    else if (a == "--verbose") cl.verbose = true;
    else if (a == "--script") {
      if (value(cl.script)) {
        // A script implies headless wherever --headless stands or if it is absent. A file that
        // does not exist passes here, since is_directory is then false; RunEngine reports it when
        // opening fails.
        cl.headless = true;
        std::error_code ec;
        if (cl.script.empty()) cl.error = "--script needs a file";
        else if (cl.script != "-" && std::filesystem::is_directory(cl.script, ec))
          cl.error = "--script needs a file, not a folder: " + cl.script;
      }
    } else if (a == "--scene") value(cl.scene);
    else if (a == "--save-dir") folder(cl.saveDir);
    else if (a == "--data-dir") folder(cl.dataDir);
    else if (a == "--server") {
      // When the value is missing, value() has already set its own message; the error.empty() test
      // in the next branch keeps that one. The options below follow the same pattern.
      if (value(v) && !HttpGameServices::NormalisedUrl(v).empty()) cl.server = HttpGameServices::NormalisedUrl(v);
      else if (cl.error.empty()) cl.error = "--server needs an address http://HOST:PORT (or https://)";
    } else if (a == "--seed") {
      std::uint64_t s = 0;
      // Any seed that fits 64 bits counts, 0 included: the optional, not a special number, tells
      // whether one was given.
      if (value(v) && ParseNumber(v, s)) cl.seed = s;
      else if (cl.error.empty()) cl.error = "--seed needs a whole number";
    } else if (a == "--dt") {
      double d = 0;
      // Shorter frames than a millisecond make "seconds" scripts run for ever.
      if (value(v) && ParseDouble(v, d) && d >= kMinFrameTime && d <= kMaxFrameTime) cl.dt = d;
      else if (cl.error.empty()) cl.error = "--dt needs seconds between 0.001 and 1";
    } else if (a == "--frames") {
      long n = 0;
      // A negative count is refused because -1 in this field means the option was not given; 0 is
      // accepted.
      if (value(v) && ParseNumber(v, n) && n >= 0) cl.frames = n;
      else if (cl.error.empty()) cl.error = "--frames needs a whole number";
    } else if (a == "--autoplay") {
      // The fields can be passed directly, as a refused text leaves their defaults in place.
      if (value(v) && ParseAutoplaySpeed(v, cl.autoplayCpm, cl.autoplayAccuracy)) cl.autoplay = true;
      else if (cl.error.empty()) cl.error = "--autoplay needs CPM[:ACCURACY], CPM 1 to 2000 and ACCURACY 0 to 1";
    } else if (a == "--games") {
      long n = 0;
      if (value(v) && ParseNumber(v, n) && n >= 1 && n <= kMaxGames) cl.games = n;
      else if (cl.error.empty()) cl.error = "--games needs a whole number from 1 to 100000";
    } else if (a == "--date") {
      if (value(v) && ValidDate(v)) cl.date = v;
      else if (cl.error.empty()) cl.error = "--date needs a real date as YYYY-MM-DD";
    } else if (a == "--window") {
      int w = 0, h = 0;
      if (value(v)) {
        // "800x600" splits at index 3 into 800 and 600. "800x600x2" is refused, since "600x2" is
        // not wholly a number. Both sizes are stored together or not at all.
        const auto pos = v.find('x');
        if (pos != std::string::npos && ParseNumber(v.substr(0, pos), w) && ParseNumber(v.substr(pos + 1), h) && w >= 100 &&
            h >= 100 && w <= 10000 && h <= 10000) {
          cl.windowWidth = w;
          cl.windowHeight = h;
        } else {
          cl.error = "--window needs WIDTHxHEIGHT";
        }
      }
    } else if (a == "--verify") {
      // Every following argument up to the next option is a replay.
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) cl.verify.push_back(args[++i]);
      if (cl.verify.empty()) cl.error = "--verify needs replay files";
    } else if (a == "--daily") {
      cl.daily = true;
    } else if (a == "--replay") {
      // An empty name is refused because RunEngine reads an empty replay as none asked for.
      if (value(v) && !v.empty()) cl.replay = v;
      else if (cl.error.empty()) cl.error = "--replay needs a replay file";
    } else if (a == "--renderer") {
      if (value(v) && (v == "software" || v == "accelerated")) cl.acceleratedRenderer = v == "accelerated";
      else if (cl.error.empty()) cl.error = "--renderer needs software or accelerated";
    } else {
      // Stray words that belong to no option end up here too.
      cl.error = "unknown option: " + a;
    }
    // Leaving at once keeps the first message from being replaced by a later argument's.
    if (!cl.error.empty()) break;
  }
  // games starts at -1, so 0 or more means --games was given.
  if (cl.error.empty() && cl.games >= 0 && !cl.autoplay) cl.error = "--games needs --autoplay";
  // The day's board is a game screen of its own: no other first scene, and no bot's show on it.
  if (cl.error.empty() && cl.daily && !cl.scene.empty()) cl.error = "--daily opens the day's board, not --scene " + cl.scene;
  if (cl.error.empty() && cl.daily && cl.autoplay) cl.error = "--daily is for a player, not --autoplay";
  return cl;
}

// The limits and defaults quoted here are plain text, as are those in the error messages above: a
// change to a constant or default in CommandLine.h must be repeated by hand in both.
std::string HelpText() {
  return "Usage: wordfuse [options]\n"
         "A word-typing puzzle: type the words on the blocks, chain touching blocks of one colour.\n"
         "\n"
         "Options:\n"
         "  --help              show this help and exit\n"
         "  --version           print the version and exit\n"
         "  --headless          run without a window or audio device, on a virtual clock\n"
         "  --script FILE       run the commands of FILE headless ('-' reads standard input)\n"
         "  --scene NAME        the scene to open first\n"
         "  --seed N            seed of the random source (same seed, same game)\n"
         "  --dt S              seconds per frame on the headless clock, 0.001 to 1 (default 1/60)\n"
         "  --frames N          without a script: run N frames, then quit\n"
         "  --verbose           a window run also prints its debug log on the terminal\n"
         "  --save-dir DIR      folder for the save files (default: the user's data folder)\n"
         "  --data-dir DIR      the game's data folder (default: found next to the program)\n"
         "  --date YYYY-MM-DD   the local date the game sees (records)\n"
         "  --server URL        sign in, submit replays and read the leaderboards on this server\n"
         "                      (http://HOST:PORT); without it the game keeps them locally\n"
         "  --window WxH        initial window size in pixels (default: 85% of the display's\n"
         "                      usable height at 720:1280, at least 450x800 where it fits)\n"
         "  --renderer R        how the window draws: software (default; the lightest, no GL) or\n"
         "                      accelerated (through the graphics driver)\n"
         "  --autoplay CPM[:A]  a bot plays at CPM characters per minute (1 to 2000), typing the share A\n"
         "                      of its words right (0 to 1, default 1); in a window it is an attract\n"
         "                      mode the first key or click leaves\n"
         "  --games N           with --headless --autoplay: play N games (1 to 100000, default 1) and\n"
         "                      print one JSON line per game: seed, score, level, gameTime, totalChar,\n"
         "                      words, records\n"
         "  --daily             open on the day's shared board: every player of the UTC day is dealt\n"
         "                      the same blocks and words (the first finished one a day counts;\n"
         "                      later ones are practice); --date fixes the day\n"
         "  --verify FILE...    re-run each replay (.wfr) headless and print one JSON line each: file,\n"
         "                      valid, score, level, letters, gameTime, rulesVersion, reason; exit 0\n"
         "                      only when every one is valid\n"
         "  --replay FILE       watch a replay (.wfr) on the game screen: 1, 2, 4 the speed, Space or P\n"
         "                      pauses, the arrows jump 5 s, the bar jumps where it is hit, Esc quits\n"
         "                      to the title\n"
         "\n"
         "A window run writes its debug log to wordfuse.log in the save folder (the run before keeps\n"
         "wordfuse.log.1); headless runs write it to standard error.\n"
         "\n"
         "Script commands (one per line; blank lines and lines starting with # are skipped):\n"
         "  frames N | seconds S | tap X Y | click NAME | keys TEXT | wheel LINES | slide NAME VALUE\n"
         "  press Backspace|Enter|Escape|Tab|Shift+Tab|Up|Down|Left|Right|PageUp|PageDown|Home|End\n"
         "  app pause|resume|blur|focus|quit | scene NAME | log | screenshot FILE\n"
         "  presents            frames shown so far and frames run: {\"presents\": N, \"frames\": M}\n"
         "  autoplay S [CPM[:A]] the bot plays for S seconds (default speed: --autoplay's, or 200)\n"
         "  daily               start the day's board, as the title's DAILY: {\"daily\": DATE, \"mode\", \"seed\"}\n"
         "  clipboard           what the share button copied: {\"clipboard\": TEXT}\n"
         "  ui                  every widget on the canvases: path, shown, pos, text, picture, value, focus\n"
         "  server              the online services: {\"server\": {\"url\", \"signedIn\", \"player\", \"queued\"}}\n"
         "  signin NAME         register NAME on the server (or sign in with the kept player)\n";
}

}  // namespace wf
