// The online game services against a test double of the leaderboard server on loopback: a
// player registered once and kept owner-only, replays submitted, kept in the outbox while the
// server cannot take them and delivered once when it can, refusals dropped, the leaderboard's
// three tabs drawn from the server's rows (or saying why there are none), and the scripted
// "server" and "signin" answers.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/script/ScriptRunner.h"
#include "app/script/ServerCommands.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/services/HttpGameServices.h"
#include "platform/services/NamePanel.h"
#include "platform/services/ServiceSwitch.h"
#include "tests/support/FakeLeaderboard.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

constexpr const char* kToday = "2027-01-05";
const std::filesystem::path kCorpus = std::filesystem::path(WORDFUSE_TEST_SOURCE_DIR) / "replays";

class Online : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    NewRun(7, 1.0 / 60, kToday);
  }
  void TearDown() override {
    _client.reset();
    EngineTest::TearDown();
  }
  // The client of a run on this save folder, pointed at a server.
  HttpGameServices& Start(const std::string& i_url) {
    _client = std::make_unique<HttpGameServices>(i_url, HttpTransport::MakeDefault());
    _client->SetDebugLogging(true);
    _client->Activate();
    _client->Settle();
    return *_client;
  }
  // The next run of the app on the same save folder.
  HttpGameServices& Restart(const std::string& i_url) {
    _client.reset();
    NewRun(7, 1.0 / 60, kToday);
    return Start(i_url);
  }
  // A finished game's replay, as the game keeps it in its replays folder.
  std::filesystem::path KeptReplay(const std::string& i_corpusName, const std::string& i_as = "00000001.wfr") {
    const std::filesystem::path to = _saveDir / "replays" / i_as;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(kCorpus / i_corpusName, to, std::filesystem::copy_options::overwrite_existing);
    return to;
  }
  void Report(const std::filesystem::path& i_replay, const std::string& i_mode = "normal") {
    _client->ReportGame(100, "leaderboard_score", i_mode, i_replay, nullptr);
    _client->Settle();
  }
  bool SignUp(const std::string& i_name) {
    bool ok = false;
    _client->Register(i_name, [&](bool i_ok, const std::string&) { ok = i_ok; });
    _client->Settle();
    return ok;
  }
  static int CountLog(const std::string& i_part) {
    int n = 0;
    for (const std::string& line : Debug::Recent()) n += line.find(i_part) != std::string::npos ? 1 : 0;
    return n;
  }
  GameObject* Root(const std::string& i_name) const {
    for (GameObject* root : _engine->Roots())
      if (root->Name() == i_name && !root->IsDestroying()) return root;
    return nullptr;
  }
  // A text under a root, by its path of names ("Top/Row1/Name").
  std::string TextAt(const std::string& i_root, const std::string& i_path) const {
    GameObject* o = Root(i_root);
    std::stringstream path(i_path);
    for (std::string part; o && std::getline(path, part, '/');) o = o->FindChild(part);
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  bool ShownAt(const std::string& i_root, const std::string& i_path) const {
    GameObject* o = Root(i_root);
    std::stringstream path(i_path);
    for (std::string part; o && std::getline(path, part, '/');) o = o->FindChild(part);
    return o && o->IsActiveInHierarchy();
  }
  // Rank, name and score of the rows shown under "Top" or "Around".
  std::vector<std::string> Rows(const std::string& i_list) const {
    std::vector<std::string> out;
    for (int i = 1; i <= 10; ++i) {
      const std::string row = i_list + "/Row" + std::to_string(i);
      if (!ShownAt("LeaderboardScreen", row)) continue;
      out.push_back(TextAt("LeaderboardScreen", row + "/Rank") + " " + TextAt("LeaderboardScreen", row + "/Name") + " " +
                    TextAt("LeaderboardScreen", row + "/Score"));
    }
    return out;
  }
  std::size_t OutboxFiles() const {
    std::error_code ec;
    std::size_t n = 0;
    for (std::filesystem::directory_iterator it(_saveDir / "outbox", ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
  }

  std::unique_ptr<HttpGameServices> _client;
};

TEST_F(Online, RegistersOnceAndKeepsThePlayerOwnerOnly) {
  test::FakeLeaderboard server;
  ASSERT_GT(server.Port(), 0);
  HttpGameServices& client = Start(server.Url());
  EXPECT_FALSE(client.IsSignedIn());
  ASSERT_TRUE(SignUp("Ada Lovelace"));
  EXPECT_TRUE(client.IsSignedIn());
  ASSERT_TRUE(client.Player().has_value());

  const std::filesystem::path file = _saveDir / HttpGameServices::kPlayerFile;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the token is the player's password";
  std::ifstream in(file);
  const nlohmann::json kept = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(kept.is_object());
  const std::string token = kept.value("token", "");
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(kept.value("player", std::int64_t{0}), *client.Player());
  for (const std::string& line : Debug::Recent()) EXPECT_EQ(line.find(token), std::string::npos) << line;

  // The next start signs in with the kept player: no second registration, the same id.
  const std::int64_t id = *client.Player();
  HttpGameServices& again = Restart(server.Url());
  EXPECT_TRUE(again.IsSignedIn());
  EXPECT_EQ(again.Player(), id);
  EXPECT_TRUE(SignUp("Someone Else")) << "signs in with the kept player";
  EXPECT_EQ(again.Player(), id);
  EXPECT_EQ(server.Registrations(), 1);

  // Kept for another server, the player is not used there.
  HttpGameServices& other = Restart("http://127.0.0.1:1");
  EXPECT_FALSE(other.IsSignedIn());
}

TEST_F(Online, TheNamePanelShowsTheServersRefusalsAndSignsInOnSuccess) {
  test::FakeLeaderboard server;
  server.Seed("all", {1, "Grace", 900, 8});
  Start(server.Url());
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  bool answered = false, signedIn = false;
  _client->SignIn([&](bool i_ok) {
    answered = true;
    signedIn = i_ok;
  });
  Frames(1);
  ASSERT_NE(Root("SignInPanel"), nullptr);

  struct Case {
    const char* typed;  // on the physical keyboard
    const char* message;
  };
  const Case cases[] = {
      {"Al", "At least 3 characters"},                        // checked here, never sent
      {"GRACE", "That name is taken"},                        // the server's 409, case-insensitive
      {"Bad*Name", "Letters, digits, spaces, - and _ only"},  // the sign is not typed
  };
  for (const Case& c : cases) {
    while (!Root("SignInPanel")->GetComponent<NamePanel>()->Typed().empty()) ASSERT_EQ(runner.RunLine("press Backspace"), "");
    ASSERT_EQ(runner.RunLine(std::string("keys ") + c.typed), "");
    if (std::string(c.message).find("only") == std::string::npos) {
      ASSERT_EQ(runner.RunLine("press Enter"), "") << "Enter presses SIGN IN, where the focus starts";
      _client->Settle();
      Frames(1);
    }
    EXPECT_EQ(TextAt("SignInPanel", "Message"), c.message) << c.typed;
    EXPECT_FALSE(answered) << c.typed;
  }
  EXPECT_EQ(Root("SignInPanel")->GetComponent<NamePanel>()->Typed(), "BadName");
  // The panel's own keys type too.
  ASSERT_EQ(runner.RunLine("click Key_2"), "");
  ASSERT_EQ(runner.RunLine("click ButtonSignInOk"), "");
  _client->Settle();
  Frames(1);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(signedIn);
  EXPECT_EQ(Root("SignInPanel"), nullptr) << "closed once signed in";
  EXPECT_EQ(server.Registrations(), 1);
}

// Cancelled, the panel is not forced on the player again (the title asks at every visit); the
// leaderboard's SIGN IN opens it.
TEST_F(Online, ACancelledNamePanelWaitsForTheLeaderboardsSignIn) {
  test::FakeLeaderboard server;
  Start(server.Url());
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  std::vector<bool> answers;
  _client->SignIn([&](bool i_ok) { answers.push_back(i_ok); });
  Frames(1);
  ASSERT_EQ(runner.RunLine("press Escape"), "");
  _client->Settle();
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Root("SignInPanel"), nullptr);
  _client->SignIn([&](bool i_ok) { answers.push_back(i_ok); });
  _client->Settle();
  Frames(1);
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(Root("SignInPanel"), nullptr) << "asked once a run";

  _client->ShowLeaderboard();
  _client->Settle();
  Frames(1);
  EXPECT_EQ(TextAt("LeaderboardScreen", "YourRank"), "Sign in to be ranked");
  ASSERT_EQ(runner.RunLine("click ButtonLeaderboardSignIn"), "");
  ASSERT_NE(Root("SignInPanel"), nullptr);
  ASSERT_EQ(runner.RunLine("keys Ada"), "");
  ASSERT_EQ(runner.RunLine("press Enter"), "");
  _client->Settle();
  Frames(1);
  EXPECT_TRUE(_client->IsSignedIn());
  EXPECT_EQ(Root("SignInPanel"), nullptr);
  EXPECT_FALSE(ShownAt("LeaderboardScreen", "ButtonLeaderboardSignIn"));
  EXPECT_EQ(TextAt("LeaderboardScreen", "YourRank"), "No score of yours here yet") << "the board loaded again, signed in";
}

TEST_F(Online, ASubmissionIsTheGamesReplayAndPracticeIsNotSent) {
  test::FakeLeaderboard server;
  Start(server.Url());
  ASSERT_TRUE(SignUp("Ada"));
  Report(KeptReplay("bot-seed3-80cpm-1.wfr", "00000001.wfr"), "practice");
  EXPECT_EQ(server.ScorePosts(), 0);
  EXPECT_EQ(CountLog("of a practice game: not submitted"), 1);
  Report(KeptReplay("bot-seed3-80cpm-1.wfr", "00000002.wfr"));
  EXPECT_EQ(server.Stored(), 1u);
  ASSERT_EQ(server.Bearers().size(), 1u);
  EXPECT_EQ(server.Bearers()[0].size(), 7u + 64u) << "Bearer and the kept token";
  EXPECT_EQ(_client->Queued(), 0u);
  EXPECT_EQ(OutboxFiles(), 0u);
}

// What the server cannot take now waits in the outbox, for the next start or sign-in or a later
// success; nothing is sent twice, and a 409 for a submission it stored counts as delivered.
TEST_F(Online, TheOutboxKeepsWhatFailedAndDeliversItOnce) {
  int port = 0;
  {
    test::FakeLeaderboard server;
    port = server.Port();
    Start(server.Url());
    ASSERT_TRUE(SignUp("Ada"));
    server.Stop();
    Report(KeptReplay("bot-seed3-80cpm-1.wfr", "00000001.wfr"));  // offline
  }
  EXPECT_EQ(_client->Queued(), 1u);
  EXPECT_EQ(CountLog("kept for later"), 1);
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  // The service switch failing is offline too.
  ServiceSwitch::SetFailing(true);
  Report(KeptReplay("bot-seed11-160cpm-0.9.wfr", "00000002.wfr"));
  ServiceSwitch::SetFailing(false);
  EXPECT_EQ(_client->Queued(), 2u);

  test::FakeLeaderboard back(port);
  ASSERT_EQ(back.Port(), port);
  // The new server knows no player yet: the kept one is registered again the way a fresh save
  // would be, with the token the double gives.
  std::filesystem::remove(_saveDir / HttpGameServices::kPlayerFile);
  HttpGameServices& client = Restart(url);
  ASSERT_TRUE(SignUp("Ada"));
  EXPECT_EQ(client.Queued(), 0u) << "sent at the sign-in";
  EXPECT_EQ(back.Stored(), 2u);
  EXPECT_EQ(back.ScorePosts(), 2);

  // Stored, but the answer lost on the way: kept, and the resend's 409 ends it.
  back.SetMode(test::FakeLeaderboard::Mode::LoseAnswer);
  Report(KeptReplay("bot-seed27-300cpm-0.95.wfr", "00000003.wfr"));
  EXPECT_EQ(client.Queued(), 1u);
  EXPECT_EQ(back.Stored(), 3u);
  Restart(url);
  EXPECT_EQ(_client->Queued(), 0u) << "sent again at the next start";
  EXPECT_EQ(CountLog("was already delivered"), 1);
  EXPECT_EQ(back.Stored(), 3u);
  EXPECT_EQ(back.ScorePosts(), 4);

  // A 5xx keeps it; a later success sends it along.
  back.SetMode(test::FakeLeaderboard::Mode::Unavailable);
  Report(KeptReplay("bot-seed42-220cpm-0.6.wfr", "00000004.wfr"));
  EXPECT_EQ(_client->Queued(), 1u);
  back.SetMode(test::FakeLeaderboard::Mode::Normal);
  _client->ShowLeaderboard();
  _client->Settle();
  EXPECT_EQ(_client->Queued(), 0u);
  EXPECT_EQ(back.Stored(), 4u);
}

// A token the server does not know (its data started again): the submission waits, the kept
// player is moved aside, and the next sign-in registers anew and sends it.
TEST_F(Online, AnUnknownTokenKeepsTheSubmissionForTheNextPlayer) {
  test::FakeLeaderboard server;
  Start(server.Url());
  ASSERT_TRUE(SignUp("Ada"));
  const std::filesystem::path file = _saveDir / HttpGameServices::kPlayerFile;
  nlohmann::json kept = nlohmann::json::parse(std::ifstream(file), nullptr, false);
  kept["token"] = std::string(64, 'f');
  std::ofstream(file) << kept.dump();
  HttpGameServices& client = Restart(server.Url());
  ASSERT_TRUE(client.IsSignedIn());
  Report(KeptReplay("bot-seed3-80cpm-1.wfr"));
  EXPECT_FALSE(client.IsSignedIn());
  EXPECT_EQ(client.Queued(), 1u);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".refused"));
  ASSERT_TRUE(SignUp("Ada Again"));
  EXPECT_EQ(client.Queued(), 0u);
  EXPECT_EQ(server.Stored(), 1u);
}

