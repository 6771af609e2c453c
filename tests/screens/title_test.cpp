// The title screen and its settings panel on the headless engine, in the "Title" scene as the app
// builds it: start-up, music, banner and sign-in on every visit, the buttons' scene switches, and
// the volumes, which sound at once and reach "set.dat" only when the panel closes.
#include <algorithm>
#include <map>

#include "app/App.h"
#include "core/InitManager.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalGameServices.h"
#include "screens/SceneChanger.h"
#include "screens/UITitle.h"
#include "screens/UITitleSetting.h"
#include "sound/SoundID.h"
#include "sound/SoundManager.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using Entries = std::map<std::string, SaveStore::Value>;

// Walks the tree depth first, a parent before its children. Without i_hidden an inactive object
// ends the descent, so whatever lies beneath it is left out even if its own flag is on. Matches
// are appended to o_found, which lets one list gather several roots.
void Collect(GameObject* o, const std::string& i_name, bool i_hidden, std::vector<GameObject*>& o_found) {
  if (!i_hidden && !o->IsActiveSelf()) return;
  if (o->Name() == i_name) o_found.push_back(o);
  for (std::size_t i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), i_name, i_hidden, o_found);
}

// Counts the lines that begin with i_start. The count covers whatever the log still holds, so
// tests call Debug::Clear() first when they want the effect of one action.
int CountLog(const std::string& i_start) {
  const auto lines = Debug::Recent();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(i_start, 0) == 0; }));
}

// SetUp() leaves each test on an opened title after one frame. Tests that need a second run call
// NewRun() and then OpenTitle() again.
class TitleTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenTitle();
  }

  // A new run that opens on the title, as the app does.
  void OpenTitle() {
    RegisterGame();
    _engine->LoadSceneNow("Title");
    Frames(1);
  }

  // With several matches the last one in tree order wins, and null means none. Hidden objects
  // count by default; pass false to ask whether something is on show.
  GameObject* Find(const std::string& i_name, bool i_hidden = true) const {
    std::vector<GameObject*> found;
    for (GameObject* r : _engine->Roots()) Collect(r, i_name, i_hidden, found);
    return found.empty() ? nullptr : found.back();
  }
  // Insists on a visible object and runs no frame afterwards, so a check right after it sees what
  // the press did by itself. Tests of delayed effects add their own Frames().
  void Press(const std::string& i_name) {
    GameObject* o = Find(i_name, false);
    ASSERT_NE(o, nullptr) << i_name << " is not shown";
    ASSERT_NE(o->GetComponent<Button>(), nullptr) << i_name;
    o->GetComponent<Button>()->Press();
  }
  // The event is only queued by Inject(); the frame is what lets the engine act on it.
  void Key(PlatformEvent::Key i_key) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::Key;
    e.key = i_key;
    _engine->Inject(e);
    Frames(1);
  }
  UITitleSetting* OpenSettings() {
    Press("ButtonSetting");
    Frames(1);
    GameObject* panel = Find("UITitleSetting", false);
    // An ASSERT cannot be used in a function that returns a value, so a missing panel is reported
    // here and handed back as null.
    EXPECT_NE(panel, nullptr);
    return panel ? panel->GetComponent<UITitleSetting>() : nullptr;
  }
  // The named object must exist, hidden or not, as the result of Find() is used directly. The same
  // holds for IconOf().
  Slider* SliderOf(const std::string& i_name) { return Find(i_name)->GetComponent<Slider>(); }
  std::string IconOf(int i_row) { return Find("ImageIcon" + std::to_string(i_row))->GetComponent<Image>()->_sprite; }

  static Entries OnDisk(const std::string& i_file) {
    Entries out;
    const SaveSettings s{i_file};
    // A missing file gives an empty map, the same as a file without entries. Tests that care about
    // the difference ask the file system instead.
    if (SaveStore::FileExists(s))
      for (const auto& e : SaveStore::Entries(s)) out[e.key] = e.value;
    return out;
  }
  std::filesystem::path PathOf(const std::string& i_file) const { return _saveDir / i_file; }

  // A run that stores these volumes through the panel, then a new run on the same folder.
  void StoreVolumes(float i_bgm, float i_sfx) {
    OpenSettings();
    SliderOf("SliderBGM")->SetValue(i_bgm);
    SliderOf("SliderSFX")->SetValue(i_sfx);
    Press("ButtonSettingClose");
    // Thirty frames are 0.5 s, past the 0.4 s the panel stays up, so the close is finished before
    // the run is replaced.
    Frames(30);
    NewRun();
    OpenTitle();
  }
};

