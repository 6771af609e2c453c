// Sign-in, score reports and the leaderboard: the game's layer over the game-services client and
// the local stand-in's leaderboards and screen.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/InitManager.h"
#include "platform/Resources.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceSwitch.h"
#include "save/RecordData.h"
#include "save/SocialManager.h"
#include "services/FirebaseManager.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// A client that records what the game asks and answers sign-ins when the test says so.
class RecordingServices final : public GameServicesClient {
 public:
  void SetDebugLogging(bool i_on) override { _logging = i_on; }
  bool IsSignedIn() const override { return _signedIn; }
  // The callback is queued and not answered here, so a test can look at the state between the
  // request and the answer; AnswerSignIn empties the queue.
  void SignIn(std::function<void(bool)> i_done) override { _pending.push_back(std::move(i_done)); }
  // Unlike the local client, this one answers inside the call and with success, so a test needs no
  // frame before it reads _reports. The entry's last field is left empty.
  void ReportScore(std::int64_t i_score, std::string i_board, std::function<void(bool)> i_done) override {
    _reports.push_back({i_board, i_score, ""});
    i_done(true);
  }
  void ShowLeaderboard() override { ++_shows; }
  void ShowLeaderboard(const std::string& i_board) override { _boardsShown.push_back(i_board); }
  void CloseLeaderboard() override { _shown = false; }
  bool IsLeaderboardShown() const override { return _shown; }

  // The flag is set before the callbacks run, so game code that asks IsSignedIn from its callback
  // sees the new state. A refused sign-in leaves an earlier success standing.
  void AnswerSignIn(bool i_success) {
    // The queue is taken out before the loop: a callback that asks for another sign-in adds to the
    // fresh list and cannot invalidate the one being walked. The clear that follows gives the
    // moved-from vector a known, empty state.
    auto pending = std::move(_pending);
    _pending.clear();
    _signedIn = _signedIn || i_success;
    for (auto& done : pending) done(i_success);
  }

  bool _logging = false;
  bool _signedIn = false;
  // Starts true and is changed by CloseLeaderboard alone; the two show calls are recorded in
  // _shows and _boardsShown and leave this flag as it is.
  bool _shown = true;
  int _shows = 0;
  std::vector<std::string> _boardsShown;  // by identifier
  std::vector<std::function<void(bool)>> _pending;
  std::vector<LeaderboardEntry> _reports;
};

// Drives SocialManager and the local client through whole frames and judges them by three things:
// the recent log lines, the objects in the scene and the leaderboard file in the save store. The
// local client is one shared instance, so its sign-in state carries from step to step within a
// test until Reset or a new run clears it.
class Social : public test::EngineTest {
 protected:
  void TearDown() override {
    // The resource root is static state that outlives the engine, and some tests point it at a
    // folder of their own. Without this the following test would read its settings from there.
    Resources::SetRoot(WORDFUSE_TEST_DATA_DIR);
    EngineTest::TearDown();
  }

  static LocalGameServices& Local() { return LocalGameServices::Instance(); }

