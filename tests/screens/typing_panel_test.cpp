// The typing panel: letter keys, back and submit against the game's state, the cursor that
// follows the line and blinks, the pushed look of a key, the physical keyboard, taps on the
// built keyboard and its layout.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/scenes/TypingPanelBuild.h"
#include "platform/UiBuild.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "screens/KeyboardInput.h"
#include "screens/PushButton.h"
#include "screens/UICursor.h"
#include "screens/UIInputPanel.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

constexpr const char* kKeySound = "SoundPlay : 101, False";
constexpr const char* kSubmitSound = "SoundPlay : 100, False";

int CountLines(const std::vector<std::string>& i_lines, const std::string& i_line) {
  return static_cast<int>(std::count(i_lines.begin(), i_lines.end(), i_line));
}

// The panel as the game screen has it, with a game core whose flags the tests set directly.
class TypingPanel : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    _game = GameObject::Create("Game")->AddComponent<GameManager>();
    // The core's own start-up (word lists, board) stays out of these tests.
    _game->SetEnabled(false);
    _game->_isGameStart = true;
    _panel = BuildTypingPanel(ui::MakeCanvas("Canvas"));
    _line = _panel->_textInput.Get();
    _cursor = _panel->_cursor.Get();
    ASSERT_NE(_line, nullptr);
    ASSERT_NE(_cursor, nullptr);
    Debug::Drain();
  }

  GameObject* CursorObject() const { return _cursor->_trRoot.Get(); }
  Vec3 CursorPosition() const { return CursorObject()->_localPosition; }
  // Where the cursor belongs for the line as it reads now.
  float CursorXForLine() const { return _line->PreferredWidth() * 0.5f + 6; }

  GameObject* Key(const std::string& i_name) const { return _panel->gameObject()->FindChild(i_name); }
  Vec2 KeyCentre(const std::string& i_name) const {
    Vec2 c[4];
    Key(i_name)->GetComponent<RectTransform>()->CanvasCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  void Tap(const std::string& i_key) {
    const Vec2 at = KeyCentre(i_key);
    _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerDown, at));
    _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerUp, at));
    Frames(1);
  }
  void Type(const std::string& i_text) {
    PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Text);
    e.text = i_text;
    _engine->Inject(e);
    Frames(1);
  }
  void Press(PlatformEvent::Key i_key) {
    PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Key);
    e.key = i_key;
    _engine->Inject(e);
    Frames(1);
  }

  GameManager* _game = nullptr;
  UIInputPanel* _panel = nullptr;
  Text* _line = nullptr;
  UICursor* _cursor = nullptr;
};

// ---------------------------------------------------------------- letter keys --

struct GameState {
  const char* name;
  bool start, over, pause;
  bool types;
};

TEST_F(TypingPanel, LetterKeyTypesOnlyWhileAGameRunsAndAlwaysClicks) {
  const GameState states[] = {
      {"running", true, false, false, true},        {"paused", true, false, true, true},
      {"not started", false, false, false, false},  {"over", true, true, false, false},
      {"over and paused", true, true, true, false}, {"over before a start", false, true, false, false},
  };
  for (const auto& s : states) {
    SCOPED_TRACE(s.name);
    _game->_isGameStart = s.start;
    _game->_isGameOver = s.over;
    _game->_isGamePause = s.pause;
    _line->SetText("CA");
    CursorObject()->_localPosition = {-50, 3, 0};
    Debug::Drain();
    _panel->OnClickKey("t");  // no case change: the keys deliver what they show
    EXPECT_EQ(_line->GetText(), s.types ? "CAt" : "CA");
    if (s.types) {
      EXPECT_FLOAT_EQ(CursorPosition().x, CursorXForLine());
      EXPECT_FLOAT_EQ(CursorPosition().y, 0);
    } else {
      EXPECT_EQ(CursorPosition(), Vec3(-50, 3, 0));
    }
    EXPECT_EQ(CountLines(Debug::Drain(), kKeySound), 1);
  }
}

TEST_F(TypingPanel, LetterKeyWithoutAGameOnlyClicks) {
  _game->gameObject()->Destroy();
  Frames(1);
  ASSERT_EQ(GameManager::Instance(), nullptr);
  Debug::Drain();
  _panel->OnClickKey("Q");
  EXPECT_EQ(_line->GetText(), "");
  EXPECT_EQ(CountLines(Debug::Drain(), kKeySound), 1);
  // Back still works on its own; submit has no one to ask but still empties the line.
  _line->SetText("AB");
  _panel->OnClickBack();
  EXPECT_EQ(_line->GetText(), "A");
  _panel->OnClickInput();
  EXPECT_EQ(_line->GetText(), "");
  EXPECT_FALSE(Debug::Contains("FindMatchedBlock : A"));
}

