// Ads: the settings resource, the operator and its AdMob adapter, and the local stand-in ad
// network — banners in the top strip, full-screen ads, rewards and the fallback on failure.
#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdObjects.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/ServiceSwitch.h"
#include "services/AdsOperator.h"
#include "services/AdsOperatorMain.h"
#include "services/AdsPlatformAdMob.h"
#include "tests/app/WidgetsScene.h"
#include "tests/support/SkipTutorial.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// Matches the whole line, so "Banner ad loaded. " counts only when nothing follows its trailing
// space. Reading the recent lines leaves them in place, so a test can count several texts one
// after another.
int CountLines(const std::string& i_line) {
  const auto lines = Debug::Recent();
  return static_cast<int>(std::count(lines.begin(), lines.end(), i_line));
}

// For lines that end in a message the tests leave open. rfind with start 0 can only match at the
// beginning, so text found further along a line does not count.
int CountStarting(const std::string& i_prefix) {
  int n = 0;
  for (const auto& l : Debug::Recent()) n += l.rfind(i_prefix, 0) == 0 ? 1 : 0;
  return n;
}

// Null counts as not shown, so callers can pass a lookup result directly. An object already marked
// for destruction is not shown either, even while it still sits in the tree.
bool Shown(const GameObject* o) { return o && o->IsActiveInHierarchy() && !o->IsDestroying(); }

// Depth first, a parent before its children. A hidden object ends the walk for its whole subtree,
// so an active child under an inactive parent is never reported.
void Collect(GameObject* o, const std::string& i_name, std::vector<GameObject*>& o_found) {
  if (!Shown(o)) return;
  if (o->Name() == i_name) o_found.push_back(o);
  for (std::size_t i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), i_name, o_found);
}

// The canvas rectangle (x right, y down) spanned by every widget of a tree.
struct CanvasBox {
  // The edges start inside out, so the first point sets all four: after Add({10, 20}) left and
  // right are 10, top and bottom 20. A box that got no point keeps left greater than right.
  float left = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::lowest();
  void Add(Vec2 p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
};

// Without children only the root's own rectangle counts, and the root must then have a
// RectTransform, because the pointer is used unchecked. Going through min and max makes the order
// of the corners irrelevant.
CanvasBox BoxOf(GameObject* i_root, bool i_withChildren = true) {
  CanvasBox box;
  std::vector<RectTransform*> rects;
  if (i_withChildren) i_root->GetComponentsInChildren<RectTransform>(rects);
  else rects.push_back(i_root->GetComponent<RectTransform>());
  for (const RectTransform* rt : rects) {
    Vec2 corners[4];
    rt->CanvasCorners(corners);
    for (const Vec2& c : corners) box.Add(c);
  }
  return box;
}

// One fixture serves every suite here: the aliases further down only give the tests a suite name
// of their own. It looks after two pieces of shared state, the resource root and the cached ads
// settings.
class AdsTest : public test::EngineTest {
 protected:
  void TearDown() override {
    // Put back even when the test never moved it, so the next test reads the usual data again. The
    // folder is removed only after the root has stopped pointing at it.
    Resources::SetRoot(WORDFUSE_TEST_DATA_DIR);
    if (!_dataDir.empty()) {
      std::error_code ec;
      // The error_code overload reports a failed removal instead of throwing, so a leftover folder
      // cannot break the teardown.
      std::filesystem::remove_all(_dataDir, ec);
    }
    EngineTest::TearDown();
  }

  // A data folder of the test's own, holding i_text as the ads settings (none: no file).
  void UseSettings(const char* i_text) {
    // Made on the first call and reused by later ones in the same test. It lies beside the save
    // folder, not in it: a save folder "run1" gives "run1-data", which is why TearDown has to
    // remove it separately.
    if (_dataDir.empty()) {
      _dataDir = _saveDir.string() + "-data";
      std::filesystem::create_directories(_dataDir);
    }
    // Any earlier file goes first, so that a null i_text really leaves the folder without
    // settings.
    std::filesystem::remove(_dataDir / "AdsOperator.json");
    if (i_text) std::ofstream(_dataDir / "AdsOperator.json") << i_text;
    Resources::SetRoot(_dataDir);
    // Without dropping the cached instance, the next Instance() could answer with settings read
    // from the previous root. Settings pointers taken before this call must not be used after it.
    AdsOperatorMain::_instance.reset();
  }

  // The operator created and started, its AdMob adapter started too.
  AdsOperator* StartOperator(bool i_bannerActive) {
    // Written into the cached settings before Init, so the argument wins over the value in the
    // file. Tests pass false to keep the automatic banner request out of their logs. With no
    // settings there is nothing to change.
    if (AdsOperatorMain* settings = AdsOperatorMain::Instance()) settings->_isBannerActive = i_bannerActive;
    AdsOperatorMain::Init();
    // The first frame runs the operator's Start, which adds the adapter; the second lets the
    // adapter start as well.
    Frames(2);
    return AdsOperatorMain::Operator();
  }

  // Gets the real board and keyboard on screen with the tutorial out of the way, so ads can be
  // checked against the layout and the input of a game in progress.
  void OpenGame() {
    RegisterGame();
    _engine->LoadSceneNow("Game");
    Frames(1);
    test::SkipTutorial(*_engine);
  }

  // Results follow the order of the roots and, within a root, parent before child. Press depends
  // on this when it takes the last one as the topmost.
  std::vector<GameObject*> ShownNamed(const std::string& i_name) const {
    std::vector<GameObject*> found;
    for (GameObject* r : _engine->Roots()) Collect(r, i_name, found);
    return found;
  }