  int CountLog(const std::string& line) const {
    int n = 0;
    // The comparison adds 0 or 1, and the whole line has to match; CountPrefix is for lines whose
    // ending varies.
    for (const auto& l : Debug::Recent()) n += l == line;
    return n;
  }
  int CountPrefix(const std::string& prefix) const {
    int n = 0;
    // Searching backwards from position 0 can match at the very start only, so a prefix found
    // later in the line is not counted.
    for (const auto& l : Debug::Recent()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // Reports through the local client and lets the answers arrive.
  void Report(const std::string& board, const std::vector<std::int64_t>& scores) {
    // The reports are made within one frame and answered together in the next, so they arrive in
    // the order of the vector, which matters for equal scores.
    for (std::int64_t s : scores) Local().ReportScore(s, board, nullptr);
    Frames(1);
  }
  // The order is kept as the client returns it, with no sorting here, so the ranking tests can
  // compare it directly.
  static std::vector<std::int64_t> ScoresOf(const std::string& board) {
    std::vector<std::int64_t> out;
    for (const auto& e : LocalGameServices::Scores(board)) out.push_back(e.score);
    return out;
  }
  std::string Today() const {
    const Engine::Date d = _engine->Today();
    // Ten characters and the terminator fit, as in 2026-01-05. The padding matters: the
    // leaderboard file holds dates in this form, while the records drop the leading zeros.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
  }
  // A shown object anywhere in the scene.
  GameObject* FindShown(const std::string& name) const {
    for (GameObject* root : _engine->Roots()) {
      // One candidate is looked at per root: the root itself if the name fits, otherwise the
      // descendant found. If that one is hidden or being destroyed the search moves on to the next
      // root, so null can mean absent, hidden or on its way out.
      GameObject* o = root->Name() == name ? root : root->FindDescendant(name);
      if (o && o->IsActiveInHierarchy() && !o->IsDestroying()) return o;
    }
    return nullptr;
  }
  int CountRoots(const std::string& name) const {
    int n = 0;
    // Hidden roots count too, unlike in FindShown, but one already marked for destruction does
    // not. This is how the tests tell a reopened screen from a second one.
    for (GameObject* root : _engine->Roots()) n += root->Name() == name && !root->IsDestroying();
    return n;
  }
  // A tap at the centre of a widget, as the player would make it.
  void Tap(GameObject* widget) {
    Vec2 corners[4];
    widget->GetComponent<RectTransform>()->CanvasCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (0, 0) and (720, 1280)
    // give (360, 640). Press and release share that point and go in before the one frame that
    // handles them.
    const Vec2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerDown, at));
    _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerUp, at));
    Frames(1);
  }
  // A null object gives a text no widget is expected to show, so a widget that was not found fails
  // the comparison and does not crash the test. An object that is passed in must carry a Text.
  static std::string TextOf(GameObject* o) { return o ? o->GetComponent<Text>()->GetText() : "<none>"; }
  // Today's date as the records write it, from a record made now.
  static std::string RecordsToday() {
    // Asking has a side effect: a call stores one more record. The date is taken from the record
    // list so that the screen is compared with what the records really write, not with a second
    // copy of the format.
    InitManager::Init();
    RecordData* records = InitManager::GetRecordData();
    records->AddNewData(1, 1, 1);
    return records->Get(0)->_date;
  }
};

// ---- the setting ----

TEST_F(Social, TheLeaderboardIdComesFromTheSettingFile) {
  EXPECT_EQ(GPGSIds::leaderboard_score(), "CgkI_wordfuse_score");
  // The fallback is announced with a line of this prefix, so a count of zero shows that the
  // identifier was read and not made up.
  EXPECT_EQ(CountPrefix("GameServices : "), 0);
}

