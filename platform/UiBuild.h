// The one widget builder: the canvas and the common widgets, laid out in canvas units. Scene
// builders, the game-services overlay and the ad stand-ins all build their widgets through it.
#pragma once

#include <string>

#include "DrawList.h"
#include "GameObject.h"
#include "Widgets.h"

namespace wf::ui {

// The canvas: a root scaled so its children's local units are canvas units (100 per world
// unit), its reference point at the screen's centre, y upwards.
GameObject* MakeCanvas(const std::string& i_name, int i_sortingOrder = 0);

// A canvas point given from the top-left corner, y downwards, as a local position under the canvas.
inline Vec3 FromTopLeft(float i_x, float i_y) { return {i_x - 360.0f, 640.0f - i_y, 0}; }

RectTransform* MakeRect(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size);
Image* MakeImage(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size, Color i_color,
                 const std::string& i_sprite = "");
Text* MakeText(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size, const std::string& i_text,
               int i_fontSize, Color i_color = Color::White(), TextAnchor i_align = TextAnchor::MiddleCenter);
// A button: an image with a label child named "Label".
Button* MakeButton(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size, const std::string& i_label,
                   int i_fontSize, Color i_color, const std::string& i_sprite = "");
// A slider: a track image with children "Fill" and "Handle".
Slider* MakeSlider(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size, float i_min, float i_max,
                   float i_value);

}  // namespace wf::ui
