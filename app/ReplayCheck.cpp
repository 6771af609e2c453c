#include "app/ReplayCheck.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <system_error>

namespace wf {

std::string RulesVersionText(std::uint64_t i_version) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(i_version));
  return text;
}

}  // namespace wf

#include <unistd.h>

#include "app/App.h"
#include "core/GameManager.h"
#include "platform/BitCast.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#ifdef __EMSCRIPTEN__
// The browser build re-runs on a backend of its own with the same clock (no SDL to draw with).
#include "platform/web/CheckBackend.h"
#else
#include "platform/headless/HeadlessBackend.h"
#endif
#include "save/ReplayStore.h"
#include "screens/UIGameMenuBar.h"
#include "screens/UIGameMenuPanel.h"
#include "screens/UIInputPanel.h"
#include "screens/UIPanelTutorial.h"

namespace wf {

namespace {

#ifdef __EMSCRIPTEN__
using RerunBackend = CheckBackend;
#else
using RerunBackend = HeadlessBackend;
#endif

bool IsAppInput(ReplayInput i_input) {
  return i_input == ReplayInput::AppPause || i_input == ReplayInput::AppResume || i_input == ReplayInput::Blur ||
         i_input == ReplayInput::Focus;
}

// Hands the replay's inputs to the game screen, each in the tick it was recorded in: the keys
// and buttons through the same handlers the player's keys and taps reach, before the screen's
// own updates of the tick (this object is older than the screen, so it updates first); what the
// app was told (background, focus) through the backend, as the frame's poll delivers it.
class ReplayPlayer : public Component {
 public:
  const Replay* _replay = nullptr;
  std::size_t _next = 0;

  void Update() override {
    GameManager* game = GameManager::Instance();
    if (!game || !_replay) return;
    while (_next < _replay->events.size() && _replay->events[_next].tick <= game->CurTick()) {
      const ReplayEvent& e = _replay->events[_next];
      if (IsAppInput(e.input)) break;  // handed over before the frame by PushAppInputs
      ++_next;
      Apply(e);
    }
  }

  void PushAppInputs(RerunBackend& io_backend, std::uint32_t i_tick) {
    while (_next < _replay->events.size() && _replay->events[_next].tick <= i_tick && IsAppInput(_replay->events[_next].input)) {
      PlatformEvent p;
      switch (_replay->events[_next].input) {
        case ReplayInput::AppPause: p.type = PlatformEvent::Type::Pause; break;
        case ReplayInput::AppResume: p.type = PlatformEvent::Type::Resume; break;
        case ReplayInput::Blur: p.type = PlatformEvent::Type::FocusLost; break;
        default: p.type = PlatformEvent::Type::FocusGained; break;
      }
      io_backend.Push(p);
      ++_next;
    }
  }

 private:
  UIInputPanel* Panel() {
    if (UIInputPanel* kept = _panel.Get()) return kept;
    UIInputPanel* panel = FindObjectOfType<UIInputPanel>();
    _panel = panel;
    return panel;
  }

  void Apply(const ReplayEvent& i_event) {
    const auto source = [](bool i_keyboard) { return i_keyboard ? InputSource::Keyboard : InputSource::Screen; };
    switch (i_event.input) {
      case ReplayInput::Letter:
      case ReplayInput::LetterKeyboard:
        if (UIInputPanel* p = Panel()) p->OnClickKey(std::string(1, i_event.letter), source(i_event.input == ReplayInput::LetterKeyboard));
        break;
      case ReplayInput::Back:
      case ReplayInput::BackKeyboard:
        if (UIInputPanel* p = Panel()) p->OnClickBack(source(i_event.input == ReplayInput::BackKeyboard));
        break;
      case ReplayInput::Enter:
      case ReplayInput::EnterKeyboard:
        if (UIInputPanel* p = Panel()) p->OnClickInput(source(i_event.input == ReplayInput::EnterKeyboard));
        break;
      case ReplayInput::TutorialClose:
        if (auto* t = FindObjectOfType<UIPanelTutorial>()) t->OnClickClose();
        break;
      case ReplayInput::Menu:
        if (auto* m = FindObjectOfType<UIGameMenuBar>()) m->OnClickMenu();
        break;
      case ReplayInput::Resume:
        if (auto* m = FindObjectOfType<UIGameMenuPanel>()) m->OnClickResume();
        break;
      default: break;
    }
  }

