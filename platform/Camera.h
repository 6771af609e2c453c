// The camera's conversions between world units, its viewport and canvas pixels.
#pragma once

#include "DrawList.h"
#include "Math.h"

namespace wf {

// The one camera: orthographic, centred on the world origin, showing the whole canvas
// (7.2 × 12.8 world units, 100 canvas units per world unit).
class Camera {
 public:
  // Viewport coordinates: (0, 0) bottom-left, (1, 1) top-right of the canvas; z passes through.
  static Vec3 WorldToViewport(Vec3 i_world);
  static Vec3 ViewportToWorld(Vec3 i_viewport);
  // Canvas pixels (x right, y down) and world units.
  static Vec2 WorldToCanvas(Vec3 i_world) {  // in here: the draw list converts every corner it makes
    return {i_world.x * kCanvasUnitsPerWorldUnit + kCanvasWidth / 2, kCanvasHeight / 2 - i_world.y * kCanvasUnitsPerWorldUnit};
  }
  static Vec3 CanvasToWorld(Vec2 i_canvas);
};

}  // namespace wf