// Whatever is wrong with the setting, the identifier becomes the name of the key itself and one
// log line says so.
TEST_F(Social, AnUnusableSettingFallsBackWithOneLine) {
  struct Case {
    const char* label;
    const char* content;  // none: no file at all
  };
  const std::vector<Case> cases = {
      {"no file", nullptr},
      {"not JSON", "{leaderboard_score"},
      {"no such key", R"({"other": "x"})"},
      {"not a string", R"({"leaderboard_score": 12})"},
      {"empty", R"({"leaderboard_score": ""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::filesystem::path data = _saveDir / "data";
    // The folder is rebuilt for each case so that no setting file of the case before is found in
    // it.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the setting is read.
    if (c.content) std::ofstream(data / "GameServices.json") << c.content;
    NewRun();  // a new run reads the setting again
    Resources::SetRoot(data);
    Debug::Clear();
    EXPECT_EQ(GPGSIds::leaderboard_score(), "leaderboard_score");
    // The second request has to give the same answer without a second log line: the count of 1
    // below covers both calls.
    EXPECT_EQ(GPGSIds::leaderboard_score(), "leaderboard_score");
    EXPECT_EQ(CountLog("GameServices : no leaderboard_score setting, using leaderboard_score"), 1) << "read once";
  }
}

// ---- start-up ----

TEST_F(Social, StartUpActivatesTheServicesAfterTheSavedData) {
  InitManager::Init();
  const auto lines = Debug::Recent();
  // A line that does not occur gives the position past the end, which would compare as later than
  // anything. That is why both lines are first asserted to occur exactly once.
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  ASSERT_EQ(CountLog("Social Login Start"), 1);
  ASSERT_EQ(CountLog("[GameServices] Activated the local game services"), 1) << "Init turns the diagnostics on first";
  EXPECT_LT(at("Social Login Start"), at("[GameServices] Activated the local game services"));
  EXPECT_EQ(&GameServicesClient::Active(), &Local());
  EXPECT_NE(FindShown("(singleton) FirebaseManager"), nullptr) << "the analytics logger exists from start-up on";
}

// The client works without Init too, since the local one is the default; what Init adds is the
// trace. With it a sign-in writes two lines, the request and the answer, and one of them is the
// signed-in line, hence traced / 2.
TEST_F(Social, InitMakesTheClientActiveWithItsDiagnostics) {
  struct Case {
    bool init;
    int traced;
  };
  for (const Case c : {Case{false, 0}, Case{true, 2}}) {
    SCOPED_TRACE(c.init ? "after Init" : "without Init");
    Local().Reset();
    if (c.init) {
      EXPECT_TRUE(SocialManager::Init());
    }
    // Cleared after Init so that the activation's own trace line is not counted with those of the
    // sign-in.
    Debug::Clear();
    SocialManager::SignIn(nullptr);
    Frames(1);
    EXPECT_EQ(CountPrefix("[GameServices] "), c.traced);  // asking, then the answer
    EXPECT_EQ(CountLog("[GameServices] Signed in as Player"), c.traced / 2);
    EXPECT_TRUE(Local().IsSignedIn());
    EXPECT_EQ(Local().PlayerName(), "Player");
  }
}

TEST_F(Social, AnActivatedClientIsUsedUntilItGoes) {
  {
    // The inner scope is part of the test: when the fake is destroyed at its end, the active
    // client has to fall back to the local one and not keep pointing at a dead object.
    RecordingServices fake;
    fake.Activate();
    EXPECT_TRUE(SocialManager::Init());
    EXPECT_EQ(&GameServicesClient::Active(), &fake);
    EXPECT_TRUE(fake._logging);
    SocialManager::ReportScore(77, "b");
    ASSERT_EQ(fake._reports.size(), 1u);
    EXPECT_EQ(fake._reports[0].score, 77);
    EXPECT_EQ(fake._reports[0].board, "b");
  }
  EXPECT_EQ(&GameServicesClient::Active(), &Local()) << "the local client again";
}

TEST_F(Social, ANewRunStartsSignedOut) {
  SocialManager::Init();
  SocialManager::SignIn(nullptr);
  Frames(1);
  ASSERT_TRUE(Local().IsSignedIn());
  NewRun();
  EXPECT_FALSE(Local().IsSignedIn());
  EXPECT_EQ(Local().PlayerName(), "");
}

// ---- sign-in ----

TEST_F(Social, SigningInAnswersAFrameLater) {
  struct Case {
    const char* label;
    std::function<void(SocialManager::SignInDone)> call;
    bool failing;
  };
  const std::vector<Case> cases = {
      {"SignIn", SocialManager::SignIn, false},
      {"SignIn, failing", SocialManager::SignIn, true},
      {"AutoLogin", SocialManager::AutoLogin, false},
      {"AutoLogin, failing", SocialManager::AutoLogin, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The client would otherwise still be signed in from the case before, and a signed-in player
    // gets no callback at all.
    Local().Reset();
    ServiceSwitch::SetFailing(c.failing);
    std::vector<bool> answers;
    c.call([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(Local().IsSignedIn()) << "not before the answer";
    // One frame brings the answer and the second would expose a repeated one, as the vector must
    // hold exactly one value.
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{!c.failing});
    EXPECT_EQ(Local().IsSignedIn(), !c.failing);
  }
}

// Callers must not wait for the callback when the player is signed in already: neither call makes
// it, and SignIn differs just by logging a line.
TEST_F(Social, SignedInAlreadyNoCallbackComes) {
  struct Case {
    const char* label;
    std::function<void(SocialManager::SignInDone)> call;
    int authenticatedLines;
  };
  const std::vector<Case> cases = {{"SignIn", SocialManager::SignIn, 1}, {"AutoLogin", SocialManager::AutoLogin, 0}};
  SocialManager::SignIn(nullptr);
  Frames(1);
  ASSERT_TRUE(Local().IsSignedIn());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Debug::Clear();
    int calls = 0;
    c.call([&](bool) { ++calls; });
    // The extra frames give a late answer time to show up, since answers normally come one frame
    // after the request.
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CountLog("is authenticated"), c.authenticatedLines);
  }
}

// ---- score reports ----

TEST_F(Social, AReportAnswersAFrameLaterWithItsOutcome) {
  struct Case {
    bool failing;
    const char* line;
    const char* otherLine;
    std::size_t stored;
  };
  for (const Case c : {Case{false, "Reported score successfully", "Failed to report score", 1},
                       Case{true, "Failed to report score", "Reported score successfully", 0}}) {
    SCOPED_TRACE(c.line);
    // The fixture is taken down and set up by hand so that the second case starts with a new save
    // folder; otherwise the file stored by the successful report would still exist when the
    // failing one is checked. The failure switch is set after this.
    TearDown();
    SetUp();
    ServiceSwitch::SetFailing(c.failing);
    SocialManager::ReportScore(120, GPGSIds::leaderboard_score());
    EXPECT_EQ(CountLog(c.line), 0) << "not in the same frame";
    Frames(1);
    EXPECT_EQ(CountLog(c.line), 1);
    EXPECT_EQ(CountLog(c.otherLine), 0);
    EXPECT_EQ(LocalGameServices::Scores(GPGSIds::leaderboard_score()).size(), c.stored);
    EXPECT_EQ(std::filesystem::exists(_saveDir / LocalGameServices::kFileName), c.stored > 0) << "failing stores nothing";
  }
}

TEST_F(Social, AReportWithoutABoardFails) {
  std::vector<bool> answers;
  // The local client is asked directly, past SocialManager, because its callback gives the outcome
  // as a value and not just as a log line.
  Local().ReportScore(5, "", [&](bool ok) { answers.push_back(ok); });
  Frames(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(LocalGameServices::Boards().empty());
}

TEST_F(Social, TheLeaderboardKeepsBestFirstAndPersists) {
  // This is 1099511627777, beyond 32 bits. It survives the round trip because scores are stored as
  // text, which the file checks below confirm.
  const std::int64_t huge = (std::int64_t{1} << 40) + 1;  // wider than the store's integers
  Report("main", {30, 90, 10, 90, huge, 50});
  Report("other", {7, 8});
  SaveStore::CloseAll();  // a later run reads the file again
  EXPECT_EQ(ScoresOf("main"), (std::vector<std::int64_t>{huge, 90, 90, 50, 30, 10}));
  EXPECT_EQ(ScoresOf("other"), (std::vector<std::int64_t>{8, 7}));
  EXPECT_EQ(LocalGameServices::Boards(), (std::vector<std::string>{"main", "other"}));
  for (const auto& e : LocalGameServices::Scores("main")) EXPECT_EQ(e.date, Today());

  // The file itself: a count and numbered entries, grouped by board, best first.
  const SaveSettings file{LocalGameServices::kFileName};
  // Six scores of main and two of other make 8 entries: main takes numbers 0 to 5 with its lowest,
  // 10, at number 5, and other starts at 6 with its best, 8.
  EXPECT_EQ(SaveStore::Load("count", std::int32_t{0}, file), 8);
  EXPECT_EQ(SaveStore::LoadString("board_0", "", file), "main");
  EXPECT_EQ(SaveStore::LoadString("score_0", "", file), std::to_string(huge));
  EXPECT_EQ(SaveStore::LoadString("date_0", "", file), Today());
  EXPECT_EQ(SaveStore::LoadString("score_5", "", file), "10");
  EXPECT_EQ(SaveStore::LoadString("board_6", "", file), "other");
  EXPECT_EQ(SaveStore::LoadString("score_6", "", file), "8");
}

TEST_F(Social, EqualScoresKeepTheirOrderOfArrival) {
  // Dates tell the entries apart: the earlier entry of an equal score ranks first.
  const SaveSettings file{LocalGameServices::kFileName};
  SaveStore::Save("count", std::int32_t{2}, file);
  SaveStore::Save("board_0", "b", file);
  SaveStore::Save("score_0", "40", file);
  SaveStore::Save("date_0", "2001-01-01", file);
  SaveStore::Save("board_1", "b", file);
  SaveStore::Save("score_1", "20", file);
  SaveStore::Save("date_1", "2001-01-02", file);
  // The new 40 has to land between the stored 40 and the 20: behind its equal, ahead of the lower
  // score.
  Report("b", {40});
  const auto scores = LocalGameServices::Scores("b");
  ASSERT_EQ(scores.size(), 3u);
  EXPECT_EQ(scores[0].date, "2001-01-01");
  EXPECT_EQ(scores[1].date, Today());
  EXPECT_EQ(scores[2].score, 20);
}

TEST_F(Social, ABoardKeepsItsBestHundred) {
  // A full board on the disk, stored out of order: it reads back sorted.
  const SaveSettings file{LocalGameServices::kFileName};
  {
    // The 301 values are written as one transaction, which has to be committed before the board is
    // read back.
    SaveStore::Transaction fill(file);
    for (int i = 0; i < 100; ++i) {
      const std::string n = std::to_string(i);
      SaveStore::Save("board_" + n, "b", file);
      // 37 shares no factor with 100, so the remainders run through 0 to 99 once each and no score
      // repeats: i = 0, 1, 2, 3 give 1, 38, 75, 12.
      SaveStore::Save("score_" + n, std::to_string((i * 37) % 100 + 1), file);  // 1 … 100, shuffled
      SaveStore::Save("date_" + n, "2001-01-01", file);
    }
    SaveStore::Save("count", std::int32_t{100}, file);
    ASSERT_TRUE(fill.Commit());
  }
  auto scores = ScoresOf("b");
  ASSERT_EQ(scores.size(), 100u);
  EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end(), std::greater<>()));
  EXPECT_EQ(scores.front(), 100);
  EXPECT_EQ(scores.back(), 1);

  std::vector<bool> answers;
  // With the board full and 1 as its lowest score, 0 finds no place and 200 pushes the 1 out,
  // which leaves 200 to 2. Both reports succeed: the answer tells whether the report was taken,
  // not whether it ranked.
  Local().ReportScore(0, "b", [&](bool ok) { answers.push_back(ok); });
  Local().ReportScore(200, "b", [&](bool ok) { answers.push_back(ok); });
  Frames(1);
  EXPECT_EQ(answers, (std::vector<bool>{true, true})) << "a score below the list is still reported";
  scores = ScoresOf("b");
  ASSERT_EQ(scores.size(), 100u);
  EXPECT_EQ(scores.front(), 200);
  EXPECT_EQ(scores.back(), 2) << "the lowest made room";
  EXPECT_EQ(SaveStore::Load("count", std::int32_t{0}, file), 100);
}