TEST_F(Online, ARefusedReplayIsDroppedWithItsReason) {
  test::FakeLeaderboard server;
  Start(server.Url());
  ASSERT_TRUE(SignUp("Ada"));
  server.Refuse("state differs at 0:35");
  Report(KeptReplay("bot-seed3-80cpm-1.wfr"));
  EXPECT_EQ(_client->Queued(), 0u);
  EXPECT_EQ(CountLog("refused (422): state differs at 0:35: dropped"), 1);
  Restart(server.Url());
  EXPECT_EQ(server.ScorePosts(), 1) << "never sent again";
  // A file that is not a replay at all is refused the same way.
  server.Refuse("");
  std::ofstream(_saveDir / "replays" / "00000002.wfr") << "not a replay";
  Report(_saveDir / "replays" / "00000002.wfr");
  EXPECT_EQ(_client->Queued(), 0u);
  EXPECT_EQ(CountLog("refused (422): bad file: dropped"), 1);
}

TEST_F(Online, TheLeaderboardTabsShowTheirBoards) {
  test::FakeLeaderboard server;
  for (int i = 1; i <= 12; ++i) server.Seed("all", {i, "Player " + std::to_string(i), 2000 - 100 * i, 5});
  server.Seed("daily-2027-01-05", {3, "Player 3", 450, 4});
  server.Seed("week-2027-W01", {5, "Player 5", 800, 6});
  server.Seed("week-2027-W01", {2, "Player 2", 700, 6});
  Start(server.Url());
  ASSERT_TRUE(SignUp("Ada"));
  server.Seed("all", {*_client->Player(), "Ada", 505, 3});
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);

  // The reads are held until the loading state has been looked at, however fast the machine.
  server.Hold(true);
  _client->ShowLeaderboard();
  Frames(1);
  EXPECT_EQ(TextAt("LeaderboardScreen", "Status"), "Loading…") << "never blank while the rows come";
  server.Hold(false);
  _client->Settle();
  Frames(1);
  const std::vector<std::string> top = Rows("Top");
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top.front(), "1 Player 1 1900");
  EXPECT_EQ(top.back(), "10 Player 10 1000");
  EXPECT_EQ(TextAt("LeaderboardScreen", "YourRank"), "Your rank: 13");
  EXPECT_EQ(Rows("Around"), (std::vector<std::string>{"11 Player 11 900", "12 Player 12 800", "13 Ada 505"}));
  EXPECT_TRUE(ShownAt("LeaderboardScreen", "Around/Row3/Mark")) << "the player's own row is marked";

  struct Tab {
    const char* key;  // how the tab is reached
    std::vector<std::string> rows;
    const char* own;
  };
  const Tab tabs[] = {
      {"press Right", {"1 Player 3 450"}, "No score of yours here yet"},
      {"press Right", {"1 Player 5 800", "2 Player 2 700"}, "No score of yours here yet"},
      {"press Right", {}, "Your rank: 13"},  // round to ALL
      {"click TabWeek", {"1 Player 5 800", "2 Player 2 700"}, "No score of yours here yet"},
      {"press Left", {"1 Player 3 450"}, "No score of yours here yet"},
  };
  for (const Tab& t : tabs) {
    ASSERT_EQ(runner.RunLine(t.key), "");
    if (!t.rows.empty()) EXPECT_EQ(Rows("Top"), t.rows) << t.key;
    else EXPECT_EQ(Rows("Top").size(), 10u);
    EXPECT_EQ(TextAt("LeaderboardScreen", "YourRank"), t.own) << t.key;
  }
  EXPECT_EQ(TextAt("LeaderboardScreen", "Board"), "Today's daily board, 2027-01-05");

  // A server that goes away: the board says so.
  server.Stop();
  _client->Refresh();
  _client->Settle();
  Frames(1);
  EXPECT_EQ(TextAt("LeaderboardScreen", "Status"), "Offline: the server cannot be reached");
  EXPECT_TRUE(Rows("Top").empty());
  ASSERT_EQ(runner.RunLine("press Escape"), "");
  EXPECT_FALSE(_client->IsLeaderboardShown());
}

