// Keyboard play: the focus over the shown buttons, the topmost focus scope, Tab and the arrows,
// Enter and the back key, the ring in the draw list, and the services' overlays.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FocusNavigator.h"
#include "platform/Input.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalGameServices.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// What the game saw of the keyboard, frame by frame.
struct KeyLog {
  std::vector<PlatformEvent::Key> raised;  // Input::KeyPressed
  std::vector<PlatformEvent::Key> kept;    // Input::KeysThisFrame, every frame's appended
  int backKeys = 0;                        // frames with Input::BackKeyDown
};
KeyLog* g_log = nullptr;

class KeyWatcher : public Component {
 public:
  void Awake() override {
    Input::KeyPressed().AddFor(this, [](PlatformEvent::Key k) {
      if (g_log) g_log->raised.push_back(k);
    });
  }
  void Update() override {
    if (!g_log) return;
    const auto& keys = Input::KeysThisFrame();
    g_log->kept.insert(g_log->kept.end(), keys.begin(), keys.end());
    g_log->backKeys += Input::BackKeyDown() ? 1 : 0;
  }
};

class Focus : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log = &_log;
    LocalGameServices::Instance().Reset();
    _canvas = ui::MakeCanvas("Canvas");
    _canvas->AddComponent<KeyWatcher>();
  }
  void TearDown() override {
    LocalGameServices::Instance().Reset();
    g_log = nullptr;
    EngineTest::TearDown();
  }

  // A button at a canvas point (top-left, y down) that counts its presses.
  Button* Add(const std::string& i_name, GameObject* i_parent, float i_x, float i_y) {
    Button* b = ui::MakeButton(i_name, i_parent, ui::FromTopLeft(i_x, i_y), {120, 60}, i_name, 24, Color::Hex(0x42a5f5));
    b->_onClick.Add([this, i_name] { ++_presses[i_name]; });
    return b;
  }
  // A panel over the canvas: its own canvas root with a focus scope.
  FocusScope* AddPanel(const std::string& i_name, int i_sortingOrder) {
    GameObject* root = ui::MakeCanvas(i_name, i_sortingOrder);
    return root->AddComponent<FocusScope>();
  }
  void Press(PlatformEvent::Key i_key, bool i_shift = false) {
    PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Key);
    e.key = i_key;
    e.shift = i_shift;
    _engine->Inject(e);
    Frames(1);
  }
  void Tap(float i_x, float i_y) {
    _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerDown, {i_x, i_y}));
    _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerUp, {i_x, i_y}));
    Frames(1);
  }
  std::string FocusedName() {
    Button* b = _engine->FocusedButton();
    return b ? b->gameObject()->Name() : "";
  }
  // The names the focus visits on a run of presses.
  std::vector<std::string> Visit(PlatformEvent::Key i_key, int i_times, bool i_shift = false) {
    std::vector<std::string> out;
    for (int i = 0; i < i_times; ++i) {
      Press(i_key, i_shift);
      out.push_back(FocusedName());
    }
    return out;
  }
  static bool IsRing(const DrawItem& i_item) {
    return i_item.kind == DrawItem::Kind::Mesh && i_item.mesh.picture.empty() && i_item.mesh.color == FocusNavigator::kRingColor;
  }

  KeyLog _log;
  GameObject* _canvas = nullptr;
  std::map<std::string, int> _presses;
};

using Key = PlatformEvent::Key;
using Names = std::vector<std::string>;

TEST_F(Focus, TabFollowsReadingOrderWrapsAndShiftTabGoesBack) {
  // Created out of reading order: the bottom one first, the top row right to left, and a
  // slightly lower one that still reads as the top row.
  Add("Bottom", _canvas, 360, 900);
  Add("TopRight", _canvas, 500, 300);
  Add("TopLeft", _canvas, 200, 310);
  Add("Middle", _canvas, 360, 600);
  EXPECT_EQ(FocusedName(), "");  // no scope: nothing is focused until the keyboard is used
  EXPECT_EQ(Visit(Key::Tab, 5), (Names{"TopLeft", "TopRight", "Middle", "Bottom", "TopLeft"}));
  EXPECT_EQ(Visit(Key::Tab, 2, true), (Names{"Bottom", "Middle"}));
  // Without a focus, Shift+Tab starts from the last one.
  NewRun();
  _canvas = ui::MakeCanvas("Canvas");
  Add("A", _canvas, 360, 300);
  Add("B", _canvas, 360, 600);
  EXPECT_EQ(Visit(Key::Tab, 1, true), (Names{"B"}));
}