TEST_F(TitleTest, OpeningRunsStartUpPlaysTheTitleMusicAndSignsIn) {
  ASSERT_NE(InitManager::GetSettingData(), nullptr) << "start-up ran";
  ASSERT_NE(SoundManager::Instance(), nullptr);
  EXPECT_EQ(SoundManager::Instance()->_curBGM, static_cast<int>(SoundID::BGM_TITLE));
  EXPECT_TRUE(Find("ButtonGameStart", false)) << "the start button shows from the start";
  EXPECT_FALSE(Find("UITitleSetting", false)) << "the settings panel waits for its button";
  ASSERT_NE(Find("UITitle"), nullptr);
  EXPECT_NE(Find("UITitle")->GetComponent<UITitle>(), nullptr);
  // The sign-in is checked a little later than the rest because its answer need not have come by
  // the first frame.
  Frames(2);
  EXPECT_TRUE(GameServicesClient::Active().IsSignedIn());
}

TEST_F(TitleTest, TheBannerIsAskedForAThirdOfASecondAfterEachOpening) {
  // The first opening also starts the ad operator, whose own start banner comes at 0.5 s.
  for (int visit = 0; visit < 2; ++visit) {
    if (visit == 1) {
      // A whole second lets the ad operator's own start banner pass before the log is cleared, so
      // it cannot be counted for the second visit.
      Frames(60);
      _engine->LoadSceneNow("Title");
      // Cleared after the load but before the first frame, so whatever the title logs from that
      // frame on is counted.
      Debug::Clear();
      Frames(1);
    }
    // One frame has already run, so this makes 15, or 0.25 s. Six more make 21, or 0.35 s, which
    // puts the request at a third of a second between the two checks.
    Frames(14);  // 0.25 s
    EXPECT_EQ(CountLog("RequestBanner : "), 0) << "visit " << visit;
    Frames(6);  // 0.35 s
    EXPECT_EQ(CountLog("RequestBanner : "), 1) << "visit " << visit;
  }
  Frames(60);
  EXPECT_EQ(CountLog("RequestBanner : "), 1) << "a return to the title asks once";
}

TEST_F(TitleTest, AReturnWhileSignedInAsksForNoSignInAndASignedOutOneDoes) {
  Frames(3);
  ASSERT_TRUE(GameServicesClient::Active().IsSignedIn());
  ASSERT_EQ(CountLog("[GameServices] Signing in"), 1);
  _engine->LoadSceneNow("Title");
  Frames(3);
  // The log is not cleared in this test, so the count runs on: still 1 after a return while signed
  // in, then 2 after the return that follows SignOut().
  EXPECT_EQ(CountLog("[GameServices] Signing in"), 1);
  LocalGameServices::Instance().SignOut();
  _engine->LoadSceneNow("Title");
  Frames(3);
  EXPECT_EQ(CountLog("[GameServices] Signing in"), 2);
  EXPECT_TRUE(GameServicesClient::Active().IsSignedIn());
}

TEST_F(TitleTest, StartPressedTwiceWithinTheDelayLoadsTheGameTwice) {
  int loads = 0;
  SceneManager::Register("Game", [&loads] {
    ++loads;
    GameObject::Create("Stand-in game");
  });
  Debug::Clear();
  Press("ButtonGameStart");
  Frames(6);  // 0.1 s
  Press("ButtonGameStart");
  // That is 21 frames after the first press but only 15 after the second, so neither switch is due
  // yet.
  Frames(15);  // 0.35 s after the first press
  EXPECT_EQ(loads, 0) << "the switch waits 0.4 s";
  Frames(40);
  // The second press neither cancels nor replaces the first; both switches run.
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(SceneChanger::Instance()->_curScene, SceneChanger::SCENETAG::GAME);
  EXPECT_EQ(CountLog("SoundPlay : 100"), 2) << "each press clicks first";
}

