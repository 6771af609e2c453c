/*
 * Walks each tree parent first, then children in order, and lets every later match replace the
 * whole result, so what remains at the end is the widget drawn last.
 */
#include "HitTest.h"

#include "GameObject.h"
#include "Widgets.h"

namespace wf {

HitTest HitTest::At(const std::vector<GameObject*>& i_roots, Vec2 i_canvas) {
  HitTest hit;
  for (GameObject* r : i_roots) hit.Visit(r, i_canvas);
  return hit;
}

void HitTest::Visit(GameObject* o, Vec2 p) {
  if (!o->IsActiveSelf() || o->IsDestroying()) return;
  if (const auto* rt = o->GetComponent<RectTransform>(); rt && rt->ContainsCanvasPoint(p)) {
    auto* b = o->GetComponent<Button>();
    auto* s = o->GetComponent<Slider>();
    auto* img = o->GetComponent<Image>();
    if (b && b->IsEnabled() && b->_interactable) *this = {b, nullptr, false};
    else if (s && s->IsEnabled() && s->_interactable) *this = {nullptr, s, false};
    else if (b || s || (img && img->IsEnabled() && img->_raycastTarget)) *this = {nullptr, nullptr, true};
  }
  // Children are visited even when the point misses their parent, as they may reach beyond its
  // rectangle.
  for (std::size_t i = 0; i < o->ChildCount(); ++i) Visit(o->Child(i), p);
}

}  // namespace wf