// A server that has gone silent holds no frame up: the frames run on with the board loading,
// and the rows come once it answers.
TEST_F(Online, ASilentServerHoldsNoFrameUp) {
  test::FakeLeaderboard server;
  server.Seed("all", {1, "Grace", 900, 8});
  Start(server.Url());
  server.Hold(true);
  _client->ShowLeaderboard();
  const std::uint64_t before = _engine->FrameCount();
  // The request is with the server before the frames run: they cannot be waiting for it.
  while (server.WaitingReads() == 0) std::this_thread::yield();
  Frames(30);
  EXPECT_EQ(_engine->FrameCount(), before + 30);
  EXPECT_EQ(TextAt("LeaderboardScreen", "Status"), "Loading…");
  EXPECT_TRUE(Rows("Top").empty());
  server.Hold(false);
  _client->Settle();
  Frames(1);
  EXPECT_EQ(Rows("Top"), std::vector<std::string>{"1 Grace 900"});
  EXPECT_FALSE(ShownAt("LeaderboardScreen", "Status"));
}

TEST(OnlineBoards, TodayAndThisWeekAreNamedByTheUtcDateAndTheIsoWeek) {
  struct Case {
    Date date;
    const char* daily;
    const char* week;
  };
  const Case cases[] = {
      {{2027, 1, 5}, "daily-2027-01-05", "week-2027-W01"},
      {{2027, 1, 3}, "daily-2027-01-03", "week-2026-W53"},  // a Sunday: the week of 2026's last Thursday
      {{2026, 12, 28}, "daily-2026-12-28", "week-2026-W53"},
      {{2024, 12, 30}, "daily-2024-12-30", "week-2025-W01"},  // a Monday whose Thursday is in 2025
      {{2021, 1, 1}, "daily-2021-01-01", "week-2020-W53"},
      {{2024, 2, 29}, "daily-2024-02-29", "week-2024-W09"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HttpGameServices::DailyBoard(c.date), c.daily);
    EXPECT_EQ(HttpGameServices::WeekBoard(c.date), c.week) << c.daily;
  }
}

