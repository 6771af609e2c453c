#include "app/App.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <fstream>
#include <iostream>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameCommands.h"
#include "app/GameScene.h"
#include "app/RecordScene.h"
#include "app/ScriptRunner.h"
#include "app/TitleScene.h"
#include "app/WidgetsScene.h"
#include "sound/SoundObject.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#ifndef __EMSCRIPTEN__
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#endif

namespace wf {

void RegisterGame() {
  RegisterSoundTemplates();
  RegisterWidgetsScene();
  RegisterGameScene();
  RegisterTitleScene();
  RegisterRecordScene();
}

void RegisterGameCommands(ScriptRunner& io_runner) { AddGameCommands(io_runner); }

std::string DefaultScene() { return "Title"; }

// A page has no command line and no window of SDL's: web/WebApp runs the game there.
#ifndef __EMSCRIPTEN__
namespace {

const char* const kLogFileName = "wordfuse.log";
// A headless bot game that has not ended after this much game clock is stuck.
constexpr double kMaxBotGameSeconds = 4 * 3600;

std::filesystem::path DefaultSaveDir() {
  char* pref = SDL_GetPrefPath("Wordfuse", "wordfuse");
  if (!pref) return std::filesystem::current_path();
  std::filesystem::path p(pref);
  SDL_free(pref);
  return p;
}

// A player's terminal is no place for the debug log (it names every dealt word): a window run
// keeps it in the save folder, and echoes it only when asked. Headless runs are read by scripts
// and keep it on standard error.
void StartLog(const CommandLine& i_cl, const std::filesystem::path& i_saveDir) {
  if (i_cl.headless) return;
  Debug::SetEcho(i_cl.verbose);
  const std::filesystem::path file = i_saveDir / kLogFileName;
  if (!Debug::OpenFile(file)) std::cerr << "wordfuse: cannot write the log file " << file.string() << "\n";
}

void EndLog(const CommandLine& i_cl) {
  if (i_cl.headless) return;
  Debug::CloseFile();
  Debug::SetEcho(true);
}

int RunEngine(const CommandLine& cl, EngineOptions options);

}  // namespace

int RunApp(const std::vector<std::string>& i_args, const char* i_argv0) {
  const CommandLine cl = ParseCommandLine(i_args);
  if (!cl.error.empty()) {
    std::cerr << "wordfuse: " << cl.error << "\n" << HelpText();
    return 2;
  }
  if (cl.help) {
    std::cout << HelpText();
    return 0;
  }
  if (cl.version) {
    std::cout << "wordfuse " << WORDFUSE_VERSION << "\n";
    return 0;
  }

  EngineOptions options;
  options.dataDir = cl.dataDir.empty() ? DefaultDataDir(i_argv0) : std::filesystem::path(cl.dataDir);
  options.saveDir = cl.saveDir.empty() ? DefaultSaveDir() : std::filesystem::path(cl.saveDir);

  StartLog(cl, options.saveDir);
  // Where the game reads its data from: the one line a maintainer needs when a table is missing.
  Debug::Log("Data Folder : " + options.dataDir.string());
  const int status = RunEngine(cl, std::move(options));
  EndLog(cl);
  return status;
}

namespace {

int RunEngine(const CommandLine& cl, EngineOptions options) {
  options.seedGiven = cl.seed.has_value();
  options.seed = cl.seed.value_or(0);
  options.version = WORDFUSE_VERSION;
  options.date = cl.date;
  options.frameTime = static_cast<float>(cl.dt);

  std::unique_ptr<Backend> backend;
  if (cl.headless) {
    backend = std::make_unique<HeadlessBackend>(cl.dt);
  } else {
    SdlBackendOptions wopt;
    wopt.windowWidth = cl.windowWidth;
    wopt.windowHeight = cl.windowHeight;
    backend = std::make_unique<SdlBackend>(wopt);
  }
  Engine engine(std::move(backend), options);
  RegisterGame();
  const std::string scene = cl.scene.empty() ? DefaultScene() : cl.scene;
  if (!engine.HasScene(scene)) {
    std::cerr << "wordfuse: no scene named " << scene << "\n";
    return 2;
  }
  engine.QueueScene(scene);

  // The bot: a window's attract mode, a headless run's player; a script runs it on demand.
  Autoplay* bot = nullptr;
  if (cl.autoplay) {
    const std::uint64_t seed = cl.seed.value_or(cl.headless ? 1 : Random::Next());
    bot = BuildAutoplay(static_cast<float>(cl.autoplayCpm), static_cast<float>(cl.autoplayAccuracy), seed);
    bot->_isLeaveOnInput = !cl.headless;
    if (!cl.script.empty()) bot->SetEnabled(false);
  }

  int status = 0;
  if (!cl.script.empty()) {
    ScriptRunner runner(engine, std::cout);
    RegisterGameCommands(runner);
    if (cl.script == "-") {
      status = runner.Run(std::cin);
    } else {
      std::ifstream in(cl.script);
      if (!in) {
        std::cerr << "wordfuse: cannot read script " << cl.script << "\n";
        return 2;
      }
      status = runner.Run(in);
    }
  } else if (bot && cl.headless) {
    const long games = cl.games < 0 ? 1 : cl.games;
    bot->_delGameEnd.Add([](const Autoplay::GameResult& r) { std::cout << Autoplay::ResultJson(r).dump() << std::endl; });
    double gameStart = engine.Now();
    std::int32_t played = 0;
    while (bot->GamesPlayed() < games && !engine.QuitRequested()) {
      engine.RunFrame();
      if (bot->GamesPlayed() != played) {
        played = bot->GamesPlayed();
        gameStart = engine.Now();
      } else if (engine.Now() - gameStart > kMaxBotGameSeconds) {
        std::cerr << "wordfuse: the bot's game " << played + 1 << " has not ended after " << kMaxBotGameSeconds << " seconds\n";
        status = 1;
        break;
      }
    }
  } else if (cl.headless || cl.frames >= 0) {
    const long frames = cl.frames < 0 ? 600 : cl.frames;
    for (long i = 0; i < frames && !engine.QuitRequested(); ++i) engine.RunFrame();
  } else {
    while (!engine.QuitRequested()) engine.RunFrame();
  }
  // The run ends as a closed app does.
  engine.NotifyQuit();
  return status;
}

}  // namespace

#endif  // __EMSCRIPTEN__

}  // namespace wf
