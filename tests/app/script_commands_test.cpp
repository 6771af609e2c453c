// The scripted-run commands that drive the screens without a pointer: ui, slide, wheel and the
// keys of press, on the widgets scene; and the typing panel's keys out of the focus's way.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/script/ScriptRunner.h"
#include "app/scenes/TypingPanelBuild.h"
#include "platform/FocusNavigator.h"
#include "platform/Input.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "screens/UIInputPanel.h"
#include "tests/app/WidgetsScene.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

std::vector<PlatformEvent::Key>* g_keys = nullptr;
float* g_wheel = nullptr;

// What the game saw of the keys and the wheel.
class InputWatcher : public Component {
 public:
  void Awake() override {
    Input::KeyPressed().AddFor(this, [](PlatformEvent::Key k) {
      if (g_keys) g_keys->push_back(k);
    });
  }
  void Update() override {
    if (g_wheel) *g_wheel += Input::WheelThisFrame();
  }
};

class ScriptCommands : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_keys = &_keys;
    g_wheel = &_wheel;
    RegisterGame();
    RegisterWidgetsScene();
    _engine->LoadSceneNow("Widgets");
    _engine->Roots().front()->AddComponent<InputWatcher>();
    _runner = std::make_unique<ScriptRunner>(*_engine, _out);
    Frames(1);
  }
  void TearDown() override {
    g_keys = nullptr;
    g_wheel = nullptr;
    EngineTest::TearDown();
  }
  // Runs a line; answers its error text (empty on success). The answer lines land in _out.
  std::string Run(const std::string& i_line) {
    _out.str("");
    return _runner->RunLine(i_line);
  }
  nlohmann::json Answer() const {
    std::istringstream lines(_out.str());
    std::string last;
    for (std::string l; std::getline(lines, l);) last = l;
    return nlohmann::json::parse(last);
  }
  nlohmann::json Ui() {
    EXPECT_EQ(Run("ui"), "");
    return Answer().at("ui");
  }
  static const nlohmann::json* Entry(const nlohmann::json& i_ui, const std::string& i_path) {
    for (const auto& e : i_ui)
      if (e.at("path") == i_path) return &e;
    return nullptr;
  }
  static int IndexOf(const nlohmann::json& i_ui, const std::string& i_path) {
    for (std::size_t i = 0; i < i_ui.size(); ++i)
      if (i_ui[i].at("path") == i_path) return static_cast<int>(i);
    return -1;
  }
  std::string Label(const std::string& i_path) {
    const nlohmann::json ui = Ui();
    const nlohmann::json* e = Entry(ui, i_path);
    return e ? e->at("text").get<std::string>() : "(missing)";
  }

  std::ostringstream _out;
  std::unique_ptr<ScriptRunner> _runner;
  std::vector<PlatformEvent::Key> _keys;
  float _wheel = 0;
};

TEST_F(ScriptCommands, UiListsEveryCanvasObjectInDrawingOrderWithWhatItShows) {
  GameObject* canvas = nullptr;
  for (GameObject* r : _engine->Roots())
    if (r->Name() == "Canvas") canvas = r;
  ASSERT_NE(canvas, nullptr);
  canvas->FindChild("TapCount")->SetActive(false);
  canvas->FindChild("Title")->Destroy();
  GameObject::Create("NotOnACanvas");  // no rectangle: not a canvas, not listed
  // An overlay drawn over the scene: a root of its own with a higher sorting order, built first.
  GameObject* overlay = ui::MakeCanvas("Overlay", 50);
  ui::MakeText("Note", overlay, ui::FromTopLeft(100, 200), {100, 40}, "a<size=20>b</size>", 30);
  overlay->SetAsFirstSibling();

  const nlohmann::json ui = Ui();
  const nlohmann::json* button = Entry(ui, "Canvas/TapButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(*button, (nlohmann::json{{"path", "Canvas/TapButton"},
                                     {"shown", true},
                                     {"pos", {360.0, 840.0}},
                                     {"picture", ""},
                                     {"fill", 1.0},
                                     {"button", true}}));
  const nlohmann::json* label = Entry(ui, "Canvas/TapButton/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->at("text"), "Tap me");
  EXPECT_EQ(label->at("size"), 44);
  EXPECT_FALSE(label->contains("button"));
  const nlohmann::json* slider = Entry(ui, "Canvas/Slider");
  ASSERT_NE(slider, nullptr);
  EXPECT_NEAR(slider->at("value").get<double>(), 0.6, 1e-6);
  EXPECT_EQ(slider->at("min"), 0.0);
  EXPECT_EQ(slider->at("max"), 1.0);
  EXPECT_NEAR(Entry(ui, "Canvas/Fill")->at("fill").get<double>(), 0.6, 1e-6);
  EXPECT_EQ(Entry(ui, "Canvas/TapCount")->at("shown"), false);
  EXPECT_EQ(Entry(ui, "Canvas/Slider/Handle")->at("shown"), true);
  EXPECT_EQ(Entry(ui, "Canvas")->at("pos"), (nlohmann::json{360.0, 640.0}));
  EXPECT_EQ(Entry(ui, "Overlay/Note")->at("text"), "a<size=20>b</size>");
  EXPECT_EQ(Entry(ui, "Overlay/Note")->at("pos"), (nlohmann::json{100.0, 200.0}));
  EXPECT_EQ(Entry(ui, "Canvas/Title"), nullptr);
  EXPECT_EQ(Entry(ui, "NotOnACanvas"), nullptr);
  // Drawing order: tree order, the overlay's root after the scene's by its sorting order.
  EXPECT_LT(IndexOf(ui, "Canvas"), IndexOf(ui, "Canvas/Background"));
  EXPECT_LT(IndexOf(ui, "Canvas/Background"), IndexOf(ui, "Canvas/Slider"));
  EXPECT_LT(IndexOf(ui, "Canvas/Slider/Handle"), IndexOf(ui, "Canvas/SliderValue"));
  EXPECT_LT(IndexOf(ui, "Canvas/Typed"), IndexOf(ui, "Overlay"));
  EXPECT_EQ(Run("ui now"), "ui takes no arguments");
}