  // Presses the topmost shown button of that name; false when there is none.
  bool Press(const std::string& i_name) {
    const auto found = ShownNamed(i_name);
    // Only the last match is considered: if it has no Button the answer is false, even when an
    // earlier match has one.
    if (found.empty() || !found.back()->GetComponent<Button>()) return false;
    // Calls the button directly, without any hit test, so it works even on a covered button. Tests
    // about what a finger would reach use Tap instead.
    found.back()->GetComponent<Button>()->Press();
    return true;
  }

  // Sends a press and a release at the same point through the engine's input, both handled in the
  // one frame that follows, so whatever lies on top at that point receives the tap.
  void Tap(Vec2 i_canvas) {
    PlatformEvent down = PlatformEvent::Of(PlatformEvent::Type::PointerDown);
    down.pos = i_canvas;
    PlatformEvent up = down;
    up.type = PlatformEvent::Type::PointerUp;
    _engine->Inject(down);
    _engine->Inject(up);
    Frames(1);
  }

  // Uses the object's own rectangle only, so children that stick out do not shift the point. A box
  // from 100 to 300 across and 40 to 80 down gives (200, 60).
  static Vec2 Centre(GameObject* o) {
    const CanvasBox b = BoxOf(o, false);
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  }

  // Stays empty until UseSettings is first called; TearDown reads that as nothing to delete.
  std::filesystem::path _dataDir;
};

// ---------------------------------------------------------------------------------------------
// Settings

using AdsSettings = AdsTest;

// UseSettings is not called here, so this reads the settings found at the usual resource root and
// pins down their shape without fixing the ids themselves.
TEST_F(AdsSettings, ShippedResourceHasOneGameIdAndThreeIdsPerNetwork) {
  const AdsOperatorMain* settings = AdsOperatorMain::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->_isTestMode);
  EXPECT_TRUE(settings->_isBannerActive);
  EXPECT_EQ(settings->_gameID.size(), 1u);
  for (const auto* ids : {&settings->_admobID, &settings->_otherAdsID}) {
    ASSERT_EQ(ids->size(), 3u);
    for (const auto& id : *ids) EXPECT_FALSE(id.empty());
    // Three comparisons cover every pair of the three ids, so no two ad formats of a network share
    // a unit.
    EXPECT_NE((*ids)[0], (*ids)[1]);
    EXPECT_NE((*ids)[1], (*ids)[2]);
    EXPECT_NE((*ids)[0], (*ids)[2]);
  }
  // A good resource loads silently; a line here would mean part of it was rejected.
  EXPECT_TRUE(Debug::Drain().empty());
  // Loaded once and kept.
  EXPECT_EQ(AdsOperatorMain::Instance(), settings);
}

// One wrong value rejects the whole resource: with "_gameID": ["a", 3] the valid "a" is not kept
// either. An absent key is a different matter and falls back to its default, as the next test
// shows.
TEST_F(AdsSettings, MissingOrWrongShapedResourceAnswersNoneWithOneLine) {
  const struct {
    const char* what;
    const char* text;  // none: no file
  } cases[] = {
      {"missing", nullptr},
      {"not JSON", "{\"_isTestMode\": fal"},
      {"an array", "[\"wordfuse-banner\"]"},
      {"a flag as text", "{\"_isBannerActive\": \"yes\"}"},
      {"ids as one string", "{\"_admobID\": \"wordfuse-banner\"}"},
      {"a number among ids", "{\"_gameID\": [\"a\", 3]}"},
      {"a null among ids", "{\"_otherAdsID\": [\"a\", null, \"c\"]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseSettings(c.text);
    // Clears the log after the settings are swapped, so the single line counted next can only come
    // from Instance().
    Debug::Drain();
    EXPECT_EQ(AdsOperatorMain::Instance(), nullptr);
    EXPECT_EQ(Debug::Drain().size(), 1u);
    // Still gone: the next use tries again, and says so again.
    EXPECT_EQ(AdsOperatorMain::Instance(), nullptr);
    EXPECT_EQ(Debug::Drain().size(), 1u);
  }
}

TEST_F(AdsSettings, LoadsOnceTheResourceIsThereAndMissingKeysKeepDefaults) {
  UseSettings(nullptr);
  EXPECT_EQ(AdsOperatorMain::Instance(), nullptr);
  // Dropping the cached instance and writing a file is enough to recover from the earlier failure.
  // Only two keys are given, which leaves the banner flag at true and the AdMob ids empty.
  UseSettings("{\"_gameID\": [\"g\"], \"_isTestMode\": true}");
  const AdsOperatorMain* settings = AdsOperatorMain::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->_isTestMode);
  EXPECT_TRUE(settings->_isBannerActive);  // the default
  EXPECT_EQ(settings->_gameID, std::vector<std::string>{"g"});
  EXPECT_TRUE(settings->_admobID.empty());
}

