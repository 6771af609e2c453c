#include "core/GameManager.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/DailyBoard.h"
#include "core/GameConfig.h"
#include "core/GameMode.h"
#include "core/InitManager.h"
#include "core/WordListReader.h"
#include "platform/BitCast.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/RunState.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "save/ReplayStore.h"
#include "save/SocialManager.h"
#include "save/TrophyData.h"
#include "services/FirebaseManager.h"
#include "sound/SoundUtil.h"

namespace wf {

Ref<GameManager> GameManager::_instance;

namespace {
bool g_isDemoPlay = false;
std::optional<std::uint64_t> g_nextSeed;
bool g_nextDaily = false;
std::optional<std::uint64_t> g_rulesVersion;
}  // namespace

void GameManager::SetNextSeed(std::uint64_t i_seed) {
  RunState::Register("GameManager next seed", [] { g_nextSeed.reset(); });
  g_nextSeed = i_seed;
}

void GameManager::SetNextDaily(bool i_isDaily) {
  RunState::Register("GameManager next daily", [] { g_nextDaily = false; });
  g_nextDaily = i_isDaily;
}

void GameManager::SetDemoPlay(bool i_isDemo) {
  RunState::Register("GameManager demo play", [] { g_isDemoPlay = false; });
  g_isDemoPlay = i_isDemo;
}

bool GameManager::IsDemoPlay() { return g_isDemoPlay; }

GameManager::GameManager() : _boardData(std::make_unique<BoardData>()) {}
GameManager::~GameManager() = default;

float GameManager::ItemGaugeRate() const {
  if (!_curLevelInfo || _curLevelInfo->itemGauge() <= 0) return 0;
  return std::min(1.0f, _itemGauge / _curLevelInfo->itemGauge());
}

std::int32_t GameManager::CurTotalScore() const { return _curLevelInfo ? _curLevelInfo->totalScore() : 0; }

void GameManager::Awake() {
  _instance = this;
  // The screen the DAILY button opened: taken once, so the next screen is a normal one again.
  _isDaily = g_nextDaily;
  g_nextDaily = false;
}

void GameManager::Start() {
  InitManager::Init();
  LoadWordList("wordlist_eng3");
  if (CellManager* board = _cellManager.Get()) board->Init();
  Init();
  SoundUtil::PlayBGM(SoundID::BGM_GAME);
}

void GameManager::Init() {
  // The trophies take in any record they have not counted before this game adds its own.
  TrophyData::Shared();
  if (CellManager* board = _cellManager.Get()) board->CreateAllGrid(board->_width, board->_height);
  ResetGame();
  // The bot's show starts afresh and leaves the player's unfinished game where it is.
  if (!_isDemoGame && _boardData->IsSaved()) {
    _boardData->LoadInfo();
    _isBoardPending = true;
    // The snapshot keeps no mode: the unfinished game comes back as it was begun, a normal one,
    // and the day's board waits for the next DAILY.
    if (_isDaily) {
      Debug::Log("Daily : an unfinished game comes back first; the day's board waits");
      _isDaily = false;
      _dailyDate.clear();
      _curMode = std::string(kModeNormal);
      _replay.mode = _curMode;
    }
    if (_isReplayKept) Debug::Log("Replay : a resumed game keeps no replay");
    _isReplayKept = false;
  } else {
    InitLevel();
  }
}

void GameManager::ResetGame() {
  _score = 0;
  _curLevel = 1;
  _gameTime = 0;
  _gameTimeMax = 300;
  _combo = _comboSum = _totalChar = 0;
  _typingStats.Reset();
  _trophyFigures = {};
  _listTrophyWon.clear();
  _isBotGame = false;
  _itemGauge = 0;
  // A chain of the game before (still on its fuse when the time ran out) must not reach this one.
  EndChain();
  _isGameStart = true;
  _isGameOver = false;
  _isDemoGame = IsDemoPlay();
  _isBoardPending = false;
  _saveClock = 0;
  StartReplay();
  if (CellManager* board = _cellManager.Get()) {
    board->_isEnable = true;
    const GameConfig* config = GameConfig::Instance();
    board->_initTime = config ? config->initTime() : 4.0f;
  }
  _delTutorialStart.Raise();
  if (auto* f = FirebaseManager::Instance(); f && !_isDemoGame) f->LogEvent("game_start");
}

void GameManager::RestartGame() {
  _listWord.clear();
  LoadWordList("wordlist_eng3");
  // The bot's show had no snapshot of its own: the one in the file is the player's.
  if (!_isDemoGame) _isClearPending = !_boardData->Delete();
  ResetGame();
  InitLevel();
  _delGameRestart.Raise();
}

void GameManager::InitLevel() {
  const DataTableStore* data = InitManager::Data();
  const LevelInfo* row = data ? data->GetRow<LevelInfo>(_curLevel) : nullptr;
  if (!row) return;
  _curLevelInfo = row;
  if (CellManager* board = _cellManager.Get()) board->SetBlockArea(row->boardWidth(), row->boardHeight());
  _gameTimeMax += row->bonusTime();
  _beforeTotalScore = row->totalScore() - row->levelScore();
  if (!row->openWord().empty()) LoadWordList(row->openWord());
}

void GameManager::GameLevelUp() {
  ++_curLevel;
  InitLevel();
  _delLevelUp.Raise();
  CheckTrophies();
  RequestSave();
  if (auto* f = FirebaseManager::Instance(); f && !_isDemoGame)
    f->LogEvent("levelup_" + std::to_string(_curLevel), {{FirebaseManager::ParameterScore(), static_cast<std::int64_t>(_score)},
                                                         {"game_time", static_cast<double>(_gameTime)}});
}

void GameManager::PauseGame(bool i_isPause) {
  _isGamePause = i_isPause;
  _delGamePause.Raise(i_isPause);
}

void GameManager::GameOver(bool i_isGameWin) {
  if (_isGameOver) return;
  Debug::Log(std::string("GameOver : ") + (i_isGameWin ? "True" : "False"));
  // A chain still on its fuse when the time runs out was never cleared: it scores nothing, so the
  // record, the leaderboard and the result panel all show the score the time ended on.
  EndChain();
  _replay.result = ReplayResult{_tick, _score, _curLevel, _totalChar, _gameTime, _typingStats.Accuracy()};
  RecordData* records = _isDemoGame ? nullptr : InitManager::GetRecordData();
  // The day's counted game is the first one finished: one begun before another ended is
  // practice by the time it ends.
  if (_curMode == kModeDaily && records && DailyBoard::IsPlayed(*records, _dailyDay)) {
    Debug::Log("Daily : the day's game was finished first elsewhere; this one is practice");
    _curMode = std::string(kModePractice);
    _replay.mode = _curMode;
  }
  if (!_isDemoGame) {
    // The replay is written first: a service that checks scores is sent the game itself.
    const std::string replay = WriteReplay();
    // Practice plays a board already seen: it reaches no leaderboard.
    if (_curMode != kModePractice) SocialManager::ReportGame(_score, GPGSIds::leaderboard_score(), _curMode, replay);
    if (records) {
      // A daily game's record carries the day its board was dealt for, which the streak counts.
      const std::string date = _curMode == kModeDaily ? DailyBoard::RecordDateText(_dailyDay) : std::string();
      records->AddNewData(_score, _totalChar, _gameTime, _typingStats.Accuracy(), _typingStats.Method(), replay, _curMode, date);
      for (const std::string& old : records->DropOldReplays()) ReplayStore::Remove(old);
    }
    FinishTrophies();
  }
  _isGameOver = true;
  if (CellManager* board = _cellManager.Get()) board->_isEnable = false;
  if (!_isDemoGame) _isClearPending = !_boardData->Delete();
  _delGameOver.Raise(i_isGameWin);
  if (auto* f = FirebaseManager::Instance(); f && !_isDemoGame) f->LogEvent("game_over", "score", _score);
}

void GameManager::Update() {
  if (!_isGameStart || _isGameOver) return;
  ++_tick;
  // The clock of the game's first tick: the screens' timed steps (a button's click delay, a
  // block's clearing) fall due on it, so a re-run starts its clock there.
  if (_tick == 1) _replay.clockBits = BitCast<std::uint64_t>(Time::time());
  if (_isReplayKept && (Time::deltaTime() != Replay::kTick || _tick > Replay::kMaxTicks)) {
    Debug::Log("Replay : the game left the fixed step, it keeps no replay");
    _isReplayKept = false;
  }
  UpdatePlay();
  if (!_isGameOver && _gameTime >= static_cast<float>(_nextHashSecond) && _replay.hashes.size() < Replay::kMaxHashes) {
    _replay.hashes.push_back(ReplayHash{_tick, _nextHashSecond, StateHash()});
    _nextHashSecond += Replay::kHashSeconds;
  }
}

void GameManager::UpdatePlay() {
  const CellManager* board = _cellManager.Get();
  if (!_isGameStart || _isGameOver || _isGamePause || (board && board->_initTime > 0)) return;
  const float dt = _timeScale * Time::deltaTime();
  _gameTime += dt;
  _saveClock += dt;
  CheckMovable();
  // Processing a block neither adds nor removes blocks; the count is read once all the same.
  const std::size_t count = _listBlock.size();
  for (std::size_t i = 0; i < count && i < _listBlock.size(); ++i)
    if (WordBlock* block = _listBlock[i].Get()) block->Process(dt);

  if (!IsBlockMoving() && _cellManager && _cellManager->CheckLoseGame()) {
    ResetAllBlock();
    _listMatch.clear();
    ++_trophyFigures.shuffles;
    _delShuffle.Raise();
    SoundUtil::PlaySFX(SoundID::SFX_SHUFFLE);
  }
  if (_gameTime >= _gameTimeMax) {
    GameOver(false);
    return;
  }
  if (_isSelected) {
    _ignitionTime -= Time::deltaTime();
    if (_ignitionTime <= 0) ClearMatch();
  }
  if (_curLevelInfo && _score >= _curLevelInfo->totalScore() && _curLevel < 20) GameLevelUp();
  if (_saveClock >= kSaveInterval) RequestSave();
}

bool GameManager::SaveSnapshot() {
  if (!_isGameStart || _isGameOver || _isDemoGame) return false;
  // A running game's snapshot replaces the one of the game before.
  const bool ok = _boardData->Save();
  if (ok) _isClearPending = false;
  return ok;
}

void GameManager::RequestSave() {
  _saveClock = 0;
  if (_isSavePending) return;
  _isSavePending = true;
  // Saved as the game stands at the end of the frame: a game that ended in it saves nothing, and
  // a screen left in it has gone. Without an engine (no frames) at once.
  Scheduler::AfterPresentOfEngine(Scheduler::WithoutEngine::RunNow, [self = Ref<GameManager>(this)] {
    if (GameManager* game = self.Get()) {
      game->_isSavePending = false;
      game->SaveSnapshot();
    }
  });
}

void GameManager::OnApplicationPause(bool i_pause) {
  RecordInput(i_pause ? ReplayInput::AppPause : ReplayInput::AppResume);
  if (!i_pause) return;  // back in the foreground the game stays paused until resumed
  _isGamePause = true;
  _delGamePause.Raise(true);
  if (_isGameStart && !_isGameOver) SaveSnapshot();
  else RetryClear();
}

void GameManager::OnApplicationFocus(bool i_focus) {
  RecordInput(i_focus ? ReplayInput::Focus : ReplayInput::Blur);
  // A player who switches to another window is not playing: the clock stops with the pause menu
  // up, and stays stopped when the window comes back until the player resumes.
  if (i_focus || !_isGameStart || _isGameOver || _isGamePause) return;
  PauseGame(true);
  RequestSave();
}

void GameManager::OnApplicationQuit() {
  if (_isGameStart && !_isGameOver) SaveSnapshot();
  else RetryClear();
}

void GameManager::OnDestroy() { RetryClear(); }

void GameManager::RetryClear() {
  if (_isClearPending) _isClearPending = !_boardData->Delete();
}

// ---- the trophies ----

TrophyGame GameManager::TrophyFigures() const {
  TrophyGame g = _trophyFigures;
  g.level = _curLevel;
  g.score = _score;
  g.letters = _totalChar;
  g.lettersTyped = _typingStats.LettersTyped();
  g.backspaces = _typingStats.Backspaces();
  g.accuracy = _typingStats.Accuracy();
  g.gameTime = _gameTime;
  g.isOver = _isGameOver;
  return g;
}

void GameManager::OnItemUsed(ItemType i_item) {
  if (i_item == ItemType::None || !_isGameStart || _isGameOver) return;
  ++_trophyFigures.itemsUsed;
  _trophyFigures.itemKinds |= 1 << (static_cast<int>(i_item) - 1);
  CheckTrophies();
}

void GameManager::CheckTrophies() {
  // A restored board's blocks are the game as it was, not something done now.
  if (!IsTrophyGame() || !_isGameStart || _isGameOver || _isRestoringBoard) return;
  AnnounceTrophies(TrophyData::Shared().DuringPlay(TrophyFigures()));
}

void GameManager::FinishTrophies() {
  const RecordData* records = InitManager::GetRecordData();
  const std::int32_t count = records ? records->Count() : 0;
  if (!IsTrophyGame()) {
    TrophyData::Shared().SkipRecords(count);
    return;
  }
  TrophyGame g = TrophyFigures();
  g.isOver = true;
  AnnounceTrophies(TrophyData::Shared().FinishGame(g, count));
}

void GameManager::AnnounceTrophies(const std::vector<std::int32_t>& i_won) {
  for (const std::int32_t i : i_won) {
    const TrophyDef& def = Trophies::All()[static_cast<std::size_t>(i)];
    Debug::Log(std::string("Trophy : ") + def.id);
    _listTrophyWon.push_back(i);
    SocialManager::UnlockAchievement(def.id);
    _delTrophy.Raise(i);
  }
}

// ---- the replay ----

void GameManager::StartReplay() {
  // Each game is dealt from a seed of its own, kept in its replay: what the title or the game
  // before drew does not reach it.
  std::uint64_t seed = g_nextSeed ? *g_nextSeed : Random::Next();
  g_nextSeed.reset();
  // The day's board: the UTC day now, so every player of the day is dealt the same blocks and
  // words in the same order; once the day's game is in the records, the board plays as practice.
  if (_isDaily && !_isDemoGame) {
    _dailyDay = Time::TodayUtc();
    _dailyDate = DailyBoard::DateText(_dailyDay);
    seed = DailySeed(_dailyDate);
    const RecordData* records = InitManager::GetRecordData();
    _curMode = std::string(records && DailyBoard::IsPlayed(*records, _dailyDay) ? kModePractice : kModeDaily);
    Debug::Log("Daily : " + _dailyDate + " as " + _curMode);
  }
  Random::Seed(seed);
  _replay = Replay{};
  _replay.seed = seed;
  _replay.rulesVersion = RulesVersion();
  _replay.mode = _curMode;
  _replay.date = _isDaily && !_isDemoGame ? _dailyDate : DailyBoard::DateText(Time::Today());
  _tick = 0;
  _nextHashSecond = Replay::kHashSeconds;
  _isReplayKept = !_isDemoGame;
}

void GameManager::RecordInput(ReplayInput i_input, char i_letter) {
  if (!_isGameStart || _isGameOver) return;
  const bool letter = i_input == ReplayInput::Letter || i_input == ReplayInput::LetterKeyboard;
  if (letter && (i_letter < 'A' || i_letter > 'Z')) {
    if (_isReplayKept) Debug::Log("Replay : a key no replay holds, the game keeps no replay");
    _isReplayKept = false;
    return;
  }
  if (_replay.events.size() >= Replay::kMaxEvents) {
    if (_isReplayKept) Debug::Log("Replay : more inputs than a replay holds, the game keeps no replay");
    _isReplayKept = false;
    return;
  }
  _replay.events.push_back(ReplayEvent{_tick, i_input, letter ? i_letter : char{0}});
}

void GameManager::LeaveReplay(const char* i_why) {
  if (_isReplayKept) Debug::Log(std::string("Replay : ") + i_why + ", the game keeps no replay");
  _isReplayKept = false;
}

std::string GameManager::WriteReplay() {
  if (!_isReplayKept) return {};
  const std::string name = ReplayStore::Write(_replay);
  if (name.empty()) Debug::Log("Replay : could not be written");
  return name;
}

std::uint64_t GameManager::RulesVersion() {
  if (g_rulesVersion) return *g_rulesVersion;
  RunState::Register("GameManager rules version", [] { g_rulesVersion.reset(); });
  StateHasher h;
  h.U32(kRulesRevision);
  h.Text(Resources::LoadText("Tables/LevelInfo").value_or(""));
  std::vector<std::string> lists{"wordlist_eng3"};
  if (const DataTableStore* data = InitManager::Data())
    for (std::int32_t lv = 1; lv <= 20; ++lv)
      if (const LevelInfo* row = data->GetRow<LevelInfo>(lv); row && !row->openWord().empty()) lists.push_back(row->openWord());
  for (const std::string& list : lists) {
    h.Text(list);
    h.Text(Resources::LoadText("Tables\\" + list, WordListReader::kMaxWordListBytes).value_or(""));
  }
  if (const GameConfig* config = GameConfig::Instance()) {
    h.F32(config->blockFallSpeed());
    h.F32(config->initTime());
    h.I32(config->boradWidthMax());
    h.I32(config->boradHeightMax());
    h.F32(config->itemBpnusTime());
  }
  g_rulesVersion = h.Value();
  return *g_rulesVersion;
}

std::uint64_t GameManager::StateHash() const {
  StateHasher h;
  h.I32(_score);
  h.I32(_curLevel);
  h.F32(_gameTime);
  h.F32(_gameTimeMax);
  h.F32(_itemGauge);
  h.I32(_combo);
  h.I32(_comboSum);
  h.I32(_totalChar);
  h.U32(static_cast<std::uint32_t>(_isSelected) | static_cast<std::uint32_t>(_isIgnition) << 1 |
        static_cast<std::uint32_t>(_isGamePause) << 2);
  h.F32(_ignitionTime);
  h.I32(static_cast<std::int32_t>(_selColor));
  h.U32(static_cast<std::uint32_t>(_listBlock.size()));
  for (const auto& ref : _listBlock) {
    const WordBlock* b = ref.Get();
    if (!b) {
      h.U32(0xffffffffu);
      continue;
    }
    const Cell* cell = b->_cell.Get();
    h.I32(cell ? cell->_x : -1);
    h.I32(cell ? cell->_y : -1);
    h.I32(static_cast<std::int32_t>(b->_color));
    h.I32(static_cast<std::int32_t>(b->_itemType));
    h.Text(b->_word ? std::string_view(b->_word->_word) : std::string_view());
    h.U32(static_cast<std::uint32_t>(b->_isSelected) | static_cast<std::uint32_t>(b->_isIgnition) << 1 |
          static_cast<std::uint32_t>(b->_isDieStart) << 2 | static_cast<std::uint32_t>(b->_isDie) << 3);
    const Vec3 p = b->Position();
    h.F32(p.x);
    h.F32(p.y);
  }
  h.U32(static_cast<std::uint32_t>(_listMatch.size()));
  for (const auto& ref : _listMatch) {
    const auto at = std::find(_listBlock.begin(), _listBlock.end(), ref);
    h.I32(at == _listBlock.end() ? -1 : static_cast<std::int32_t>(at - _listBlock.begin()));
  }
  return h.Value();
}

// ---- the word list ----

void GameManager::LoadWordList(const std::string& i_fileName) {
  const auto text = Resources::LoadText("Tables\\" + i_fileName, WordListReader::kMaxWordListBytes);
  if (!text) {
    Debug::Log("Word List File Open Failed");
    return;
  }
  WordListReader::Append(*text, i_fileName, _listWord);
}

const std::vector<std::uint32_t>& GameManager::FirstEntries() {
  const std::size_t n = _listWord.size();
  bool same = _wordIndexOf.size() == n;
  for (std::size_t i = 0; same && i < n; ++i) same = _wordIndexOf[i] == _listWord[i].get();
  if (same) return _firstEntry;
  std::unordered_map<std::string_view, std::uint32_t> first;
  first.reserve(n);
  _wordIndexOf.resize(n);
  _firstEntry.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    _wordIndexOf[i] = _listWord[i].get();
    _firstEntry[i] = first.try_emplace(_listWord[i]->_word, static_cast<std::uint32_t>(i)).first->second;
  }
  return _firstEntry;
}