TEST_F(Social, UnreadableEntriesAreSkipped) {
  const SaveSettings file{LocalGameServices::kFileName};
  SaveStore::Save("count", std::int32_t{4}, file);
  // Only the first entry counts. The second is no number, the third has no board, and the fourth
  // starts as a number but has a letter behind it, so the whole text must be numeric. No dates are
  // stored, and the first entry is accepted without one.
  const std::vector<std::pair<const char*, const char*>> entries = {{"b", "12"}, {"b", "twelve"}, {"", "5"}, {"b", "12x"}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SaveStore::Save("board_" + std::to_string(i), entries[i].first, file);
    SaveStore::Save("score_" + std::to_string(i), entries[i].second, file);
  }
  EXPECT_EQ(ScoresOf("b"), std::vector<std::int64_t>{12});
}

// ---- the leaderboard screen ----

TEST_F(Social, ShowingSignedOutAsksTwice) {
  struct Case {
    bool success;
    int shows;
    const char* completion;
  };
  for (const Case c : {Case{true, 2, "ShowLeaderboardUI - Reauthenticate - ShowLeaderboardUI"},
                       Case{false, 1, "ShowLeaderboardUI - Reauthenticate - Fail"}}) {
    SCOPED_TRACE(c.completion);
    Debug::Clear();
    RecordingServices fake;
    fake.Activate();
    SocialManager::ShowLeaderboardUI();
    EXPECT_EQ(fake._shows, 1) << "shown at once";
    ASSERT_EQ(fake._pending.size(), 1u) << "and a sign-in asked for";
    // The whole log is compared, so the order of the lines counts as well, and an extra line from
    // activating the client would fail it.
    EXPECT_EQ(Debug::Recent(),
              (std::vector<std::string>{"ShowLeaderboardUI - not authenticated", "ShowLeaderboardUI - ShowLeaderboard"}));
    fake.AnswerSignIn(c.success);
    EXPECT_EQ(fake._shows, c.shows);
    EXPECT_EQ(CountLog(c.completion), 1);
    EXPECT_EQ(Debug::Recent().size(), 3u);
  }
}

