#include "app/bot/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "board/Cell.h"
#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/Time.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "screens/UIInputPanel.h"

namespace wf {
namespace {

// A player reads a screen before clicking on.
constexpr float kButtonDelay = 0.6f;
// A chain of three or more is sometimes fired at once rather than grown further.
constexpr float kFireChance = 0.2f;
// Of the words typed right, this share of the wrong ones (1 - accuracy) carry a typo put right
// with Backspace on the way.
constexpr float kMendedTypoShare = 0.5f;
// The longest the typing clock saves up over a slow frame: a player does not type a burst
// after a stall.
constexpr float kMaxSavedKeys = 4;

// The screens' buttons the bot clicks on its way to a game, the overlays first (a screen's own
// buttons may lie under them).
constexpr const char* kScreenButtons[] = {"ButtonSettingClose", "ButtonLeaderboardClose", "ButtonBack",     "ButtonTutorialClose",
                                          "ButtonResume",       "ButtonRestart",          "ButtonGameStart"};

Button* FindShownButton(GameObject* i_object, const std::string& i_name) {
  if (!i_object->IsActiveSelf() || i_object->IsDestroying()) return nullptr;
  if (i_object->Name() == i_name)
    if (Button* b = i_object->GetComponent<Button>(); b && b->IsEnabled() && b->_interactable) return b;
  for (std::size_t i = 0; i < i_object->ChildCount(); ++i)
    if (Button* b = FindShownButton(i_object->Child(i), i_name)) return b;
  return nullptr;
}

Button* FindShownButton(const std::string& i_name) {
  for (GameObject* root : SceneManager::RootObjects())
    if (Button* b = FindShownButton(root, i_name)) return b;
  return nullptr;
}

bool IsLive(const WordBlock* i_block) {
  return i_block && i_block->_cell && i_block->_word && !i_block->_isDie && !i_block->_isDieStart &&
         !i_block->gameObject()->IsDestroying();
}

// Whether every letter of the word has a key.
bool Typable(const std::string& i_word) {
  return !i_word.empty() && std::all_of(i_word.begin(), i_word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

char RandomLetter(RandomStream& io_random) { return static_cast<char>('A' + io_random.Int(0, 25)); }

// One of the blocks with the shortest words: a chain lasts only as long as its fuse between two
// words, so a player reaches for the quick ones.
const WordBlock* PickShortest(const std::vector<const WordBlock*>& i_list, RandomStream& io_random) {
  std::size_t shortest = SIZE_MAX;
  for (const WordBlock* b : i_list) shortest = std::min(shortest, b->_word->_word.size());
  std::vector<const WordBlock*> quick;
  for (const WordBlock* b : i_list)
    if (b->_word->_word.size() == shortest) quick.push_back(b);
  return quick[static_cast<std::size_t>(io_random.Int(0, static_cast<int>(quick.size()) - 1))];
}

bool WordOnBoard(const std::string& i_word, const GameManager& i_game) {
  for (const auto& ref : i_game._listBlock)
    if (const WordBlock* b = ref.Get(); IsLive(b) && b->_word->_word == i_word) return true;
  return false;
}

}  // namespace

void Autoplay::Awake() {
  // A player's own typing and keys: anything the bot does goes through buttons, never here.
  Input::TextTyped().AddFor(this, [this](const std::string&) {
    if (_isLeaveOnInput) Leave();
  });
  Input::KeyPressed().AddFor(this, [this](KeyCode) {
    if (_isLeaveOnInput) Leave();
  });
}

void Autoplay::Leave() {
  if (_isLeft) return;
  _isLeft = true;
  _plan.clear();
  TellDemoPlay();
  Debug::Log("Autoplay : the player takes over");
}

void Autoplay::SetAttractMode(bool i_isOn) {
  _isLeaveOnInput = i_isOn;
  TellDemoPlay();
}

void Autoplay::TellDemoPlay() { GameManager::SetDemoPlay(_isLeaveOnInput && !_isLeft && IsActiveAndEnabled()); }

void Autoplay::OnEnable() { TellDemoPlay(); }

void Autoplay::OnDisable() { GameManager::SetDemoPlay(false); }

void Autoplay::OnDestroy() { GameManager::SetDemoPlay(false); }

nlohmann::json Autoplay::ResultJson(const GameResult& r) {
  // Game time to the hundredth: the frame clock's float noise is no part of the figure.
  return {
      {"seed", r.seed},           {"score", r.score}, {"level", r.level},    {"gameTime", std::round(r.gameTime * 100.0) / 100.0},
      {"totalChar", r.totalChar}, {"words", r.words}, {"records", r.records}};
}

void Autoplay::Update() {
  if (_isLeft || !IsEnabled()) return;
  TellDemoPlay();
  if (_isLeaveOnInput && Input::PointerHeld()) {
    Leave();
    return;
  }
  GameManager* game = GameManager::Instance();
  const CellManager* board = game ? game->_cellManager.Get() : nullptr;
  const bool typing = game && game->_isGameStart && !game->_isGameOver && !game->_isGamePause && !(board && board->_initTime > 0);
  // In play no screen's button is up (an overlay pauses the game first): the search of the
  // whole scene for them is spared every frame of a game.
  if (!typing && ClickScreenButton()) return;
  if (!game) return;
  if (!typing) {
    _keyClock = 0;
    return;
  }
  _buttonClock = 0;
  Type(*game);
}

bool Autoplay::ClickScreenButton() {
  for (const char* name : kScreenButtons) {
    Button* button = FindShownButton(name);
    if (!button) continue;
    _buttonClock += Time::deltaTime();
    if (_buttonClock < kButtonDelay) return true;
    _buttonClock = 0;
    const std::string which = name;
    if (which == "ButtonRestart" || which == "ButtonGameStart") {
      if (which == "ButtonRestart")
        if (const GameManager* game = GameManager::Instance()) ReportGame(*game);
      SeedNextGame();
    }
    button->Press();
    return true;
  }
  _buttonClock = 0;
  return false;
}

void Autoplay::SeedNextGame() {
  // Every game of the bot's starts from a seed of its own, so one game of a run can be told
  // from its line alone.
  _curSeed = _seed + static_cast<std::uint64_t>(_gamesPlayed);
  _random.Seed(_curSeed);
  GameManager::SetNextSeed(_curSeed);
  _plan.clear();
  _words = 0;
  _isGameReported = false;
}

void Autoplay::ReportGame(const GameManager& i_game) {
  if (_isGameReported) return;
  _isGameReported = true;
  GameResult r;
  r.seed = _curSeed;
  r.score = i_game._score;
  r.level = i_game._curLevel;
  r.gameTime = i_game._gameTime;
  r.totalChar = i_game._totalChar;
  r.words = _words;
  if (const RecordData* records = InitManager::GetRecordData()) r.records = records->Count();
  ++_gamesPlayed;
  _words = 0;
  _delGameEnd.Raise(r);
}

bool Autoplay::FindKeys() {
  // The panel found last stays the game's while it is up: no search of the scene a frame.
  if (const UIInputPanel* kept = _curPanel.Get();
      kept && kept->gameObject()->IsActiveInHierarchy() && !kept->gameObject()->IsDestroying())
    return true;
  UIInputPanel* panel = FindObjectOfType<UIInputPanel>();
  if (!panel) return false;
  if (panel == _curPanel.Get()) return true;
  _curPanel = panel;
  _keys.clear();
  GameObject* root = panel->gameObject();
  auto add = [&](char i_key, const std::string& i_name) {
    if (GameObject* o = root->FindDescendant(i_name))
      if (Button* b = o->GetComponent<Button>()) _keys[i_key] = b;
  };
  for (char c = 'A'; c <= 'Z'; ++c) add(c, std::string("Key_") + c);
  add(kBack, "Key_Back");
  add(kEnter, "Key_Submit");
  if (_keys.count(kEnter) == 0) Debug::Log("Autoplay : the typing panel has no Key_Submit");
  return true;
}

void Autoplay::Type(GameManager& io_game) {
  if (!FindKeys()) return;
  // A game the bot has played in is one it reports, however it was started.
  _isGameReported = false;
  const float interval = 60.0f / std::max(_charsPerMinute, 1.0f);
  _keyClock = std::min(_keyClock + Time::deltaTime(), interval * kMaxSavedKeys);
  while (_keyClock >= interval) {
    if (_plan.empty()) PlanWord(io_game);
    if (_plan.empty()) return;
    _keyClock -= interval;
    const char key = _plan.front();
    _plan.pop_front();
    PressKey(key, io_game);
    if (io_game._isGameOver || io_game._isGamePause) return;
  }
}

void Autoplay::PressKey(char i_key, GameManager& io_game) {
  auto it = _keys.find(i_key);
  Button* button = it == _keys.end() ? nullptr : it->second.Get();
  if (!button) return;
  io_game._isBotGame = true;  // a game the bot typed in is no player's: it wins no trophy
  const std::int32_t before = io_game._totalChar;
  button->Press();
  if (i_key == kEnter && io_game._totalChar > before) ++_words;
}

void Autoplay::PlanWord(const GameManager& i_game) {
  std::vector<const WordBlock*> chain;
  for (const auto& ref : i_game._listMatch)
    if (const WordBlock* b = ref.Get(); IsLive(b)) chain.push_back(b);

  std::vector<const WordBlock*> free;
  for (const auto& ref : i_game._listBlock) {
    const WordBlock* b = ref.Get();
    if (IsLive(b) && !b->_isSelected && Typable(b->_word->_word) && std::find(chain.begin(), chain.end(), b) == chain.end())
      free.push_back(b);
  }

  // Grow the chain: a free block of its colour touching one of its blocks.
  std::vector<const WordBlock*> grow;
  if (!chain.empty())
    for (const WordBlock* b : free)
      if (b->_color == i_game._selColor && b->IsConnected(i_game._listMatch)) grow.push_back(b);

  if (chain.size() >= 3 && (grow.empty() || _random.Value() < kFireChance)) {
    _plan.push_back(kEnter);
    return;
  }

  const WordBlock* target = nullptr;
  if (!grow.empty()) {
    target = PickShortest(grow, _random);
  } else if (!free.empty()) {
    // Start a chain where a colour has three or more blocks together.
    std::vector<int> group(free.size(), -1);
    std::vector<std::size_t> size;
    for (std::size_t i = 0; i < free.size(); ++i) {
      if (group[i] >= 0) continue;
      const int id = static_cast<int>(size.size());
      size.push_back(0);
      std::vector<std::size_t> open{i};
      group[i] = id;
      while (!open.empty()) {
        const std::size_t k = open.back();
        open.pop_back();
        ++size.back();
        for (std::size_t j = 0; j < free.size(); ++j)
          if (group[j] < 0 && free[j]->_color == free[k]->_color && free[j]->_cell->IsConnected(free[k]->_cell.Get())) {
            group[j] = id;
            open.push_back(j);
          }
      }
    }
    std::vector<const WordBlock*> starts;
    for (std::size_t i = 0; i < free.size(); ++i)
      if (size[static_cast<std::size_t>(group[i])] >= 3) starts.push_back(free[i]);
    target = PickShortest(starts.empty() ? free : starts, _random);
  }
  if (!target) return;

  std::string word = target->_word->_word;
  const float wrongShare = 1.0f - std::clamp(_accuracy, 0.0f, 1.0f);
  const bool right = _random.Value() >= wrongShare;
  if (!right) word = WrongWord(word, i_game);
  // A slip put right on the way: a wrong letter, then Backspace.
  const bool mend = wrongShare > 0 && _random.Value() < kMendedTypoShare;
  const std::size_t slipAt = mend ? static_cast<std::size_t>(_random.Int(0, static_cast<int>(word.size()) - 1)) : word.size();
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (i == slipAt) {
      _plan.push_back(RandomLetter(_random));
      _plan.push_back(kBack);
    }
    _plan.push_back(word[i]);
  }
  _plan.push_back(kEnter);
}

std::string Autoplay::WrongWord(const std::string& i_word, const GameManager& i_game) {
  std::string word = i_word;
  const std::size_t at = static_cast<std::size_t>(_random.Int(0, static_cast<int>(word.size()) - 1));
  switch (_random.Int(0, 2)) {
    case 0: {  // a letter hit wrong
      char c = RandomLetter(_random);
      if (c == word[at]) c = c == 'Z' ? 'A' : static_cast<char>(c + 1);
      word[at] = c;
      break;
    }
    case 1:  // a letter left out (a one-letter word gets one more instead)
      if (word.size() > 1) word.erase(at, 1);
      else word += RandomLetter(_random);
      break;
    default:  // a letter doubled
      word.insert(at, 1, word[at]);
      break;
  }
  // A slip that happens to spell another word on the board would be no slip.
  while (WordOnBoard(word, i_game) && word.size() < 64) word += RandomLetter(_random);
  return word;
}

Autoplay* BuildAutoplay(float i_charsPerMinute, float i_accuracy, std::uint64_t i_seed) {
  Autoplay* bot = nullptr;
  for (GameObject* root : SceneManager::RootObjects())
    if (root->Name() == "Autoplay" && !root->IsDestroying())
      if ((bot = root->GetComponent<Autoplay>())) break;
  if (!bot) {
    GameObject* o = GameObject::Create("Autoplay");
    o->DontDestroyOnLoad();
    bot = o->AddComponent<Autoplay>();
    bot->_seed = i_seed;
  }
  bot->_charsPerMinute = i_charsPerMinute;
  bot->_accuracy = i_accuracy;
  return bot;
}

}  // namespace wf