TEST_F(TitleTest, TheButtonsLeadWhereTheySay) {
  int records = 0;
  SceneManager::Register("Record", [&records] {
    ++records;
    GameObject::Create("Stand-in records");
  });
  Press("ButtonRanking");
  Frames(2);
  EXPECT_TRUE(LocalGameServices::Instance().IsLeaderboardShown());
  // The board is closed again, with a frame to settle, before the next button is pressed.
  LocalGameServices::Instance().CloseLeaderboard();
  Frames(1);
  Press("ButtonRecord");
  Frames(30);
  EXPECT_EQ(records, 1);
}

TEST_F(TitleTest, TheTrophyButtonOpensTheTrophiesRoom) {
  int trophies = 0;
  SceneManager::Register("Trophies", [&trophies] {
    ++trophies;
    GameObject::Create("Stand-in trophies");
  });
  Debug::Clear();
  // The lookup is by exact name, so this spelling has to match the one in the scene.
  Press("ButtonThropy");
  Frames(30);
  EXPECT_EQ(CountLog("SoundPlay : 100"), 1);
  EXPECT_EQ(trophies, 1);
  EXPECT_EQ(SceneChanger::Instance()->_curScene, SceneChanger::SCENETAG::TROPHIES);
}

TEST_F(TitleTest, TheIconsFollowTheSliders) {
  OpenSettings();
  struct Case {
    const char* slider;
    int row;
    float value;
    const char* icon;
  };
  // The order matters, as the cases share one panel. The music slider goes off, on, off and on
  // again to test both directions, and 0.05 shows that a small volume still counts as on.
  const Case cases[] = {
      {"SliderBGM", 0, 0, "Pictures/icon_bgm_off"}, {"SliderBGM", 0, 0.05f, "Pictures/icon_bgm"},
      {"SliderBGM", 0, 0, "Pictures/icon_bgm_off"}, {"SliderBGM", 0, 1, "Pictures/icon_bgm"},
      {"SliderSFX", 1, 0, "Pictures/icon_sfx_off"}, {"SliderSFX", 1, 0.5f, "Pictures/icon_sfx"},
  };
  for (const Case& c : cases) {
    SliderOf(c.slider)->SetValue(c.value);
    EXPECT_EQ(IconOf(c.row), c.icon) << c.slider << " at " << c.value;
  }
  // The music icon still shows its state from the fourth case, though the effects slider has been
  // to 0 since.
  EXPECT_EQ(IconOf(0), "Pictures/icon_bgm") << "each slider drives only its own icon";
}

TEST_F(TitleTest, VolumesReachTheSoundAtOnceAndTheFileOnlyOnClose) {
  Frames(120);  // the title music has faded in
  SoundManager* sound = SoundManager::Instance();
  SoundObject* music = nullptr;
  // Looks among the sound objects for the one playing the title music. _info is checked before its
  // id is read, as an object may have none.
  for (std::size_t i = 0; i < sound->_trRoot->ChildCount(); ++i) {
    SoundObject* p = sound->_trRoot->Child(i)->GetComponent<SoundObject>();
    if (p && p->IsPlaying() && p->_info && p->_info->_id == static_cast<int>(SoundID::BGM_TITLE)) music = p;
  }
  ASSERT_NE(music, nullptr);
  UITitleSetting* setting = OpenSettings();
  ASSERT_NE(setting, nullptr);
  SliderOf("SliderBGM")->SetValue(0.25f);
  SliderOf("SliderSFX")->SetValue(0.6f);
  EXPECT_FLOAT_EQ(sound->_volumeBGM, 0.25f);
  EXPECT_FLOAT_EQ(sound->_volumeSFX, 0.6f);
  EXPECT_FLOAT_EQ(music->Volume(), 0.25f) << "the playing music takes it in the same frame";
  EXPECT_FLOAT_EQ(InitManager::GetSettingData()->VolumeBGM(), 0.25f);
  // These frames would reveal a write that was merely put off rather than left for the close.
  Frames(10);
  EXPECT_FALSE(SaveStore::FileExists(SaveSettings{"set.dat"})) << "nothing on disk before the close";

  Press("ButtonSettingClose");
  // Read with no frame in between, so the file has to be written during the press and not when the
  // panel disappears.
  const Entries disk = OnDisk("set.dat");
  ASSERT_EQ(disk.count("volbgm"), 1u);
  EXPECT_FLOAT_EQ(std::get<float>(disk.at("volbgm")), 0.25f);
  EXPECT_FLOAT_EQ(std::get<float>(disk.at("volsfx")), 0.6f);
  Frames(20);
  EXPECT_TRUE(Find("UITitleSetting", false)) << "the panel stays for 0.4 s";
  // In all 28 frames, about 0.47 s, have passed since the press, so the 0.4 s are over.
  Frames(8);
  EXPECT_FALSE(Find("UITitleSetting", false));
}

