#include "screens/UIPanelCombo.h"

#include "screens/TextFormat.h"

namespace wf {

namespace {
constexpr float kGlowStep = -10;  // degrees per frame, clockwise
}  // namespace

void UIPanelCombo::SetCombo(int i_combo, Vec3 /*i_pos*/) {
  if (Text* text = _textCombo.Get()) {
    text->SetText("x" + TextFormat::Plain(static_cast<std::int64_t>(i_combo)));
    text->_fontSize = i_combo * 2 + 70;
  }
  if (GameObject* root = _objRoot.Get()) root->SetActive(true);
  // Every show asks for its own close; a later show does not put off an earlier one.
  Invoke("HidePanel", _lifeMax, [this] {
    if (GameObject* root = _objRoot.Get()) root->SetActive(false);
  });
}

void UIPanelCombo::Update() {
  if (RectTransform* glow = _rtGlow.Get()) glow->gameObject()->_localRotation += kGlowStep;
}

}  // namespace wf