TEST_F(TypingPanel, KeysAppendWholeStringsAndBackTakesOneCharacter) {
  _panel->OnClickKey("C");
  _panel->OnClickKey("QU");
  _panel->OnClickKey("");
  EXPECT_EQ(_line->GetText(), "CQU");
  _panel->OnClickBack();
  EXPECT_EQ(_line->GetText(), "CQ");
  EXPECT_FLOAT_EQ(CursorPosition().x, CursorXForLine());
  // A character of several bytes goes as a whole.
  _line->SetText("A\xC3\x89");  // "AÉ"
  _panel->OnClickBack();
  EXPECT_EQ(_line->GetText(), "A");
  _panel->OnClickBack();
  EXPECT_EQ(_line->GetText(), "");
  EXPECT_EQ(CursorPosition(), Vec3(6, 0, 0));
}

// ------------------------------------------------------------------- back key --

TEST_F(TypingPanel, BackOnAnEmptyLineOnlyClicks) {
  CursorObject()->_localPosition = {-80, 0, 0};
  _panel->OnClickBack();
  EXPECT_EQ(_line->GetText(), "");
  EXPECT_EQ(CursorPosition(), Vec3(-80, 0, 0));
  EXPECT_EQ(CountLines(Debug::Drain(), kKeySound), 1);
}

TEST_F(TypingPanel, BackWorksInEveryGameState) {
  const GameState states[] = {
      {"not started", false, false, false, true},
      {"paused", true, false, true, true},
      {"over", true, true, false, true},
  };
  for (const auto& s : states) {
    SCOPED_TRACE(s.name);
    _game->_isGameStart = s.start;
    _game->_isGameOver = s.over;
    _game->_isGamePause = s.pause;
    _line->SetText("WORD");
    Debug::Drain();
    _panel->OnClickBack();
    EXPECT_EQ(_line->GetText(), "WOR");
    EXPECT_FLOAT_EQ(CursorPosition().x, CursorXForLine());
    EXPECT_EQ(CountLines(Debug::Drain(), kKeySound), 1);
  }
}

// ----------------------------------------------------------------- submit key --

TEST_F(TypingPanel, SubmitHandsTheWholeLineToTheGameAndEmptiesIt) {
  struct Case {
    const char* line;
    bool start, over, pause;
  };
  const Case cases[] = {
      {"CAT", true, false, false},  {"", true, false, false},  // an empty line too: the game may clear a chain with it
      {"DOG", false, false, false}, {"EMU", true, true, false}, {"", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("line '") + c.line + "'");
    _game->_isGameStart = c.start;
    _game->_isGameOver = c.over;
    _game->_isGamePause = c.pause;
    _line->SetText(c.line);
    CursorObject()->_localPosition = {99, 0, 0};
    Debug::Drain();
    _panel->OnClickInput();
    const auto log = Debug::Drain();
    EXPECT_EQ(CountLines(log, std::string("FindMatchedBlock : ") + c.line), 1);
    EXPECT_EQ(CountLines(log, kSubmitSound), 1);
    EXPECT_EQ(CountLines(log, kKeySound), 0);
    EXPECT_EQ(_panel->TypedLine(), "");  // a missed word may still show on the label
    EXPECT_EQ(CursorPosition(), Vec3(6, 0, 0));
  }
}

TEST_F(TypingPanel, RestartEmptiesTheLineAndLeavesTheCursor) {
  _panel->OnClickKey("FOX");
  const Vec3 afterTyping = CursorPosition();
  ASSERT_GT(afterTyping.x, 6);
  _panel->RestartGame();
  EXPECT_EQ(_line->GetText(), "");
  EXPECT_EQ(CursorPosition(), afterTyping);
}

// -------------------------------------------------------- physical keyboard --

