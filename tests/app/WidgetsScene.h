// "Widgets": a small scene with one of every widget kind, for looking at the engine's drawing
// and input on their own. A test scene: the game does not register it (tests/app/widgets_demo_main.cpp
// and the tests that load it do).
#pragma once

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace wf {

class WidgetsDemo : public Component {
 public:
  Ref<Text> _textTaps;
  Ref<Text> _textSlider;
  Ref<Text> _textTyped;
  Ref<Image> _imageFill;
  Ref<Button> _button;
  Ref<Slider> _slider;
  int _taps = 0;

  void Awake() override;
  void Update() override;

 private:
  std::string _typed;
};

void RegisterWidgetsScene();

}  // namespace wf
