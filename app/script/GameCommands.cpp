/*
 * Registers the script commands that inspect and drive the game, and builds the JSON they answer
 * with. A handler checks its arguments, does its work, emits one JSON object through the runner
 * and returns an empty string; a non-empty return is the error text, and nothing is emitted then.
 * Commands that start or play games run engine frames themselves, under a frame limit, so they
 * return only after the wait. Those that edit the board take the game off its replay first.
 * GameEventLog gathers what the game announces between two "events" commands.
 */
#include "app/script/GameCommands.h"

#include <variant>

#include "app/bot/Autoplay.h"
#include "app/CommandLine.h"
#include "app/ReplayCheck.h"
#include "app/script/ScriptRunner.h"
#include "board/Cell.h"
#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "platform/Application.h"
#include "core/InitManager.h"
#include "platform/Engine.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/services/ServiceSwitch.h"
#include "save/TrophyData.h"
#include "screens/SceneChanger.h"
#include "screens/UIChainMarks.h"
#include "screens/UITitle.h"
#include "screens/UIFuseGauge.h"
#include "screens/UIInputPanel.h"

namespace wf {
namespace {

// The frames a scene change may take before a command gives up on it (the title's change waits
// for the click sound and fades: well under a second).
constexpr int kMaxSceneFrames = 600;

// The most events the log holds while no script collects them; it bounds memory in a long run.
constexpr std::size_t kKeepEvents = 10000;

nlohmann::json Pos(Vec3 p) { return nlohmann::json::array({p.x, p.y, p.z}); }

// A null row becomes JSON null, so the state keeps its "row" key even when the game has no level
// row.
nlohmann::json RowJson(const LevelInfo* r) {
  if (!r) return nullptr;
  return {{"id", r->id()},
          {"levelScore", r->levelScore()},
          {"totalScore", r->totalScore()},
          {"blockNum", r->blockNum()},
          {"boardWidth", r->boardWidth()},
          {"boardHeight", r->boardHeight()},
          {"ignitionTime", r->ignitionTime()},
          {"bonusTime", r->bonusTime()},
          {"comboScore", r->comboScore()},
          {"itemSeed", r->itemSeed()},
          {"itemGauge", r->itemGauge()},
          {"openWord", r->openWord()}};
}

// Sets o_error only when there is no game, so callers test the pointer and hand the text back as
// their own result.
GameManager* NeedGame(std::string& o_error) {
  GameManager* g = GameManager::Instance();
  if (!g) o_error = "no game on screen (open the Game scene)";
  return g;
}

}  // namespace

// Subscribes to the game's delegates with this log as the owner. _game must be set before this
// runs: without it the log subscribes to nothing and stays empty.
void GameEventLog::Awake() {
  GameManager* g = _game.Get();
  if (!g) return;
  g->_delTutorialStart.AddFor(this, [this] { Add({{"name", "TutorialStart"}}); });
  g->_delGameStart.AddFor(this, [this] { Add({{"name", "GameStart"}}); });
  g->_delGameRestart.AddFor(this, [this] { Add({{"name", "GameRestart"}}); });
  g->_delLevelUp.AddFor(this, [this] { Add({{"name", "LevelUp"}}); });
  g->_delShuffle.AddFor(this, [this] { Add({{"name", "Shuffle"}}); });
  g->_delCombo.AddFor(this, [this](std::int32_t combo, Vec3 pos) {
    Add({{"name", "Combo"}, {"combo", combo}, {"pos", Pos(pos)}});
  });
  g->_delScore.AddFor(this, [this](std::int32_t score, Vec3 pos) {
    Add({{"name", "Score"}, {"score", score}, {"pos", Pos(pos)}});
  });
  g->_delGameOver.AddFor(this, [this](bool win) { Add({{"name", "GameOver"}, {"isGameWin", win}}); });
  g->_delGamePause.AddFor(this, [this](bool pause) { Add({{"name", "Paused"}, {"isPause", pause}}); });
}

// The position in Trophies::All() is also the index into the saved data, so both calls must use
// the same i as the id.
nlohmann::json TrophiesJson() {
  const TrophyData& data = TrophyData::Shared();
  nlohmann::json list = nlohmann::json::array();
  const auto defs = Trophies::All();
  for (std::size_t i = 0; i < defs.size(); ++i)
    list.push_back({{"id", defs[i].id}, {"unlocked", data.IsUnlocked(i)}, {"progress", data.ProgressOf(i)}});
  return list;
}

// Past the limit the oldest event goes: adding number 10001 drops the first. Erasing at the front
// shifts all the rest, a cost paid on each event once the log is full.
void GameEventLog::Add(nlohmann::json i_event) {
  _events.push_back(std::move(i_event));
  if (_events.size() > kKeepEvents) _events.erase(_events.begin());
}

// Swapping with an empty vector hands over the events and clears the log in one go, so an event is
// reported once.
std::vector<nlohmann::json> GameEventLog::Take() {
  std::vector<nlohmann::json> out;
  out.swap(_events);
  return out;
}

// There is no default case, so a compiler can warn when a new step lacks a name. None, and a value
// outside the enum, end at "none".
const char* StepName(ChainStep i_step) {
  switch (i_step) {
    case ChainStep::Start: return "start";
    case ChainStep::Link: return "link";
    case ChainStep::Ignite: return "ignite";
    case ChainStep::Break: return "break";
    case ChainStep::None: break;
  }
  return "none";
}

// Carries the session's typing figures as they stand now; "slowest" asks for at most three
// letters.
nlohmann::json TypingJson(const TypingStats& i_stats) {
  return {{"lettersTyped", i_stats.LettersTyped()}, {"lettersAccepted", i_stats.LettersAccepted()},
          {"wrongSubmits", i_stats.WrongSubmits()}, {"backspaces", i_stats.Backspaces()},
          {"missTime", i_stats.MissTime()},         {"accuracy", i_stats.Accuracy()},
          {"method", ToString(i_stats.Method())},   {"slowest", i_stats.SlowestLetters(3)}};
}

// A snapshot for scripts, taken without changing the game. Widgets are looked up on each call, and
// a missing board, panel, marks or gauge yields zero, false or an empty value, so the keys stay
// the same whatever is on screen.
nlohmann::json GameStateJson(const GameManager& g) {
  const CellManager* board = g._cellManager.Get();
  nlohmann::json chain = nlohmann::json::array();
  // Blocks that are gone or have no cell are skipped, so "chain" can be shorter than the game's
  // own match list.
  for (const auto& ref : g._listMatch)
    if (const WordBlock* b = ref.Get(); b && b->_cell) chain.push_back({b->_cell->_x, b->_cell->_y});
  nlohmann::json blocks = nlohmann::json::array();
  for (const auto& ref : g._listBlock) {
    const WordBlock* b = ref.Get();
    if (!b) continue;
    const Cell* c = b->_cell.Get();
    // A live block without a cell is still listed, with x and y of -1, so scripts must not take
    // those as board places. "step" is asked of the game while "mark" is read from the block,
    // which lets a script compare the two.
    blocks.push_back({{"x", c ? c->_x : -1},
                      {"y", c ? c->_y : -1},
                      {"color", static_cast<int>(b->_color)},
                      {"word", b->_word ? b->_word->_word : ""},
                      {"wordInUse", b->_word && b->_word->_mark},
                      {"itemType", static_cast<int>(b->_itemType)},
                      {"isSelected", b->_isSelected},
                      {"isIgnition", b->_isIgnition},
                      {"isDieStart", b->_isDieStart},
                      {"isDie", b->_isDie},
                      {"falling", b->IsMoving()},
                      {"step", StepName(g.StepFor(b))},
                      {"mark", StepName(b->MarkStep())},
                      {"markExact", b->IsMarkExact()},
                      {"pos", Pos(b->Position())}});
  }
  const UIInputPanel* panel = FindObjectOfType<UIInputPanel>();
  const UIChainMarks* marks = FindObjectOfType<UIChainMarks>();
  const UIFuseGauge* fuse = FindObjectOfType<UIFuseGauge>();
  const Text* line = panel ? panel->_textInput.Get() : nullptr;
  return {{"score", g._score},
          {"mode", g._curMode},
          {"curLevel", g._curLevel},
          {"gameTime", g._gameTime},
          {"gameTimeMax", g._gameTimeMax},
          {"combo", g._combo},
          {"comboSum", g._comboSum},
          {"totalChar", g._totalChar},
          {"itemGauge", g._itemGauge},
          {"isGameStart", g._isGameStart},
          {"isGameOver", g._isGameOver},
          {"isGamePause", g._isGamePause},
          {"isSelected", g._isSelected},
          {"isIgnition", g._isIgnition},
          {"ignitionTime", g._ignitionTime},
          {"selColor", static_cast<int>(g._selColor)},
          {"initTime", board ? board->_initTime : 0.0f},
          {"widthMax", board ? board->_widthMax : 0},
          {"heightMax", board ? board->_heightMax : 0},
          {"input", panel ? panel->TypedLine() : ""},
          {"inputMissed", panel && panel->IsMissShown() && line ? line->GetText() : ""},
          {"inputMatches", marks && marks->IsLineMatching()},
          {"inputColor", line ? nlohmann::json::array({line->_color.r, line->_color.g, line->_color.b, line->_color.a})
                              : nlohmann::json::array()},
          {"inputShaking", panel && panel->IsShaking()},
          {"fuse", g.FuseFraction()},
          {"fuseShown", fuse ? fuse->Shown() : 0.0f},
          {"typing", TypingJson(g._typingStats)},
          {"bestChain", g._bestChain},
          {"row", RowJson(g._curLevelInfo)},
          {"chain", chain},
          {"blocks", blocks}};
}

// Letters are keyed by name, index 0 being "A" and index 2 "C", so the array must stay in
// alphabetical order.
nlohmann::json StatsJson(const StatsData& i_stats) {
  nlohmann::json letters = nlohmann::json::object();
  const StatsData::Letters all = i_stats.LettersOf();
  for (std::size_t i = 0; i < all.size(); ++i)
    letters[std::string(1, static_cast<char>('A' + i))] = {
        {"count", all[i].count}, {"time", all[i].time}, {"misses", all[i].misses}};
  // Pairs in an array keep the order MissedWords() gives; a JSON object of this library would sort
  // them by word.
  nlohmann::json missed = nlohmann::json::array();
  for (const auto& [word, count] : i_stats.MissedWords()) missed.push_back({word, count});
  const StatsData::Totals& t = i_stats.GetTotals();
  // With no streak the value is JSON null, which a script can tell from a streak of 0.
  const std::optional<std::int32_t> streak = StatsData::DailyStreak();
  const nlohmann::json totals = {{"games", t.games},
                                 {"playTime", t.playTime},
                                 {"letters", t.letters},
                                 {"bestChain", t.bestChain},
                                 {"highestLevel", t.highestLevel},
                                 {"dailyStreak", streak ? nlohmann::json(*streak) : nlohmann::json()},
                                 {"takenRecords", i_stats.TakenRecords()}};
  return {{"letters", letters}, {"missedWords", missed}, {"totals", totals}, {"trophies", TrophiesJson()}};
}

void AddGameCommands(ScriptRunner& io_runner) {
  io_runner.AddCommand("stats", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "stats takes no arguments";
    // Initialisation comes before the getter, so the command does not ask for a game on screen.
    InitManager::Init();
    const StatsData* stats = InitManager::GetStatsData();
    if (!stats) return "stats: no stats";
    r.Emit({{"stats", StatsJson(*stats)}});
    return "";
  });
  io_runner.AddCommand("practice", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "practice takes no arguments";
    // The mode is set ahead of the scene change because it applies to the next game made.
    GameManager::SetNextMode(kModePractice);
    // As the title's button does: through the scene switcher, so the game starts as every game
    // started from the title does (and its replay re-runs alike).
    SceneChanger* changer = SceneChanger::Instance();
    if (!changer) return "practice: no scene switcher (open the Title scene)";
    // Kept only to be compared with the new instance, never followed, since the old game may be
    // destroyed during the change.
    const GameManager* before = GameManager::Instance();
    changer->_curScene = SceneChanger::SCENETAG::NONE;  // a game on screen is left for a new one
    changer->ChangeScene(SceneChanger::SCENETAG::GAME, 0);
    // A different instance is not enough: the new game must also have run a tick, so its letters
    // are read from a game under way.
    const auto started = [before] {
      const GameManager* g = GameManager::Instance();
      return g && g != before && g->CurTick() > 0;
    };
    // The wait ends after 30 frames either way; "practiceLetters" is empty if no practice game is
    // up by then.
    for (int guard = 0; guard < 30 && !started(); ++guard) r.GetEngine().RunFrame();
    const GameManager* g = GameManager::Instance();
    r.Emit({{"done", "practice"},
            {"frame", r.GetEngine().FrameCount()},
            {"practiceLetters", g && g->IsPractice() ? g->PracticeLettersNow() : std::string()}});
    return "";
  });
  io_runner.AddCommand("autoplay", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    constexpr const char* kUsage = "autoplay needs SECONDS [CPM[:ACCURACY]]";
    // Speed and accuracy start from these defaults, are replaced by those of a bot already
    // present, and last by the second argument. A bare "autoplay 10" thus carries on at the bot's
    // current speed.
    double seconds = 0, cpm = 200, accuracy = 1;
    if (l.args.empty() || l.args.size() > 2 || !ScriptRunner::ParseFloat(l.args[0], seconds) || seconds < 0 || seconds > 1e6)
      return kUsage;
    Autoplay* bot = FindObjectOfType<Autoplay>();
    if (bot) {
      cpm = bot->_charsPerMinute;
      accuracy = bot->_accuracy;
    }
    if (l.args.size() == 2 && !ParseAutoplaySpeed(l.args[1], cpm, accuracy)) return kUsage;
    const Engine& engine = r.GetEngine();
    // Without a seed on the command line the bot gets 1, a fixed value, so its seed does not vary
    // between runs.
    bot = BuildAutoplay(static_cast<float>(cpm), static_cast<float>(accuracy),
                        engine.Options().seedGiven ? engine.Options().seed : 1);
    if (bot->IsLeft()) return "autoplay: a player has taken over from the bot";
    nlohmann::json games = nlohmann::json::array();
    // The callback holds a reference to the local list, so it has to be removed before this
    // handler returns; the id is kept for that.
    const std::uint64_t id = bot->_delGameEnd.Add(
        [&games](const Autoplay::GameResult& g) { games.push_back(Autoplay::ResultJson(g)); });
    bot->SetEnabled(true);
    double passed = 0;
    // The small tolerance absorbs rounding in the sum: ten steps of 0.1 add up to just under 1,
    // and a plain comparison would run an eleventh frame. The guard ends the loop even if frames
    // add no time.
    for (long guard = 0; passed + 1e-9 < seconds && !r.GetEngine().QuitRequested() && guard < 10'000'000; ++guard) {
      r.GetEngine().RunFrame();
      passed += r.GetEngine().DeltaTime();
    }
    // The run may have ended the bot's scene, never the bot itself (it outlives loads).
    if (Autoplay* still = FindObjectOfType<Autoplay>()) {
      still->SetEnabled(false);
      // Must happen before the return, or the next game to end would write into a list that no
      // longer exists.
      still->_delGameEnd.Remove(id);
    }
    r.Emit({{"done", "autoplay"}, {"frame", r.GetEngine().FrameCount()}, {"time", r.GetEngine().Now()}, {"games", games}});
    return "";
  });
  io_runner.AddCommand("services", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (l.args.size() != 1 || (l.args[0] != "fail" && l.args[0] != "ok")) return "services needs fail or ok";
    // The check above admits just two words, so comparing with "fail" settles both cases.
    ServiceSwitch::SetFailing(l.args[0] == "fail");
    r.Emit({{"services", l.args[0]}});
    return "";
  });
  io_runner.AddCommand("savefile", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (l.args.size() != 1) return "savefile needs a file name";
    const std::string& name = l.args[0];
    // A separator, or a name of one or two dots, would stand for a path or folder instead of a
    // file.
    if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") return "savefile needs a bare file name";
    // Only looks: a file that is not a save file is reported as none, not set aside.
    const auto found = SaveStore::Inspect(SaveSettings{name});
    // Starts as an object so that no entries gives {} and not null; "exists" then tells an empty
    // save from none. The visit stores each value under its key in its own JSON type.
    nlohmann::json entries = nlohmann::json::object();
    if (found)
      for (const auto& e : *found) std::visit([&](const auto& v) { entries[e.key] = v; }, e.value);
    r.Emit({{"savefile", name}, {"exists", found.has_value()}, {"entries", entries}});
    return "";
  });
  io_runner.AddCommand("type", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    UIInputPanel* panel = FindObjectOfType<UIInputPanel>();
    if (!panel) return "no typing panel on screen";
    // Cuts trailing blanks only, so spaces inside the text are typed too: "CAT  " has its last
    // letter at 2 and keeps 3 characters. An empty or all-blank rest gives an empty word, and the
    // submit below still happens.
    const std::string word = l.rest.substr(
        0, l.rest.find_last_not_of(" \t") == std::string::npos ? 0 : l.rest.find_last_not_of(" \t") + 1);
    // Goes through the same entry point as the on-screen letter keys, one character a call.
    for (char c : word) panel->OnClickKey(std::string(1, c));
    // Read before the submit, which may change the bar. It reports what the panel holds, which can
    // differ from what was asked for.
    const std::string line = panel->_textInput ? panel->TypedLine() : word;
    panel->OnClickInput();
    r.Emit({{"typed", line}});
    return "";
  });
  io_runner.AddCommand("state", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "state takes no arguments";
    std::string error;
    GameManager* g = NeedGame(error);
    if (!g) return error;
    nlohmann::json state = GameStateJson(*g);
    // Added here and not in GameStateJson, so the key is there only in a practice game.
    if (g->IsPractice()) state["practiceLetters"] = g->PracticeLettersNow();
    r.Emit({{"state", state}});
    return "";
  });
  io_runner.AddCommand("replay", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "replay takes no arguments";
    std::string error;
    GameManager* g = NeedGame(error);
    if (!g) return error;
    const Replay& replay = g->CurReplay();
    // The format is reported as 1 while the replay has no resumes, and as the current format once
    // it has one.
    const nlohmann::json header = {{"formatVersion", replay.resumes.empty() ? 1 : Replay::kFormatVersion},
                                   {"rulesVersion", RulesVersionText(replay.rulesVersion)},
                                   {"seed", replay.seed},
                                   {"date", replay.date},
                                   {"mode", replay.mode},
                                   {"player", replay.player},
                                   {"kept", g->IsReplayKept()}};
    // Events, hashes and resumes are given as counts. The size comes from encoding the whole
    // replay on the spot, so it costs more the longer the game.
    r.Emit({{"replay",
             {{"header", header},
              {"events", replay.events.size()},
              {"hashes", replay.hashes.size()},
              {"resumes", replay.resumes.size()},
              {"bytes", replay.Encode().size()}}}});
    return "";
  });
  // The day's board, through the title's DAILY (the title opened first when another screen is
  // up), run until the game screen is there; the answer says the day, the mode it plays as and
  // the seed it was dealt from.
  io_runner.AddCommand("daily", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "daily takes no arguments";
    Engine& engine = r.GetEngine();
    UITitle* title = FindObjectOfType<UITitle>();
    if (!title && engine.HasScene("Title")) {
      // The queued scene needs a frame to come up, after which the title is looked for again.
      engine.QueueScene("Title");
      engine.RunFrame();
      title = FindObjectOfType<UITitle>();
    }
    if (!title) return "no title to start the day's board from";
    title->OnClickDaily();
    // Waits for a game to exist and the title to be gone; either alone could hold in the middle of
    // the change.
    for (int guard = 0; guard < kMaxSceneFrames && (!GameManager::Instance() || FindObjectOfType<UITitle>()); ++guard)
      engine.RunFrame();
    const GameManager* g = GameManager::Instance();
    // Running out of frames is not an error by itself: this test decides, and it also turns down a
    // game that is not the day's board.
    if (!g || !g->IsDailyBoard()) return "the day's board did not start";
    r.Emit({{"daily", g->DailyDate()}, {"mode", g->_curMode}, {"seed", g->CurReplay().seed}});
    return "";
  });
  // What the share button (or anything else) last put on the clipboard.
  io_runner.AddCommand("clipboard", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "clipboard takes no arguments";
    r.Emit({{"clipboard", Application::ClipboardText()}});
    return "";
  });
  io_runner.AddCommand("events", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "events takes no arguments";
    GameEventLog* log = FindObjectOfType<GameEventLog>();
    if (!log) return "no game on screen (open the Game scene)";
    // Taking empties the log, so two "events" in a row answer with separate stretches of the game.
    r.Emit({{"events", log->Take()}});
    return "";
  });
  io_runner.AddCommand("clear-board", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "clear-board takes no arguments";
    std::string error;
    GameManager* g = NeedGame(error);
    if (!g) return error;
    // Called before the blocks go, so the replay is left while the board still matches it.
    g->LeaveReplay("the board was cleared by a script");
    g->DeleteAllBlock();
    r.Emit({{"done", "clear-board"}});
    return "";
  });
  io_runner.AddCommand("place", [](const ScriptRunner::Line& l, ScriptRunner& r) -> std::string {
    if (l.args.size() != 4 && l.args.size() != 5) return "place needs X Y COLOR WORD [ITEM]";
    // The item stays 0 when the fifth argument is absent, and the answer reports that 0.
    long x = 0, y = 0, color = 0, item = 0;
    if (!ScriptRunner::ParseInt(l.args[0], x) || !ScriptRunner::ParseInt(l.args[1], y)) return "place needs whole X and Y";
    // Colour 0 means none, so it is refused for a placed block.
    if (!ScriptRunner::ParseInt(l.args[2], color) || color < 1 || color > 7) return "place needs a COLOR of 1 to 7";
    if (l.args.size() == 5 && (!ScriptRunner::ParseInt(l.args[4], item) || item < 0 || item > 3))
      return "place needs an ITEM of 0 to 3";
    std::string error;
    GameManager* g = NeedGame(error);
    if (!g) return error;
    CellManager* board = g->_cellManager.Get();
    // A null board and a position without a cell both end as null here and share one error.
    const Cell* cell = board ? board->GetCell(static_cast<int>(x), static_cast<int>(y)) : nullptr;
    if (!cell) return "place: no cell there";
    // A second block would hide the first one's word and leave it off the board's scans.
    if (cell->IsBlocked()) return "place: the cell is stone";
    // A block already going (clear-board destroys at the end of the frame) leaves room.
    const WordBlock* there = cell->_block.Get();
    if (there && !there->gameObject()->IsDestroying()) return "place: the cell holds a block";
    const std::string& word = l.args[3];
    // Comes after all the checks on the request, so a refused place leaves the replay as it was.
    g->LeaveReplay("a block was placed by a script");
    // The word is registered first because the block created next is given that same word.
    g->AddWord(word);
    WordBlock* b = g->CreateNewBlock(static_cast<int>(x), static_cast<int>(y), static_cast<int>(color), word);
    if (!b) return "place: no block made";
    // An explicit 0 is applied like any other item; with no argument the block keeps what it was
    // created with.
    if (l.args.size() == 5) b->SetItem(static_cast<ItemType>(item));
    r.Emit({{"placed", {{"x", x}, {"y", y}, {"color", color}, {"word", word}, {"itemType", item}}}});
    return "";
  });
}

}  // namespace wf