TEST_F(Social, ShowingSignedInOpensOnce) {
  RecordingServices fake;
  fake._signedIn = true;
  fake.Activate();
  SocialManager::ShowLeaderboardUI();
  EXPECT_EQ(fake._shows, 1);
  EXPECT_TRUE(fake._pending.empty());
  EXPECT_EQ(Debug::Recent(), std::vector<std::string>{"ShowLeaderboardUI - ShowLeaderboard"});
}

TEST_F(Social, TheLocalScreenOpensAtOnceAndStaysOneAfterSignIn) {
  // Reporting a score does not sign the player in: the line about not being authenticated is still
  // expected afterwards.
  Report("b", {5});
  SocialManager::ShowLeaderboardUI();
  EXPECT_TRUE(Local().IsLeaderboardShown());
  EXPECT_EQ(CountLog("ShowLeaderboardUI - not authenticated"), 1);
  // This frame brings the sign-in answer, whose second show request meets a screen that is already
  // open and must reuse it.
  Frames(1);
  EXPECT_EQ(CountLog("ShowLeaderboardUI - Reauthenticate - ShowLeaderboardUI"), 1);
  EXPECT_TRUE(Local().IsSignedIn());
  EXPECT_TRUE(Local().IsLeaderboardShown());
  EXPECT_EQ(CountRoots("LeaderboardScreen"), 1) << "opened again, not twice";
}

