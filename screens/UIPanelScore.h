// The score pop-up: "+" and the points of a cleared chain, with a shadow and two glows, shown where the chain was.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

namespace wf {

class UIPanelScore : public Component {
 public:
  Ref<GameObject> _objRoot;
  Ref<RectTransform> _rtRoot;  // where the layout shows the points
  Ref<Text> _textScore;
  Ref<Text> _textScoreShadow;
  std::array<Ref<RectTransform>, 2> _rtGlow;
  float _lifeMax = 1.5f;

  void SetScore(int i_score, Vec3 i_pos);
  void Update() override;
};

}  // namespace wf
