// Where the 720:1280 canvas lands in an output of any size, in the output's whole pixels: what the
// damage work and the painter agree on before either looks at an item.
#pragma once

#include "platform/DrawList.h"
#include "platform/Math.h"
#include "platform/PixelRect.h"

namespace wf {

// The largest 720:1280 rectangle centred in the output, in output pixels, and how many output
// pixels one canvas pixel covers.
struct CanvasViewport {
  PixelRect rect{0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
  float scale = 1;

  bool operator==(const CanvasViewport& o) const { return scale == o.scale && rect == o.rect; }
};
CanvasViewport LetterboxViewport(int i_outputWidth, int i_outputHeight);
// A draw item's clip in output pixels, inside the viewport (empty when they do not meet).
PixelRect ClipToOutput(const ClipRect& i_clip, const CanvasViewport& i_viewport);
// An output pixel position (possibly in the bars) in canvas pixels.
Vec2 OutputToCanvas(Vec2 i_output, const CanvasViewport& i_viewport);

}  // namespace wf