TEST_F(TypingPanel, PhysicalKeyboardDrivesTheSameKeys) {
  Type("ab");
  EXPECT_EQ(_line->GetText(), "AB");
  EXPECT_EQ(CountLines(Debug::Drain(), kKeySound), 2);
  // The on-screen key of a typed letter shows it.
  EXPECT_EQ(Key("Key_B")->FindChild("Back")->_localPosition, Vec3(4, -4, 0));

  Type("1 -\xC3\xA9");  // no letters of the keyboard: nothing at all, not even a click
  EXPECT_EQ(_line->GetText(), "AB");
  EXPECT_EQ(CountLines(Debug::Drain(), kKeySound), 0);

  Type("Zq");
  EXPECT_EQ(_line->GetText(), "ABZQ");
  Press(PlatformEvent::Key::Backspace);
  EXPECT_EQ(_line->GetText(), "ABZ");
  Press(PlatformEvent::Key::Escape);  // the back key of the screens, not of the line
  EXPECT_EQ(_line->GetText(), "ABZ");
  Debug::Drain();
  Press(PlatformEvent::Key::Enter);
  const auto log = Debug::Drain();
  EXPECT_EQ(CountLines(log, "FindMatchedBlock : ABZ"), 1);
  EXPECT_EQ(CountLines(log, kSubmitSound), 1);
  EXPECT_EQ(_panel->TypedLine(), "");  // a missed word may still show on the label
}

// --------------------------------------------------------------- tapped keys --

TEST_F(TypingPanel, TappedKeysTypeTakeBackAndSubmit) {
  Frames(1);
  Tap("Key_Q");
  EXPECT_EQ(_line->GetText(), "Q");
  EXPECT_EQ(Key("Key_Q")->FindChild("Back")->_localPosition, Vec3(4, -4, 0));
  Tap("Key_Back");
  EXPECT_EQ(_line->GetText(), "");
  Tap("Key_W");
  Tap("Key_M");
  Tap("Key_P");
  EXPECT_EQ(_line->GetText(), "WMP");
  Debug::Drain();
  Tap("Key_Submit");
  EXPECT_TRUE(Debug::Contains("FindMatchedBlock : WMP"));
  EXPECT_EQ(_panel->TypedLine(), "");  // a missed word may still show on the label
}

// Fast typing: the pressed look of a key ends at the next key, typed or tapped, so no run of
// keys stays down together; a key alone stays down its 0.2 s.
TEST_F(TypingPanel, OnlyTheLastKeyLooksPressed) {
  Frames(1);
  const Vec3 pushed{4, -4, 0}, rest{0, 0, 0};
  auto face = [this](const char* i_key) { return Key(i_key)->FindChild("Back")->_localPosition; };
  Type("h");
  Frames(2);
  Type("e");
  EXPECT_EQ(face("Key_E"), pushed);
  EXPECT_EQ(face("Key_H"), rest) << "the key before springs back at the next one";
  Type("lo");  // two letters in one frame
  EXPECT_EQ(face("Key_O"), pushed);
  EXPECT_EQ(face("Key_L"), rest);
  EXPECT_EQ(face("Key_E"), rest);
  Tap("Key_Q");  // a tap after typed keys
  EXPECT_EQ(face("Key_Q"), pushed);
  EXPECT_EQ(face("Key_O"), rest);
  Press(PlatformEvent::Key::Backspace);
  EXPECT_EQ(face("Key_Back"), pushed);
  EXPECT_EQ(face("Key_Q"), rest);
  Tap("Key_Submit");
  EXPECT_EQ(face("Key_Submit"), pushed);
  EXPECT_EQ(face("Key_Back"), rest);
  Frames(14);  // 0.2 s and a frame
  EXPECT_EQ(face("Key_Submit"), rest) << "the last key comes back on its own time";
}

// ------------------------------------------------------------ a long line --

// Nothing caps the line: every way of typing keeps each letter, and submit hands on all of it.
TEST_F(TypingPanel, ALineOfTwentyLettersIsKeptAndSubmittedWholeHoweverItIsTyped) {
  const std::string word = "QWERTYUIOPASDFGHJKLZ";
  ASSERT_EQ(word.size(), 20u);
  struct Way {
    const char* name;
    std::function<void(char)> letter;
    std::function<void()> back, submit;
  };
  const Way ways[] = {
      {"clicked keys", [&](char c) { _panel->OnClickKey(std::string(1, c)); }, [&] { _panel->OnClickBack(); },
       [&] { _panel->OnClickInput(); }},
      {"tapped keys", [&](char c) { Tap(std::string("Key_") + c); }, [&] { Tap("Key_Back"); }, [&] { Tap("Key_Submit"); }},
      {"physical keyboard", [&](char c) { Type(std::string(1, c)); }, [&] { Press(PlatformEvent::Key::Backspace); },
       [&] { Press(PlatformEvent::Key::Enter); }},
  };
  Frames(1);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_EQ(_panel->TypedLine(), "");  // a missed word may still show on the label
    for (std::size_t i = 0; i < word.size(); ++i) {
      way.letter(word[i]);
      ASSERT_EQ(_line->GetText(), word.substr(0, i + 1)) << "after letter " << i + 1;
    }
    way.back();
    EXPECT_EQ(_line->GetText(), word.substr(0, 19));
    Debug::Drain();
    way.submit();
    EXPECT_EQ(CountLines(Debug::Drain(), "FindMatchedBlock : " + word.substr(0, 19)), 1);
    EXPECT_EQ(_panel->TypedLine(), "");  // a missed word may still show on the label
  }
}

