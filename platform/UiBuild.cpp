/*
 * Builds ready-made UI objects in code, the richer helpers on top of simpler ones: MakeRect
 * creates the object, MakeImage and MakeText start from it, and MakeButton and MakeSlider start
 * from an image. Positions are local to the parent, and sizes directly below a canvas are in
 * canvas units.
 */
#include "UiBuild.h"

namespace wf::ui {

GameObject* MakeCanvas(const std::string& i_name, int i_sortingOrder) {
  GameObject* canvas = GameObject::Create(i_name);
  // Scales canvas units down to world units, so a child 100 wide covers 100 /
  // kCanvasUnitsPerWorldUnit in the world. z keeps its scale.
  canvas->_localScale = {1.0f / kCanvasUnitsPerWorldUnit, 1.0f / kCanvasUnitsPerWorldUnit, 1};
  canvas->_sortingOrder = i_sortingOrder;
  auto* rt = canvas->AddComponent<RectTransform>();
  rt->_size = {kCanvasWidth, kCanvasHeight};
  return canvas;
}

RectTransform* MakeRect(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size) {
  GameObject* o = GameObject::Create(i_name, i_parent);
  o->_localPosition = i_localPos;
  auto* rt = o->AddComponent<RectTransform>();
  rt->_size = i_size;
  return rt;
}

Image* MakeImage(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size, Color i_color,
                 const std::string& i_sprite) {
  RectTransform* rt = MakeRect(i_name, i_parent, i_localPos, i_size);
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->_color = i_color;
  img->_sprite = i_sprite;
  return img;
}

Text* MakeText(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size, const std::string& i_text,
               int i_fontSize, Color i_color, TextAnchor i_align) {
  RectTransform* rt = MakeRect(i_name, i_parent, i_localPos, i_size);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->_text = i_text;
  t->_fontSize = i_fontSize;
  t->_color = i_color;
  t->_alignment = i_align;
  return t;
}

Button* MakeButton(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size, const std::string& i_label,
                   int i_fontSize, Color i_color, const std::string& i_sprite) {
  Image* img = MakeImage(i_name, i_parent, i_localPos, i_size, i_color, i_sprite);
  auto* b = img->gameObject()->AddComponent<Button>();
  // An empty label adds no child; otherwise the text gets the button's full size at its origin.
  if (!i_label.empty()) MakeText("Label", img->gameObject(), {}, i_size, i_label, i_fontSize);
  return b;
}

Slider* MakeSlider(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size, float i_min, float i_max,
                   float i_value) {
  Image* track = MakeImage(i_name, i_parent, i_localPos, i_size, Color::Hex(0x3a4150));
  GameObject* o = track->gameObject();
  Image* fill = MakeImage("Fill", o, {}, i_size, Color::Hex(0x4fc3f7));
  // A square 1.6 times the track's height: 20 gives 32.
  Image* handle = MakeImage("Handle", o, {}, {i_size.y * 1.6f, i_size.y * 1.6f}, Color::Hex(0xffffff));
  auto* s = o->AddComponent<Slider>();
  s->_minValue = i_min;
  s->_maxValue = i_max;
  s->_fillRect = fill->gameObject()->GetComponent<RectTransform>();
  s->_handleRect = handle->gameObject()->GetComponent<RectTransform>();
  // Comes last, when the range and both rectangles the slider refers to are in place.
  s->SetValueWithoutNotify(i_value);
  return s;
}

}  // namespace wf::ui
