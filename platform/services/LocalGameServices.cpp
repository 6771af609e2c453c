/*
 * Keeps leaderboards and achievements in local save files and draws the leaderboard screen from
 * them. A reported score is checked, ranked and written during the call itself; only the callback
 * with its result goes through the scheduler. Boards are not cached: each report, query and refill
 * of the screen reads the file again, so the file is the one source of truth. The single instance
 * holds just the state of a run, namely the sign-in, the last and shown board names and the
 * screen, and Reset clears that without touching the files.
 */
#include "platform/services/LocalGameServices.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/RunState.h"
#include "platform/SaveStore.h"
#include "platform/Scheduler.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "platform/services/ServiceSwitch.h"

namespace wf {
namespace {
const SaveSettings& BoardFile() {
  static const SaveSettings settings{LocalGameServices::kFileName};
  return settings;
}

// Gives ten characters such as 2024-03-07, the form ShownDate takes apart. Without an engine there
// is no clock to ask, and the empty text is stored as the date.
std::string Today() {
  if (!Engine::Exists()) return "";
  const Engine::Date d = Engine::Get().Today();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

using BoardMap = std::map<std::string, std::vector<LeaderboardEntry>>;

// Every stored board, each best first. Entries that do not read back are skipped.
BoardMap LoadBoards() {
  BoardMap boards;
  const SaveSettings& file = BoardFile();
  if (!SaveStore::FileExists(file)) return boards;
  // The boards lie in one flat list: entry 0 is board_0, score_0 and date_0, and so on up to
  // count. A file without a count reads as no entries.
  const std::int32_t count = SaveStore::Load("count", std::int32_t{0}, file);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    LeaderboardEntry e;
    e.board = SaveStore::LoadString("board_" + n, "", file);
    const std::string score = SaveStore::LoadString("score_" + n, "", file);
    e.date = SaveStore::LoadString("date_" + n, "", file);
    // The whole text must be a number that fits: "42" is taken, while "42x" stops before its end
    // and a value out of range sets the error, so both are skipped.
    const auto [end, error] = std::from_chars(score.data(), score.data() + score.size(), e.score);
    if (e.board.empty() || score.empty() || error != std::errc() || end != score.data() + score.size()) continue;
    boards[e.board].push_back(std::move(e));
  }
  for (auto& [name, list] : boards) {
    // Stable, so that equal scores keep their order in the file, where Store put the earlier one
    // first.
    std::stable_sort(list.begin(), list.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    if (list.size() > static_cast<std::size_t>(LocalGameServices::kMaxPerBoard)) list.resize(LocalGameServices::kMaxPerBoard);
  }
  return boards;
}

// Writes every board anew, numbering on across boards: two entries on one and one on the next
// become 0, 1 and 2, with a count of 3. Keys left over beyond the count do no harm, as LoadBoards
// stops there.
bool SaveBoards(const BoardMap& i_boards) {
  const SaveSettings& file = BoardFile();
  SaveStore::Transaction transaction(file);
  bool ok = true;
  std::int32_t i = 0;
  for (const auto& [name, list] : i_boards)
    for (const LeaderboardEntry& e : list) {
      const std::string n = std::to_string(i++);
      // The save stands before "&& ok" so that it still runs after an earlier one failed; the
      // other way round, the first failure would skip the rest.
      ok = SaveStore::Save("board_" + n, e.board, file) && ok;
      ok = SaveStore::Save("score_" + n, std::to_string(e.score), file) && ok;
      ok = SaveStore::Save("date_" + n, e.date, file) && ok;
    }
  ok = SaveStore::Save("count", i, file) && ok;
  // Commit runs even when a save failed, and the result is true only if both went well.
  return transaction.Commit() && ok;
}

// The screen's layout, in canvas units from the centre, y up.
constexpr float kFirstRowY = 330;
// From one row's centre to the next: the first row lies at 330, the second at 264, the third at
// 198.
constexpr float kRowStep = 66;
}  // namespace

// The registration sits in the initialiser of a static, so it happens once, on the first call, and
// not each time the instance is asked for.
LocalGameServices& LocalGameServices::Instance() {
  static LocalGameServices instance;
  // The local player belongs to one run: a new run starts signed out.
  static const bool registered = (RunState::Register("LocalGameServices", [] { instance.Reset(); }), true);
  (void)registered;
  return instance;
}

void LocalGameServices::Trace(const std::string& i_line) const {
  if (_debugLogging) Debug::Log("[GameServices] " + i_line);
}

void LocalGameServices::Activate() {
  GameServicesClient::Activate();
  Trace("Activated the local game services");
}

void LocalGameServices::SignIn(std::function<void(bool i_success)> i_done) {
  // The outcome is settled at the time of the request; a switch flipped before the callback runs
  // changes nothing. _signedIn turns true just before i_done is called, so the callback already
  // sees it.
  const bool ok = !ServiceSwitch::Failing();
  Trace("Signing in");
  Scheduler::NextFrameOfEngine(Scheduler::WithoutEngine::RunNow, [this, ok, done = std::move(i_done)] {
    if (ok) {
      _signedIn = true;
      Trace(std::string("Signed in as ") + kPlayerName);
    } else {
      Trace("Sign-in failed: the service is unavailable");
    }
    if (done) done(ok);
  });
}

void LocalGameServices::SignOut() {
  if (_signedIn) Trace("Signed out");
  _signedIn = false;
}

void LocalGameServices::Reset() {
  _signedIn = false;
  _lastBoard.clear();
  _shownBoard.clear();
  // The screen object is only touched while an engine exists; the reference is dropped either way.
  if (GameObject* screen = _screen.Get(); screen && Engine::Exists()) screen->Destroy();
  _screen.Reset();
  _debugLogging = false;
}

void LocalGameServices::ReportScore(std::int64_t i_score, std::string i_board, std::function<void(bool i_success)> i_done) {
  Trace("Reporting score " + std::to_string(i_score) + " to '" + i_board + "'");
  // Stays false unless Store succeeds, and the checks run in order, so a failing service or an
  // empty name never reaches the file. A score too low to rank still counts as success.
  bool ok = false;
  if (ServiceSwitch::Failing()) Trace("Score report failed: the service is unavailable");
  else if (i_board.empty()) Trace("Score report failed: no leaderboard named");
  else if (!(ok = Store(i_score, i_board))) Trace("Score report failed: the leaderboard could not be saved");
  if (ok) {
    _lastBoard = i_board;
    // An open screen is refilled if it shows this board, or if it was opened with no board to
    // show.
    if (IsLeaderboardShown() && (_shownBoard == i_board || _shownBoard.empty())) FillScreen(i_board);
  }
  Scheduler::NextFrameOfEngine(Scheduler::WithoutEngine::RunNow, [ok, done = std::move(i_done)] {
    if (done) done(ok);
  });
}

void LocalGameServices::UnlockAchievement(const std::string& i_id, std::function<void(bool i_success)> i_done) {
  Trace("Unlocking achievement '" + i_id + "'");
  // The name becomes part of a save key, so only lower-case letters, digits and underscores pass:
  // "boss_1" does, "Boss 1" does not.
  const bool plain = !i_id.empty() && i_id.size() <= kMaxNameBytes &&
                     i_id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
  bool ok = false;
  if (ServiceSwitch::Failing()) Trace("Achievement failed: the service is unavailable");
  else if (!plain) Trace("Achievement failed: no such achievement name");
  else {
    const SaveSettings file{kAchievementFile};
    const std::string key = "achievement_" + i_id;
    // An achievement already there succeeds without a write, so its first date stays.
    ok = SaveStore::KeyExists(key, file) || SaveStore::Save(key, Today(), file);
    if (!ok) Trace("Achievement failed: it could not be saved");
  }
  Scheduler::NextFrameOfEngine(Scheduler::WithoutEngine::RunNow, [ok, done = std::move(i_done)] {
    if (done) done(ok);
  });
}

std::vector<std::string> LocalGameServices::Achievements() {
  std::vector<std::string> ids;
  // Keys without the prefix are passed over; 12 is the length of "achievement_".
  for (const SaveStore::Entry& e : SaveStore::Entries(SaveSettings{kAchievementFile}))
    if (e.key.rfind("achievement_", 0) == 0) ids.push_back(e.key.substr(12));
  return ids;
}

bool LocalGameServices::Store(std::int64_t i_score, const std::string& i_board) {
  BoardMap boards = LoadBoards();
  std::vector<LeaderboardEntry>& list = boards[i_board];
  // Finds the first entry strictly below the score, relying on LoadBoards' best-first order. With
  // 90, 70, 70, 50 a new 70 goes before the 50, at rank 4: a tie ranks behind those who scored it
  // earlier.
  const auto at = std::upper_bound(list.begin(), list.end(), i_score,
                                   [](std::int64_t s, const LeaderboardEntry& e) { return s > e.score; });
  // Worked out before the insert, which invalidates the iterator.
  const auto rank = static_cast<int>(at - list.begin()) + 1;
  if (rank > kMaxPerBoard) {
    Trace("Score " + std::to_string(i_score) + " is below the best " + std::to_string(kMaxPerBoard) + " of '" + i_board + "'");
    return true;  // reported; it just does not rank
  }
  list.insert(at, LeaderboardEntry{i_board, i_score, Today()});
  // On a full board the insert pushes the lowest entry one past the limit, and this drops it.
  if (list.size() > static_cast<std::size_t>(kMaxPerBoard)) list.resize(kMaxPerBoard);
  if (!SaveBoards(boards)) return false;
  Trace("Score " + std::to_string(i_score) + " stored on '" + i_board + "' at rank " + std::to_string(rank));
  return true;
}

// A board with no stored entries gives an empty list, the same as an unknown one.
std::vector<LeaderboardEntry> LocalGameServices::Scores(const std::string& i_board) {
  BoardMap boards = LoadBoards();
  const auto it = boards.find(i_board);
  return it == boards.end() ? std::vector<LeaderboardEntry>{} : std::move(it->second);
}

std::vector<std::string> LocalGameServices::Boards() {
  std::vector<std::string> names;
  // The map yields the names in sorted order, which decides the board ShowLeaderboard falls back
  // to.
  for (const auto& [name, list] : LoadBoards()) names.push_back(name);
  return names;
}

// ---- the leaderboard screen ----

bool LocalGameServices::IsLeaderboardShown() const {
  const GameObject* screen = _screen.Get();
  // A destroyed object lingers until the end of the frame, so one on its way out must not count as
  // shown.
  return screen && !screen->IsDestroying() && screen->IsActiveInHierarchy();
}

// Prefers the board last reported to in this run, then the first stored one. With neither, the
// name stays empty and the screen opens with no scores.
void LocalGameServices::ShowLeaderboard() {
  std::string board = _lastBoard;
  if (board.empty()) {
    const std::vector<std::string> stored = Boards();
    if (!stored.empty()) board = stored.front();
  }
  Open(board);
}

void LocalGameServices::ShowLeaderboard(const std::string& i_board) { Open(i_board); }

void LocalGameServices::Open(const std::string& i_board) {
  if (!Engine::Exists()) {
    Trace("No engine runs: the leaderboard cannot be shown");
    return;
  }
  // A screen already open is reused and only refilled, so asking twice does not stack two of them.
  if (!IsLeaderboardShown()) BuildScreen();
  FillScreen(i_board);
  Trace("Showing the leaderboard '" + i_board + "'");
}

std::string LocalGameServices::BoardName(const std::string& i_board) {
  const auto settings = Resources::LoadJson("GameServices");
  if (!i_board.empty() && settings && settings->is_object()) {
    const auto names = settings->find("leaderboard_names");
    if (names != settings->end() && names->is_object()) {
      const auto name = names->find(i_board);
      if (name != names->end() && name->is_string()) {
        const std::string& text = name->get_ref<const std::string&>();
        // An empty or overlong configured name falls through to the same default as a missing one.
        if (!text.empty() && text.size() <= kMaxNameBytes) return text;
      }
    }
  }
  return kUnnamedBoard;
}

std::string LocalGameServices::ShownDate(const std::string& i_stored) {
  int year = 0, month = 0, day = 0;
  char tail = 0;
  // The extra %c must find nothing, so exactly three fields may be read. The dashes are checked by
  // place as well, because %2d skips blanks. "2024-03-07" becomes 2024/3/7; anything that does not
  // fit is shown as stored.
  if (i_stored.size() != 10 || std::sscanf(i_stored.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3 ||
      i_stored[4] != '-' || i_stored[7] != '-' || year < 1 || month < 1 || month > 12 || day < 1 || day > 31)
    return i_stored;
  return std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day);
}

void LocalGameServices::CloseLeaderboard() {
  if (!IsLeaderboardShown()) return;
  _screen.Get()->Destroy();
  _screen.Reset();
  Trace("Closed the leaderboard");
}

void LocalGameServices::BuildScreen() {
  GameObject* root = nullptr;
  {
    // The block ends this scope before Awaken is called on the finished tree.
    EngineBuildScope building;
    // Scaled like every canvas: its children's local units are canvas units.
    root = ui::MakeCanvas("LeaderboardScreen", kSortingOrder);

    // The backdrop takes every press, so nothing under the screen reacts while it shows.
    ui::MakeImage("Backdrop", root, {}, {kCanvasWidth, kCanvasHeight}, Color(0, 0, 0, 0.8f))->_raycastTarget = true;
    ui::MakeImage("Panel", root, {0, 20, 0}, {640, 1080}, Color::Hex(0x232a36));
    ui::MakeText("Title", root, {0, 500, 0}, {600, 80}, "LEADERBOARD", 56);
    ui::MakeText("Board", root, {0, 440, 0}, {600, 40}, "", 24, Color::Hex(0x9aa4b5));
    ui::MakeText("Empty", root, {0, kFirstRowY, 0}, {600, 60}, "No scores yet", 32, Color::Hex(0x9aa4b5));
    GameObject* rows = ui::MakeRect("Rows", root, {}, {600, kRowStep * kShownRows})->gameObject();
    // FillScreen finds the rows by their index under "Rows" and the texts by name, so nothing else
    // may be added to "Rows" ahead of them, and renaming a text breaks the lookup. Rows start
    // hidden until a score fills them.
    for (int i = 0; i < kShownRows; ++i) {
      GameObject* row = ui::MakeRect("Row" + std::to_string(i + 1), rows, {0, kFirstRowY - kRowStep * static_cast<float>(i), 0},
                                     {600, kRowStep})
                            ->gameObject();
      ui::MakeText("Rank", row, {-240, 0, 0}, {80, kRowStep}, "", 32, Color::Hex(0xffd54f), TextAnchor::MiddleRight);
      ui::MakeText("Score", row, {-20, 0, 0}, {240, kRowStep}, "", 36, Color::White(), TextAnchor::MiddleRight);
      ui::MakeText("Date", row, {190, 0, 0}, {200, kRowStep}, "", 26, Color::Hex(0x9aa4b5), TextAnchor::MiddleRight);
      row->SetActive(false);
    }
    Button* close = ui::MakeButton("ButtonLeaderboardClose", root, {0, -500, 0}, {280, 90}, "CLOSE", 36, Color::Hex(0x4fc3f7));
    close->_onClick.Add([this] { CloseLeaderboard(); });
    // The keyboard stays on the screen while it shows: Enter or Escape closes it.
    auto* scope = root->AddComponent<FocusScope>();
    scope->_defaultButton = close;
    scope->_onBack.Add([this] { CloseLeaderboard(); });
  }
  Engine::Get().Awaken(root);
  _screen = root;
}

void LocalGameServices::FillScreen(const std::string& i_board) {
  GameObject* root = _screen.Get();
  if (!root) return;
  _shownBoard = i_board;
  // An empty name is not looked up: it shows the default title and the "No scores yet" text.
  const std::vector<LeaderboardEntry> scores = i_board.empty() ? std::vector<LeaderboardEntry>{} : Scores(i_board);
  if (auto* label = root->FindChild("Board")->GetComponent<Text>()) label->SetText(BoardName(i_board));
  root->FindChild("Empty")->SetActive(scores.empty());
  GameObject* rows = root->FindChild("Rows");
  // Goes through all rows, not just the scores, so that rows left from a longer board are hidden
  // again. Scores beyond kShownRows stay stored but are not drawn.
  for (int i = 0; i < kShownRows; ++i) {
    GameObject* row = rows->Child(static_cast<std::size_t>(i));
    const bool used = static_cast<std::size_t>(i) < scores.size();
    row->SetActive(used);
    if (!used) continue;
    const LeaderboardEntry& e = scores[static_cast<std::size_t>(i)];
    row->FindChild("Rank")->GetComponent<Text>()->SetText(std::to_string(i + 1));
    row->FindChild("Score")->GetComponent<Text>()->SetText(std::to_string(e.score));
    row->FindChild("Date")->GetComponent<Text>()->SetText(ShownDate(e.date));
  }
}

}  // namespace wf