// -------------------------------------------------------------------- layout --

TEST_F(TypingPanel, KeyboardLaysOutInsideTheCanvasWithoutOverlaps) {
  GameObject* root = _panel->gameObject();
  EXPECT_EQ(root->Name(), "TypingPanel");
  ASSERT_NE(root->GetComponent<KeyboardInput>(), nullptr);
  EXPECT_EQ(root->GetComponent<KeyboardInput>()->_panel.Get(), _panel);

  struct Box {
    std::string name;
    float left, top, right, bottom;
  };
  std::vector<Box> keys;
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  std::vector<std::string> names;
  for (char c : letters) names.push_back(std::string("Key_") + c);
  names.push_back("Key_Back");
  names.push_back("Key_Submit");
  for (const auto& n : names) {
    SCOPED_TRACE(n);
    GameObject* key = Key(n);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->GetComponent<Button>(), nullptr);
    auto* push = key->GetComponent<PushButton>();
    ASSERT_NE(push, nullptr);
    GameObject* face = key->FindChild("Back");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(push->_trBack.Get(), face);
    EXPECT_EQ(face->_localPosition, Vec3(0, 0, 0));
    Vec2 c[4];
    key->GetComponent<RectTransform>()->CanvasCorners(c);
    keys.push_back({n, c[0].x, c[0].y, c[2].x, c[2].y});
  }
  // Each letter key shows its letter; the submit key's label is the panel's.
  ASSERT_NE(_panel->_textButton.Get(), nullptr);
  EXPECT_EQ(_panel->_textButton->GetText(), "ENTER");
  EXPECT_EQ(_panel->_textButton->gameObject()->Parent(), Key("Key_Submit")->FindChild("Back"));
  for (char c : letters) {
    const Text* label = Key(std::string("Key_") + c)->FindChild("Back")->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), std::string(1, c));
  }
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    EXPECT_GE(k.left, 0);
    EXPECT_LE(k.right, 720);
    EXPECT_GE(k.top, 815);  // below the typed line
    EXPECT_LE(k.bottom, 1275);
    EXPECT_GE(k.right - k.left, 60);
    EXPECT_GE(k.bottom - k.top, 90);
  }
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = i + 1; j < keys.size(); ++j) {
      const Box& a = keys[i];
      const Box& b = keys[j];
      const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  // Rows in keyboard order: the first row left to right, the rows top to bottom.
  EXPECT_LT(KeyCentre("Key_Q").x, KeyCentre("Key_P").x);
  EXPECT_LT(KeyCentre("Key_Q").y, KeyCentre("Key_A").y);
  EXPECT_LT(KeyCentre("Key_A").y, KeyCentre("Key_Z").y);
  EXPECT_FLOAT_EQ(KeyCentre("Key_Back").y, KeyCentre("Key_M").y);
  EXPECT_GT(KeyCentre("Key_Back").x, KeyCentre("Key_M").x);
  EXPECT_LT(KeyCentre("Key_M").y, KeyCentre("Key_Submit").y);

  // Building it does nothing by itself: no sound, an empty line, the cursor beside it.
  Frames(2);
  for (const auto& line : Debug::Drain()) EXPECT_EQ(line.rfind("SoundPlay", 0), std::string::npos) << line;
  EXPECT_EQ(_line->GetText(), "");
  EXPECT_EQ(CursorPosition(), Vec3(6, 0, 0));
}

// ------------------------------------------------------------- a long line --

struct CanvasBox {
  float left, top, right, bottom;
};