TEST_F(Social, TheScreenListsTheBestTenOverEverything) {
  std::vector<std::int64_t> scores;
  // Twelve scores, 10 to 120, are two more than the screen has rows for, so 20 and 10 must be left
  // out.
  for (int i = 1; i <= 12; ++i) scores.push_back(i * 10);
  Report("b", scores);
  // Two rivals for the top place: a root with a raised sorting order, and below one created after
  // the screen. The screen has to be drawn after both.
  GameObject::Create("Hud")->_sortingOrder = 10;
  Local().ShowLeaderboard();
  GameObject::Create("LaterRoot");
  GameObject* screen = FindShown("LeaderboardScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->_sortingOrder, LocalGameServices::kSortingOrder);
  EXPECT_EQ(_engine->Roots().back(), screen) << "drawn last";
  EXPECT_FLOAT_EQ(screen->_localScale.x, 0.01f);
  EXPECT_EQ(screen->GetComponent<RectTransform>()->_size, (Vec2{720, 1280}));
  EXPECT_EQ(TextOf(FindShown("Title")), "LEADERBOARD");
  EXPECT_TRUE(FindShown("Backdrop")->GetComponent<Image>()->_raycastTarget);
  EXPECT_EQ(FindShown("Empty"), nullptr);

  std::vector<Text*> labels;
  screen->FindDescendant("Rows")->GetComponentsInChildren<Text>(labels);
  ASSERT_EQ(labels.size(), 30u) << "ten rows shown, three columns each";
  // The labels come as one flat list, three to a row: rank, score, date. Row i shows 120 - 10 * i,
  // so the first row has 120 and the tenth 30.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(labels[3 * i]->GetText(), std::to_string(i + 1));
    EXPECT_EQ(labels[3 * i + 1]->GetText(), std::to_string(120 - 10 * i));
    EXPECT_EQ(labels[3 * i + 2]->GetText(), RecordsToday()) << "dated as the records are";
  }

  // A report while it shows brings its rows up to date.
  Report("b", {1000});
  EXPECT_EQ(TextOf(screen->FindDescendant("Row1")->FindChild("Score")), "1000");
  // The 1000 takes the first row and moves the others down by one, so the tenth row now holds the
  // ninth of the old scores, 40, and the 30 drops off.
  EXPECT_EQ(TextOf(screen->FindDescendant("Row10")->FindChild("Score")), "40");
}