WordRef GameManager::AllocWord() {
  const std::size_t n = _listWord.size();
  // Only the first entry of each word is dealt, and only while no block shows that word: an
  // empty word can never be typed, and one word on two blocks makes the typed word ambiguous.
  const std::vector<std::uint32_t>& firstOf = FirstEntries();
  _wordShown.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i)
    if (_listWord[i]->_mark) _wordShown[firstOf[i]] = 1;
  std::vector<char>& dealable = _wordDealable;
  dealable.assign(n, 0);
  std::size_t free = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const WordInfo& w = *_listWord[i];
    if (!w._mark && firstOf[i] == i && !w._word.empty() && !_wordShown[i]) {
      dealable[i] = 1;
      ++free;
    }
  }
  // With nothing left to deal a draw would never end: answer none instead.
  if (free == 0) return nullptr;
  while (true) {
    const auto i = static_cast<std::size_t>(Random::Int(0, static_cast<int>(n) - 1));
    if (dealable[i]) {
      _listWord[i]->SetMark(true);
      return _listWord[i];
    }
  }
}

WordRef GameManager::AllocWord(const std::string& i_text) {
  WordRef word = FindWord(i_text);
  if (word) word->SetMark(true);
  return word;
}

WordRef GameManager::FindWord(const std::string& i_text) const {
  for (const WordRef& w : _listWord)
    if (w->_word == i_text) return w;
  return nullptr;
}

