// What one frame shows, as a backend-neutral list: textured triangle meshes and text runs, in
// drawing order, in canvas pixels (x to the right, y downwards, 0 … 720 by 0 … 1280).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FontFace.h"
#include "InlineVector.h"
#include "Math.h"

namespace wf {

inline constexpr float kCanvasWidth = 720;
inline constexpr float kCanvasHeight = 1280;
inline constexpr float kCanvasUnitsPerWorldUnit = 100;

struct DrawVertex {
  Vec2 pos;  // canvas pixels
  Vec2 uv;   // 0 … 1 over the picture
  bool operator==(const DrawVertex&) const = default;
};

struct DrawMesh {
  std::string picture;                   // resource name of the picture; empty: plain colour
  InlineVector<DrawVertex, 4> vertices;  // a quad's corners kept in the item
  InlineVector<int, 6> indices;          // triangles
  Color color;                           // multiplies the picture
  bool flash = false;                    // drawn a second time, added, for the hit flash
  bool operator==(const DrawMesh&) const = default;
};

struct DrawText {
  std::string text;  // one run of UTF-8 text on one line, no markup
  int fontSize = 0;  // the size the font is rasterised at (canvas pixels)
  FontFace font = FontFace::Bold;
  float scale = 1;  // further scale of the rasterised run (animated labels)
  Vec2 pos;         // top-left corner of the run's line box, canvas pixels
  Color color;
  bool outline = false;
  Color outlineColor;
  float outlineWidth = 0;  // canvas pixels, before scale
  bool operator==(const DrawText&) const = default;
};

// A rectangle items are clipped to: canvas pixels, top-left corner and size.
struct ClipRect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr bool operator==(const ClipRect&) const = default;
};

// What every item has comes first, then a picture's part and then a label's: an item of either
// kind is written and compared on as few cache lines as it can be.
struct DrawItem {
  enum class Kind : std::uint8_t { Mesh, Text } kind = Kind::Mesh;
  bool clipped = false;  // drawn only inside clip (a scrolling list's viewport)
  // The widget's redraw-rate hint: when only such items changed, a window need show the change no
  // more often than this many times a second (0: every frame it changes).
  std::uint8_t redrawRate = 0;
  ClipRect clip;
  DrawMesh mesh;
  DrawText text;
  bool operator==(const DrawItem&) const = default;
};

// Two lists are equal when they would put the same pixels on screen: every field of every item,
// floats compared exactly (a still screen builds the very same numbers frame after frame). A
// window presents a frame only when its list differs from the one shown last.
struct DrawList {
  Color clearColor{0.08f, 0.09f, 0.13f, 1};
  std::vector<DrawItem> items;
  bool operator==(const DrawList&) const = default;
};

}  // namespace wf