TEST_F(Focus, HiddenDisabledLockedAndNonNavigableButtonsAreSkipped) {
  Add("First", _canvas, 360, 200);
  GameObject* hiddenParent = ui::MakeRect("Group", _canvas, ui::FromTopLeft(360, 300), {400, 100})->gameObject();
  Add("UnderHidden", hiddenParent, 0, 0);
  hiddenParent->SetActive(false);
  Add("Hidden", _canvas, 360, 400)->gameObject()->SetActive(false);
  Add("Locked", _canvas, 360, 500)->_interactable = false;
  Add("Keyboardless", _canvas, 360, 600)->_navigable = false;
  Add("Switched", _canvas, 360, 700)->SetEnabled(false);
  Add("Going", _canvas, 360, 750)->gameObject()->Destroy();
  Add("Last", _canvas, 360, 800);
  EXPECT_EQ(Visit(Key::Tab, 3), (Names{"First", "Last", "First"}));
  // A focused button that goes out of reach loses the focus (no scope to take it back).
  Press(Key::Tab);
  ASSERT_EQ(FocusedName(), "Last");
  _canvas->FindChild("Last")->SetActive(false);
  EXPECT_EQ(FocusedName(), "");
  Press(Key::Enter);
  EXPECT_EQ(_presses["Last"], 0);
}

TEST_F(Focus, TheTopmostScopeHoldsTheFocusAndItsDefaultTakesItWhenItComesUp) {
  Add("Screen1", _canvas, 200, 1000);
  Add("Screen2", _canvas, 500, 1000);
  Press(Key::Tab);
  ASSERT_EQ(FocusedName(), "Screen1");

  FocusScope* dialog = AddPanel("Dialog", 10);
  Add("Yes", dialog->gameObject(), 200, 600);
  Button* no = Add("No", dialog->gameObject(), 500, 600);
  dialog->_defaultButton = no;
  Frames(1);
  EXPECT_EQ(FocusedName(), "No");
  // Tab stays inside the dialog.
  EXPECT_EQ(Visit(Key::Tab, 3), (Names{"Yes", "No", "Yes"}));

  // A second scope drawn later (a higher sorting order, created earlier or not) takes over;
  // its default cannot be reached, so its first button is focused.
  FocusScope* over = AddPanel("Over", 20);
  Add("OverB", over->gameObject(), 360, 700);
  Add("OverA", over->gameObject(), 360, 400);
  Button* locked = Add("OverLocked", over->gameObject(), 360, 300);
  locked->_interactable = false;
  over->_defaultButton = locked;
  Frames(1);
  EXPECT_EQ(FocusedName(), "OverA");

  // When it goes, the dialog under it comes back to the top: its default again.
  over->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(FocusedName(), "No");
  // The same when the scope goes by destruction.
  over->gameObject()->SetActive(true);
  Frames(1);
  over->gameObject()->Destroy();
  Frames(1);
  EXPECT_EQ(FocusedName(), "No");

  // The dialog goes: no scope, and its buttons are gone, so nothing is focused.
  dialog->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(FocusedName(), "");
  EXPECT_EQ(Visit(Key::Tab, 1), (Names{"Screen1"}));
}