TEST_F(TitleTest, ClosingWithoutAChangeWritesNothing) {
  // A fresh install: no file at all.
  OpenSettings();
  Press("ButtonSettingClose");
  Frames(30);
  EXPECT_FALSE(std::filesystem::exists(PathOf("set.dat")));

  // Stored volumes: the panel shows them, and closing leaves the file untouched.
  StoreVolumes(0.5f, 0);
  ASSERT_TRUE(std::filesystem::exists(PathOf("set.dat")));
  const auto written = std::filesystem::last_write_time(PathOf("set.dat"));
  const Entries before = OnDisk("set.dat");
  OpenSettings();
  EXPECT_FLOAT_EQ(SliderOf("SliderBGM")->Value(), 0.5f);
  EXPECT_FLOAT_EQ(SliderOf("SliderSFX")->Value(), 0);
  EXPECT_EQ(IconOf(1), "Pictures/icon_sfx_off") << "a stored mute shows when the panel first opens";
  // Filling the sliders from the stored volumes must not count as a change, or the close below
  // would write the file.
  EXPECT_FALSE(InitManager::GetSettingData()->IsDirty());
  Press("ButtonSettingClose");
  Frames(30);
  // The time catches a rewrite with the same values, which comparing the entries alone would miss.
  EXPECT_EQ(std::filesystem::last_write_time(PathOf("set.dat")), written);
  EXPECT_EQ(OnDisk("set.dat"), before);
}

// The data counts as changed once a slider has moved; the final value is not compared with the
// stored one. Moving from 0.5 to 0.9 and back therefore still leads to a write.
TEST_F(TitleTest, MovingASliderAndBackStillWritesOnClose) {
  StoreVolumes(0.5f, 0.5f);
  OpenSettings();
  SliderOf("SliderBGM")->SetValue(0.9f);
  SliderOf("SliderBGM")->SetValue(0.5f);
  Press("ButtonSettingClose");
  Frames(30);
  EXPECT_FALSE(InitManager::GetSettingData()->IsDirty()) << "the close wrote the file";
  EXPECT_FLOAT_EQ(std::get<float>(OnDisk("set.dat").at("volbgm")), 0.5f);
}

// The title is not reloaded between the two openings, so the slider keeps 0.3 although the sound
// manager's volume has been set to 0.8 behind its back.
TEST_F(TitleTest, ThePanelKeepsItsSlidersWhenShownAgain) {
  OpenSettings();
  SliderOf("SliderBGM")->SetValue(0.3f);
  Press("ButtonSettingClose");
  Frames(30);
  SoundManager::Instance()->_volumeBGM = 0.8f;  // not read again while the title lives
  OpenSettings();
  EXPECT_FLOAT_EQ(SliderOf("SliderBGM")->Value(), 0.3f);
}

TEST_F(TitleTest, ResetClearsTheBestsOnDiskAtOnceAndLeavesTheRecords) {
  UserData* user = InitManager::GetUserData();
  user->SetCharCount(420);
  user->SetCharPerMin(180.5f);
  user->SetScore(9100);
  ASSERT_TRUE(user->Save());
  RecordData* records = InitManager::GetRecordData();
  records->AddNewData(9100, 420, 140);  // saves itself
  // Taken after AddNewData() has saved, so that the comparison further down has real content to
  // protect.
  const Entries recordsBefore = OnDisk("rec.dat");
  ASSERT_FALSE(recordsBefore.empty());

  OpenSettings();
  Debug::Clear();
  Press("ButtonResetRecord");
  const Entries bests = OnDisk("usr.dat");  // no frame run: written within the press
  // Read from the file, not from the object in memory, which is checked separately through
  // user->Score().
  EXPECT_EQ(std::get<std::int32_t>(bests.at("charCount")), 0);
  EXPECT_FLOAT_EQ(std::get<float>(bests.at("charPerMin")), 0);
  EXPECT_EQ(std::get<std::int32_t>(bests.at("score")), 0);
  EXPECT_EQ(user->Score(), 0);
  EXPECT_EQ(OnDisk("rec.dat"), recordsBefore);
  EXPECT_EQ(records->_listRecord.size(), 1u);
  EXPECT_EQ(CountLog("SoundPlay : 100"), 0) << "the reset makes no sound";
  EXPECT_TRUE(Find("UITitleSetting", false)) << "and the panel stays";

  // Bests already 0 are written again all the same.
  const auto written = std::filesystem::last_write_time(PathOf("usr.dat"));
  SaveStore::CloseAll();
  // The file is dated ten seconds back. A rewrite within the same tick of the file clock could
  // otherwise leave an equal time and look like no write at all.
  std::filesystem::last_write_time(PathOf("usr.dat"), written - std::chrono::seconds(10));
  Press("ButtonResetRecord");
  EXPECT_GT(std::filesystem::last_write_time(PathOf("usr.dat")), written - std::chrono::seconds(10));
}

