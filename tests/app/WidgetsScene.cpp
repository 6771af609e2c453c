/*
 * Registers a scene that lays widgets out on one canvas and puts a component beside them to make
 * them respond. The component reaches the widgets through references that the scene builder fills
 * in after adding it, and Awake hooks listeners onto whichever of them are set at that moment.
 * From then on taps and slider moves write straight to the texts and the fill bar, while keyboard
 * input collects in a string that Update shows each frame.
 */
#include "tests/app/WidgetsScene.h"

#include <cstdio>

#include "platform/UiBuild.h"
#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace wf {

void WidgetsDemo::Awake() {
  if (Button* b = _button.Get())
    b->_onClick.AddFor(this, [this] {
      ++_taps;
      if (Text* t = _textTaps.Get()) t->SetText("Taps: " + std::to_string(_taps));
    });
  if (Slider* s = _slider.Get())
    s->_onValueChanged.AddFor(this, [this](float v) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.0f%%", v * 100);
      if (Text* t = _textSlider.Get()) t->SetText(buf);
      if (Image* i = _imageFill.Get()) i->SetFillAmount(v);
    });
  Input::TextTyped().AddFor(this, [this](const std::string& s) { _typed += s; });
  Input::KeyPressed().AddFor(this, [this](PlatformEvent::Key k) {
    if (k == PlatformEvent::Key::Backspace && !_typed.empty()) {
      // Drop one whole UTF-8 character.
      std::size_t n = _typed.size() - 1;
      while (n > 0 && (static_cast<unsigned char>(_typed[n]) & 0xC0) == 0x80) --n;
      // Typing é adds the bytes C3 A9: the loop steps back over the continuation byte A9 to C3,
      // and both go. The emptiness check above keeps size() - 1 from wrapping.
      _typed.erase(n);
    } else if (k == PlatformEvent::Key::Enter) {
      _typed.clear();
    }
  });
}

void WidgetsDemo::Update() {
  if (Text* t = _textTyped.Get()) {
    // The back key replaces the line, and later typing is appended to "(back)" until Enter clears
    // it.
    if (Input::BackKeyDown()) _typed = "(back)";
    t->SetText(_typed.empty() ? "<size=24>type on the keyboard</size>" : _typed);
  }
}

void RegisterWidgetsScene() {
  SceneManager::Register("Widgets", [] {
    using namespace ui;
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Background", canvas, {}, {720, 1280}, Color::Hex(0x1b2030));
    MakeText("Title", canvas, FromTopLeft(360, 110), {680, 110}, "Wordfuse", 84, Color::Hex(0xffd54f));
    Text* sub = MakeText("Subtitle", canvas, FromTopLeft(360, 200), {680, 60}, "widgets <size=22>in two sizes</size>", 40);
    sub->_outline = true;

    Image* frame = MakeImage("FillFrame", canvas, FromTopLeft(360, 330), {520, 70}, Color::Hex(0x2c3346));
    (void)frame;
    Image* fill = MakeImage("Fill", canvas, FromTopLeft(360, 330), {500, 50}, Color::Hex(0x66bb6a));
    fill->_fillMethod = FillMethod::Horizontal;
    // Matches the slider's starting 0.6 and its "60%" label by hand: Awake sends no first value,
    // so the three must be changed together.
    fill->_fillAmount = 0.6f;
    Image* radial = MakeImage("Radial", canvas, FromTopLeft(360, 470), {140, 140}, Color::Hex(0xef5350));
    radial->_fillMethod = FillMethod::Radial360;
    radial->_fillAmount = 0.7f;

    Slider* slider = MakeSlider("Slider", canvas, FromTopLeft(360, 640), {500, 24}, 0, 1, 0.6f);
    Text* sliderText = MakeText("SliderValue", canvas, FromTopLeft(360, 700), {300, 50}, "60%", 32);

    Button* button = MakeButton("TapButton", canvas, FromTopLeft(360, 840), {360, 110}, "Tap me", 44, Color::Hex(0x42a5f5));
    Text* taps = MakeText("TapCount", canvas, FromTopLeft(360, 950), {400, 60}, "Taps: 0", 40);
    Text* typed = MakeText("Typed", canvas, FromTopLeft(360, 1080), {680, 70}, "", 44, Color::Hex(0xb3e5fc));

    auto* demo = canvas->AddComponent<WidgetsDemo>();
    demo->_textTaps = taps;
    demo->_textSlider = sliderText;
    demo->_textTyped = typed;
    demo->_imageFill = fill;
    demo->_button = button;
    demo->_slider = slider;
  });
}

}  // namespace wf