// The topmost scope is the one drawn last, whatever order the scopes were made in: a panel made
// later under a dialog (a lower sorting order) leaves the focus in the dialog, a scope nested in the
// dialog takes it, and one under an inactive parent counts for nothing.
TEST_F(Focus, TheScopeDrawnLastIsTopmostWhateverOrderTheyWereMadeIn) {
  FocusScope* dialog = AddPanel("Dialog", 10);
  Add("Yes", dialog->gameObject(), 200, 600);
  Frames(1);
  ASSERT_EQ(FocusedName(), "Yes");
  FocusScope* under = AddPanel("Under", 5);
  Add("UnderA", under->gameObject(), 360, 300);
  Frames(1);
  EXPECT_EQ(FocusedName(), "Yes");
  EXPECT_EQ(FocusNavigator::TopmostScope(_engine->Roots()), dialog);

  GameObject* holder = ui::MakeRect("Holder", dialog->gameObject(), ui::FromTopLeft(360, 900), {400, 200})->gameObject();
  FocusScope* nested = holder->AddComponent<FocusScope>();
  Add("Inner", holder, 360, 900);
  Frames(1);
  EXPECT_EQ(FocusedName(), "Inner");
  EXPECT_EQ(FocusNavigator::TopmostScope(_engine->Roots()), nested);
  holder->SetActive(false);
  Frames(1);
  EXPECT_EQ(FocusedName(), "Yes");
  nested->SetEnabled(false);
  holder->SetActive(true);
  Frames(1);
  EXPECT_EQ(FocusNavigator::TopmostScope(_engine->Roots()), dialog);
  dialog->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(FocusedName(), "UnderA");
}

TEST_F(Focus, ArrowsMoveTheFocusOnlyWhereTheScopeLetsThem) {
  struct Case {
    bool scope;
    bool arrowsMove;
    bool moves;
  };
  for (const Case c : {Case{false, true, true}, Case{true, true, true}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "scope " << c.scope << " arrowsMove " << c.arrowsMove);
    _log = {};
    GameObject* parent = _canvas;
    if (c.scope) {
      FocusScope* list = AddPanel("List", 5);
      list->_arrowsMoveFocus = c.arrowsMove;
      parent = list->gameObject();
    }
    Add("Row1", parent, 360, 200);
    Add("Row2", parent, 360, 300);
    Add("Row3", parent, 360, 400);
    // A scope focuses its first button as it comes up; without one, Tab picks the first.
    Press(c.scope ? Key::None : Key::Tab);
    ASSERT_EQ(FocusedName(), "Row1");
    _log = {};
    const std::vector<Key> arrows{Key::Down, Key::Right, Key::Up, Key::Left, Key::Up};
    Names seen;
    for (Key k : arrows) {
      Press(k);
      seen.push_back(FocusedName());
    }
    if (c.moves) {
      EXPECT_EQ(seen, (Names{"Row2", "Row3", "Row2", "Row1", "Row3"}));
      // The focus used them: the game does not see them.
      EXPECT_TRUE(_log.raised.empty());
      EXPECT_TRUE(_log.kept.empty());
    } else {
      EXPECT_EQ(seen, Names(5, "Row1"));
      EXPECT_EQ(_log.raised, arrows);
      EXPECT_EQ(_log.kept, arrows);
      // Tab still moves the focus in such a list.
      EXPECT_EQ(Visit(Key::Tab, 1), (Names{"Row2"}));
    }
    NewRun();
    _canvas = ui::MakeCanvas("Canvas");
    _canvas->AddComponent<KeyWatcher>();
  }
}

TEST_F(Focus, EnterPressesTheFocusedButtonAndTheGameDoesNotSeeIt) {
  Add("Go", _canvas, 360, 400);
  // No focus: Enter is the game's, as it always was.
  Press(Key::Enter);
  EXPECT_EQ(_presses["Go"], 0);
  EXPECT_EQ(_log.raised, (std::vector<Key>{Key::Enter}));
  EXPECT_EQ(_log.kept, (std::vector<Key>{Key::Enter}));

  _log = {};
  Press(Key::Tab);
  Press(Key::Enter);
  EXPECT_EQ(_presses["Go"], 1);
  EXPECT_TRUE(_log.raised.empty());
  EXPECT_TRUE(_log.kept.empty());
  // Other keys in the same frame still reach the game.
  PlatformEvent back = PlatformEvent::Of(PlatformEvent::Type::Key);
  back.key = Key::Backspace;
  PlatformEvent enter = back;
  enter.key = Key::Enter;
  _engine->Inject(back);
  _engine->Inject(enter);
  Frames(1);
  EXPECT_EQ(_presses["Go"], 2);
  EXPECT_EQ(_log.raised, (std::vector<Key>{Key::Backspace}));
}

