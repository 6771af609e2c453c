#include "app/scenes/TypingPanelBuild.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/UiBuild.h"
#include "screens/KeyboardInput.h"
#include "screens/PushButton.h"
#include "screens/UIChainMarks.h"
#include "screens/UICursor.h"
#include "screens/UIFuseGauge.h"

namespace wf {

namespace {

// The panel's band of the canvas (top-left canvas pixels, y down).
constexpr float kPanelTop = 730;
constexpr float kPanelBottom = 1280;
constexpr float kPanelCentreY = (kPanelTop + kPanelBottom) / 2;

// The typed-line bar.
constexpr float kBarLeft = kTypedBarLeft, kBarRight = kTypedBarRight, kBarTop = kTypedBarTop, kBarBottom = kTypedBarBottom;
constexpr int kLineFontSize = 44;
// The typed line's field inside the bar: clear of the bar's rounded ends, with room for the
// cursor beside a full line.
constexpr float kLineWidth = kBarRight - kBarLeft - 44;
// The fuse gauge: a thin bar along the bar's lower edge, inside its rounded ends.
constexpr float kFuseWidth = kBarRight - kBarLeft - 48, kFuseHeight = 8, kFuseBelowCentre = 29;
// The chain's colours on the gauge, by block colour (none, red, blue, green, yellow, purple,
// orange, brown): the block faces' own hues, a little lighter so they read on the dark bar.
constexpr std::array<Color, 8> kChainColors{Color::White(),       Color::Hex(0xff7a7a), Color::Hex(0x6fb4ff),
                                            Color::Hex(0x7be08a), Color::Hex(0xffe066), Color::Hex(0xc792ff),
                                            Color::Hex(0xffab5e), Color::Hex(0xc8a27a)};

// The keys.
constexpr float kKeyWidth = 64, kKeyHeight = 96;
constexpr float kKeyGap = 6;   // between keys of a row
constexpr float kRowGap = 10;  // between rows
constexpr float kFirstRowTop = 830;
constexpr float kKeyStep = kKeyWidth + kKeyGap;
constexpr int kLetterFontSize = 40;
constexpr float kBackWidth = 96;
constexpr float kSubmitWidth = 300, kSubmitHeight = 96;

// The rows and where each row's first key starts (canvas x). The first row spans the width
// with even margins and the second sits half a key in. The back key closes the third row at
// the first row's right edge, and the third row's letters end one gap before it.
constexpr std::array<std::string_view, 3> kRows{"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr float kRow1Left = (720 - (10 * kKeyWidth + 9 * kKeyGap)) / 2;                                  // 13
constexpr float kRowRight = 720 - kRow1Left;                                                             // 707
constexpr float kBackLeft = kRowRight - kBackWidth;                                                      // 611
constexpr std::array<float, 3> kRowLeft{kRow1Left, kRow1Left + kKeyStep / 2, kBackLeft - 7 * kKeyStep};  // 13, 48, 121

float RowTop(int i_row) { return kFirstRowTop + static_cast<float>(i_row) * (kKeyHeight + kRowGap); }

// A point given in top-left canvas pixels, as a local position under the panel's root.
Vec3 PanelPoint(float i_x, float i_y) { return {i_x - 360.0f, kPanelCentreY - i_y, 0}; }

constexpr Color kKeyTextColor = Color::Hex(0x2b3142);

// One key: a Button object (the area that takes taps, with the key's well drawn under the
// face) and its face "Back", the part that moves when pushed.
struct Key {
  Button* button = nullptr;
  PushButton* push = nullptr;
  GameObject* face = nullptr;
};

Key MakeKey(const std::string& i_name, GameObject* i_parent, float i_left, float i_top, Vec2 i_size, const std::string& i_picture,
            float i_slice) {
  Key key;
  Image* well = ui::MakeImage(i_name, i_parent, PanelPoint(i_left + i_size.x / 2, i_top + i_size.y / 2), i_size,
                              Color::Hex(0x000000, 0.35f), "Pictures/key_pressed");
  well->_slice = i_slice;
  GameObject* o = well->gameObject();
  key.button = o->AddComponent<Button>();
  key.button->_pressedTint = Color::White();  // the face's push is the pressed look
  // The physical keyboard types and submits by itself; Tab never stops on the on-screen keys.
  key.button->_navigable = false;
  Image* face = ui::MakeImage("Back", o, {}, i_size, Color::White(), i_picture);
  face->_slice = i_slice;
  key.face = face->gameObject();
  key.push = o->AddComponent<PushButton>();
  key.push->_trBack = key.face;
  return key;
}

}  // namespace

UIInputPanel* BuildTypingPanel(GameObject* i_canvas) {
  using namespace ui;
  Image* background = MakeImage("TypingPanel", i_canvas, FromTopLeft(360, kPanelCentreY), {720, kPanelBottom - kPanelTop},
                                Color::Hex(0x161b27), "Pictures/white");
  GameObject* root = background->gameObject();

  // The typed line: the label centred on the bar, the cursor beside it on the same origin.
  // Under the bar, a plain fill of the bar's own colour: a renderer that leaves a hairline
  // between the bar's nine slices shows the same colour there instead of the panel behind.
  const Vec3 barCentre = PanelPoint((kBarLeft + kBarRight) / 2, (kBarTop + kBarBottom) / 2);
  MakeImage("InputBarFill", root, barCentre, {kBarRight - kBarLeft - 12, kBarBottom - kBarTop - 4}, Color::Hex(0x1c202e));
  Image* bar = MakeImage("InputBar", root, barCentre, {kBarRight - kBarLeft, kBarBottom - kBarTop}, Color::White(),
                         "Pictures/panel");
  bar->_slice = 16;
  Text* line = MakeText("TextInput", bar->gameObject(), {}, {kLineWidth, kBarBottom - kBarTop}, "", kLineFontSize,
                        Color::White());
  // A line longer than the field scrolls: its end and the cursor stay in view.
  line->_keepEndInView = true;
  Image* cursorImage = MakeImage("Cursor", bar->gameObject(), {6, 0, 0}, {4, 44}, Color::White(), "Pictures/white");
  // The line through a missed word, drawn over it.
  Image* strike = MakeImage("MissStrike", bar->gameObject(), {0, 2, 0}, {100, 4}, Color::Hex(0xff5252), "Pictures/white");
  strike->gameObject()->SetActive(false);
  auto* cursor = cursorImage->gameObject()->AddComponent<UICursor>();
  cursor->_trRoot = cursorImage->gameObject();
  cursor->_imageCursor = cursorImage;
  cursor->_color = {Color::White(), Color(1, 1, 1, 0.15f)};

  // The fuse: the track, and the bar that runs down from its left end.
  Image* fuseTrack = MakeImage("FuseGauge", bar->gameObject(), {0, -kFuseBelowCentre, 0}, {kFuseWidth, kFuseHeight},
                               Color(1, 1, 1, 0.12f), "Pictures/white");
  Image* fuseFill = MakeImage("FuseFill", fuseTrack->gameObject(), {-kFuseWidth / 2, 0, 0}, {kFuseWidth, kFuseHeight},
                              Color::White(), "Pictures/white");
  fuseFill->gameObject()->GetComponent<RectTransform>()->_pivot = {0, 0.5f};
  fuseTrack->gameObject()->SetActive(false);

  auto* panel = root->AddComponent<UIInputPanel>();
  panel->_textInput = line;
  panel->_cursor = cursor;
  panel->_trShake = bar->gameObject();
  panel->_objMissStrike = strike->gameObject();
  auto* marks = root->AddComponent<UIChainMarks>();
  marks->_textInput = line;
  marks->_panel = panel;
  auto* fuse = root->AddComponent<UIFuseGauge>();
  fuse->_objGauge = fuseTrack->gameObject();
  fuse->_rtFill = fuseFill->gameObject()->GetComponent<RectTransform>();
  fuse->_imageFill = fuseFill;
  fuse->_fullWidth = kFuseWidth;
  fuse->_colorChain = kChainColors;
  auto* keyboard = root->AddComponent<KeyboardInput>();
  keyboard->_panel = panel;

  // The letters.
  for (int row = 0; row < static_cast<int>(kRows.size()); ++row) {
    const std::string_view letters = kRows[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const std::string letter(1, letters[i]);
      const float left = kRowLeft[static_cast<std::size_t>(row)] + static_cast<float>(i) * kKeyStep;
      Key key = MakeKey("Key_" + letter, root, left, RowTop(row), {kKeyWidth, kKeyHeight}, "Pictures/key", 0);
      // The face's picture has a deeper skirt at the bottom: the letter sits a little high.
      MakeText("Label", key.face, {0, 5, 0}, {kKeyWidth, kKeyHeight - 20}, letter, kLetterFontSize, kKeyTextColor);
      key.button->_onClick.AddFor(panel, [panel, keyboard, push = Ref<PushButton>(key.push), letter] {
        panel->OnClickKey(letter);
        keyboard->Push(push);
      });
      keyboard->_keys[letters[i]] = key.push;
    }
  }

  // The back key closes the third row.
  Key back = MakeKey("Key_Back", root, kBackLeft, RowTop(2), {kBackWidth, kKeyHeight}, "Pictures/key_back", 0);
  back.button->_onClick.AddFor(panel, [panel, keyboard, push = Ref<PushButton>(back.push)] {
    panel->OnClickBack();
    keyboard->Push(push);
  });
  keyboard->_keyBack = back.push;

  // The submit key has a row of its own.
  Key submit = MakeKey("Key_Submit", root, 360 - kSubmitWidth / 2, RowTop(3), {kSubmitWidth, kSubmitHeight},
                       "Pictures/key_submit", 48);
  Text* enter = MakeText("Label", submit.face, {0, 5, 0}, {kSubmitWidth, kSubmitHeight - 20}, "ENTER", 36, Color::White());
  enter->_outline = true;
  enter->_outlineColor = Color::Hex(0x1c5c2c);
  panel->_textButton = enter;
  submit.button->_onClick.AddFor(panel, [panel, keyboard, push = Ref<PushButton>(submit.push)] {
    panel->OnClickInput();
    keyboard->Push(push);
  });
  keyboard->_keySubmit = submit.push;

  return panel;
}

}  // namespace wf