TEST(OnlineAddress, OnlyAHostAndPortAreTaken) {
  EXPECT_EQ(HttpGameServices::NormalisedUrl("http://127.0.0.1:8080/"), "http://127.0.0.1:8080");
  EXPECT_EQ(HttpGameServices::NormalisedUrl("https://scores.example.org"), "https://scores.example.org");
  for (const char* bad :
       {"", "127.0.0.1:8080", "ftp://host", "http://", "http://host/v1?x=1", "http://ho st", "file:///etc/passwd"})
    EXPECT_EQ(HttpGameServices::NormalisedUrl(bad), "") << bad;
}

// The scripted commands on the client the command line starts.
TEST_F(Online, TheScriptedServerAndSigninCommandsAnswerTheClientsState) {
  test::FakeLeaderboard server;
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  AddServerCommands(runner);
  const auto answer = [&](const std::string& i_line) {
    out.str("");
    EXPECT_EQ(runner.RunLine(i_line), "");
    return nlohmann::json::parse(out.str(), nullptr, false);
  };
  // No server named: the local stand-in.
  EXPECT_EQ(answer("server")["server"]["url"], nullptr);

  ASSERT_NE(StartOnlineServices(server.Url()), nullptr);
  nlohmann::json s = answer("server")["server"];
  EXPECT_EQ(s, (nlohmann::json{{"url", server.Url()}, {"signedIn", false}, {"player", nullptr}, {"queued", 0}}));
  nlohmann::json in = answer("signin x")["signin"];
  EXPECT_EQ(in["ok"], false);
  EXPECT_EQ(in["reason"], "Names are 3 to 20 letters, digits, spaces, - or _");
  in = answer("signin Ada Lovelace")["signin"];
  EXPECT_EQ(in["ok"], true);
  EXPECT_EQ(in["signedIn"], true);
  s = answer("server")["server"];
  EXPECT_EQ(s["signedIn"], true);
  EXPECT_TRUE(s["player"].is_number_integer());
  EXPECT_EQ(s["queued"], 0);
  // "services fail" is the server unreachable: a game's submission waits.
  ServiceSwitch::SetFailing(true);
  const std::filesystem::path replay = KeptReplay("bot-seed3-80cpm-1.wfr");
  OnlineServices()->ReportGame(100, "leaderboard_score", "normal", replay, nullptr);
  EXPECT_EQ(answer("server")["server"]["queued"], 1);
  ServiceSwitch::SetFailing(false);
  out.str("");
  EXPECT_EQ(runner.RunLine("signin"), "signin needs a NAME");
  StopOnlineServices();
}

}  // namespace
}  // namespace wf

