// The result panel: the finished game against the player's bests (characters, speed, score), the
// level reached, how accurately it was typed and what the misses cost, with a restart button and
// a way back to the title.
#pragma once

#include <array>
#include <cstdint>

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
  Ref<Text> _textAccuracy;                     // accepted letters over typed letters
  Ref<Text> _textTypoCost;                     // the misses' time and the slowest letters
  Ref<GameObject> _objTrophies;                // the trophies the game won, shown when it won any
  Ref<Text> _textTrophies;
  std::array<Ref<GameObject>, 3> _objNewIcon;  // characters, speed, score
  Ref<GameObject> _trLight;
  std::int32_t _newCharCount = 0;
  float _newCharPerMin = 0;
  std::int32_t _newScore = 0;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void Init();
  // The game has just ended: remember the bests it is measured against, then store its own at
  // once, so that leaving the game any way at all (even the app being killed) keeps them.
  void StoreFinishedGame();
  void OnClickRestart();
  void OnClickQuit();

 private:
  void SaveValue();
  void RestartGame();
  void ReadNewValues();
  void ShowTyping(const TypingStats& i_stats);
  void ShowTrophies(const GameManager* i_game);

  // The bests from before the finished game, while it is the one on show.
  bool _isBestsHeld = false;
  std::int32_t _heldCharCount = 0;
  float _heldCharPerMin = 0;
  std::int32_t _heldScore = 0;
};

}  // namespace wf
