// A bot that plays the game through the player's own controls: it presses the typing panel's
// keys at a set typing speed and clicks the screens' buttons, game after game. It is the
// attract mode of a window run (a player's key or click leaves it) and the player of headless
// test and soak runs.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Random.h"
#include "platform/Widgets.h"

namespace wf {

class GameManager;
class UIInputPanel;

class Autoplay : public Component {
 public:
  // One finished game as the bot saw it on the result panel.
  struct GameResult {
    std::uint64_t seed = 0;
    std::int32_t score = 0;
    std::int32_t level = 0;
    float gameTime = 0;
    std::int32_t totalChar = 0;
    std::int32_t words = 0;    // submitted words the game took
    std::int32_t records = 0;  // stored records after the game
  };
  using OnDelegateGameEnd = Event<const GameResult&>;

  float _charsPerMinute = 200;
  float _accuracy = 1;           // share of words typed right
  std::uint64_t _seed = 1;       // the first game's seed; every later game takes the next one
  bool _isLeaveOnInput = false;  // attract mode: the player's first key or click takes over
  OnDelegateGameEnd _delGameEnd;

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Attract mode (_isLeaveOnInput) from the start: the first game is already the bot's show.
  void SetAttractMode(bool i_isOn);

  std::int32_t GamesPlayed() const { return _gamesPlayed; }
  // Whether a player has taken over (the bot does nothing more).
  bool IsLeft() const { return _isLeft; }
  // Stops the bot for good, as a player's input does in attract mode.
  void Leave();

  static nlohmann::json ResultJson(const GameResult& i_result);

 private:
  // Keys of the plan besides letters.
  static constexpr char kBack = '\b';
  static constexpr char kEnter = '\n';

  bool ClickScreenButton();
  void Type(GameManager& io_game);
  void PlanWord(const GameManager& i_game);
  void PressKey(char i_key, GameManager& io_game);
  bool FindKeys();
  void ReportGame(const GameManager& i_game);
  std::string WrongWord(const std::string& i_word, const GameManager& i_game);
  void SeedNextGame();
  // The games that start while the bot plays in attract mode are its show, which leaves the
  // player's records, bests and unfinished game alone (headless runs play real games).
  void TellDemoPlay();

  Ref<UIInputPanel> _curPanel;
  std::map<char, Ref<Button>> _keys;  // letters, kBack and kEnter
  std::deque<char> _plan;
  float _keyClock = 0;
  float _buttonClock = 0;
  std::int32_t _gamesPlayed = 0;
  std::int32_t _words = 0;
  std::uint64_t _curSeed = 1;
  // The bot's own draws: the game's come from its seed alone, so that its replay re-runs it.
  RandomStream _random;
  bool _isGameReported = true;  // no game of the bot's own has ended unreported yet
  bool _isLeft = false;
};

// The bot on an object of its own that outlives every scene load (it walks from screen to
// screen), or the one already there with the speed given.
Autoplay* BuildAutoplay(float i_charsPerMinute, float i_accuracy, std::uint64_t i_seed);

}  // namespace wf
