/*
 * Builds the leaderboard canvas once with a fixed set of rows, then redraws it from whatever the
 * services hold. Build lays out the widgets and connects the buttons; Fill reads the shown tab,
 * its board state and the player, and writes texts, colours and visibility into those widgets,
 * found by name. Input goes the other way: taps and arrow keys call the services, which own the
 * tab number and the boards, so the screen keeps no board data of its own. Widget names and row
 * order therefore have to agree between the building and the filling code.
 */
#include "platform/services/HttpLeaderboardScreen.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "platform/services/HttpGameServices.h"
#include "platform/services/NamePanel.h"

namespace wf {
namespace {

// Row centres step down from these heights: ten top rows run from 296 to 296 - 9 * 44 = -100, and
// five around rows from -206 to -382, which leaves room for the rank line at -150 and CLOSE at
// -478.
constexpr float kTopY = 296, kAroundY = -206, kRowStep = 44;
// The player's own row plus kAround on either side: 2 * 2 + 1 = 5.
constexpr int kAroundRows = 2 * HttpGameServices::kAround + 1;
const Color kMuted = Color::Hex(0x9aa4b5);
const Color kGold = Color::Hex(0xffd54f);
const Color kTabOn = Color::Hex(0x4fc3f7);
const Color kTabOff = Color::Hex(0x3a4456);

// Makes the rows hidden and empty. FillRows finds them by child index, so i_parent must hold
// nothing but these rows, in this order.
void MakeRows(GameObject* i_parent, float i_y, int i_count) {
  for (int i = 0; i < i_count; ++i) {
    GameObject* row = ui::MakeRect("Row" + std::to_string(i + 1), i_parent, {0, i_y - kRowStep * static_cast<float>(i), 0},
                                   {600, kRowStep})
                          ->gameObject();
    ui::MakeImage("Mark", row, {}, {610, kRowStep - 4}, Color::Hex(0x34506b))->gameObject()->SetActive(false);
    ui::MakeText("Rank", row, {-250, 0, 0}, {90, kRowStep}, "", 26, kGold, TextAnchor::MiddleRight);
    Text* name = ui::MakeText("Name", row, {-20, 0, 0}, {330, kRowStep}, "", 26, Color::White(), TextAnchor::MiddleLeft);
    // Names are typed by players, so any markup in one is shown as plain characters.
    name->_richText = false;
    ui::MakeText("Score", row, {195, 0, 0}, {130, kRowStep}, "", 28, Color::White(), TextAnchor::MiddleRight);
    // The game behind the score, to watch (a row whose score names no replay hides it).
    ui::MakeButton("ButtonWatchReplay", row, {282, 0, 0}, {50, kRowStep - 6}, "\u25b6", 22, Color::Hex(0x3a4456));
    row->SetActive(false);
  }
}

// Reuses the rows on every call: entries beyond i_count are not drawn, and rows beyond the entries
// are hidden with their old texts left in place. i_rows needs at least i_count children.
void FillRows(HttpGameServices& io_services, GameObject* i_rows, const std::vector<HttpGameServices::Entry>& i_entries,
              std::optional<std::int64_t> i_player, int i_count) {
  for (int i = 0; i < i_count; ++i) {
    GameObject* row = i_rows->Child(static_cast<std::size_t>(i));
    const bool used = static_cast<std::size_t>(i) < i_entries.size();
    row->SetActive(used);
    if (!used) continue;
    const HttpGameServices::Entry& e = i_entries[static_cast<std::size_t>(i)];
    // The highlight is set both ways each time, because a row may have held the player in the
    // previous fill. Signed out, no row is marked.
    row->FindChild("Mark")->SetActive(i_player && *i_player == e.player);
    row->FindChild("Rank")->GetComponent<Text>()->SetText(std::to_string(e.rank));
    row->FindChild("Name")->GetComponent<Text>()->SetText(e.name);
    row->FindChild("Score")->GetComponent<Text>()->SetText(std::to_string(e.score));
    GameObject* watch = row->FindChild("ButtonWatchReplay");
    watch->SetActive(e.replay > 0);
    if (auto* button = watch->GetComponent<Button>()) {
      // Without clearing, each refill would add one more handler, and a press would also ask for
      // the replays of entries the row showed earlier.
      button->_onClick.Clear();
      // Copied by value, since the entry belongs to a list that may be gone by the time the button
      // is pressed.
      const std::int64_t replay = e.replay;
      button->_onClick.Add([&io_services, replay] { io_services.WatchReplay(replay); });
    }
  }
}

// Cuts the date out by fixed positions: "daily-2024-05-01" gives "2024-05-01", and "week-2024-W07"
// gives week "07" of "2024". A change to the board name format must be matched here, as substr
// throws when the start lies past the end.
std::string BoardCaption(int i_tab, const std::string& i_board) {
  if (i_tab == 1) return "Today's daily board, " + i_board.substr(6);                   // daily-YYYY-MM-DD
  if (i_tab == 2) return "Week " + i_board.substr(11) + " of " + i_board.substr(5, 4);  // week-YYYY-Www
  return "Every game, all time";
}

}  // namespace

// The returned screen has blank texts and hidden rows until Fill is called.
GameObject* HttpLeaderboardScreen::Build(HttpGameServices& io_services) {
  GameObject* root = nullptr;
  {
    EngineBuildScope building;
    root = ui::MakeCanvas("LeaderboardScreen", kSortingOrder);
    ui::MakeImage("Backdrop", root, {}, {720, 1280}, Color(0, 0, 0, 0.8f))->_raycastTarget = true;
    ui::MakeImage("Panel", root, {0, 20, 0}, {660, 1100}, Color::Hex(0x232a36));
    ui::MakeText("Title", root, {0, 516, 0}, {600, 70}, "LEADERBOARD", 52);
    auto* view = root->AddComponent<HttpLeaderboardScreen>();
    view->_services = &io_services;
    for (int i = 0; i < 3; ++i) {
      Button* tab = ui::MakeButton(kTabNames[i], root, {-205.0f + 205.0f * static_cast<float>(i), 436, 0}, {196, 66},
                                   kTabLabels[i], 28, kTabOff);
      tab->_onClick.Add([view, i] {
        if (view->_services) view->_services->ShowTab(i);
      });
    }
    ui::MakeText("Board", root, {0, 368, 0}, {600, 40}, "", 24, kMuted);
    ui::MakeText("Status", root, {0, 200, 0}, {600, 60}, "", 28, kMuted);
    MakeRows(ui::MakeRect("Top", root, {}, {600, kRowStep * HttpGameServices::kTop})->gameObject(), kTopY,
             HttpGameServices::kTop);
    ui::MakeText("YourRank", root, {0, -150, 0}, {600, 44}, "", 28, kGold);
    // Signed out, the rank line's place offers the sign-in.
    Button* signIn = ui::MakeButton("ButtonLeaderboardSignIn", root, {0, -214, 0}, {280, 70}, "SIGN IN", 30,
                                    Color::Hex(0x66bb6a));
    signIn->_onClick.Add([view] {
      if (view->_services) view->_services->AskForName();
    });
    MakeRows(ui::MakeRect("Around", root, {}, {600, kRowStep * kAroundRows})->gameObject(), kAroundY, kAroundRows);
    Button* close = ui::MakeButton("ButtonLeaderboardClose", root, {0, -478, 0}, {280, 84}, "CLOSE", 34, Color::Hex(0x4fc3f7));
    close->_onClick.Add([view] {
      if (view->_services) view->_services->CloseLeaderboard();
    });
    auto* scope = root->AddComponent<FocusScope>();
    scope->_defaultButton = close;
    // Left and Right belong to the tabs; Tab, Up and Down move the focus.
    scope->_sideArrowsMoveFocus = false;
    scope->_onBack.Add([view] {
      if (view->_services) view->_services->CloseLeaderboard();
    });
  }
  // Comes after the building block has closed, when all the widgets exist and the view's _services
  // is set.
  Engine::Get().Awaken(root);
  return root;
}

void HttpLeaderboardScreen::Awake() {
  Input::KeyPressed().AddFor(this, [this](KeyCode i_key) {
    if (!_services || (i_key != KeyCode::Left && i_key != KeyCode::Right)) return;
    // The name panel over the board keeps the keys to itself.
    if (FindObjectOfType<NamePanel>()) return;
    // From the first tab Left asks for -1, and from the last Right asks for 3. Fill indexes with
    // ShownTab unchecked, so ShowTab has to leave it within 0 to 2.
    _services->ShowTab(_services->ShownTab() + (i_key == KeyCode::Left ? -1 : 1));
  });
}

void HttpLeaderboardScreen::Fill() {
  if (!_services) return;
  GameObject* root = gameObject();
  const int tab = _services->ShownTab();
  // The names are worked out afresh on each fill, so once the date changes the TODAY tab looks up
  // a different board.
  const std::vector<std::string> boards = HttpGameServices::TabBoards(HttpGameServices::TodayUtc());
  const std::string& board = boards[static_cast<std::size_t>(tab)];
  for (int i = 0; i < 3; ++i)
    if (auto* image = root->FindChild(kTabNames[i])->GetComponent<Image>()) image->_color = i == tab ? kTabOn : kTabOff;
  // A replay asked for and not (yet) shown says so where the board is named.
  const std::string& problem = _services->WatchProblem();
  root->FindChild("Board")->GetComponent<Text>()->SetText(problem.empty() ? BoardCaption(tab, board) : problem);

  const HttpGameServices::Board* state = _services->BoardState(board);
  const std::optional<std::int64_t> player = _services->Player();
  std::string status;
  std::string own;
  // Stands in for both lists unless the board is ready, so the rows of the tab shown before are
  // hidden. The pointers avoid copying and are used only within this call.
  const std::vector<HttpGameServices::Entry> none;
  const std::vector<HttpGameServices::Entry>* top = &none;
  const std::vector<HttpGameServices::Entry>* around = &none;
  // A board the services have no entry for yet counts as loading.
  if (!state || state->state == HttpGameServices::Board::State::Loading) {
    status = "Loading…";
  } else if (state->state == HttpGameServices::Board::State::Offline) {
    status = "Offline: the server cannot be reached";
  } else if (state->state == HttpGameServices::Board::State::Failed) {
    status = "The board is not available now";
  } else {
    top = &state->top;
    // The status line lies over the top rows, which works because it has text only when that list
    // is empty.
    if (top->empty()) status = "No scores yet";
    // Signed out, the around list stays empty even if the board holds one; the sign-in button
    // occupies the place of its first rows.
    if (!player) {
      own = "Sign in to be ranked";
    } else if (!state->aroundLoaded) {
      own = "Your rank: …";
    } else {
      around = &state->around;
      // Holds unless the player's id turns up in the list. With ranks 5 to 9 around a player
      // ranked 7, it becomes "Your rank: 7".
      own = "No score of yours here yet";
      for (const HttpGameServices::Entry& e : *around)
        if (e.player == *player) own = "Your rank: " + std::to_string(e.rank);
    }
  }
  root->FindChild("Status")->GetComponent<Text>()->SetText(status);
  root->FindChild("Status")->SetActive(!status.empty());
  root->FindChild("YourRank")->GetComponent<Text>()->SetText(own);
  root->FindChild("ButtonLeaderboardSignIn")->SetActive(!player);
  FillRows(*_services, root->FindChild("Top"), *top, player, HttpGameServices::kTop);
  FillRows(*_services, root->FindChild("Around"), *around, player, kAroundRows);
}

}  // namespace wf
