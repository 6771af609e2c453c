// The settings panel of the title: the music and effect volumes, which sound at once, and the
// chain marks switch, all written when the panel closes; the app's version, and the button that
// clears the bests.
#pragma once

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace wf {

class UITitleSetting : public Component {
 public:
  static constexpr float kCloseDelay = 0.4f;  // lets the click sound and the press show
  static constexpr float kKeyStep = 0.1f;     // one Left/Right press on a volume row

  std::array<Ref<Slider>, 2> _sliderVolume;  // 0: music, 1: effects; values 0 … 1
  std::array<Ref<Image>, 2> _imageIcon;      // 0: music icon, 1: effects icon
  std::array<std::string, 2> _sprBGM;        // 0: music audible, 1: music muted
  std::array<std::string, 2> _sprSFX;        // 0: effects audible, 1: effects muted
  Ref<Text> _textVersion;
  Ref<Text> _textChainMarks;  // the chain marks switch's label
  // The volume rows as keyboard stops: a row holding the focus shows its own mark (no ring),
  // and Left/Right move its slider.
  std::array<Ref<Button>, 2> _buttonRow;
  std::array<Ref<GameObject>, 2> _objRowFocus;  // the marks; only the focused row's is shown

  void Start() override;
  void Update() override;

  // The sliders' value-changed callbacks.
  void OnSliderChangeBGM(Slider* i_slider);
  void OnSliderChangeSFX(Slider* i_slider);
  void OnClickClose();
  // Turns the board's chain marks on or off.
  void OnClickChainMarks();
  void OnClickResetRecord();
  void ClosePanel();

 private:
  // The row holding the keyboard focus, -1 when a button holds it.
  int FocusedRow() const;
  void ShowRowFocus();
  void ShowChainMarks();
};

}  // namespace wf
