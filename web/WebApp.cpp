#include "web/WebApp.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/bot/Autoplay.h"
#include "app/ReplayCheck.h"
#include "app/scenes/SavesNotKept.h"
#include "app/script/ScriptRunner.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/web/WebBackend.h"

extern "C" {
void wf_js_start(const char* i_saveFolder);
int wf_js_flag(const char* i_name);
int wf_js_storage_refused();
void wf_js_sync();
double wf_js_now();
void wf_js_frame_time(double i_ms, int i_ticks);
}

namespace wf {
namespace {

WebApp* g_app = nullptr;

void RunAnimationFrame(void* i_app) { static_cast<WebApp*>(i_app)->AnimationFrame(); }

}  // namespace

WebApp::WebApp() {
  g_app = this;
  wf_js_start(kSaveFolder);
  _isScripted = wf_js_flag("script") != 0;
  // The debug log names every dealt word: the browser's console shows it only when asked.
  Debug::SetEcho(wf_js_flag("verbose") != 0);
  EngineOptions options;
  options.dataDir = kDataFolder;
  options.saveDir = kSaveFolder;
  options.version = WORDFUSE_VERSION;
  if (_isScripted) {
    // As a headless scripted run: the same seed, the same frame clock.
    options.seedGiven = true;
    options.seed = 1;
  } else {
    options.tickSeconds = kTick;
  }
  // The frame time a scripted run steps by default (its --dt), so the clocks of the two agree to the bit.
  auto backend = std::make_unique<WebBackend>(_isScripted, 1.0 / 60);
  _backend = backend.get();
  _engine = std::make_unique<Engine>(std::move(backend), options);
  RegisterGame();
  if (wf_js_storage_refused() != 0) {
    Debug::Log("Saves Not Kept : the browser refused the page its storage");
    SetSavesNotKept(true);
  }
  _engine->QueueScene(DefaultScene());
  // A script's bot, resting, made before any screen as a scripted run makes it: its keys then
  // reach the game before the screens' updates of the tick, so its games are the desktop's.
  if (_isScripted) BuildAutoplay(200, 1, 1)->SetEnabled(false);
  _runner = std::make_unique<ScriptRunner>(*_engine, _scriptOut);
  RegisterGameCommands(*_runner);
  Debug::Log(std::string("Data Folder : ") + kDataFolder);
}

WebApp::~WebApp() {
  if (g_app == this) g_app = nullptr;
}

WebApp* WebApp::Current() { return g_app; }

void WebApp::Start() { emscripten_set_main_loop_arg(RunAnimationFrame, this, 0, 0); }

void WebApp::AnimationFrame() {
  if (_isQuit) return;
  if (_isScripted) {
    // A scripted page moves only when its script says so; the canvas still follows the page.
    _backend->RedrawIfAsked();
    return;
  }
  const double start = wf_js_now();
  const int ticks = TicksOwed(start);
  for (int i = 0; i < ticks && !_isQuit; ++i) _engine->RunFrame();
  _backend->Show();
  _backend->RedrawIfAsked();
  wf_js_frame_time((wf_js_now() - start) * 1000.0, ticks);
  AfterChange();
}

int WebApp::TicksOwed(double i_now) {
  if (_lastFrameTime < 0 || !(i_now >= _lastFrameTime)) {
    _lastFrameTime = i_now;
    _owed = 0;
    return 1;
  }
  _owed += i_now - _lastFrameTime;
  _lastFrameTime = i_now;
  int ticks = static_cast<int>(std::floor((_owed + kTickSlack) / kTick));
  if (ticks > kMostTicks) {
    ticks = kMostTicks;
    _owed = 0;
    return ticks;
  }
  _owed -= ticks * kTick;
  return ticks;
}

void WebApp::AfterChange() { wf_js_sync(); }

const std::string& WebApp::Script(const std::string& i_line) {
  _scriptOut.str("");
  _scriptOut.clear();
  if (_runner->Finished()) {
    _runner->Emit({{"error", "the run has ended"}, {"line", _scriptLine + 1}});
  } else {
    ++_scriptLine;
    const std::string error = _runner->RunLine(i_line, _scriptLine);
    if (!error.empty()) _runner->Emit({{"error", error}, {"line", _scriptLine}});
    if (_runner->Finished()) _isQuit = true;
  }
  _answer = _scriptOut.str();
  _backend->Show();
  AfterChange();
  return _answer;
}

void WebApp::Pause(bool i_pause) {
  // A hidden page gets no animation frames: the pause is handled at once, as a phone's is.
  if (_isQuit || _isPaused == i_pause) return;
  _isPaused = i_pause;
  _engine->Deliver(PlatformEvent::Of(i_pause ? PlatformEvent::Type::Pause : PlatformEvent::Type::Resume));
  AfterChange();
}

void WebApp::Quit() {
  if (_isQuit) return;
  _isQuit = true;
  _engine->NotifyQuit();
  AfterChange();
}

}  // namespace wf

// Called by the page (web/WordfusePre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* wf_web_script(const char* i_line) {
  static const std::string kNone;
  wf::WebApp* app = wf::WebApp::Current();
  return app ? app->Script(i_line ? i_line : "").c_str() : kNone.c_str();
}

EMSCRIPTEN_KEEPALIVE void wf_web_pause(int i_pause) {
  if (wf::WebApp* app = wf::WebApp::Current()) app->Pause(i_pause != 0);
}

EMSCRIPTEN_KEEPALIVE void wf_web_quit() {
  if (wf::WebApp* app = wf::WebApp::Current()) app->Quit();
}

// A verifying page (index.html?verify) runs no game of its own: each replay file named (one a
// line, in the page's file system) is re-run as `wordfuse --verify` re-runs it, and the JSON
// lines it prints are the answer.
EMSCRIPTEN_KEEPALIVE const char* wf_web_verify(const char* i_files) {
  static std::string answer;
  if (wf::WebApp::Current()) {
    answer = "{\"error\":\"a game is running on this page: open it with ?verify\"}\n";
    return answer.c_str();
  }
  std::vector<std::string> files;
  std::istringstream lines(i_files ? i_files : "");
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) files.push_back(line);
  std::ostringstream out;
  wf::VerifyReplays(files, wf::WebApp::kDataFolder, out);
  answer = out.str();
  return answer.c_str();
}
}