WordRef GameManager::AddWord(const std::string& i_text) {
  if (WordRef held = FindWord(i_text)) return held;
  auto info = std::make_shared<WordInfo>();
  info->_word = i_text;
  info->_index = static_cast<std::int32_t>(_listWord.size());
  _listWord.push_back(info);
  return info;
}

void GameManager::DeleteWord(const WordRef& i_info) {
  if (i_info) i_info->_mark = false;
}

// ---- matching, chains and scoring ----

void GameManager::PruneMatch() {
  std::erase_if(_listMatch, [](const Ref<WordBlock>& b) { return !b || b->_isDie; });
}

void GameManager::EndChain() {
  for (const auto& ref : _listMatch)
    if (WordBlock* b = ref.Get()) b->ResetStatus();
  _listMatch.clear();
  _isSelected = false;
  _isIgnition = false;
  _ignitionTime = 0;
  _selColor = BlockColor::None;
}

bool GameManager::IsTakingWords() const {
  // Once the time is up the game takes no more words, and during a start countdown the board
  // holds no block of this game (only the frozen blocks of the game before, until the fill):
  // a chain built of those would score the old board in the new game.
  const CellManager* board = _cellManager.Get();
  return _isGameStart && !_isGameOver && !(board && board->_initTime > 0);
}

