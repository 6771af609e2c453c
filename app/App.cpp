#include "app/App.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/bot/Autoplay.h"
#include "app/CommandLine.h"
#include "app/script/GameCommands.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/RecordScene.h"
#include "app/scenes/StatsScene.h"
#include "app/ReplayCheck.h"
#include "app/scenes/ReplayWatch.h"
#include "app/script/ScriptRunner.h"
#include "app/script/ServerCommands.h"
#include "app/scenes/TitleScene.h"
#include "app/scenes/TrophiesScene.h"
#include "screens/UITitle.h"
#include "core/DailyBoard.h"
#include "core/InitManager.h"
#include "save/RecordData.h"
#include "save/StatsData.h"
#include "sound/SoundObject.h"
#include "platform/Time.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/present/FramePacer.h"
#ifndef __EMSCRIPTEN__
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#endif

namespace wf {

void RegisterGame() {
  RegisterSoundTemplates();
  RegisterGameScene();
  RegisterTitleScene();
  RegisterRecordScene();
  RegisterTrophiesScene();
#ifdef __EMSCRIPTEN__
  // The page has no command line: the address the settings keep is the only one.
  StartOnlineServices("");
#endif
  ReplayWatch::RegisterScene();
  RegisterStatsScene();
  // The stats' totals show the daily streak the records keep, counted to the UTC day.
  StatsData::SetDailyStreakSource([]() -> std::optional<std::int32_t> {
    const RecordData* records = InitManager::GetRecordData();
    if (!records) return std::nullopt;
    return DailyBoard::Streak(*records, Time::TodayUtc());
  });
}

void RegisterGameCommands(ScriptRunner& io_runner) {
  AddGameCommands(io_runner);
  AddServerCommands(io_runner);
}

std::string DefaultScene() { return "Title"; }

std::filesystem::path XdgSaveDir(const char* i_xdgDataHome, const char* i_home) {
  const auto absolute = [](const char* i_value) { return i_value && i_value[0] == '/'; };
  std::filesystem::path base;
  if (absolute(i_xdgDataHome)) base = i_xdgDataHome;
  else if (absolute(i_home)) base = std::filesystem::path(i_home) / ".local/share";
  else return {};
  return base / "Wordfuse" / "wordfuse";
}

// A page has no command line and no window of SDL's: web/WebApp runs the game there.
#ifndef __EMSCRIPTEN__
namespace {

const char* const kLogFileName = "wordfuse.log";
// A headless bot game that has not ended after this much game clock is stuck.
constexpr double kMaxBotGameSeconds = 4 * 3600;

// SDL_GetPrefPath reads XDG_DATA_HOME too, but takes an empty one for the root folder and a
// relative one from wherever the game was started: on the XDG desktops the game places the folder
// itself, its own two levels owner-only as SDL makes them.
std::filesystem::path DefaultSaveDir() {
#if defined(__unix__) && !defined(__APPLE__)
  const std::filesystem::path xdg = XdgSaveDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!xdg.empty()) {
    std::error_code ec;
    for (const std::filesystem::path& dir : {xdg.parent_path(), xdg})
      if (std::filesystem::create_directories(dir, ec)) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    if (std::filesystem::is_directory(xdg, ec)) return xdg;
    Debug::Log("Save Folder Create Failed : " + xdg.string());
    return std::filesystem::current_path();
  }
#endif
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

int RunEngine(const CommandLine& cl, EngineOptions options, std::chrono::steady_clock::time_point started,
              const std::function<void()>& i_moreScenes);

}  // namespace

int RunApp(const std::vector<std::string>& i_args, const char* i_argv0, std::chrono::steady_clock::time_point i_started,
           const std::function<void()>& i_moreScenes) {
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
  if (!cl.verify.empty()) {
    // Only the verdicts go to standard output; the re-runs' debug log stays quiet.
    Debug::SetEcho(cl.verbose);
    return VerifyReplays(cl.verify, options.dataDir, std::cout);
  }
  options.saveDir = cl.saveDir.empty() ? DefaultSaveDir() : std::filesystem::path(cl.saveDir);

  StartLog(cl, options.saveDir);
  // Where the game reads its data from: the one line a maintainer needs when a table is missing.
  Debug::Log("Data Folder : " + options.dataDir.string());
  const int status = RunEngine(cl, std::move(options), i_started, i_moreScenes);
  EndLog(cl);
  return status;
}

namespace {

// The window's frame loop: the game steps sixty times a second on the real clock, and the engine's
// frame pacer (platform/present/FramePacer) says when the loop sleeps (until input arrives or a
// tick is due, through the backend's WaitUntil) and which frames it looks at, so a still screen
// leaves the processor idle and a key is answered without waiting for the tick.
void RunWindow(Engine& io_engine, SdlBackend& io_window, long i_frames, std::chrono::steady_clock::time_point i_started) {
  FramePacer& pacer = io_engine.Pacer();
  const double start = io_window.Now();
  pacer.StartLoop(start);
  // The game's own clock: every frame is one tick of it, whenever the real clock runs the frame,
  // so a game plays the same in a window as headless and its replay re-runs it.
  double clock = start;
  bool shown = false;
  long run = 0;
  const auto more = [&] { return (i_frames < 0 || run < i_frames) && !io_engine.QuitRequested(); };
  const auto frame = [&](bool i_look) {
    io_window.SetFrameClock(clock);
    io_engine.RunFrame(i_look);
    clock += FramePacer::kTick;
    ++run;
    if (!shown && io_engine.PresentCount() > 0) {
      shown = true;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - i_started);
      Debug::Notice("First frame presented : " + std::to_string(ms.count()) + " ms");
    }
  };
  while (more()) {
    if (const auto until = pacer.WaitBefore()) io_window.WaitUntil(*until);
    const FramePacer::Frames frames = pacer.FramesToRun(io_window.Now());
    for (std::size_t k = 0; k < frames.count && more(); ++k) frame(frames.look[k]);
    if (const auto until = pacer.WaitAfter()) io_window.WaitUntil(*until);
  }
  Debug::Log("Window Closed : " + std::to_string(io_engine.FrameCount()) + " frames, " +
             std::to_string(io_engine.PresentCount()) + " presented; caches hold " + io_window.CacheReport());
}

int RunEngine(const CommandLine& cl, EngineOptions options, std::chrono::steady_clock::time_point started,
              const std::function<void()>& i_moreScenes) {
  options.seedGiven = cl.seed.has_value();
  options.seed = cl.seed.value_or(0);
  options.version = WORDFUSE_VERSION;
  options.date = cl.date;
  options.frameTime = static_cast<float>(cl.dt);
  // A window steps the game one fixed tick a frame, as a headless run does.
  if (!cl.headless) options.tickSeconds = FramePacer::kTick;

  std::unique_ptr<Backend> backend;
  SdlBackend* window = nullptr;
  if (cl.headless) {
    backend = std::make_unique<HeadlessBackend>(cl.dt);
  } else {
    SdlBackendOptions wopt;
    wopt.windowWidth = cl.windowWidth;
    wopt.windowHeight = cl.windowHeight;
    wopt.renderer = cl.acceleratedRenderer ? SdlRenderer::Accelerated : SdlRenderer::Software;
    auto sdl = std::make_unique<SdlBackend>(wopt);
    window = sdl.get();
    backend = std::move(sdl);
  }
  Engine engine(std::move(backend), options);
  RegisterGame();
  if (i_moreScenes) i_moreScenes();
  // The day's board opens through the title, as its DAILY button does.
  if (cl.daily) UITitle::OpenDailyAtStart();
  const std::string scene = cl.daily ? std::string("Title") : cl.scene.empty() ? DefaultScene() : cl.scene;
  if (!engine.HasScene(scene)) {
    std::cerr << "wordfuse: no scene named " << scene << "\n";
    return 2;
  }
  // A replay to watch opens on its own screen; back from it is the title.
  if (cl.replay.empty()) engine.QueueScene(scene);
  else ReplayWatch::Open(cl.replay, false);
  // The online services, when a server is named, before the first frame signs in.
  StartOnlineServices(cl.server);

  // The bot: a window's attract mode, a headless run's player; a script runs it on demand.
  // A script's bot is made here, resting, before any screen: its keys then reach the game before
  // the screen's own updates of the tick, as a player's input (taken before every update) and a
  // replay's re-run do. One made later, mid-game, would type after them and its game's replay
  // would not re-run alike.
  Autoplay* bot = nullptr;
  if (cl.autoplay || !cl.script.empty()) {
    const std::uint64_t seed = cl.seed.value_or(cl.headless || !cl.autoplay ? 1 : Random::Next());
    bot = BuildAutoplay(static_cast<float>(cl.autoplayCpm), static_cast<float>(cl.autoplayAccuracy), seed);
    bot->SetAttractMode(cl.autoplay && !cl.headless);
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
  } else if (cl.headless) {
    const long frames = cl.frames < 0 ? 600 : cl.frames;
    for (long i = 0; i < frames && !engine.QuitRequested(); ++i) engine.RunFrame();
  } else {
    RunWindow(engine, *window, cl.frames, started);
  }
  // The run ends as a closed app does.
  engine.NotifyQuit();
  StopOnlineServices();
  return status;
}

}  // namespace

#endif  // __EMSCRIPTEN__

}  // namespace wf