CanvasBox BoxOf(const GameObject* i_object) {
  Vec2 c[4];
  i_object->GetComponent<RectTransform>()->CanvasCorners(c);
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// A line longer than the field scrolls: the part shown ends at the cursor, inside the field,
// and nothing of the line is drawn outside the field.
TEST_F(TypingPanel, ALongLineShowsItsEndInsideTheFieldWithTheCursorBesideIt) {
  const CanvasBox bar = BoxOf(_line->gameObject()->Parent());
  const CanvasBox field = BoxOf(_line->gameObject());
  const std::string letters = "WMQWERTYUIOPASDFGHJKLZXCVBNMWWMMWWMMWWMM";
  ASSERT_EQ(letters.size(), 40u);
  for (const std::size_t length : {std::size_t{8}, std::size_t{20}, std::size_t{34}, std::size_t{40}}) {
    SCOPED_TRACE(length);
    _line->SetText("");
    for (std::size_t i = 0; i < length; ++i) _panel->OnClickKey(std::string(1, letters[i]));
    const std::string typed = letters.substr(0, length);
    ASSERT_EQ(_line->GetText(), typed);
    const bool longer = _line->PreferredWidth() > field.right - field.left;
    EXPECT_EQ(longer, length >= 20) << "the cases cover both a line that fits and one that does not";

    const DrawList frame = _engine->BuildDrawList();
    std::string shown;
    float end = 0;
    for (const DrawItem& item : frame.items) {
      if (item.kind != DrawItem::Kind::Text || item.text.pos.y < bar.top || item.text.pos.y > bar.bottom) continue;
      shown += item.text.text;
      const float width = _headless->MeasureText(item.text.text, item.text.fontSize).width * item.text.scale;
      end = item.text.pos.x + width;
      if (longer) {
        ASSERT_TRUE(item.clipped) << "a line wider than the field is cut at the field's edges";
        EXPECT_GE(item.clip.x, field.left - 0.5f);
        EXPECT_LE(item.clip.xMax(), field.right + 0.5f);
        EXPECT_GE(item.clip.x, bar.left);
        EXPECT_LE(item.clip.xMax(), bar.right);
      } else {
        EXPECT_GE(item.text.pos.x, field.left - 0.5f);
        EXPECT_LE(end, field.right + 0.5f);
      }
    }
    ASSERT_FALSE(shown.empty());
    // What shows is the line's end, up to its last letter.
    ASSERT_LE(shown.size(), typed.size());
    EXPECT_EQ(typed.substr(typed.size() - shown.size()), shown);
    if (longer) {
      EXPECT_NEAR(end, field.right, 0.5f) << "the end of the line sits at the field's right edge";
    }
    // The cursor stands in the bar, just right of the last letter.
    const CanvasBox cursor = BoxOf(CursorObject());
    EXPECT_GE(cursor.left, end);
    EXPECT_LE(cursor.left, end + 10);
    EXPECT_LE(cursor.right, bar.right);
    EXPECT_GE(cursor.left, bar.left);
  }
}

// While the line fits, the cursor stands where it always has (half the line's width and six
// units right of the field's centre); past the field's width it stays at the field's edge.
TEST_F(TypingPanel, TheCursorFollowsTheLineAndStopsAtTheFieldsEdge) {
  const float field = _line->gameObject()->GetComponent<RectTransform>()->_size.x;
  int fitted = 0, longer = 0;
  for (int i = 0; i < 60; ++i) {
    _panel->OnClickKey(std::string(1, static_cast<char>('A' + (i * 7) % 26)));
    const float width = _line->PreferredWidth();
    SCOPED_TRACE(_line->GetText());
    if (width <= field) {
      ++fitted;
      EXPECT_EQ(CursorPosition().x, width * 0.5f + 6);
    } else {
      ++longer;
      EXPECT_EQ(CursorPosition().x, field * 0.5f + 6);
    }
    EXPECT_EQ(CursorPosition().y, 0);
  }
  for (int i = 0; i < 60; ++i) {
    _panel->OnClickBack();
    const float width = _line->PreferredWidth();
    EXPECT_EQ(CursorPosition().x, std::min(width, field) * 0.5f + 6) << _line->GetText();
  }
  EXPECT_EQ(_line->GetText(), "");
  EXPECT_EQ(CursorPosition(), Vec3(6, 0, 0));
  EXPECT_GT(fitted, 10);
  EXPECT_GT(longer, 10);
}

// -------------------------------------------------------------------- cursor --

class TypingCursor : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* canvas = ui::MakeCanvas("Canvas");
    _image = ui::MakeImage("Cursor", canvas, {}, {4, 44}, Color::White());
    _cursor = _image->gameObject()->AddComponent<UICursor>();
    _cursor->_trRoot = _image->gameObject();
    _cursor->_imageCursor = _image;
    _cursor->_color = {kFirst, kSecond};
  }
  static constexpr Color kFirst = Color(1, 0, 0, 1);
  static constexpr Color kSecond = Color(0, 0, 1, 0.5f);
  Image* _image = nullptr;
  UICursor* _cursor = nullptr;
};