TEST_F(ScriptCommands, PressMovesTheFocusThatUiShowsAndEnterPressesIt) {
  EXPECT_EQ(Entry(Ui(), "Canvas/TapButton")->count("focused"), 0u);
  ASSERT_EQ(Run("press Tab"), "");
  EXPECT_EQ(Answer().at("done"), "press");
  EXPECT_EQ(Entry(Ui(), "Canvas/TapButton")->at("focused"), true);
  ASSERT_EQ(Run("press Enter"), "");
  EXPECT_EQ(Label("Canvas/TapCount"), "Taps: 1");
  EXPECT_TRUE(_keys.empty());  // Enter was the button's, the demo's typed line never saw it
  // Shift+Tab is the back direction: from no focus it starts at the last button.
  GameObject* canvas = _engine->FocusedButton()->gameObject()->Parent();
  Button* second = ui::MakeButton("Second", canvas, ui::FromTopLeft(360, 1200), {100, 50}, "2", 20, Color::White());
  canvas->FindChild("TapButton")->SetActive(false);
  Frames(1);
  canvas->FindChild("TapButton")->SetActive(true);
  EXPECT_EQ(Run("press Shift+Tab"), "");
  EXPECT_EQ(_engine->FocusedButton(), second);
  // Clicks by name still work as before.
  EXPECT_EQ(Run("click TapButton"), "");
  EXPECT_EQ(Answer(), (nlohmann::json{{"done", "click"}, {"name", "TapButton"}}));
  EXPECT_EQ(Label("Canvas/TapCount"), "Taps: 2");
}

TEST_F(ScriptCommands, PressNamesEveryKeyAndRefusesOthers) {
  // A canvas with no buttons, so no key is the focus's and each reaches the game.
  NewRun();
  g_keys = &_keys;
  GameObject* canvas = ui::MakeCanvas("Canvas");
  canvas->AddComponent<InputWatcher>();
  ScriptRunner runner(*_engine, _out);
  using Key = PlatformEvent::Key;
  const std::vector<std::pair<std::string, Key>> cases{{"Backspace", Key::Backspace},
                                                       {"Enter", Key::Enter},
                                                       {"Escape", Key::Escape},
                                                       {"Tab", Key::Tab},
                                                       {"Shift+Tab", Key::Tab},
                                                       {"Up", Key::Up},
                                                       {"Down", Key::Down},
                                                       {"Left", Key::Left},
                                                       {"Right", Key::Right},
                                                       {"PageUp", Key::PageUp},
                                                       {"PageDown", Key::PageDown},
                                                       {"Home", Key::Home},
                                                       {"End", Key::End}};
  for (const auto& [name, key] : cases) {
    _keys.clear();
    EXPECT_EQ(runner.RunLine("press " + name), "") << name;
    EXPECT_EQ(_keys, std::vector<Key>{key}) << name;
  }
  const std::string usage = "press needs Backspace|Enter|Escape|Tab|Shift+Tab|Up|Down|Left|Right|PageUp|PageDown|Home|End";
  for (const char* bad : {"press", "press F1", "press tab", "press Tab Enter", "press Shift+Enter"})
    EXPECT_EQ(runner.RunLine(bad), usage) << bad;
}