TEST_F(Social, AnEmptyBoardSaysSo) {
  Local().ShowLeaderboard();
  EXPECT_TRUE(Local().IsLeaderboardShown());
  EXPECT_NE(FindShown("Empty"), nullptr);
  std::vector<Text*> labels;
  FindShown("Rows")->GetComponentsInChildren<Text>(labels);
  EXPECT_TRUE(labels.empty());
}

TEST_F(Social, TheCloseButtonHidesTheScreenAndTheBackdropTakesOtherTaps) {
  // A button under the screen, as large as the canvas.
  GameObject* under = GameObject::Create("Under");
  // The same scale and size as the screen's own canvas, so a tap on the title also lies over this
  // button.
  under->_localScale = {0.01f, 0.01f, 1};
  under->AddComponent<RectTransform>()->_size = {720, 1280};
  int underPresses = 0;
  under->AddComponent<Button>()->_onClick.Add([&] { ++underPresses; });

  Local().ShowLeaderboard();
  Tap(FindShown("Title"));
  EXPECT_EQ(underPresses, 0) << "the backdrop caught it";
  EXPECT_TRUE(Local().IsLeaderboardShown());

  GameObject* close = FindShown("ButtonLeaderboardClose");
  ASSERT_NE(close, nullptr);
  ASSERT_NE(close->GetComponent<Button>(), nullptr);
  Tap(close);
  // Closing counts at once, before another frame runs; the root object itself is checked to be
  // gone a frame later.
  EXPECT_FALSE(Local().IsLeaderboardShown());
  EXPECT_EQ(FindShown("LeaderboardScreen"), nullptr);
  EXPECT_EQ(underPresses, 0);
  Frames(1);
  EXPECT_EQ(CountRoots("LeaderboardScreen"), 0);

  // The counterpart to the zero counts above: it proves that the button does react to taps, so it
  // was the screen that kept them away.
  Tap(under);
  EXPECT_EQ(underPresses, 1) << "with the screen gone the game takes taps again";
}

TEST_F(Social, ASceneLoadClosesTheScreen) {
  SceneManager::Register("Plain", [] { GameObject::Create("Thing"); });
  Local().ShowLeaderboard();
  ASSERT_TRUE(Local().IsLeaderboardShown());
  SceneManager::LoadScene("Plain");
  // The new scene is in place after this frame, and the screen has to go with the old one even
  // though the game did not close it.
  Frames(1);
  EXPECT_FALSE(Local().IsLeaderboardShown());
  EXPECT_EQ(CountRoots("LeaderboardScreen"), 0);
  Local().ShowLeaderboard();
  EXPECT_TRUE(Local().IsLeaderboardShown()) << "and it opens again over the new scene";
}