TEST_F(TitleTest, TheArrowKeysChooseARowAndMoveItsSlider) {
  OpenSettings();
  EXPECT_TRUE(Find("ObjRowFocus0")->IsActiveSelf());
  EXPECT_FALSE(Find("ObjRowFocus1")->IsActiveSelf());
  Key(PlatformEvent::Key::Left);
  // One press of Left takes a tenth off the volume, and the sound manager has it by the next
  // check.
  EXPECT_FLOAT_EQ(SliderOf("SliderBGM")->Value(), 0.9f);
  EXPECT_FLOAT_EQ(SoundManager::Instance()->_volumeBGM, 0.9f);
  Key(PlatformEvent::Key::Down);
  EXPECT_FALSE(Find("ObjRowFocus0")->IsActiveSelf());
  EXPECT_TRUE(Find("ObjRowFocus1")->IsActiveSelf());
  // Twelve presses are more than the ten steps from full to 0, so the extra ones must hold at 0.
  // Taking 0.1 away repeatedly in floating point leaves a tiny remainder, which would keep the
  // muted icon from showing.
  for (int i = 0; i < 12; ++i) Key(PlatformEvent::Key::Left);
  EXPECT_EQ(SliderOf("SliderSFX")->Value(), 0) << "steps land on 0 exactly";
  EXPECT_EQ(IconOf(1), "Pictures/icon_sfx_off");
  Key(PlatformEvent::Key::Right);
  EXPECT_FLOAT_EQ(SliderOf("SliderSFX")->Value(), 0.1f);
  EXPECT_EQ(IconOf(1), "Pictures/icon_sfx");
  EXPECT_FLOAT_EQ(SliderOf("SliderBGM")->Value(), 0.9f) << "the other row stays";
}

TEST_F(TitleTest, ThePanelCoversTheScreenAndKeepsTheKeysToItself) {
  OpenSettings();
  GameObject* panel = Find("UITitleSetting");
  EXPECT_TRUE(panel->GetComponent<Image>()->_raycastTarget) << "presses that miss the panel go nowhere";
  auto* scope = panel->GetComponent<FocusScope>();
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(scope->_defaultButton.Get(), Find("ButtonRowMusic")->GetComponent<Button>()) << "Left/Right work at once";
  EXPECT_FALSE(scope->_sideArrowsMoveFocus) << "Left and Right are the volume's";
  // Raises the back event directly, which tests the panel's own handler without the key routing;
  // the Escape test further down goes through the keys.
  scope->_onBack.Raise();
  Frames(30);
  EXPECT_FALSE(Find("UITitleSetting", false)) << "the back key closes the panel";
  auto* titleScope = Find("Canvas")->GetComponent<FocusScope>();
  ASSERT_NE(titleScope, nullptr);
  EXPECT_EQ(titleScope->_defaultButton.Get(), Find("ButtonGameStart")->GetComponent<Button>());
}

TEST_F(TitleTest, TheVersionShowsOnThePanel) {
  OpenSettings();
  EXPECT_EQ(Find("TextVersion")->GetComponent<Text>()->GetText(), Application::Version());
  // Without this, two empty strings would pass the comparison above.
  EXPECT_FALSE(Application::Version().empty());
}