namespace {
// The chain's blocks whose clearing has not run yet.
std::size_t LiveChainSize(const std::vector<Ref<WordBlock>>& i_chain) {
  return static_cast<std::size_t>(
      std::count_if(i_chain.begin(), i_chain.end(), [](const Ref<WordBlock>& b) { return b && !b->_isDie; }));
}
}  // namespace

ChainStep GameManager::StepFor(const WordBlock* i_block) const {
  if (!i_block || i_block->_isDie || !i_block->_word || !IsTakingWords()) return ChainStep::None;
  for (const auto& ref : _listMatch)
    if (ref.Get() == i_block) return ChainStep::None;
  const std::size_t m = LiveChainSize(_listMatch);
  if (m == 0) return ChainStep::Start;
  const bool joins = i_block->_color == _selColor && i_block->IsConnected(_listMatch) != nullptr;
  if (!joins) return ChainStep::Break;
  return m == 2 ? ChainStep::Ignite : ChainStep::Link;
}

float GameManager::FuseFraction() const {
  const float full = _curLevelInfo ? _curLevelInfo->ignitionTime() : 0;
  if (!_isSelected || full <= 0 || _listMatch.empty()) return 0;
  return std::clamp(_ignitionTime / full, 0.0f, 1.0f);
}

bool GameManager::FindMatchedBlock(const std::string& i_word) {
  Debug::Log("FindMatchedBlock : " + i_word);
  if (!IsTakingWords()) return false;
  PruneMatch();
  if (i_word.empty() && _listMatch.size() >= 3) {
    ClearMatch();
    return true;
  }
  WordBlock* block = nullptr;
  for (const auto& ref : _listBlock) {
    WordBlock* b = ref.Get();
    if (!b || !b->_word || b->_word->_word != i_word) continue;
    if (std::find(_listMatch.begin(), _listMatch.end(), ref) != _listMatch.end()) continue;
    block = b;
    break;
  }
  if (!block) return false;
  switch (StepFor(block)) {
    case ChainStep::Start:
      _selColor = block->_color;
      SelectBlock(block);
      break;
    case ChainStep::Link:
      if (_listMatch.size() == 1) {
        SelectBlock(block);
        break;
      }
      [[fallthrough]];  // an ignited chain grows as it ignited
    case ChainStep::Ignite:
      if (!_isIgnition)
        for (const auto& ref : _listMatch)
          if (WordBlock* b = ref.Get()) b->Ignition();
      _isIgnition = true;
      _ignitionTime = _curLevelInfo ? _curLevelInfo->ignitionTime() : 0;
      block->Ignition();
      _listMatch.emplace_back(block);
      break;
    case ChainStep::Break:
      ClearMatch();
      _selColor = block->_color;
      SelectBlock(block);
      break;
    case ChainStep::None: return false;
  }
  SoundUtil::PlaySFX(SoundID::SFX_BLOCK_SELECT);
  _totalChar += static_cast<std::int32_t>(i_word.size());
  CheckTrophies();
  return true;
}

