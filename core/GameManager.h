// The game core of the game screen: the state of one game (score, level, clock, time limit,
// item gauge, combos, flags), the blocks on the board, the chain of selected blocks, the word
// list and the board snapshot store. It drives the game every frame and tells the screen what
// happens through nine events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/BlockColor.h"
#include "core/ChainStep.h"
#include "core/GameMode.h"
#include "core/GameSnapshot.h"
#include "core/LevelInfo.h"
#include "core/Replay.h"
#include "core/Trophies.h"
#include "core/TypingStats.h"
#include "core/WordInfo.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "save/BoardData.h"
#include "save/StatsData.h"

namespace wf {

class Cell;
class CellManager;
class WordBlock;

class GameManager : public Component {
 public:
  using OnDelegateTutorialStart = Event<>;
  using OnDelegateGameStart = Event<>;
  using OnDelegateGameRestart = Event<>;
  using OnDelegateLevelUp = Event<>;
  using OnDelegateShuffle = Event<>;
  using OnDelegateCombo = Event<std::int32_t, Vec3>;
  using OnDelegateScore = Event<std::int32_t, Vec3>;
  using OnDelegateGameOver = Event<bool>;
  using OnDelegatePaused = Event<bool>;
  using OnDelegateTrophy = Event<std::int32_t>;  // the index of the trophy won, in Trophies::All()

  GameManager();
  ~GameManager() override;

  static GameManager* Instance() { return _instance.Get(); }

  Ref<CellManager> _cellManager;
  Template _prefBlock;
  Ref<RectTransform> _rtRoot;
  bool _isGameStart = false;
  bool _isGameOver = false;
  bool _isGamePause = false;
  bool _isMoveEnable = true;
  std::int32_t _score = 0;
  std::int32_t _combo = 0;
  std::int32_t _comboSum = 0;
  std::int32_t _totalChar = 0;
  float _itemGauge = 0;
  TypingStats _typingStats;  // how this game is being typed
  std::int32_t _beforeTotalScore = 0;
  std::int32_t _curLevel = 1;
  const LevelInfo* _curLevelInfo = nullptr;
  float _gameTime = 0;
  float _gameTimeMax = 300;
  float _timeScale = 1;
  // The bot shows this game (attract mode): it leaves nothing behind, no record, best, snapshot
  // or reported score, and it neither resumes nor clears the player's unfinished game.
  bool _isDemoGame = false;
  bool _isIgnition = false;
  bool _isSelected = false;
  float _ignitionTime = 0;
  BlockColor _selColor = BlockColor::None;
  std::vector<Ref<WordBlock>> _listBlock;
  std::vector<Ref<WordBlock>> _listMatch;
  std::vector<WordRef> _listWord;
  std::array<Template, 3> _prefEffect;
  std::unique_ptr<BoardData> _boardData;
  OnDelegateTutorialStart _delTutorialStart;
  OnDelegateGameStart _delGameStart;
  OnDelegateGameRestart _delGameRestart;
  OnDelegateLevelUp _delLevelUp;
  OnDelegateShuffle _delShuffle;
  OnDelegateCombo _delCombo;
  OnDelegateScore _delScore;
  OnDelegateGameOver _delGameOver;
  OnDelegatePaused _delGamePause;
  OnDelegateTrophy _delTrophy;

  // The trophies. This game's own figures for them (its chains, the longest, the best combo, the
  // items set off, the re-deals), counted from its start or its resume; the trophies it won, in
  // the order won; and whether the bot pressed any key of it. Only a game of the player's own
  // wins trophies: neither the bot's (its show or a headless run) nor a replay re-run.
  TrophyGame _trophyFigures;
  std::vector<std::int32_t> _listTrophyWon;
  bool _isBotGame = false;
  bool IsTrophyGame() const { return !_isDemoGame && !_isBotGame; }
  // The whole of this game's figures as they stand.
  TrophyGame TrophyFigures() const;
  // An item's effect went off.
  void OnItemUsed(ItemType i_item);

  // Read-only views.
  float ItemGaugeRate() const;
  std::int32_t CurTotalScore() const;
  std::int32_t BeforeTotalScore() const { return _beforeTotalScore; }
  float RemainTime() const { return _gameTimeMax - _gameTime; }
  std::int32_t CurScore() const { return _score; }
  void SetCurScore(std::int32_t i_score) { _score = i_score; }

  // A game.
  void ResetGame();
  void RestartGame();
  void InitLevel();
  void GameLevelUp();
  void PauseGame(bool i_isPause);
  // Writes the snapshot of a running game now; false when no game of the player's runs (none
  // started, over, or the bot's show) or the write failed.
  bool SaveSnapshot();
  // A running game's snapshot is also saved every this many seconds of play and at each
  // level-up, so that a crash loses no more than that.
  static constexpr float kSaveInterval = 5;