// A client that records what the title asks of it and answers sign-ins when the test says so.
class AskedServices final : public GameServicesClient {
 public:
  void SetDebugLogging(bool) override {}
  bool IsSignedIn() const override { return _signedIn; }
  // Keeps the callback instead of answering, so a test can look at the state while the sign-in is
  // still open.
  void SignIn(std::function<void(bool)> i_done) override { _pending.push_back(std::move(i_done)); }
  void ReportScore(std::int64_t, std::string, std::function<void(bool)>) override {}
  // Leaves a marker instead of a board id, so opening a board without naming it fails the
  // comparison with the expected id.
  void ShowLeaderboard() override { _shown.push_back("<the client's pick>"); }
  void ShowLeaderboard(const std::string& i_board) override { _shown.push_back(i_board); }
  void CloseLeaderboard() override {}
  bool IsLeaderboardShown() const override { return !_shown.empty(); }
  void Answer(bool i_success) {
    // The waiting callbacks are moved out first. One that asks for another sign-in then adds to
    // the emptied member list and not to the one being walked.
    auto pending = std::move(_pending);
    _pending.clear();
    // Set before the callbacks run, so they see the new state. A failed answer does not sign out a
    // client that was already signed in.
    _signedIn = _signedIn || i_success;
    for (auto& done : pending) done(i_success);
  }
  bool _signedIn = false;
  std::vector<std::function<void(bool)>> _pending;
  std::vector<std::string> _shown;
};

TEST_F(TitleTest, RankingOpensTheScoreBoardSigningInFirstWhenSignedOut) {
  struct Case {
    const char* what;
    bool signedIn;
    bool signInSucceeds;
  };
  const std::vector<std::string> scoreBoard{"CgkI_wordfuse_score"};
  for (const Case c : {Case{"signed in", true, true}, Case{"signed out", false, true}, Case{"sign-in failing", false, false}}) {
    SCOPED_TRACE(c.what);
    AskedServices services;
    services._signedIn = c.signedIn;
    // Activated before the title opens, as the title asks for its sign-in on opening and that
    // request has to reach this client.
    services.Activate();
    OpenTitle();
    services.Answer(false);  // the title's own sign-in on opening, failed: still signed out
    services._signedIn = c.signedIn;
    Press("ButtonRanking");
    if (!c.signedIn) {
      ASSERT_EQ(services._pending.size(), 1u) << "a sign-in first";
      EXPECT_TRUE(services._shown.empty()) << "the board waits for the sign-in's answer";
      // The third case answers with a failure, and the board is still expected to open afterwards.
      services.Answer(c.signInSucceeds);
    }
    EXPECT_TRUE(services._pending.empty());
    EXPECT_EQ(services._shown, scoreBoard) << "the score board, once";
    // A few more frames would show a second request for the board coming late.
    Frames(3);
    EXPECT_EQ(services._shown, scoreBoard);
    EXPECT_EQ(CountLog("SoundPlay : 100"), 1);
    // The next case counts its clicks from an empty log.
    Debug::Clear();
  }
}

TEST_F(TitleTest, ASignInAnsweredAfterTheTitleWentOpensNoBoard) {
  AskedServices services;
  services.Activate();
  OpenTitle();
  // Answers the title's own request, so the one left waiting after the press belongs to the
  // ranking button.
  services.Answer(false);
  Press("ButtonRanking");
  SceneManager::Register("Elsewhere", [] { GameObject::Create("Stand-in"); });
  _engine->LoadSceneNow("Elsewhere");
  Frames(1);
  // The callback now runs although the scene it came from has been replaced. It has to notice that
  // and open nothing over the new scene.
  services.Answer(true);
  EXPECT_TRUE(services._shown.empty());
}

TEST_F(TitleTest, TheLocalBoardOpensNamedBeforeAnyScoreOnce) {
  // Signed out first, so the press has to go through a sign-in before the board; the counts below
  // check that each happens once.
  LocalGameServices::Instance().SignOut();
  Debug::Clear();
  Press("ButtonRanking");
  Frames(2);
  ASSERT_TRUE(LocalGameServices::Instance().IsLeaderboardShown());
  EXPECT_EQ(CountLog("[GameServices] Showing the leaderboard 'CgkI_wordfuse_score'"), 1) << "asked for once";
  EXPECT_EQ(CountLog("[GameServices] Signing in"), 1);
  GameObject* board = Find("LeaderboardScreen")->FindDescendant("Board");
  EXPECT_EQ(board->GetComponent<Text>()->GetText(), "Best final scores");
}