TEST_F(ScriptCommands, SlideSetsTheValueAsADragWouldAndRunsAFrame) {
  const auto frame = _engine->FrameCount();
  ASSERT_EQ(Run("slide Slider 0.25"), "");
  EXPECT_EQ(_engine->FrameCount(), frame + 1);
  EXPECT_EQ(Answer().at("done"), "slide");
  EXPECT_NEAR(Answer().at("value").get<double>(), 0.25, 1e-6);
  // The value-changed callback ran: the demo's label and fill follow the slider.
  EXPECT_EQ(Label("Canvas/SliderValue"), "25%");
  EXPECT_NEAR(Entry(Ui(), "Canvas/Fill")->at("fill").get<double>(), 0.25, 1e-6);
  // Out of range: clamped, as a drag past the end would be.
  ASSERT_EQ(Run("slide Slider 7"), "");
  EXPECT_NEAR(Answer().at("value").get<double>(), 1.0, 1e-6);
  EXPECT_EQ(Label("Canvas/SliderValue"), "100%");

  struct Case {
    const char* line;
    const char* error;
  };
  for (const Case c :
       {Case{"slide", "slide needs NAME VALUE"}, Case{"slide Slider", "slide needs NAME VALUE"},
        Case{"slide Slider half", "slide needs a number, not half"}, Case{"slide Slider nan", "slide needs a number, not nan"},
        Case{"slide Nothing 0.5", "no shown slider named Nothing"},
        Case{"slide TapButton 0.5", "no shown slider named TapButton"}})
    EXPECT_EQ(Run(c.line), c.error) << c.line;
  // A hidden slider is not there for the player either; a locked one does not move.
  Slider* slider = nullptr;
  for (GameObject* r : _engine->Roots())
    if (GameObject* o = r->FindDescendant("Slider")) slider = o->GetComponent<Slider>();
  ASSERT_NE(slider, nullptr);
  slider->_interactable = false;
  EXPECT_EQ(Run("slide Slider 0.5"), "slider Slider is not interactable");
  slider->gameObject()->SetActive(false);
  EXPECT_EQ(Run("slide Slider 0.5"), "no shown slider named Slider");
  EXPECT_NEAR(slider->Value(), 1.0, 1e-6);
}

// A headless run shows nothing but its screenshots; the frames run on all the same.
TEST_F(ScriptCommands, PresentsCountsTheFramesShownAndTheFramesRun) {
  ASSERT_EQ(Run("presents"), "");
  EXPECT_EQ(Answer(), (nlohmann::json{{"presents", 0}, {"frames", 1}}));
  ASSERT_EQ(Run("frames 30"), "");
  ASSERT_EQ(Run("screenshot " + (std::filesystem::path(::testing::TempDir()) / "wf-presents.png").string()), "");
  ASSERT_EQ(Run("presents"), "");
  EXPECT_EQ(Answer(), (nlohmann::json{{"presents", 1}, {"frames", 31}}));
  EXPECT_NE(Run("presents 3"), "");
}

TEST_F(ScriptCommands, WheelInjectsLinesForOneFrame) {
  ASSERT_EQ(Run("wheel 2.5"), "");
  EXPECT_EQ(Answer().at("done"), "wheel");
  EXPECT_FLOAT_EQ(_wheel, 2.5f);
  ASSERT_EQ(Run("wheel -1"), "");
  EXPECT_FLOAT_EQ(_wheel, 1.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(_wheel, 1.5f);  // one frame only
  for (const char* bad : {"wheel", "wheel up", "wheel 1 2"}) EXPECT_EQ(Run(bad), "wheel needs a number of lines") << bad;
}

TEST_F(ScriptCommands, TheTypingPanelsKeysAreOutOfTheFocussWaySoEnterSubmits) {
  NewRun();
  GameObject* canvas = ui::MakeCanvas("Canvas");
  UIInputPanel* panel = BuildTypingPanel(canvas);
  ASSERT_NE(panel, nullptr);
  std::vector<Button*> keys;
  canvas->GetComponentsInChildren<Button>(keys);
  ASSERT_GT(keys.size(), 26u);
  for (const Button* b : keys) EXPECT_FALSE(b->_navigable) << b->gameObject()->Name();
  EXPECT_TRUE(FocusNavigator::Candidates(_engine->Roots(), nullptr).empty());
}

}  // namespace
}  // namespace wf