  // While the bot plays in attract mode, the games that start are its show (_isDemoGame).
  static void SetDemoPlay(bool i_isDemo);
  static bool IsDemoPlay();

  // The replay of the game on screen, kept from its first tick: every input stamped with its
  // tick, the state hashes, and at its end the result. A game over writes it to the replays
  // folder when it is one to keep (_isReplayKept): a game of the player's from its start, every
  // tick the fixed step.
  const Replay& CurReplay() const { return _replay; }
  bool IsReplayKept() const { return _isReplayKept; }
  std::uint32_t CurTick() const { return _tick; }
  // An input that reaches the game, from the typing panel, the screens' buttons or the app.
  void RecordInput(ReplayInput i_input, char i_letter = 0);
  // The game was changed by something no replay holds (a test's or a script's hand): it keeps
  // no replay, and the log says why.
  void LeaveReplay(const char* i_why);
  // The next game is dealt from this seed rather than a fresh one: a replay being re-run.
  static void SetNextSeed(std::uint64_t i_seed);
  // The next game screen plays the day's shared board (the title's DAILY, --daily, the script's
  // "daily"): every game it deals, restarts too, comes from the UTC day's seed, as mode "daily"
  // while the day has no counted daily game and as "practice" after.
  static void SetNextDaily(bool i_isDaily);
  bool IsDailyBoard() const { return _isDaily; }
  // The day the daily board on screen was dealt for ("YYYY-MM-DD"); empty for other games.
  const std::string& DailyDate() const { return _dailyDate; }
  // The next game goes on from this snapshot and this replay so far (its result's tick the cut),
  // not from the board file: a resumed game's replay re-run or watched, where the snapshot is the
  // one the re-run itself stood at. Nothing is read from or written to the save folder for it.
  static void SetNextResume(GameSnapshot i_snapshot, Replay i_soFar);
  // The replay so far of a running game, as its snapshot keeps it: the result's tick is the tick
  // it was taken at, the rest of the result empty.
  Replay ReplaySoFar() const;
  // What decides play, as one number: the level table, the word lists, the configuration's rule
  // values and kRulesRevision. A replay is checked only against the rules it was made by.
  static std::uint64_t RulesVersion();
  // Raised when anything in the rules' code changes what a game does.
  static constexpr std::uint32_t kRulesRevision = 1;
  // The hash of the state a replay keeps every few seconds: score, level, clock, time limit,
  // counters, every block (cell, colour, item, word, flags, place) and the chain.
  std::uint64_t StateHash() const;
  std::string _curMode = "normal";
  // The next game is played in this mode (normal, daily, practice); a game restarted from its
  // result panel keeps the mode it had.
  static void SetNextMode(std::string_view i_mode);
  // The letters a practice game deals for, slowest first, read from its seed (PracticeLetters);
  // empty in any other game.
  const std::string& PracticeLettersNow() const { return _practiceLetters; }
  bool IsPractice() const { return _curMode == kModePractice; }
  // Practice that leans to the player's slow letters (the title's PRACTICE), not the day's board
  // played again, which counts as practice but deals as the day's board.
  bool IsLetterPractice() const { return IsPractice() && !_isDaily; }
  // Whether the game is one whose unfinished state the snapshot keeps: the player's own, not the
  // bot's show, nor practice (which leaves the unfinished game of the player's where it is).
  bool KeepsSnapshot() const { return !_isDemoGame && !IsPractice(); }
  // The longest chain cleared in this game.
  std::int32_t _bestChain = 0;
  // Where a missed line went wrong: the board's word that shares the longest start with it (the
  // first on the board of equals; none when none shares even its first letter), and
  // the line's letter at which it left every word on the board (0 when it left none).
  std::pair<std::string, char> MissOf(const std::string& i_line) const;
  // What the stats take in of the game.
  GameFigures Figures() const;
  // Free words without a practised letter a practice deal passes over before it takes one.
  static constexpr int kPracticePasses = 8;

  // Words.
  WordRef AllocWord();
  WordRef AllocWord(const std::string& i_text);
  void DeleteWord(const WordRef& i_info);
  // The list's first entry of the word; none when the list does not hold it.
  WordRef FindWord(const std::string& i_text) const;
  // The list's first entry of the word, appended at the end of the list when it holds none yet.
  WordRef AddWord(const std::string& i_text);
  // Appends the words of a list file of the data's tables (its name without ".txt"), as a game's
  // start and its levels open them; a list that cannot be read adds nothing and says so.
  void LoadWordList(const std::string& i_fileName);

  // A game taken away and brought back: the board snapshot stores what TakeSnapshot gives, and a
  // later game screen goes on from it in two steps, the values when it starts (ResumeLevel, then
  // ResumeInfo) and the blocks when its start countdown ends (CanResumeBlock, then ResumeBlocks).
  GameSnapshot TakeSnapshot() const;
  void ResumeLevel(std::int32_t i_level);
  void ResumeInfo(const GameSnapshot& i_snapshot);
  bool CanResumeBlock(const GameSnapshot::Block& i_block) const;
  void ResumeBlocks(const std::vector<GameSnapshot::Block>& i_blocks);

