/*
 * Fits the canvas into an output at one scale for both axes, then uses that rectangle and scale to
 * map clips to output pixels and output positions back to the canvas.
 */
#include "platform/present/Viewport.h"

#include <algorithm>
#include <cmath>

namespace wf {

PixelRect ClipToOutput(const ClipRect& i_clip, const CanvasViewport& i_viewport) {
  // Whole output pixels that the clip touches, kept inside the viewport.
  const float ox = static_cast<float>(i_viewport.rect.x), oy = static_cast<float>(i_viewport.rect.y);
  // Left and top round down, right and bottom up, so partly touched pixels count: at scale 1.5 and
  // origin 0, a clip from 1 to 3 gives 1 to 5.
  const int left = std::max(i_viewport.rect.x, static_cast<int>(std::floor(ox + i_clip.x * i_viewport.scale)));
  const int top = std::max(i_viewport.rect.y, static_cast<int>(std::floor(oy + i_clip.y * i_viewport.scale)));
  const int right = std::min(i_viewport.rect.x + i_viewport.rect.w,
                             static_cast<int>(std::ceil(ox + i_clip.xMax() * i_viewport.scale)));
  const int bottom = std::min(i_viewport.rect.y + i_viewport.rect.h,
                              static_cast<int>(std::ceil(oy + i_clip.yMax() * i_viewport.scale)));
  // A clip beyond the viewport leaves right below left; the size then becomes 0, not negative.
  return PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

CanvasViewport LetterboxViewport(int i_outputWidth, int i_outputHeight) {
  CanvasViewport viewport;
  if (i_outputWidth <= 0 || i_outputHeight <= 0) {
    viewport.rect = PixelRect{0, 0, 0, 0};
    viewport.scale = 0;
    return viewport;
  }
  const float scale = std::min(static_cast<float>(i_outputWidth) / kCanvasWidth,
                               static_cast<float>(i_outputHeight) / kCanvasHeight);
  const int width = std::min(i_outputWidth, static_cast<int>(std::lround(kCanvasWidth * scale)));
  const int height = std::min(i_outputHeight, static_cast<int>(std::lround(kCanvasHeight * scale)));
  // A 1000 by 1280 output gives scale 1, width 720 and x 140; an odd spare pixel goes right or
  // below.
  viewport.rect = PixelRect{(i_outputWidth - width) / 2, (i_outputHeight - height) / 2, width, height};
  viewport.scale = scale;
  return viewport;
}

Vec2 OutputToCanvas(Vec2 i_output, const CanvasViewport& i_viewport) {
  // LetterboxViewport gives scale 0 for an empty output, which must not be divided by.
  if (i_viewport.scale <= 0) return {};
  return {(i_output.x - static_cast<float>(i_viewport.rect.x)) / i_viewport.scale,
          (i_output.y - static_cast<float>(i_viewport.rect.y)) / i_viewport.scale};
}

}  // namespace wf