  Ref<UIInputPanel> _panel;
};

// A save folder of the re-run's own: a replay's game writes nothing the player keeps, and the
// folder goes when the check ends.
std::filesystem::path ScratchFolder() {
  static int serial = 0;
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = ".";
  return base / ("wordfuse-verify-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
}

bool IsDate(const std::string& i_date) {
  if (i_date.size() != 10 || i_date[4] != '-' || i_date[7] != '-') return false;
  for (std::size_t i = 0; i < i_date.size(); ++i)
    if (i != 4 && i != 7 && (i_date[i] < '0' || i_date[i] > '9')) return false;
  return true;
}

std::string Differs(std::uint32_t i_second) { return "state differs at " + Replay::Clock(i_second); }

}  // namespace

ReplayVerdict CheckReplay(const Replay& i_replay, const std::filesystem::path& i_dataDir) {
  ReplayVerdict v;
  v.read = true;
  v.replay = i_replay;
  const std::filesystem::path scratch = ScratchFolder();
  EngineOptions options;
  options.dataDir = i_dataDir;
  options.saveDir = scratch;
  options.seedGiven = true;
  options.seed = 1;
  options.frameTime = Replay::kTick;
  options.date = IsDate(i_replay.date) ? i_replay.date : std::string();
  auto backend = std::make_unique<RerunBackend>(Replay::kTick);
  RerunBackend& headless = *backend;
  {
    Engine engine(std::move(backend), options);
    RegisterGame();
    // Nothing of the re-run is kept: no record, best, snapshot, score report or replay.
    GameManager::SetDemoPlay(true);
    GameManager::SetNextSeed(i_replay.seed);
    headless.SetClock(BitCast<double>(i_replay.clockBits));
    GameObject* holder = GameObject::Create("ReplayPlayer");
    holder->DontDestroyOnLoad();
    auto* player = holder->AddComponent<ReplayPlayer>();
    player->_replay = &v.replay;
    engine.QueueScene("Game");
    engine.RunFrame();
    const GameManager* game = GameManager::Instance();
    if (!game) {
      v.reason = "result differs";
    } else if (game->CurReplay().rulesVersion != i_replay.rulesVersion) {
      v.reason = "other rules version";
    } else {
      std::size_t checked = 0;
      const auto check = [&] {
        const auto& made = game->CurReplay().hashes;
        for (; checked < made.size(); ++checked) {
          if (checked >= i_replay.hashes.size()) return false;  // the game runs past its end: the result tells
          if (!(made[checked] == i_replay.hashes[checked])) {
            v.reason = Differs(i_replay.hashes[checked].second);
            return false;
          }
        }
        return true;
      };
      // The game ends in the tick its result names, or it is not the game recorded.
      while (check() && !game->_isGameOver && game->CurTick() <= i_replay.result.tick) {
        player->PushAppInputs(headless, game->CurTick());
        engine.RunFrame();
        game = GameManager::Instance();
        if (!game) break;
      }
      if (v.reason.empty()) {
        if (game && checked < i_replay.hashes.size()) v.reason = Differs(i_replay.hashes[checked].second);
        else if (!game || !game->_isGameOver || !(game->CurReplay().result == i_replay.result) ||
                 player->_next != i_replay.events.size())
          v.reason = "result differs";
      }
    }
    v.valid = v.reason.empty();
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return v;
}

ReplayVerdict CheckReplayFile(const std::filesystem::path& i_file, const std::filesystem::path& i_dataDir) {
  const auto bytes = ReplayStore::ReadFile(i_file, Replay::kMaxFileBytes);
  std::optional<Replay> replay = bytes ? Replay::Decode(*bytes) : std::nullopt;
  if (!replay) {
    ReplayVerdict v;
    v.reason = "bad file";
    return v;
  }
  return CheckReplay(*replay, i_dataDir);
}

nlohmann::json VerdictJson(const std::string& i_file, const ReplayVerdict& i_verdict) {
  nlohmann::json j = {{"file", i_file}, {"valid", i_verdict.valid}};
  if (i_verdict.read) {
    const ReplayResult& r = i_verdict.replay.result;
    j["score"] = r.score;
    j["level"] = r.level;
    j["letters"] = r.letters;
    j["gameTime"] = std::isfinite(r.gameTime) ? std::round(static_cast<double>(r.gameTime) * 100.0) / 100.0 : 0.0;
    j["rulesVersion"] = RulesVersionText(i_verdict.replay.rulesVersion);
  } else {
    for (const char* key : {"score", "level", "letters", "gameTime", "rulesVersion"}) j[key] = nullptr;
  }
  j["reason"] = i_verdict.reason;
  return j;
}

int VerifyReplays(const std::vector<std::string>& i_files, const std::filesystem::path& i_dataDir, std::ostream& o_out) {
  bool all = !i_files.empty();
  for (const std::string& file : i_files) {
    const ReplayVerdict v = CheckReplayFile(file, i_dataDir);
    all = all && v.valid;
    o_out << VerdictJson(file, v).dump() << std::endl;
  }
  return all ? 0 : 1;
}

}  // namespace wf
