/*
 * Converts points between world units, the viewport's 0 to 1 range and canvas pixels by scaling
 * and shifting.
 */
#include "Camera.h"

#include "DrawList.h"

namespace wf {

Vec3 Camera::WorldToViewport(Vec3 i_world) {
  // World x 1.8 becomes (1.8 + 3.6) / 7.2 = 0.75.
  const float halfW = kCanvasWidth / kCanvasUnitsPerWorldUnit / 2, halfH = kCanvasHeight / kCanvasUnitsPerWorldUnit / 2;
  return {(i_world.x + halfW) / (2 * halfW), (i_world.y + halfH) / (2 * halfH), i_world.z};
}
Vec3 Camera::ViewportToWorld(Vec3 i_vp) {
  const float w = kCanvasWidth / kCanvasUnitsPerWorldUnit, h = kCanvasHeight / kCanvasUnitsPerWorldUnit;
  return {i_vp.x * w - w / 2, i_vp.y * h - h / 2, i_vp.z};
}
Vec3 Camera::CanvasToWorld(Vec2 i_canvas) {
  // y is flipped: canvas y 0 is world y 6.4.
  return {(i_canvas.x - kCanvasWidth / 2) / kCanvasUnitsPerWorldUnit, (kCanvasHeight / 2 - i_canvas.y) / kCanvasUnitsPerWorldUnit,
          0};
}

}  // namespace wf
