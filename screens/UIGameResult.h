// The result panel: the finished game against the player's bests (characters, speed, score), the
// level reached, how accurately it was typed and what the misses cost, with a restart button and
// a way back to the title. A game of the day's board also says which day it was and whether it
// is the day's result; the day's result has a share line to copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/TypingStats.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace wf {

class GameManager;

class UIGameResult : public Component {
 public:
  Ref<Text> _textTotal;
  Ref<Text> _textSpeed;
  Ref<Text> _textScore;
  Ref<Text> _textLevel;
  Ref<Text> _textAccuracy;       // accepted letters over typed letters
  Ref<Text> _textTypoCost;       // the misses' time and the slowest letters
  Ref<GameObject> _objTrophies;  // the trophies the game won, shown when it won any
  Ref<Text> _textTrophies;
  std::array<Ref<GameObject>, 3> _objNewIcon;  // characters, speed, score
  Ref<GameObject> _trLight;
  std::int32_t _newCharCount = 0;
  float _newCharPerMin = 0;
  std::int32_t _newScore = 0;

  // The day's board: its line, and the share button with its label.
  Ref<GameObject> _objDaily;
  Ref<Text> _textDaily;
  Ref<GameObject> _objShare;
  Ref<Text> _textShare;
  // Where the restart and title buttons sit: [0] for other games, [1] under the share button.
  // Canvas units the day's line and the buttons under it move down when the game won trophies.
  static constexpr float kTrophyLineDrop = 44;
  struct Place {
    Vec3 pos;
    Vec2 size;
  };
  Ref<GameObject> _objRestart, _objQuit;
  std::array<Place, 2> _restartPlace{}, _quitPlace{};

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void Init();
  // The game has just ended: remember the bests it is measured against, then store its own at
  // once, so that leaving the game any way at all (even the app being killed) keeps them.
  void StoreFinishedGame();
  void OnClickRestart();
  void OnClickQuit();
  // Copies the share line of the day's result to the clipboard.
  void OnClickShare();
  // What the share button copies, e.g. "Wordfuse daily 2027-01-05 · 1,234 pts · Lv.9 · 96% ·
  // 212/m" (the accuracy left out when it is unknown).
  static std::string ShareLine(const std::string& i_date, std::int32_t i_score, std::int32_t i_level, float i_accuracy,
                               float i_charPerMin);

 private:
  void SaveValue();
  void RestartGame();
  void ReadNewValues();
  void ShowTyping(const TypingStats& i_stats);
  void ShowTrophies(const GameManager* i_game);
  void ShowDaily();

  // The bests from before the finished game, while it is the one on show.
  bool _isBestsHeld = false;
  std::int32_t _heldCharCount = 0;
  float _heldCharPerMin = 0;
  std::int32_t _heldScore = 0;
};

}  // namespace wf