void GameManager::SelectBlock(WordBlock* i_block) {
  _isSelected = true;
  _ignitionTime = _curLevelInfo ? _curLevelInfo->ignitionTime() : 0;
  i_block->Select();
  _listMatch.emplace_back(i_block);
}

void GameManager::ClearMatch() {
  PruneMatch();
  const std::size_t n = _listMatch.size();
  if (n == 0) {
    _isSelected = false;
    return;
  }
  if (n < 3) {
    for (const auto& ref : _listMatch)
      if (WordBlock* b = ref.Get()) b->UnSelect();
  } else {
    float sx = 0, sy = 0;
    for (std::size_t i = 0; i < n; ++i) {
      WordBlock* b = _listMatch[i].Get();
      if (!b) continue;
      const Vec3 p = b->Position();
      sx += p.x;
      sy += p.y;
      b->Die(static_cast<float>(i) * 0.1f);
    }
    const std::int32_t combo = static_cast<std::int32_t>(n) - 3;
    _combo = combo;
    const std::int32_t points = static_cast<std::int32_t>(n) + combo * (_curLevelInfo ? _curLevelInfo->comboScore() : 0);
    _score += points;
    const float cx = sx / static_cast<float>(n), cy = sy / static_cast<float>(n);
    if (combo >= 1) {
      _comboSum += combo;
      _delCombo.Raise(combo, Vec3{cx, cy + 0.5f, 0});
    }
    _itemGauge += static_cast<float>(combo + 1);
    _delScore.Raise(points, Vec3{cx, cy, 0});
    ++_trophyFigures.chains;
    _trophyFigures.longestChain = std::max(_trophyFigures.longestChain, static_cast<std::int32_t>(n));
    _trophyFigures.bestCombo = std::max(_trophyFigures.bestCombo, combo);
    CheckTrophies();
  }
  _isIgnition = false;
  _isSelected = false;
  _selColor = BlockColor::None;
  _listMatch.clear();
}

