#include "screens/UIPanelScore.h"

#include <string>

#include "screens/TextFormat.h"

namespace wf {

namespace {
constexpr float kGlowStep0 = -5;  // degrees per frame
constexpr float kGlowStep1 = -3;
}  // namespace

// The points show where the layout puts them, not on the chain: a chain's centre can be a word
// that stays on the board, and the number would cover it.
void UIPanelScore::SetScore(int i_score, Vec3 /*i_pos*/) {
  std::string text = TextFormat::Plain(static_cast<std::int64_t>(i_score));
  text.insert(0, 1, '+');  // (GCC 12 misreads "+" + string at -O2 as an overlapping copy)
  if (Text* t = _textScore.Get()) t->SetText(text);
  if (Text* t = _textScoreShadow.Get()) t->SetText(text);
  if (GameObject* root = _objRoot.Get()) root->SetActive(true);
  Invoke("HidePanel", _lifeMax, [this] {
    if (GameObject* root = _objRoot.Get()) root->SetActive(false);
  });
}

void UIPanelScore::Update() {
  // The unequal steps, 5 and 3 degrees clockwise, pull the glows 2 degrees further apart each
  // frame.
  if (RectTransform* glow = _rtGlow[0].Get()) glow->gameObject()->_localRotation += kGlowStep0;
  if (RectTransform* glow = _rtGlow[1].Get()) glow->gameObject()->_localRotation += kGlowStep1;
}

}  // namespace wf
