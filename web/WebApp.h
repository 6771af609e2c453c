// The game in a browser page: builds the engine on the web backend, runs one engine frame per
// animation frame (or, for a scripted page, only the frames its script asks for), answers script
// lines from the page, and turns the page being hidden, shown and left into pause, resume and quit.
#pragma once

#include <memory>
#include <sstream>
#include <string>

namespace wf {

class Engine;
class ScriptRunner;
class WebBackend;

class WebApp {
 public:
  // The game steps whole 1/60 s ticks, as in a window and headless, whatever the screen's rate:
  // a frame runs as many as the time since the last owes (on a 120 Hz screen one every other
  // frame). After a stall (the page hidden, a slow frame) at most kMostTicks are run and the rest
  // let go, so the game does not race to catch up.
  static constexpr double kTick = 1.0 / 60;
  static constexpr int kMostTicks = 4;
  // Animation frames come a little early or late: a frame within this of its tick runs it, the
  // difference carried to the next.
  static constexpr double kTickSlack = 0.002;

  // The page's save folder: mounted on the browser's storage before the game starts.
  static constexpr const char* kSaveFolder = "/save";
  static constexpr const char* kDataFolder = "/data";

  WebApp();
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  static WebApp* Current();

  // Starts the animation-frame loop; the app lives on after main returns.
  void Start();
  void AnimationFrame();
  // One script line answered as the scripted runs answer it: each JSON line it writes.
  const std::string& Script(const std::string& i_line);
  void Pause(bool i_pause);
  void Quit();

 private:
  void AfterChange();
  // The game ticks the real time since the last animation frame owes, at most kMostTicks.
  int TicksOwed(double i_now);

  WebBackend* _backend = nullptr;  // owned by the engine
  std::unique_ptr<Engine> _engine;
  std::ostringstream _scriptOut;
  std::unique_ptr<ScriptRunner> _runner;
  std::string _answer;
  int _scriptLine = 0;
  double _lastFrameTime = -1;  // the page's clock at the last animation frame; -1 before the first
  double _owed = 0;            // real time not yet ticked, in seconds (a little below 0 at times)
  bool _isScripted = false;
  bool _isPaused = false;
  bool _isQuit = false;
};

}  // namespace wf