  // Play.
  bool FindMatchedBlock(const std::string& i_word);
  // Whether a submitted word is looked for on the board now (a game running, its time not up,
  // no start countdown).
  bool IsTakingWords() const;
  // What submitting the word of i_block would do now; None while no word is taken.
  ChainStep StepFor(const WordBlock* i_block) const;
  // The fuse left of the selection, 1 when just lit down to 0; 0 with nothing selected.
  float FuseFraction() const;
  void ResetAllBlock();
  void DieBlock(WordBlock* i_block);
  void KillBlockByColor(BlockColor i_color);

  // Blocks.
  void InitTotalBlock();
  void CreateTotalBlock();
  WordBlock* CreateNewBlock(Cell* i_cell, int i_colorIndex = 0, const std::string& i_text = "");
  WordBlock* CreateNewBlock(int i_x, int i_y, int i_colorIndex, const std::string& i_text);
  void SortBlockOrder();
  void DeleteAllBlock();

  // Engine notifications.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool i_pause) override;
  void OnApplicationFocus(bool i_focus) override;
  // What the app is told, as the notices above hand it to the game; a watched replay hands its
  // own recorded ones here while the app's real ones pass the game by.
  void AppPaused(bool i_pause);
  void AppFocused(bool i_focus);
  // While a replay is watched, the app's own notices (the watcher's window, the background) do
  // not reach its game: only the replay's do.
  static void SetWatching(bool i_isWatching);
  static bool IsWatching();
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void Init();
  void GameOver(bool i_isGameWin);
  // Wins the trophies this game has reached now (Play trophies); at its end every trophy.
  void CheckTrophies();
  void FinishTrophies();
  void AnnounceTrophies(const std::vector<std::int32_t>& i_won);
  void SelectBlock(WordBlock* i_block);
  void ClearMatch();
  // Ends the chain without scoring it: no block stays selected, every chain flag is cleared.
  void EndChain();
  void CheckMovable();
  bool IsBlockMoving() const;
  WordBlock* CreateBlock(int i_x, int i_y, WordRef i_word, BlockColor i_color);
  // Drops chain blocks whose clearing has already run.
  void PruneMatch();
  // Whether a stored block's cell can take it: a cell of the board, no stone, no live block there
  // (blocks of the game before may still be going). With i_say the reason it cannot is logged.
  bool HasRoomFor(const GameSnapshot::Block& i_block, bool i_say) const;

  // Set while a snapshot's blocks come back: they bring their stored items, and the stored gauge
  // is the gauge of the game as it was, so nothing is awarded from it.
  bool _isRestoringBoard = false;
  // The snapshot of a game that has ended could not be cleared (a full disk, a read-only
  // folder): it is cleared again at every later chance to write, so the game never comes back.
  bool _isClearPending = false;
  void RetryClear();
  // A resumed game whose stored blocks come back only at the end of its start countdown: until
  // then the snapshot file keeps them for it.
  bool _isBoardPending = false;
  // Seconds of play since the snapshot was last asked for, and whether a save waits for the
  // frame's picture to be out (a save takes about a millisecond: it never holds a frame up).
  float _saveClock = 0;
  bool _isSavePending = false;
  void RequestSave();

  // The per-frame step of a running game; Update counts the tick and keeps the replay around it.
  void UpdatePlay();
  void StartReplay();
  // A resumed game records on from the replay its snapshot kept (none: it keeps no replay).
  void ContinueReplay(const Replay* i_soFar);
  // The blocks of a resume handed over by SetNextResume, brought back when the countdown ends.
  std::optional<std::vector<GameSnapshot::Block>> _resumeBlocks;
  // Writes the replay of the game just ended; the file's name, empty when none was written.
  std::string WriteReplay();
  // Per entry of _listWord, the index of the first entry of the same word: made again whenever
  // the list's entries are no longer the ones it was made from. AllocWord runs for every block
  // made, and this spares it hashing the whole list each time.
  const std::vector<std::uint32_t>& FirstEntries();
  std::vector<const WordInfo*> _wordIndexOf;
  std::vector<std::uint32_t> _firstEntry;
  std::vector<char> _wordShown, _wordDealable;

  // Whether this screen's games are the day's board, and the UTC day the game on screen was
  // dealt for (a game begun before midnight stays that day's).
  bool _isDaily = false;
  std::string _dailyDate;
  Date _dailyDay;

  Replay _replay;
  std::string _practiceLetters;
  bool _isReplayKept = false;
  std::uint32_t _tick = 0;
  std::uint32_t _nextHashSecond = Replay::kHashSeconds;
  // The next tick is the first of this game screen's part of the replay: its clock is kept.
  bool _isSegmentStart = false;

  static Ref<GameManager> _instance;
};

}  // namespace wf
