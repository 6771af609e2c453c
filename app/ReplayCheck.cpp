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
#include "core/GameSnapshot.h"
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
#include "app/ReplayFeed.h"

namespace wf {

namespace {

#ifdef __EMSCRIPTEN__
using RerunBackend = CheckBackend;
#else
using RerunBackend = HeadlessBackend;
#endif

// Hands the replay's inputs to the game screen (this object is older than the screen, so it
// updates first, before the screen's own updates of the tick); what the app was told
// (background, focus) through the backend, as the frame's poll delivers it.
class ReplayPlayer : public Component {
 public:
  ReplayFeed _feed;

  void Update() override { _feed.FeedTick(false); }

  void PushAppInputs(RerunBackend& io_backend, std::uint32_t i_tick) {
    const Replay& replay = *_feed._replay;
    std::size_t& next = _feed._next;
    while (next < replay.events.size() && replay.events[next].tick <= i_tick &&
           ReplayFeed::IsAppInput(replay.events[next].input)) {
      PlatformEvent p;
      switch (replay.events[next].input) {
        case ReplayInput::AppPause: p.type = PlatformEvent::Type::Pause; break;
        case ReplayInput::AppResume: p.type = PlatformEvent::Type::Resume; break;
        case ReplayInput::Blur: p.type = PlatformEvent::Type::FocusLost; break;
        default: p.type = PlatformEvent::Type::FocusGained; break;
      }
      io_backend.Push(p);
      ++next;
    }
  }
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
  // A resumed game is re-run in parts, each on an engine of its own as each ran in a process of
  // its own: the first from the seed and clock of the header up to the first cut, where the
  // re-run's own snapshot and replay so far are what the next part goes on from, dealt from its
  // seed on its clock, and so on to the result.
  GameSnapshot snapshot;
  Replay soFar;
  std::size_t checked = 0;
  const std::size_t parts = i_replay.resumes.size() + 1;
  for (std::size_t part = 0; part < parts && v.reason.empty(); ++part) {
    const bool resumed = part > 0;
    const bool last = part + 1 == parts;
    const ReplayResume* from = resumed ? &i_replay.resumes[part - 1] : nullptr;
    const std::uint32_t cut = last ? 0 : i_replay.resumes[part].tick;
    EngineOptions options;
    options.dataDir = i_dataDir;
    options.saveDir = scratch;
    options.seedGiven = true;
    options.seed = 1;
    options.frameTime = Replay::kTick;
    options.date = IsDate(i_replay.date) ? i_replay.date : std::string();
    auto backend = std::make_unique<RerunBackend>(Replay::kTick);
    RerunBackend& headless = *backend;
    Engine engine(std::move(backend), options);
    RegisterGame();
    // Nothing of the re-run is kept: no record, best, snapshot, score report or replay.
    GameManager::SetDemoPlay(true);
    GameManager::SetNextSeed(from ? from->seed : i_replay.seed);
    // The mode deals too: a practice game leans to the letters its seed holds.
    GameManager::SetNextMode(i_replay.mode);
    if (resumed) GameManager::SetNextResume(snapshot, soFar);
    headless.SetClock(BitCast<double>(from ? from->clockBits : i_replay.clockBits));
    GameObject* holder = GameObject::Create("ReplayPlayer");
    holder->DontDestroyOnLoad();
    auto* player = holder->AddComponent<ReplayPlayer>();
    player->_feed._replay = &v.replay;
    player->_feed._next = from ? from->events : 0;
    engine.QueueScene("Game");
    engine.RunFrame();
    const GameManager* game = GameManager::Instance();
    if (!game) {
      v.reason = "result differs";
      break;
    }
    if (game->CurReplay().rulesVersion != i_replay.rulesVersion) {
      v.reason = "other rules version";
      break;
    }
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
    // The game ends in the tick its result names, or it is not the game recorded; a part that
    // is cut ends at its cut.
    const auto running = [&] {
      return check() && !game->_isGameOver && (last ? game->CurTick() <= i_replay.result.tick : game->CurTick() < cut);
    };
    while (running()) {
      player->PushAppInputs(headless, game->CurTick());
      engine.RunFrame();
      game = GameManager::Instance();
      if (!game) break;
    }
    if (!v.reason.empty()) break;
    if (!last) {
      if (!game || game->_isGameOver || game->CurTick() != cut) {
        v.reason = "result differs";
        break;
      }
      // The snapshot was taken with the inputs of the cut's tick up to the part's last handled.
      player->_feed.FeedUpTo(cut, i_replay.resumes[part].events);
      GameSnapshot taken = game->TakeSnapshot();
      // A resumed game saved before its blocks came back: the board file keeps the blocks stored.
      if (taken.blocksStored) taken.blocks = std::move(snapshot.blocks);
      snapshot = std::move(taken);
      soFar = game->ReplaySoFar();
      if (soFar.events.size() != i_replay.resumes[part].events || soFar.hashes.size() != i_replay.resumes[part].hashes) {
        v.reason = checked < i_replay.hashes.size() ? Differs(i_replay.hashes[checked].second) : "result differs";
        break;
      }
      continue;
    }
    if (game && checked < i_replay.hashes.size()) v.reason = Differs(i_replay.hashes[checked].second);
    else if (!game || !game->_isGameOver || !(game->CurReplay().result == i_replay.result) ||
             player->_feed._next != i_replay.events.size())
      v.reason = "result differs";
  }
  v.valid = v.reason.empty();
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