TEST_F(Focus, TypingAWordDropsATabbedFocusSoEnterSubmitsIt) {
  Add("Menu", _canvas, 360, 100);
  Press(Key::Tab);
  ASSERT_EQ(FocusedName(), "Menu");
  PlatformEvent text = PlatformEvent::Of(PlatformEvent::Type::Text);
  text.text = "cat";
  _engine->Inject(text);
  Frames(1);
  Press(Key::Enter);
  EXPECT_EQ(_presses["Menu"], 0);
  EXPECT_EQ(_log.raised, (std::vector<Key>{Key::Enter}));
  // Inside a scope typing changes nothing: the dialog keeps its default.
  FocusScope* dialog = AddPanel("Dialog", 10);
  dialog->_defaultButton = Add("Ok", dialog->gameObject(), 360, 600);
  Frames(1);
  _engine->Inject(text);
  Frames(1);
  Press(Key::Enter);
  EXPECT_EQ(_presses["Ok"], 1);
}

TEST_F(Focus, EscapeRunsTheTopmostScopesBackHandlersOrPassesOnAsTheBackKey) {
  struct Case {
    const char* what;
    bool scope;
    bool handler;
    bool backKey;
  };
  for (const Case c : {Case{"no scope", false, false, true}, Case{"scope without back", true, false, true},
                       Case{"scope with back", true, true, false}}) {
    SCOPED_TRACE(c.what);
    _log = {};
    int backs = 0;
    if (c.scope) {
      FocusScope* dialog = AddPanel("Dialog", 10);
      Add("Ok", dialog->gameObject(), 360, 600);
      if (c.handler) dialog->_onBack.Add([&backs] { ++backs; });
      // A scope under the topmost one is not asked.
      FocusScope* over = AddPanel("Over", 20);
      Add("Close", over->gameObject(), 360, 700);
      if (!c.handler) over->_onBack.Add([&backs] { backs += 100; });
      if (!c.handler) over->gameObject()->SetActive(false);
      else over->gameObject()->Destroy();
      Frames(1);
    }
    Press(Key::Escape);
    EXPECT_EQ(backs, c.handler ? 1 : 0);
    EXPECT_EQ(_log.backKeys, c.backKey ? 1 : 0);
    EXPECT_EQ(_log.raised, c.backKey ? std::vector<Key>{Key::Escape} : std::vector<Key>{});
    NewRun();
    _canvas = ui::MakeCanvas("Canvas");
    _canvas->AddComponent<KeyWatcher>();
  }
}

