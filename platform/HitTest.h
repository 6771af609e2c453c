// Finds what a pointer press at a canvas point meets: the topmost widget under it, where the last
// one in drawing order wins, as the player sees it lying on top.
#pragma once

#include <vector>

#include "Math.h"

namespace wf {

class Button;
class GameObject;
class Slider;

class HitTest {
 public:
  // Looks through the trees in drawing order; hidden and dying objects are not met.
  static HitTest At(const std::vector<GameObject*>& i_roots, Vec2 i_canvas);

  // At most one of the three: the button or the slider that takes the press, or a shown widget
  // that swallows it (a backdrop, a button or slider that is switched off).
  Button* _button = nullptr;
  Slider* _slider = nullptr;
  bool _isBlocked = false;

 private:
  void Visit(GameObject* i_object, Vec2 i_canvas);
};

}  // namespace wf