// The ids are positional: 0 is the banner, 1 the interstitial, 2 the rewarded ad. _admobID gets
// only two entries here, so its rewarded accessor falls off the end and must answer an empty
// string and log the position.
TEST_F(AdsSettings, IdAccessorsReadTheirPositionAndAnswerEmptyWhenMissing) {
  UseSettings("{\"_admobID\": [\"a-banner\", \"a-inter\"], \"_otherAdsID\": [\"o-banner\", \"o-inter\", \"o-reward\"]}");
  // The banner stays off so that no delayed request can add lines between the accessor checks.
  AdsOperator* op = StartOperator(false);
  ASSERT_NE(op, nullptr);
  const struct {
    const char* what;
    std::string (AdsOperator::*get)() const;
    const char* id;
    const char* line;  // none: nothing logged
  } cases[] = {
      {"admob banner", &AdsOperator::AdmobID_Banner, "a-banner", nullptr},
      {"admob interstitial", &AdsOperator::AdmobID_Interstitial, "a-inter", nullptr},
      {"admob rewarded", &AdsOperator::AdmobID_Rewarded, "", "No ad unit id at position 2 of _admobID"},
      {"other banner", &AdsOperator::OtherAdsID_Banner, "o-banner", nullptr},
      {"other interstitial", &AdsOperator::OtherAdsID_Interstitial, "o-inter", nullptr},
      {"other rewarded", &AdsOperator::OtherAdsID_Rewarded, "o-reward", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drained before each call, so the comparison below sees exactly what that one accessor
    // logged.
    Debug::Drain();
    EXPECT_EQ((op->*c.get)(), c.id);
    const auto lines = Debug::Drain();
    if (c.line) {
      EXPECT_EQ(lines, std::vector<std::string>{c.line});
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The operator's start

using AdsOperatorStart = AdsTest;

TEST_F(AdsOperatorStart, InitCreatesOneSurvivingObjectWithAdMobAtPositionZero) {
  AdsOperatorMain* settings = AdsOperatorMain::Instance();
  ASSERT_NE(settings, nullptr);
  // Changed in place before Init because the adapter takes over these values when the operator
  // starts. Of the two game ids the adapter at position 0 must pick entry 0, "first-game".
  settings->_isTestMode = true;
  settings->_gameID = {"first-game", "second-game"};
  AdsOperatorMain::Init();
  // A second Init must neither add another operator nor replace the first, which the count of one
  // below confirms.
  AdsOperatorMain::Init();
  EXPECT_TRUE(AdsOperatorMain::_isInit);
  EXPECT_EQ(ShownNamed("AdsOperator").size(), 1u);
  AdsOperator* op = AdsOperatorMain::Operator();
  ASSERT_NE(op, nullptr);
  EXPECT_TRUE(op->gameObject()->SurvivesLoad());
  EXPECT_EQ(op->GetCurPlatform(), nullptr);  // adapters come with Start
  Frames(2);
  ASSERT_EQ(op->_listPlatform.size(), 1u);
  auto* admob = dynamic_cast<AdsPlatformAdMob*>(op->GetCurPlatform());
  ASSERT_NE(admob, nullptr);
  EXPECT_EQ(admob->gameObject(), op->gameObject());
  EXPECT_TRUE(admob->_isTestMode);
  EXPECT_EQ(admob->_gameID, "first-game");
}

// An empty id list is a valid shape, unlike a mistyped one, so the settings load and the adapter
// is still created. Only its id is missing, and that is logged once.
TEST_F(AdsOperatorStart, MissingGameIdIsLoggedAndLeftEmpty) {
  UseSettings("{\"_gameID\": [], \"_isBannerActive\": false}");
  AdsOperator* op = StartOperator(false);
  ASSERT_NE(op, nullptr);
  ASSERT_NE(op->GetCurPlatform(), nullptr);
  EXPECT_EQ(op->GetCurPlatform()->_gameID, "");
  EXPECT_EQ(CountLines("No game id at position 0"), 1);
}

TEST_F(AdsOperatorStart, BannerIsRequestedHalfASecondAfterStartWhenActive) {
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "banner active" : "banner off");
    NewRun();  // each case a run of its own
    AdsOperatorMain* settings = AdsOperatorMain::Instance();
    ASSERT_NE(settings, nullptr);
    settings->_isBannerActive = active;
    Debug::Clear();
    AdsOperatorMain::Init();
    AdsOperator* op = AdsOperatorMain::Operator();
    ASSERT_NE(op, nullptr);
    Frames(1);
    ASSERT_TRUE(op->_started);
    // The half second is counted from the frame in which Start ran, not from Init.
    const double started = _engine->Now();
    const std::string line = "RequestBanner : " + op->AdmobID_Banner();
    const auto pending = _engine->GetScheduler().PendingNames(op);
    // The delayed call is looked up by name in the scheduler, which shows that an inactive banner
    // is never scheduled at all, rather than scheduled and then ignored.
    EXPECT_EQ(std::count(pending.begin(), pending.end(), "RequestBannerStart"), active ? 1 : 0);
    // The check comes before each step, so the request must be absent in every frame short of the
    // half second. The 1e-6 absorbs rounding in the summed frame times, which could otherwise cost
    // one frame too many.
    while (_engine->Now() < started + 0.5 - 1e-6) {
      EXPECT_EQ(CountLines(line), 0) << "at " << _engine->Now() - started << " s";
      Frames(1);
    }
    // The due time has been reached; this frame gives the scheduled call its turn.
    Frames(1);
    EXPECT_EQ(CountLines(line), active ? 1 : 0);
    // A long stretch of further frames shows that the request is made once and does not repeat.
    Frames(120);
    EXPECT_EQ(CountLines(line), active ? 1 : 0);
    EXPECT_EQ(LocalAdNetwork::Get().ShownBanner() != nullptr, active);
    // A drawn banner is a root object of its own and does not go with the operator, so it is
    // removed through its view first. In the inactive case no view was ever made, hence the null
    // check.
    if (auto* admob = dynamic_cast<AdsPlatformAdMob*>(op->GetCurPlatform()); admob && admob->_bannerView)
      admob->_bannerView->Destroy();
    op->gameObject()->Destroy();
    Frames(1);
  }
}

// ---------------------------------------------------------------------------------------------
// Banners

using AdsBanner = AdsTest;

TEST_F(AdsBanner, LoadedBannerIsDrawnInTheTopStripClearOfBoardAndKeyboard) {
  OpenGame();
  AdsOperatorMain::Init();
  // Long enough for the half-second delay and for the ad to load and be drawn. The request comes
  // from the operator's own start, as the settings leave the banner active.
  Frames(60);
  GameObject* banner = LocalAdNetwork::Get().ShownBanner();
  ASSERT_NE(banner, nullptr);
  // Hiding the banner for one draw list gives the number of items the game draws by itself. If
  // that is 200, items 200 and up in the later list belong to the banner, since it is drawn last.
  banner->SetActive(false);
  const std::size_t gameItems = _engine->BuildDrawList().items.size();
  banner->SetActive(true);
  EXPECT_EQ(CountLines("Banner ad loaded. "), 1);
  EXPECT_EQ(CountLines("Banner ad received a paid event. (currency: USD, value: 0"), 1);
  EXPECT_EQ(banner->_sortingOrder, LocalAdNetwork::kBannerSortingOrder);
  EXPECT_EQ(_engine->Roots().back(), banner);

  // Every widget of the banner lies in y 0 … 50, across the full width.
  const CanvasBox box = BoxOf(banner->FindChild("AdStrip"));
  EXPECT_NEAR(box.top, 0, 0.01);
  EXPECT_NEAR(box.bottom, 50, 0.01);
  EXPECT_NEAR(box.left, 0, 0.01);
  EXPECT_NEAR(box.right, 720, 0.01);
  ASSERT_EQ(ShownNamed("AdLabel").size(), 1u);
  EXPECT_EQ(ShownNamed("AdLabel")[0]->GetComponent<Text>()->GetText(), "AD");

  // The board and the keyboard start below it.
  for (const char* below : {"Board", "TypingPanel"}) {
    SCOPED_TRACE(below);
    const auto found = ShownNamed(below);
    ASSERT_EQ(found.size(), 1u);
    // Two separate conditions: the layout keeps the board and keyboard at 132 or lower on the
    // canvas, and whatever the banner's real height, they must begin beneath it.
    EXPECT_GE(BoxOf(found[0], false).top, 132 - 0.01);
    EXPECT_GT(BoxOf(found[0], false).top, box.bottom);
  }

  // And what is drawn for it (the last items, over the game) stays in the strip too.
  const DrawList frame = _engine->BuildDrawList();
  // Guards the loop below, which would pass without checking anything if the banner drew no items.
  ASSERT_GT(frame.items.size(), gameItems);
  for (std::size_t i = gameItems; i < frame.items.size(); ++i) {
    const DrawItem& item = frame.items[i];
    // Meshes are checked vertex by vertex. Text has no vertices here, so its lower edge is worked
    // out from position and size: at y 10, font size 20 and scale 1.5 it ends at 40.
    if (item.kind == DrawItem::Kind::Mesh) {
      for (const DrawVertex& v : item.mesh.vertices) {
        EXPECT_GE(v.pos.y, -0.01);
        EXPECT_LE(v.pos.y, 50.01);
      }
    } else {
      EXPECT_EQ(item.text.text, "AD");
      EXPECT_GE(item.text.pos.y, -0.01);
      EXPECT_LE(item.text.pos.y + static_cast<float>(item.text.fontSize) * item.text.scale, 50.01);
    }
  }
}

// Width and height are limited independently, to 0 … 720 and 0 … 50: 720 x 200 becomes 720 x 50,
// 2000 x 50 also 720 x 50, and -5 x -5 becomes 0 x 0. A size that already fits, such as 300 x 30,
// is not stretched.
TEST_F(AdsBanner, AskedSizesAreKeptInsideTheTopStrip) {
  const struct {
    AdSize asked, drawn;
  } cases[] = {
      {{720, 50}, {720, 50}}, {{720, 200}, {720, 50}}, {{2000, 50}, {720, 50}},
      {{300, 30}, {300, 30}}, {{-5, -5}, {0, 0}},      {{720, 1280}, {720, 50}},
  };
  EXPECT_EQ(LocalAdNetwork::Get().AdaptiveBannerSize(Screen::Width()), (AdSize{720, 50}));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked._width) + " x " + std::to_string(c.asked._height));
    auto view = LocalAdNetwork::Get().CreateBanner("wordfuse-banner", c.asked, AdPosition::Top);
    // The limit applies when the view is created, before any load, so a caller can already read
    // the final size here.
    EXPECT_EQ(view->Size(), c.drawn);
    view->Load({});
    Frames(2);
    GameObject* banner = LocalAdNetwork::Get().ShownBanner();
    // Holds for the 0 x 0 case too: an empty banner still counts as shown, it merely covers
    // nothing.
    ASSERT_NE(banner, nullptr);
    const CanvasBox box = BoxOf(banner->FindChild("AdStrip"));
    EXPECT_GE(box.top, -0.01);
    EXPECT_LE(box.bottom, LocalAdNetwork::kBannerHeight + 0.01);
    // Measures the drawn strip itself, so the size the view reports and the size on screen cannot
    // drift apart.
    EXPECT_NEAR(box.bottom - box.top, static_cast<float>(c.drawn._height), 0.01);
    EXPECT_NEAR(box.right - box.left, static_cast<float>(c.drawn._width), 0.01);
    EXPECT_GE(box.left, -0.01);
    EXPECT_LE(box.right, 720.01);
  }
}