TEST_F(Focus, TheFocusedButtonAlwaysShowsTheRing) {
  Add("Go", _canvas, 360, 400);  // 120 × 60: x 300 … 420, y 370 … 430
  Add("Other", _canvas, 360, 800);
  FocusScope* dialog = AddPanel("Dialog", 10);
  Add("First", dialog->gameObject(), 360, 500);
  dialog->_defaultButton = Add("Ok", dialog->gameObject(), 360, 600);  // x 300 … 420, y 570 … 630
  Add("Last", dialog->gameObject(), 360, 700);
  auto rings = [this] {
    const DrawList list = _engine->BuildDrawList();
    return std::vector<DrawItem>(std::find_if(list.items.begin(), list.items.end(), IsRing), list.items.end());
  };
  // Around a button, a little outside it, about the ring's width thick, and nothing over it.
  auto expectAround = [](const DrawItem& i_ring, float i_top) {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const DrawVertex& v : i_ring.mesh.vertices) {
      left = std::min(left, v.pos.x);
      right = std::max(right, v.pos.x);
      top = std::min(top, v.pos.y);
      bottom = std::max(bottom, v.pos.y);
      EXPECT_FALSE(v.pos.x > 300 && v.pos.x < 420 && v.pos.y > i_top && v.pos.y < i_top + 60);
    }
    EXPECT_NEAR(left, 300 - FocusNavigator::kRingGap - FocusNavigator::kRingWidth, 0.01);
    EXPECT_NEAR(right, 420 + FocusNavigator::kRingGap + FocusNavigator::kRingWidth, 0.01);
    EXPECT_NEAR(top, i_top - FocusNavigator::kRingGap - FocusNavigator::kRingWidth, 0.01);
    EXPECT_NEAR(bottom, i_top + 60 + FocusNavigator::kRingGap + FocusNavigator::kRingWidth, 0.01);
  };
  // Focused by the scope coming up, before any key: the ring is the frame's last item, round Ok.
  ASSERT_EQ(rings().size(), 1u);
  expectAround(rings()[0], 570);
  ASSERT_EQ(FocusedName(), "Ok");
  // The first Tab goes on to the next button, not back to the first.
  EXPECT_EQ(Visit(Key::Tab, 1), (Names{"Last"}));
  // A pointer press keeps the focus and its ring: Enter still presses what the ring is around.
  Tap(10, 10);
  ASSERT_EQ(rings().size(), 1u);
  Press(Key::Enter);
  EXPECT_EQ(_presses["Last"], 1);

  // With the dialog gone there is no focus and no ring until Tab gives one.
  dialog->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_TRUE(rings().empty());
  Press(Key::Tab);
  ASSERT_EQ(FocusedName(), "Go");
  ASSERT_EQ(rings().size(), 1u);
  expectAround(rings()[0], 370);

  // A button that marks its own focus gets no ring.
  _canvas->FindChild("Go")->GetComponent<Button>()->_showsRing = false;
  EXPECT_TRUE(rings().empty());
  EXPECT_EQ(FocusedName(), "Go");
}

TEST_F(Focus, LeftAndRightCanBeKeptForTheFocusedItem) {
  FocusScope* rows = AddPanel("Rows", 5);
  rows->_sideArrowsMoveFocus = false;
  Add("Row1", rows->gameObject(), 360, 200);
  Add("Row2", rows->gameObject(), 360, 300);
  Frames(1);
  ASSERT_EQ(FocusedName(), "Row1");
  const std::vector<Key> sides{Key::Right, Key::Left};
  EXPECT_EQ(Visit(Key::Right, 1), (Names{"Row1"}));
  EXPECT_EQ(Visit(Key::Left, 1), (Names{"Row1"}));
  EXPECT_EQ(_log.raised, sides) << "the game sees them";
  EXPECT_EQ(Visit(Key::Down, 2), (Names{"Row2", "Row1"}));
  EXPECT_EQ(Visit(Key::Up, 1), (Names{"Row2"}));
  EXPECT_EQ(_log.raised, sides) << "Up and Down are the focus's";
}

TEST_F(Focus, TheLeaderboardOverlayTakesTheFocusAndClosesByKeyboard) {
  auto& services = LocalGameServices::Instance();
  for (const Key key : {Key::Enter, Key::Escape}) {
    services.ShowLeaderboard();
    Frames(1);
    ASSERT_TRUE(services.IsLeaderboardShown());
    EXPECT_EQ(FocusedName(), "ButtonLeaderboardClose");
    _log = {};
    Press(key);
    EXPECT_FALSE(services.IsLeaderboardShown());
    EXPECT_EQ(_log.backKeys, 0);  // the overlay took Escape: the screen under it stays
    EXPECT_TRUE(_log.raised.empty());
  }
}

TEST_F(Focus, AFullScreenAdTakesTheFocusAndEscapeClosesItWithoutAReward) {
  auto ad = LocalAdNetwork::Get().CreateRewarded("r");
  int closed = 0, rewards = 0;
  ad->_onAdClosed.Add([&closed] { ++closed; });
  ad->_onUserEarnedReward.Add([&rewards](const AdReward&) { ++rewards; });
  ad->Load({});
  Frames(1);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  Frames(1);
  EXPECT_EQ(FocusedName(), "AdClose");
  Press(Key::Escape);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(_log.backKeys, 0);
  EXPECT_EQ(FocusedName(), "");
}

}  // namespace
}  // namespace wf