TEST_F(TypingCursor, BlinksBetweenItsColoursTwiceASecond) {
  EXPECT_FLOAT_EQ(_cursor->_timeSpeed, 2.0f);
  EXPECT_FLOAT_EQ(_cursor->_time, 0);
  EXPECT_EQ(_cursor->_fontWidth, 10);
  // Frames of 1/60 s; the blink clock runs at two phases a second. Each check sits well inside
  // its half second: [0, 0.5) s first colour, [0.5, 1) s second, [1, 1.5) s first again, …
  struct Step {
    int framesSoFar;
    bool second;
  };
  const Step steps[] = {{1, false}, {15, false}, {28, false}, {32, true},  {45, true},
                        {58, true}, {62, false}, {75, false}, {88, false}, {92, true}};
  int run = 0;
  for (const auto& s : steps) {
    Frames(s.framesSoFar - run);
    run = s.framesSoFar;
    SCOPED_TRACE(s.framesSoFar);
    EXPECT_NEAR(_cursor->_time, s.framesSoFar * 2.0f / 60, 1e-4);
    EXPECT_EQ(_image->_color, s.second ? kSecond : kFirst);
  }
}

TEST_F(TypingCursor, WithFewerThanTwoColoursItLeavesTheImageAndReportsOnce) {
  int reports = 0;
  for (const auto& colours : {std::vector<Color>{}, std::vector<Color>{kFirst}}) {
    SCOPED_TRACE(colours.size());
    _image->_color = Color::Hex(0x123456);
    _cursor->_color = colours;
    Frames(40);  // through both phases
    EXPECT_EQ(_image->_color, Color::Hex(0x123456));
    for (const auto& line : Debug::Drain())
      if (line.rfind("UICursor", 0) == 0) ++reports;
  }
  EXPECT_EQ(reports, 1);
  // The clock ran on all the while: with its colours back it shows the phase it is in.
  _cursor->_color = {kFirst, kSecond};
  Frames(1);  // 81 frames, 1.35 s: phase 2
  EXPECT_EQ(_image->_color, kFirst);
}

TEST_F(TypingCursor, StandsJustRightOfTheCentredText) {
  GameObject* canvas = _image->gameObject()->Parent();
  Text* label = ui::MakeText("Line", canvas, {}, {600, 80}, "", 44);
  _cursor->OnEventInput(label);
  EXPECT_EQ(_image->gameObject()->_localPosition, Vec3(6, 0, 0));
  label->SetText("WORDFUSE");
  const float width = label->PreferredWidth();
  ASSERT_GT(width, 100);
  _image->gameObject()->_localPosition = {0, 30, 5};
  _cursor->OnEventInput(label);
  EXPECT_EQ(_image->gameObject()->_localPosition, Vec3(width * 0.5f + 6, 0, 0));
}

// ----------------------------------------------------------------- push look --

class TypingPushButton : public test::EngineTest {};

TEST_F(TypingPushButton, EachPressReturnsOnItsOwnTime) {
  GameObject* key = ui::MakeRect("Key", ui::MakeCanvas("Canvas"), {}, {64, 96})->gameObject();
  GameObject* face = ui::MakeRect("Back", key, {}, {64, 96})->gameObject();
  auto* push = key->AddComponent<PushButton>();
  push->_trBack = face;
  Frames(1);
  const Vec3 pushed{4, -4, 0};
  const Vec3 rest{0, 0, 0};

  push->OnClickPush();  // at t0
  EXPECT_EQ(face->_localPosition, pushed);
  Frames(6);  // t0 + 0.1 s
  EXPECT_EQ(face->_localPosition, pushed);
  push->OnClickPush();  // a second press does not keep the face down longer
  Frames(5);            // t0 + 0.183 s
  EXPECT_EQ(face->_localPosition, pushed);
  Frames(1);  // t0 + 0.2 s: the first press's return
  EXPECT_EQ(face->_localPosition, rest);
  Frames(7);  // past t0 + 0.3 s: the second's return keeps it there
  EXPECT_EQ(face->_localPosition, rest);
  EXPECT_TRUE(_engine->GetScheduler().PendingNames(push).empty());
}

}  // namespace
}  // namespace wf