TEST_F(AdsBanner, EachRequestMakesANewViewButOnlyOneStripIsDrawn) {
  const struct {
    const char* what;
    // With 0 no frame runs, so both loads are still waiting when the second request is made. With
    // 3 the first strip is already on screen and has to give way.
    int framesBetween;  // between the two requests
  } cases[] = {{"second request before the first answers", 0}, {"second request once the first is drawn", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewRun();  // each case a run of its own
    AdsOperator* op = StartOperator(false);
    ASSERT_NE(op, nullptr);
    auto* admob = dynamic_cast<AdsPlatformAdMob*>(op->GetCurPlatform());
    ASSERT_NE(admob, nullptr);
    Debug::Clear();
    AdsOperatorMain::RequestBanner();
    const auto first = admob->_bannerView;
    Frames(c.framesBetween);
    AdsOperatorMain::RequestBanner();
    EXPECT_NE(admob->_bannerView, first);
    for (int i = 0; i < 4; ++i) {
      // Checked before each step, so two strips must not overlap even for the single frame in
      // which the newer one takes over.
      EXPECT_LE(ShownNamed("AdBanner").size(), 1u) << "frame " << i;
      Frames(1);
    }
    EXPECT_EQ(ShownNamed("AdBanner").size(), 1u);
    EXPECT_EQ(ShownNamed("AdStrip").size(), 1u);
    // Both views answered; only the newest is drawn.
    EXPECT_EQ(CountLines("Banner ad loaded. "), 2);
    op->gameObject()->Destroy();
    // The adapter can still be reached here because a destroyed object goes only when the next
    // frame runs. The view has to be destroyed before that frame.
    admob->_bannerView->Destroy();
    Frames(1);
    EXPECT_EQ(LocalAdNetwork::Get().ShownBanner(), nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// Failures and unknown networks

using AdsFallback = AdsTest;

// A failed AdMob load makes the operator turn to position 1, OTHERADS. No adapter is registered
// there, so the chain ends with one log line instead of looping back to AdMob.
TEST_F(AdsFallback, FailedLoadAsksOtherAdsOnceWhichHasNoAdapter) {
  const struct {
    const char* what;
    void (*request)();
    const char* failure;
  } cases[] = {
      {"banner", &AdsOperatorMain::RequestBanner, "Banner ad failed to load with error: "},
      {"interstitial", &AdsOperatorMain::RequestInterstitial, "Interstitial ad failed to load with error: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewRun();  // each case a run of its own
    AdsOperator* op = StartOperator(false);
    ASSERT_NE(op, nullptr);
    // Taken once the operator is up, so any root added by the failed request or its fallback shows
    // as a difference.
    const std::size_t roots = _engine->Roots().size();
    ServiceSwitch::SetFailing(true);
    Debug::Clear();
    c.request();
    Frames(30);
    EXPECT_EQ(CountStarting(c.failure), 1);
    for (const auto& l : Debug::Recent())
      if (l.rfind(c.failure, 0) == 0) {
        // A line longer than the prefix proves that a message was appended, without tying the test
        // to its wording.
        EXPECT_GT(l.size(), std::string(c.failure).size()) << "the error message is missing";
      }
    EXPECT_EQ(CountLines("No ad network at position 1"), 1);
    // Nothing was asked of any network at position 1, and nothing new appeared.
    EXPECT_EQ(CountLines("RequestBanner : " + op->OtherAdsID_Banner()), 0);
    EXPECT_EQ(op->_listPlatform.size(), 1u);
    std::vector<AdsPlatformBase*> adapters;
    op->gameObject()->GetComponentsInChildren<AdsPlatformBase>(adapters);
    EXPECT_EQ(adapters.size(), 1u);
    EXPECT_EQ(_engine->Roots().size(), roots);
    EXPECT_EQ(LocalAdNetwork::Get().ShownBanner(), nullptr);
    // OTHERADS failing in turn asks nobody.
    Debug::Clear();
    // Called directly because there is no OTHERADS adapter that could fail by itself. Position 1
    // is the end of the chain, so not even the line about a missing network may appear.
    AdsOperatorMain::OnBannerFailedToLoad(ADSPLATFORM::OTHERADS);
    AdsOperatorMain::OnInterstitialFailedToLoad(ADSPLATFORM::OTHERADS);
    Frames(3);
    EXPECT_TRUE(Debug::Recent().empty());
    // The switch is static state, so it is turned off before the next case starts an operator.
    ServiceSwitch::SetFailing(false);
    op->gameObject()->Destroy();
    Frames(1);
  }
}

TEST_F(AdsFallback, UnknownPlatformValuesDoNothing) {
  AdsOperator* op = StartOperator(false);
  ASSERT_NE(op, nullptr);
  auto* admob = dynamic_cast<AdsPlatformAdMob*>(op->GetCurPlatform());
  ASSERT_NE(admob, nullptr);
  const std::size_t roots = _engine->Roots().size();
  // 2 is just past the two known platforms and -1 just before them; 99 and the lowest int are far
  // outside. Unlike the known but unfilled position 1, these are dropped without a log line.
  for (const std::int32_t value : {2, -1, 99, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(value);
    Debug::Clear();
    op->RequestBanner(static_cast<ADSPLATFORM>(value));
    op->RequestInterstitial(static_cast<ADSPLATFORM>(value));
    Frames(3);
    EXPECT_TRUE(Debug::Recent().empty());
    EXPECT_EQ(admob->_bannerView, nullptr);
    EXPECT_EQ(admob->_interstitial, nullptr);
    EXPECT_EQ(_engine->Roots().size(), roots);
  }
}

TEST_F(AdsFallback, RequestsBeforeInitDoNothing) {
  int calls = 0;
  const struct {
    const char* what;
    std::function<void()> request;
  } cases[] = {
      {"banner", [] { AdsOperatorMain::RequestBanner(); }},
      {"interstitial", [] { AdsOperatorMain::RequestInterstitial(); }},
      {"rewarded", [&calls] { AdsOperatorMain::RequestRewarded([&calls](bool) { ++calls; }); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t roots = _engine->Roots().size();
    Debug::Clear();
    // With no operator the request ends at once. For the rewarded case that includes not storing
    // the callback, so the reward event sent next finds nobody to tell.
    c.request();
    AdsOperatorMain::OnUserEarnedReward(true);
    Frames(3);
    EXPECT_TRUE(Debug::Recent().empty());
    EXPECT_EQ(_engine->Roots().size(), roots);
    EXPECT_FALSE(AdsOperatorMain::_cachedRewardedCallback);
  }
  // Nor is the early callback answered once ads exist.
  StartOperator(false);
  // Had the callback been kept anywhere, this event would reach it now and calls would become 1.
  AdsOperatorMain::OnUserEarnedReward(true);
  EXPECT_EQ(calls, 0);
}

// ---------------------------------------------------------------------------------------------
// Interstitials

using AdsInterstitial = AdsTest;

TEST_F(AdsInterstitial, ShowsOverEverythingCatchesTapsAndClosesWithItsButton) {
  OpenGame();
  StartOperator(false);
  // A key of the typing panel, to tap through the ad.
  Button* key = nullptr;
  // Picks the first button whose centre is below y 730, in the lower part of the 1280-high canvas
  // where the keyboard lies, so the test does not depend on a particular key.
  for (GameObject* r : _engine->Roots()) {
    std::vector<Button*> buttons;
    r->GetComponentsInChildren<Button>(buttons);
    for (Button* b : buttons)
      if (!key && Centre(b->gameObject()).y > 730) key = b;
  }
  ASSERT_NE(key, nullptr);
  int keyPresses = 0;
  // An added listener counts the presses and leaves the key's own behaviour as it is.
  key->_onClick.Add([&keyPresses] { ++keyPresses; });

  AdsOperatorMain::RequestInterstitial();
  // The test never calls Show: the adapter shows the interstitial itself as soon as the load is
  // answered.
  Frames(2);
  EXPECT_EQ(CountLines("Interstitial ad loaded. : "), 1);
  EXPECT_EQ(CountLines("Interstitial ad opening."), 1);
  EXPECT_EQ(CountLines("Interstitial ad received a paid event. (currency: USD, value: 0"), 1);
  const auto shown = ShownNamed("AdInterstitial");
  ASSERT_EQ(shown.size(), 1u);
  GameObject* ad = shown[0];
  EXPECT_EQ(_engine->Roots().back(), ad);
  for (GameObject* r : _engine->Roots())
    if (r != ad) {
      EXPECT_LT(r->_sortingOrder, ad->_sortingOrder) << r->Name();
    }
  GameObject* backdrop = ad->FindChild("AdBackdrop");
  ASSERT_NE(backdrop, nullptr);
  // Being a raycast target is what makes the backdrop swallow taps; the full alpha checked next
  // hides the game but would not stop input by itself.
  EXPECT_TRUE(backdrop->GetComponent<Image>()->_raycastTarget);
  EXPECT_EQ(backdrop->GetComponent<Image>()->_color.a, 1.0f);
  const CanvasBox cover = BoxOf(backdrop, false);
  EXPECT_LE(cover.left, 0.01);
  EXPECT_LE(cover.top, 0.01);
  EXPECT_GE(cover.right, 719.99);
  EXPECT_GE(cover.bottom, 1279.99);
  ASSERT_EQ(ShownNamed("AdTitle").size(), 1u);
  EXPECT_EQ(ShownNamed("AdTitle")[0]->GetComponent<Text>()->GetText(), "Advertisement");

  // Aimed at the key but landing on the backdrop. It must neither reach the key nor close the ad,
  // which only the close button does.
  Tap(Centre(key->gameObject()));
  EXPECT_EQ(keyPresses, 0);
  EXPECT_EQ(CountLines("Interstitial ad closed."), 0);

  const auto close = ShownNamed("AdClose");
  ASSERT_EQ(close.size(), 1u);
  Tap(Centre(close[0]));
  EXPECT_EQ(CountLines("Interstitial ad closed."), 1);
  EXPECT_TRUE(ShownNamed("AdInterstitial").empty());
  // The same tap as before now counts, which proves that the earlier zero was due to the ad and
  // not to a badly aimed point.
  Tap(Centre(key->gameObject()));
  EXPECT_EQ(keyPresses, 1);
  EXPECT_EQ(CountLines("Interstitial ad closed."), 1);
}

// A second request neither replaces nor waits for the first: both ads are up at once. Each press
// of the topmost close button takes away one, and with both gone Press finds no button and answers
// false.
TEST_F(AdsInterstitial, TwoRequestsInARowShowTwo) {
  StartOperator(false);
  AdsOperatorMain::RequestInterstitial();
  AdsOperatorMain::RequestInterstitial();
  Frames(2);
  EXPECT_EQ(ShownNamed("AdInterstitial").size(), 2u);
  EXPECT_EQ(CountLines("Interstitial ad opening."), 2);
  ASSERT_TRUE(Press("AdClose"));
  Frames(1);
  EXPECT_EQ(ShownNamed("AdInterstitial").size(), 1u);
  EXPECT_EQ(CountLines("Interstitial ad closed."), 1);
  ASSERT_TRUE(Press("AdClose"));
  Frames(1);
  EXPECT_TRUE(ShownNamed("AdInterstitial").empty());
  EXPECT_EQ(CountLines("Interstitial ad closed."), 2);
  EXPECT_FALSE(Press("AdClose"));
}

// ---------------------------------------------------------------------------------------------
// Rewarded ads

using AdsRewarded = AdsTest;

TEST_F(AdsRewarded, TheCallbackLearnsTheOutcomeOnce) {
  enum class Act { ClaimReward, CloseOnly, FailToShow, FailToLoad };
  const struct {
    const char* what;
    Act act;
    // An empty list means the callback was never called. Claiming answers true and a failed show
    // answers false; both use the callback up. Closing without claiming and a failed load leave it
    // pending, so a later reward event still reaches it.
    std::vector<bool> answered;         // what the callback was told
    std::vector<bool> afterLaterEvent;  // after a later reward event with no new request
    const char* line;                   // a line the outcome logs (prefix)
  } cases[] = {
      {"reward claimed", Act::ClaimReward, {true}, {true}, "HandleRewardedAdRewarded event received for 1 Reward"},
      {"closed without claiming", Act::CloseOnly, {}, {true}, "HandleRewardedAdClosed event received"},
      {"failed to show", Act::FailToShow, {false}, {false}, "HandleRewardedAdFailedToShow event received with message: "},
      {"failed to load", Act::FailToLoad, {}, {true}, "HandleRewardedAdFailedToLoad event received with message: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewRun();  // each case a run of its own
    StartOperator(false);
    Debug::Clear();
    std::vector<bool> answers;
    // The load's outcome is settled when the request is made, so the switch must be set before it.
    ServiceSwitch::SetFailing(c.act == Act::FailToLoad);
    AdsOperatorMain::RequestRewarded([&answers](bool i_earned) { answers.push_back(i_earned); });
    // Failing by the time the loaded ad is shown.
    ServiceSwitch::SetFailing(c.act == Act::FailToShow || c.act == Act::FailToLoad);
    // The answer to the load and the attempt to show come in these frames. For a failed show the
    // request saw a working service, but the switch is on by now, so the ad loads and then cannot
    // open.
    Frames(3);
    const bool shown = c.act == Act::ClaimReward || c.act == Act::CloseOnly;
    EXPECT_EQ(ShownNamed("AdRewarded").size(), shown ? 1u : 0u);
    EXPECT_EQ(CountLines("HandleRewardedAdOpening event received"), shown ? 1 : 0);
    if (c.act == Act::ClaimReward) {
      ASSERT_TRUE(Press("AdReward"));
    }
    if (c.act == Act::CloseOnly) {
      ASSERT_TRUE(Press("AdClose"));
    }
    Frames(2);
    EXPECT_EQ(answers, c.answered);
    EXPECT_EQ(CountStarting(c.line), 1);
    // Holds for the claimed reward as well: taking it also closes the ad, so the closed event
    // follows without a press on the close button.
    EXPECT_EQ(CountLines("HandleRewardedAdClosed event received"), shown ? 1 : 0);
    EXPECT_TRUE(ShownNamed("AdRewarded").empty());
    ServiceSwitch::SetFailing(false);
    AdsOperatorMain::OnUserEarnedReward(true);
    EXPECT_EQ(answers, c.afterLaterEvent);
    // By now the callback has been used in every case, so this event changes nothing. It also
    // means no callback keeps its reference to answers beyond this pass of the loop.
    AdsOperatorMain::OnUserEarnedReward(false);
    EXPECT_EQ(answers, c.afterLaterEvent);
  }
}

TEST_F(AdsRewarded, ANewRequestReplacesThePendingCallback) {
  StartOperator(false);
  std::vector<int> told;
  // The failing load leaves the first callback waiting. The second request overwrites it, so the
  // claimed reward reports 2 alone and the first caller is never told.
  ServiceSwitch::SetFailing(true);
  AdsOperatorMain::RequestRewarded([&told](bool) { told.push_back(1); });
  Frames(2);
  ServiceSwitch::SetFailing(false);
  AdsOperatorMain::RequestRewarded([&told](bool) { told.push_back(2); });
  Frames(2);
  ASSERT_TRUE(Press("AdReward"));
  Frames(1);
  EXPECT_EQ(told, std::vector<int>{2});
}

// ---------------------------------------------------------------------------------------------
// The adapter against another network: what it logs comes from the events' arguments, and an
// answer after the adapter is gone reaches nobody.

class ScriptedBanner final : public BannerView {
 public:
  const std::string& AdUnitId() const override { return _id; }
  AdSize Size() const override { return {}; }
  // Only counts. No event follows by itself, so the test decides when an answer arrives by raising
  // the view's events by hand.
  void Load(const AdRequest&) override { ++_loads; }
  void Destroy() override {}
  std::string _id;
  int _loads = 0;
};

class ScriptedInterstitial final : public InterstitialAd {
 public:
  const std::string& AdUnitId() const override { return _id; }
  void Load(const AdRequest&) override { ++_loads; }
  // Ready at all times, so nothing holds the adapter back from calling Show when the test raises
  // the loaded event.
  bool IsLoaded() const override { return true; }
  void Show() override { ++_shows; }
  std::string _id;
  int _loads = 0, _shows = 0;
};

class ScriptedNetwork final : public AdNetwork {
 public:
  void Initialize(std::function<void()> i_done) override {
    ++_initializations;
    // Answers within the call, whereas the local network waits a frame.
    i_done();
  }
  AdSize AdaptiveBannerSize(int i_screenWidth) const override { return {i_screenWidth, 50}; }
  std::shared_ptr<BannerView> CreateBanner(const std::string& i_id, AdSize, AdPosition) override {
    // The newest view is kept here as well as handed out, which lets the test raise its events and
    // hold on to it after the adapter has gone.
    _banner = std::make_shared<ScriptedBanner>();
    _banner->_id = i_id;
    return _banner;
  }
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& i_id) override {
    _interstitial = std::make_shared<ScriptedInterstitial>();
    _interstitial->_id = i_id;
    return _interstitial;
  }
  // None of the tests asks this network for a rewarded ad.
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string&) override { return nullptr; }
  std::shared_ptr<ScriptedBanner> _banner;
  std::shared_ptr<ScriptedInterstitial> _interstitial;
  int _initializations = 0;
};

using AdsAdapter = AdsTest;

TEST_F(AdsAdapter, LogLinesCarryTheEventsArguments) {
  ScriptedNetwork network;
  // Has to come before the operator starts, since the adapter initializes the network that is
  // active at that moment.
  AdNetwork::SetActive(&network);
  AdsOperator* op = StartOperator(false);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(network._initializations, 1);
  // The arguments become key=value pairs joined by ", " in the order given; with none the text is
  // empty and the log line ends in its trailing space.
  const struct {
    AdEventArgs args;
    const char* text;
  } loads[] = {
      {{}, ""},
      {{{{"response", "r-17"}}}, "response=r-17"},
      {{{{"response", "r-18"}, {"network", "house"}}}, "response=r-18, network=house"},
  };
  for (const auto& c : loads) {
    SCOPED_TRACE(c.text);
    Debug::Clear();
    AdsOperatorMain::RequestBanner();
    ASSERT_NE(network._banner, nullptr);
    EXPECT_EQ(network._banner->_id, op->AdmobID_Banner());
    EXPECT_EQ(network._banner->_loads, 1);
    // Raised events run their handlers at once, so no frames are needed between here and the
    // comparison of the log.
    network._banner->_onAdLoaded.Raise(c.args);
    // Currency and value are logged as they come: 1500 is neither scaled nor converted, and the -3
    // further down keeps its sign.
    network._banner->_onPaidEvent.Raise("EUR", 1500);
    network._banner->_onAdOpening.Raise();
    network._banner->_onAdClosed.Raise();
    AdsOperatorMain::RequestInterstitial();
    ASSERT_NE(network._interstitial, nullptr);
    network._interstitial->_onAdLoaded.Raise(c.args);
    network._interstitial->_onPaidEvent.Raise("JPY", -3);
    // One call per pass, because every request gets a new object whose counter starts at 0.
    EXPECT_EQ(network._interstitial->_shows, 1);
    // Compares the entire log, so a line out of order, missing or extra fails as well as a wrong
    // text.
    EXPECT_EQ(Debug::Drain(), (std::vector<std::string>{
                                  "RequestBanner : " + op->AdmobID_Banner(),
                                  std::string("Banner ad loaded. ") + c.text,
                                  "Banner ad received a paid event. (currency: EUR, value: 1500",
                                  "Banner ad opening.",
                                  "Banner ad closed.",
                                  std::string("Interstitial ad loaded. : ") + c.text,
                                  "Interstitial ad received a paid event. (currency: JPY, value: -3",
                              }));
  }
  // Once the adapter is gone, a late answer reaches nobody.
  auto banner = network._banner;
  op->gameObject()->Destroy();
  Frames(1);
  Debug::Clear();
  // The banner outlives the adapter through the shared pointer taken above. Its events must find
  // no handler that still acts: no log line, and no fallback request after the failure.
  banner->_onAdLoaded.Raise({});
  banner->_onAdFailedToLoad.Raise("late");
  EXPECT_TRUE(Debug::Recent().empty());
}

// ---------------------------------------------------------------------------------------------
// The local network on its own

using AdsLocalNetwork = AdsTest;

// Callers can add their handlers right after creating an ad and even ask for the load first,
// because nothing is answered inside the call itself.
TEST_F(AdsLocalNetwork, AnswersComeAFrameLater) {
  LocalAdNetwork& net = LocalAdNetwork::Get();
  int ready = 0;
  net.Initialize([&ready] { ++ready; });
  auto banner = net.CreateBanner("b", net.AdaptiveBannerSize(720), AdPosition::Top);
  std::vector<std::string> events;
  banner->_onAdLoaded.Add([&events](const AdEventArgs& a) { events.push_back("loaded" + a.ToString()); });
  banner->_onPaidEvent.Add([&events](const std::string& c, std::int64_t v) { events.push_back(c + std::to_string(v)); });
  banner->_onAdFailedToLoad.Add([&events](const std::string&) { events.push_back("failed"); });
  banner->Load({});
  EXPECT_EQ(ready, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(net.ShownBanner(), nullptr);
  Frames(1);
  EXPECT_EQ(ready, 1);
  // The order matters too: the loaded event comes first, then the paid event with "USD" and 0. The
  // empty arguments add nothing after "loaded".
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "USD0"}));
  EXPECT_NE(net.ShownBanner(), nullptr);
  // Takes effect at once; the check that follows runs without a frame in between.
  banner->Destroy();
  EXPECT_EQ(net.ShownBanner(), nullptr);

  // Failing when asked fails the load, even if the switch is off by the answer.
  events.clear();
  auto failing = net.CreateInterstitial("i");
  failing->_onAdFailedToLoad.Add([&events](const std::string& m) { events.push_back("failed:" + m); });
  failing->_onAdLoaded.Add([&events](const AdEventArgs&) { events.push_back("loaded"); });
  ServiceSwitch::SetFailing(true);
  failing->Load({});
  ServiceSwitch::SetFailing(false);
  Frames(1);
  ASSERT_EQ(events.size(), 1u);
  // Exactly one event, starting with the failure prefix and longer than it: the load failed once,
  // with a message, and was not also reported as loaded.
  EXPECT_EQ(events[0].rfind("failed:", 0), 0u);
  EXPECT_GT(events[0].size(), std::string("failed:").size());
  EXPECT_FALSE(failing->IsLoaded());
  // An ad that has not loaded is not shown.
  failing->Show();
  Frames(1);
  EXPECT_TRUE(ShownNamed("AdInterstitial").empty());
}

TEST_F(AdsLocalNetwork, FullScreenAdsSurviveASceneLoadAndShowOncePerLoad) {
  RegisterGame();
  RegisterWidgetsScene();
  _engine->LoadSceneNow("Widgets");
  auto ad = LocalAdNetwork::Get().CreateInterstitial("i");
  int opened = 0;
  ad->_onAdOpening.Add([&opened] { ++opened; });
  ad->Load({});
  Frames(1);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  // The first Show uses up the load, so this one does nothing. The opening event is raised inside
  // Show, which is why the count can be checked without running a frame.
  ad->Show();
  EXPECT_EQ(opened, 1);
  // The scene changes during the frames that follow. The ad opened over the old scene must still
  // be there afterwards, and only once.
  _engine->QueueScene("Game");
  Frames(2);
  EXPECT_EQ(ShownNamed("AdInterstitial").size(), 1u);
}

}  // namespace
}  // namespace wf
