// The combo pop-up: "x" and the combo, bigger for bigger combos, over a spinning glow, for a moment after each chain of four or more.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

namespace wf {

class UIPanelCombo : public Component {
 public:
  Ref<GameObject> _objRoot;
  Ref<RectTransform> _rtRoot;  // where the layout puts the pop-up; it stays there
  Ref<RectTransform> _rtGlow;
  Ref<Text> _textCombo;
  float _lifeMax = 1.5f;

  // i_pos is the chain's place; the combo pop-up keeps its own place on the screen.
  void SetCombo(int i_combo, Vec3 i_pos);
  void Update() override;
};

}  // namespace wf
