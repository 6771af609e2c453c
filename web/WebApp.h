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

  WebBackend* _backend = nullptr;  // owned by the engine
  std::unique_ptr<Engine> _engine;
  std::ostringstream _scriptOut;
  std::unique_ptr<ScriptRunner> _runner;
  std::string _answer;
  int _scriptLine = 0;
  bool _isScripted = false;
  bool _isPaused = false;
  bool _isQuit = false;
};

}  // namespace wf