namespace wf {
namespace {

// The settings' Server line: an address typed in the panel is kept for the next start, which
// signs in there without --server; a line that is no address is refused, an empty one turns
// the online services off.
TEST_F(Online, TheSettingsServerLineKeepsTheAddressForTheNextStart) {
  std::ostringstream out;
  ScriptRunner runner(*_engine, out);
  std::vector<std::string> saved;
  const auto open = [&] {
    OpenServerAddressPanel([&](const std::string& i_url) { saved.push_back(i_url); });
    Frames(1);
    ASSERT_NE(Root("ServerPanel"), nullptr);
    while (!Root("ServerPanel")->GetComponent<NamePanel>()->Typed().empty()) ASSERT_EQ(runner.RunLine("press Backspace"), "");
  };
  open();
  ASSERT_EQ(runner.RunLine("keys 127.0.0.1:9"), "");
  ASSERT_EQ(runner.RunLine("press Enter"), "");
  EXPECT_EQ(TextAt("ServerPanel", "Message"), "An address reads http://HOST:PORT");
  EXPECT_TRUE(saved.empty());
  while (!Root("ServerPanel")->GetComponent<NamePanel>()->Typed().empty()) ASSERT_EQ(runner.RunLine("press Backspace"), "");
  ASSERT_EQ(runner.RunLine("keys http://127.0.0.1:9/"), "");
  ASSERT_EQ(runner.RunLine("click ButtonSignInOk"), "");
  Frames(1);
  EXPECT_EQ(saved, std::vector<std::string>{"http://127.0.0.1:9"});
  EXPECT_EQ(Root("ServerPanel"), nullptr);

  NewRun(7, 1.0 / 60, kToday);
  HttpGameServices* online = StartOnlineServices("");
  ASSERT_NE(online, nullptr);
  EXPECT_EQ(online->Url(), "http://127.0.0.1:9");
  EXPECT_EQ(StartOnlineServices("http://127.0.0.1:7")->Url(), "http://127.0.0.1:7") << "--server comes first";
  StopOnlineServices();

  ScriptRunner again(*_engine, out);
  OpenServerAddressPanel([&](const std::string& i_url) { saved.push_back(i_url); });
  Frames(1);
  while (!Root("ServerPanel")->GetComponent<NamePanel>()->Typed().empty()) ASSERT_EQ(again.RunLine("press Backspace"), "");
  ASSERT_EQ(again.RunLine("press Enter"), "");
  EXPECT_EQ(saved.back(), "");
  EXPECT_EQ(SavedServer(), "");
  EXPECT_EQ(StartOnlineServices(""), nullptr) << "off: the local stand-in";
}

}  // namespace
}  // namespace wf