void GameManager::ResetAllBlock() {
  const int colors = _curLevelInfo ? _curLevelInfo->blockNum() : 1;
  for (const auto& ref : _listBlock) {
    WordBlock* b = ref.Get();
    if (!b) continue;
    const auto color = static_cast<BlockColor>(Random::Int(1, std::max(1, colors)));
    Debug::Log("ResetColor : " + ColorName(color) + ", " + ColorName(b->_color));
    b->SetColor(color);
    if (b->_word) b->_word->_mark = false;
    if (WordRef word = AllocWord()) b->SetWord(word);
    else Debug::Log("ResetAllBlock : no free word");
    b->ResetStatus();
  }
}

void GameManager::DieBlock(WordBlock* i_block) {
  if (!i_block) return;
  std::erase_if(_listBlock, [i_block](const Ref<WordBlock>& r) { return r.Get() == i_block; });
  if (i_block->_word) i_block->_word->_mark = false;
}

void GameManager::KillBlockByColor(BlockColor i_color) {
  const auto snapshot = _listBlock;
  for (const auto& ref : snapshot) {
    WordBlock* b = ref.Get();
    if (!b || b->_color != i_color) continue;
    b->Die(0);
    if (_prefEffect[2]) Instantiate(_prefEffect[2], b->Position());
  }
}

