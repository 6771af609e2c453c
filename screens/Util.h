// Small helpers of the screens: the ad banner's height on this screen, emptying an object of its
// children, a comma-separated list of integers, and a world position as a canvas position.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace wf {

class Util {
 public:
  // The banner's height in pixels: 90, 50 or 32 density-independent units by the screen's height.
  static float GetADHeight();
  // Destroys every direct child of i_parent (gone at the end of the frame).
  static void DeleteAllChildren(GameObject* i_parent);
  // "3,5,8" with an addend of 1 → {4, 6, 9}; none for an empty text or any piece that is not a
  // whole number in the int32 range (an empty piece included): no partial list.
  static std::optional<std::vector<std::int32_t>> ParseStrToIntArray(const std::string& i_str, std::int32_t i_add = 0);
  // A world position as a point on the canvas, in canvas units from the canvas's centre.
  static Vec3 WorldPosToCanvasPos(const GameObject* i_canvas, Vec3 i_position);
};

}  // namespace wf