TEST_F(Social, TheScreenNamesItsBoardAsTheSettingDoesAndNeverByItsIdentifier) {
  struct Case {
    const char* what;
    std::function<void()> open;
    const char* name;
  };
  const std::string board = GPGSIds::leaderboard_score();
  // The order of the cases matters. The first three need a client with nothing stored, the fourth
  // stores a score, and the fifth depends on it: with a board to pick, the client's own choice now
  // has a name.
  const std::vector<Case> cases = {
      {"that board, before any score", [&] { Local().ShowLeaderboard(board); }, "Best final scores"},
      {"the client's pick, nothing stored", [] { Local().ShowLeaderboard(); }, LocalGameServices::kUnnamedBoard},
      {"a board the setting does not name", [] { Local().ShowLeaderboard("other"); }, LocalGameServices::kUnnamedBoard},
      {"after a score",
       [&] {
         Report(board, {40});
         Local().ShowLeaderboard(board);
       },
       "Best final scores"},
      {"the client's pick after a score", [] { Local().ShowLeaderboard(); }, "Best final scores"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    ASSERT_TRUE(Local().IsLeaderboardShown());
    EXPECT_EQ(TextOf(FindShown("Board")), c.name);
    Local().CloseLeaderboard();
    // The frame lets the closed screen go, so that the next case finds the widgets of a newly
    // opened one.
    Frames(1);
  }
}

TEST_F(Social, TheScreenShowsTheBoardItIsAskedForNotTheLastReported) {
  Report("first", {10});
  Report("second", {20, 30});
  // The board reported to last is second, so showing 10 proves that the request decides. With a
  // single score on first there is no second row.
  Local().ShowLeaderboard("first");
  EXPECT_EQ(TextOf(FindShown("Row1")->FindChild("Score")), "10");
  EXPECT_EQ(FindShown("Row2"), nullptr);
  // A report to another board leaves the rows shown alone.
  Report("second", {50});
  EXPECT_EQ(TextOf(FindShown("Row1")->FindChild("Score")), "10");
  Report("first", {70});
  EXPECT_EQ(TextOf(FindShown("Row1")->FindChild("Score")), "70");
  // Shown already, it switches boards.
  Local().ShowLeaderboard("second");
  // The best of 20, 30 and 50; the one root counted below shows that the open screen was refilled
  // and not joined by another.
  EXPECT_EQ(TextOf(FindShown("Row1")->FindChild("Score")), "50");
  EXPECT_EQ(CountRoots("LeaderboardScreen"), 1);
}

// A bad name leads to the general label for unnamed boards, and the identifier is not shown in its
// place.
TEST_F(Social, BoardNamesFromABadSettingFallBack) {
  struct Case {
    const char* what;
    const char* content;
  };
  const std::string id = "CgkI_wordfuse_score";
  const std::vector<Case> cases = {
      {"no names", R"({"leaderboard_score": "CgkI_wordfuse_score"})"},
      {"names not an object", R"({"leaderboard_names": ["Top"]})"},
      {"name not a string", R"({"leaderboard_names": {"CgkI_wordfuse_score": 5}})"},
      {"empty name", R"({"leaderboard_names": {"CgkI_wordfuse_score": ""}})"},
      {"too long a name", nullptr},
      {"not JSON", "{leaderboard_names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path data = _saveDir / "data";
    std::filesystem::create_directories(data);
    // One byte over the limit. The null content marks this case, as its text has to be put
    // together at run time from the limit.
    const std::string longName(LocalGameServices::kMaxNameBytes + 1, 'x');
    // Truncating replaces the setting of the case before, and the temporary stream closes the file
    // before BoardName reads it.
    std::ofstream(data / "GameServices.json", std::ios::trunc)
        << (c.content ? std::string(c.content) : R"({"leaderboard_names": {"CgkI_wordfuse_score": ")" + longName + "\"}}");
    Resources::SetRoot(data);
    EXPECT_EQ(LocalGameServices::BoardName(id), LocalGameServices::kUnnamedBoard);
  }
  // The same text with a name of exactly the limit, which must be accepted. There is no new run
  // and no new root here, so the check also needs BoardName to see a file that was rewritten after
  // earlier calls.
  std::ofstream(_saveDir / "data" / "GameServices.json", std::ios::trunc)
      << R"({"leaderboard_names": {"CgkI_wordfuse_score": ")" + std::string(LocalGameServices::kMaxNameBytes, 'x') + "\"}}";
  EXPECT_EQ(LocalGameServices::BoardName(id).size(), LocalGameServices::kMaxNameBytes) << "the longest name allowed is used";
}

TEST_F(Social, StoredDatesShowInTheRecordsForm) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"2026-01-05", "2026/1/5"},
      {"2026-12-24", "2026/12/24"},
      {"0999-10-01", "999/10/1"},
      {"2026-13-01", "2026-13-01"},
      {"2026-1-5", "2026-1-5"},
      {"yesterday!", "yesterday!"},
      {"", ""},
  };
  // Valid dates lose their leading zeros, in the year as well: 0999-10-01 becomes 999/10/1.
  // Anything else comes back unchanged: a month of 13, parts without padding, an empty text, and a
  // word of ten characters, which has the length of a date but not its form.
  for (const auto& [stored, shown] : cases) EXPECT_EQ(LocalGameServices::ShownDate(stored), shown) << stored;
}

}  // namespace
}  // namespace wf