TEST_F(TitleTest, QuitEndsTheRunAsClosingTheWindowDoes) {
  GameObject* quit = Find("ButtonAppQuit", false);
  ASSERT_NE(quit, nullptr) << "the desktop title has its way out";
  EXPECT_EQ(Find("UITitle")->GetComponent<UITitle>()->_buttonAppQuit.Get(), quit->GetComponent<Button>());
  // Shows that merely opening the title asks for no quit, so the request below comes from the
  // press.
  Frames(2);
  EXPECT_FALSE(_engine->QuitRequested());
  Debug::Clear();
  Press("ButtonAppQuit");
  EXPECT_TRUE(_engine->QuitRequested()) << "the loop ends after this frame, then the quit notifications run";
  EXPECT_EQ(CountLog("SoundPlay : 100"), 1);
}

TEST_F(TitleTest, EscapeOnTheTitleFocusesQuitWithoutQuitting) {
  ASSERT_EQ(_engine->FocusedButton(), Find("ButtonGameStart")->GetComponent<Button>());
  // The second press must leave the focus on the quit button, neither moving it on nor quitting.
  for (int press = 0; press < 2; ++press) {
    Key(PlatformEvent::Key::Escape);
    EXPECT_EQ(_engine->FocusedButton(), Find("ButtonAppQuit")->GetComponent<Button>()) << "press " << press;
    EXPECT_FALSE(_engine->QuitRequested());
  }
  // Enter acts on the focused button, so quitting by keys takes Escape and then Enter.
  Key(PlatformEvent::Key::Enter);
  EXPECT_TRUE(_engine->QuitRequested());

  // With the settings open, Escape closes them and the focus goes back to START.
  NewRun();
  OpenTitle();
  OpenSettings();
  // The same key now goes to the open panel and must not reach the title's quit button underneath.
  Key(PlatformEvent::Key::Escape);
  Frames(30);
  EXPECT_FALSE(Find("UITitleSetting", false));
  EXPECT_EQ(_engine->FocusedButton(), Find("ButtonGameStart")->GetComponent<Button>());
  EXPECT_FALSE(_engine->QuitRequested());
}

TEST_F(TitleTest, TheTitlesPartsLieInsideTheCanvasWithoutOverlapping) {
  std::vector<std::pair<std::string, Rect>> parts;
  for (const char* name : {"LogoPlate", "Tagline", "ButtonGameStart", "ButtonRecord", "ButtonRanking", "ButtonSetting",
                           "ButtonThropy", "ButtonAppQuit", "KeysHint"}) {
    GameObject* o = Find(name, false);
    ASSERT_NE(o, nullptr) << name;
    parts.emplace_back(name, o->GetComponent<RectTransform>()->CanvasBounds());
  }
  for (GameObject* r : _engine->Roots()) {
    std::vector<GameObject*> found;
    // The captions share one name, and Find() would return just the last, so the matches are
    // collected in full. The text in the label tells them apart in a failure message.
    Collect(r, "Caption", false, found);
    for (GameObject* o : found)
      parts.emplace_back("Caption " + o->GetComponent<Text>()->GetText(), o->GetComponent<RectTransform>()->CanvasBounds());
  }
  // Nine named parts and four captions. A missing caption fails here instead of quietly dropping
  // out of the overlap check.
  ASSERT_EQ(parts.size(), 13u) << "four icon captions";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Rect& a = parts[i].second;
    // Parts must stay within the 720 by 1280 canvas and clear of the strip kept for the banner,
    // from y = 0 up to its height.
    EXPECT_TRUE(a.x >= 0 && a.y >= LocalAdNetwork::kBannerHeight && a.xMax() <= 720 && a.yMax() <= 1280) << parts[i].first;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const Rect& b = parts[j].second;
      // Two rectangles are apart if one ends before the other begins on either axis. Shared edges
      // are allowed: a part ending at x = 300 and one starting there do not overlap.
      const bool apart = a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
      EXPECT_TRUE(apart) << parts[i].first << " and " << parts[j].first;
    }
  }
}

}  // namespace
}  // namespace wf