void GameManager::CheckMovable() {
  _isMoveEnable = true;
  for (const auto& ref : _listBlock)
    if (const WordBlock* b = ref.Get(); b && (b->_isDieStart || b->_isDie)) _isMoveEnable = false;
}

bool GameManager::IsBlockMoving() const {
  for (const auto& ref : _listBlock)
    if (const WordBlock* b = ref.Get(); b && b->IsMoving()) return true;
  return false;
}

// ---- the snapshot ----

GameSnapshot GameManager::TakeSnapshot() const {
  GameSnapshot snapshot;
  snapshot.level = _curLevel;
  snapshot.time = _gameTime;
  snapshot.timeMax = _gameTimeMax;
  snapshot.score = _score;
  snapshot.totalChar = _totalChar;
  snapshot.combo = _combo;
  snapshot.comboSum = _comboSum;
  snapshot.itemGauge = _itemGauge;
  snapshot.typing = _typingStats.GetCounts();
  // During a start countdown no block on the board belongs to this game (the frozen blocks of
  // the game before wait there for the fill); a resumed game's own blocks are still the stored
  // ones then, and stay.
  const CellManager* board = _cellManager.Get();
  if (board && board->_initTime > 0) {
    snapshot.blocksStored = _isBoardPending;
    return snapshot;
  }
  snapshot.blocks.reserve(_listBlock.size());
  for (const auto& ref : _listBlock) {
    const WordBlock* b = ref.Get();
    if (!b) {
      snapshot.blocks.emplace_back();
      continue;
    }
    const Cell* cell = b->_cell.Get();
    snapshot.blocks.push_back(GameSnapshot::Block{cell ? cell->_x : 0, cell ? cell->_y : 0, b->_color, b->_itemType,
                                                  b->_word ? b->_word->_word : std::string()});
  }
  return snapshot;
}

void GameManager::ResumeLevel(std::int32_t i_level) {
  // The game being resumed had the extra words of every level it passed; open them again, in
  // level order, before the stored level applies its own.
  if (const DataTableStore* data = InitManager::Data())
    for (std::int32_t lv = 1; lv < i_level && lv <= 20; ++lv)
      if (const LevelInfo* row = data->GetRow<LevelInfo>(lv); row && !row->openWord().empty()) LoadWordList(row->openWord());
  _curLevel = i_level;
  InitLevel();
}

void GameManager::ResumeInfo(const GameSnapshot& i_snapshot) {
  // The stored values replace those the level set-up gave (its bonus time among them).
  _gameTime = i_snapshot.time;
  _gameTimeMax = i_snapshot.timeMax;
  _score = i_snapshot.score;
  _totalChar = i_snapshot.totalChar;
  _combo = i_snapshot.combo;
  _comboSum = i_snapshot.comboSum;
  _itemGauge = i_snapshot.itemGauge;
  if (!_typingStats.SetCounts(i_snapshot.typing)) Debug::Log("Typing counts no game reaches: counted from now, accuracy unknown");
}

bool GameManager::CanResumeBlock(const GameSnapshot::Block& i_block) const { return HasRoomFor(i_block, true); }

bool GameManager::HasRoomFor(const GameSnapshot::Block& i_block, bool i_say) const {
  const CellManager* board = _cellManager.Get();
  const Cell* cell = board ? board->GetCell(i_block.x, i_block.y) : nullptr;
  if (!cell) {
    if (i_say) Debug::Log("Cell is Outside : " + std::to_string(i_block.x) + ", " + std::to_string(i_block.y));
    return false;
  }
  if (cell->_isBlocked) {
    if (i_say) Debug::Log("Cell is Blocked");
    return false;
  }
  const WordBlock* there = cell->_block.Get();
  return !there || there->gameObject()->IsDestroying();
}

void GameManager::ResumeBlocks(const std::vector<GameSnapshot::Block>& i_blocks) {
  // Two entries for one cell: the first one stays.
  std::vector<const GameSnapshot::Block*> blocks;
  for (const GameSnapshot::Block& b : i_blocks)
    if (HasRoomFor(b, false) &&
        std::none_of(blocks.begin(), blocks.end(), [&](const GameSnapshot::Block* o) { return o->x == b.x && o->y == b.y; }))
      blocks.push_back(&b);
  // Every word shows on one block at most. Each stored word is claimed before any block is made,
  // so a block that needs a free word cannot draw one that a later entry stores; a word already
  // claimed (or in use) gives the later entry a free word instead.
  std::vector<WordRef> claimed(blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i]->word.empty()) continue;
    if (WordRef word = FindWord(blocks[i]->word); word && !word->_mark) {
      claimed[i] = word;
      word->_mark = true;
    }
  }
  _isRestoringBoard = true;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const GameSnapshot::Block& b = *blocks[i];
    if (claimed[i]) claimed[i]->_mark = false;  // block creation marks it again
    WordBlock* block = CreateNewBlock(b.x, b.y, static_cast<int>(b.color), claimed[i] ? b.word : std::string());
    if (block) block->SetItem(b.item);
  }
  _isRestoringBoard = false;
}

