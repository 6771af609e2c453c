#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/script/ScriptRunner.h"
#include "fuzz/FuzzInputs.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/headless/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace wf {
namespace {

constexpr double kFrameTime = 1.0 / 60;

enum Broken {
  kAnswerNotJson = 1 << 0,  // an answer line that is not one JSON object
};

// The frames a line asks for, as far as the fuzz budget is concerned: none for a line that only
// looks, one for a line that runs a frame, the count for "frames", and for "seconds" and
// "autoplay" (the bot plays on for its seconds) the frames of their seconds. A number that does
// not parse costs nothing (the line is refused).
long FramesAsked(const std::string& i_line) {
  std::istringstream split(i_line);
  std::string command, arg;
  split >> command >> arg;
  if (command == "frames") {
    long n = 0;
    return ScriptRunner::ParseInt(arg, n) ? n : 0;
  }
  if (command == "seconds" || command == "autoplay") {
    double s = 0;
    return ScriptRunner::ParseFloat(arg, s) && s > 0 ? static_cast<long>(std::ceil(std::fmin(s, 1e9) / kFrameTime)) + 1 : 0;
  }
  return 1;
}

bool IsScreenshot(const std::string& i_line) {
  std::istringstream split(i_line);
  std::string command;
  split >> command;
  return command == "screenshot";
}

int CheckAnswers(const std::string& i_out) {
  std::istringstream lines(i_out);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return kAnswerNotJson;
  }
  return 0;
}

}  // namespace

int FuzzScript(const std::uint8_t* i_data, std::size_t i_size) {
  Debug::SetEcho(false);
  const fs::path oldSaves = SaveStore::Folder();
  const fs::path saves = FuzzScratchFolder() / "saves";
  std::error_code ec;
  fs::remove_all(saves, ec);
  fs::create_directories(saves, ec);

  int broken = 0;
  {
    EngineOptions o;
    o.dataDir = WORDFUSE_FUZZ_DATA_DIR;
    o.saveDir = saves;
    o.seed = 1;
    o.seedGiven = true;
    o.frameTime = static_cast<float>(kFrameTime);
    o.date = "2026-01-01";
    Engine engine(std::make_unique<HeadlessBackend>(kFrameTime), o);
    RegisterGame();
    engine.QueueScene(DefaultScene());
    std::ostringstream out;
    ScriptRunner runner(engine, out);
    RegisterGameCommands(runner);

    const std::string_view text(reinterpret_cast<const char*>(i_data), i_size);
    long frames = 0;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size() && number < kMaxScriptLines && !runner.Finished()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      const std::string line(text.substr(start, end - start));
      start = end + 1;
      ++number;
      const long asked = FramesAsked(line);
      if (IsScreenshot(line) || asked > kMaxScriptFrames - frames) continue;
      frames += asked;
      runner.RunLine(line, number);
      broken |= CheckAnswers(out.str());
      out.str("");
    }
    SaveStore::CloseAll();
  }
  SaveStore::SetFolder(oldSaves);
  Debug::Clear();
  return broken;
}

}  // namespace wf
