// Game commands of scripted runs (type, state, events, clear-board, place) and the recorder of
// the game core's events that "events" reads.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"

namespace wf {

class ScriptRunner;
class GameManager;

// Keeps the core's events since they were last read (at most the newest 10000).
class GameEventLog : public Component {
 public:
  Ref<GameManager> _game;
  void Awake() override;
  std::vector<nlohmann::json> Take();

 private:
  void Add(nlohmann::json i_event);
  std::vector<nlohmann::json> _events;
};

void AddGameCommands(ScriptRunner& io_runner);

// Every trophy as the "stats" command's "trophies" lists it: {"id", "unlocked", "progress"}.
nlohmann::json TrophiesJson();
// The core's state as the "state" command prints it.
nlohmann::json GameStateJson(const GameManager& i_game);

}  // namespace wf