// ---- spawning ----

void GameManager::InitTotalBlock() {
  DeleteAllBlock();
  _isBoardPending = false;
  if (!_isDemoGame && _boardData->IsSaved()) {
    _boardData->LoadBlock();
    _boardData->Delete();
    // A snapshot that brings back no block at all leaves a full board to fill, as a new game does.
    if (_listBlock.empty()) CreateTotalBlock();
    else SortBlockOrder();
  } else {
    CreateTotalBlock();
  }
}

void GameManager::CreateTotalBlock() {
  if (_listWord.empty()) return;
  CellManager* board = _cellManager.Get();
  if (!board) return;
  for (int y = 0; y < board->_height; ++y)
    for (int x = 0; x < board->_width; ++x) {
      Cell* cell = board->GetCell(x, y);
      if (cell && !cell->_isBlocked) CreateNewBlock(cell, 0, "");
    }
  SortBlockOrder();
}

WordBlock* GameManager::CreateNewBlock(Cell* i_cell, int i_colorIndex, const std::string& i_text) {
  if (!i_cell) {
    Debug::Log("CreateNewBlock : no cell there");
    return nullptr;
  }
  WordRef word = i_text.empty() ? AllocWord() : AllocWord(i_text);
  if (!word) {
    Debug::Log("CreateNewBlock : no word for the block at " + std::to_string(i_cell->_x) + ", " + std::to_string(i_cell->_y));
    return nullptr;
  }
  BlockColor color;
  if (i_colorIndex <= 0)
    color = static_cast<BlockColor>(Random::Int(1, std::max(1, _curLevelInfo ? _curLevelInfo->blockNum() : 1)));
  else color = static_cast<BlockColor>(i_colorIndex);
  WordBlock* block = CreateBlock(i_cell->_x, i_cell->_y, word, color);
  if (!block) word->_mark = false;  // nothing shows the word after all
  return block;
}

WordBlock* GameManager::CreateNewBlock(int i_x, int i_y, int i_colorIndex, const std::string& i_text) {
  CellManager* board = _cellManager.Get();
  return CreateNewBlock(board ? board->GetCell(i_x, i_y) : nullptr, i_colorIndex, i_text);
}

WordBlock* GameManager::CreateBlock(int i_x, int i_y, WordRef i_word, BlockColor i_color) {
  CellManager* board = _cellManager.Get();
  Cell* cell = board ? board->GetCell(i_x, i_y) : nullptr;
  if (!cell) return nullptr;
  GameObject* copy = Instantiate(_prefBlock);
  if (!copy) return nullptr;
  WordBlock* block = copy->GetComponent<WordBlock>();
  if (!block) {
    copy->Destroy();  // a template without a block leaves nothing behind
    return nullptr;
  }
  // The block goes into the layer at the template's own scale; its place is set just below. (Kept
  // at its world size instead, a template made outside the canvas would come in at the canvas's
  // inverse scale, a hundred times too large, and show so in the frame it is made.)
  if (RectTransform* layer = _rtRoot.Get()) copy->SetParent(layer->gameObject(), false);
  block->_cell = cell;
  copy->SetPosition(cell->Position());
  if (RectTransform* rt = block->_rtRoot.Get()) rt->_size = {board->_cellWidth - 4, board->_cellHeight - 4};
  block->SetWord(std::move(i_word));
  block->SetColor(i_color);
  if (!_isRestoringBoard && _curLevelInfo && _itemGauge >= _curLevelInfo->itemGauge()) {
    _itemGauge -= _curLevelInfo->itemGauge();
    block->SetItem(static_cast<ItemType>(Random::Int(1, 3)));
  }
  _listBlock.emplace_back(block);
  cell->_block = block;
  return block;
}

void GameManager::SortBlockOrder() {
  const std::size_t n = _listBlock.size();
  const GameConfig* config = GameConfig::Instance();
  const int rows = config ? config->boradHeightMax() : 6;
  for (int r = 0; r < rows; ++r)
    for (std::size_t i = 0; i < n && i < _listBlock.size(); ++i) {
      WordBlock* b = _listBlock[i].Get();
      if (!b) continue;
      const Cell* cell = b->_cell.Get();
      if (cell && cell->_y == r) b->gameObject()->SetAsFirstSibling();
    }
}

void GameManager::DeleteAllBlock() {
  // The chain's blocks go with the board: the chain ends with them, flags and all.
  EndChain();
  for (const auto& ref : _listBlock)
    if (WordBlock* b = ref.Get()) {
      if (b->_word) b->_word->_mark = false;
      b->gameObject()->Destroy();
    }
  _listBlock.clear();
}

}  // namespace wf
