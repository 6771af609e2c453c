// A rectangle of whole output pixels (Math.h's Rect is the canvas's, in floats), with the few set
// operations the damage work needs. The engine's own type: the SDL layer converts it to SDL_Rect
// where it calls SDL.
#pragma once

#include <algorithm>

namespace wf {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;

  constexpr bool Empty() const { return w <= 0 || h <= 0; }
  constexpr int Right() const { return x + w; }
  constexpr int Bottom() const { return y + h; }
  constexpr long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
  constexpr bool operator==(const PixelRect&) const = default;
};

// Whether two rectangles share a pixel (an empty one meets nothing).
constexpr bool Meets(const PixelRect& i_a, const PixelRect& i_b) {
  return !i_a.Empty() && !i_b.Empty() && i_a.x < i_b.Right() && i_b.x < i_a.Right() && i_a.y < i_b.Bottom() &&
         i_b.y < i_a.Bottom();
}

// Whether i_inner lies wholly inside i_outer.
constexpr bool Holds(const PixelRect& i_outer, const PixelRect& i_inner) {
  return i_inner.x >= i_outer.x && i_inner.y >= i_outer.y && i_inner.Right() <= i_outer.Right() &&
         i_inner.Bottom() <= i_outer.Bottom();
}

// The smallest rectangle holding both.
constexpr PixelRect Union(const PixelRect& i_a, const PixelRect& i_b) {
  const int left = std::min(i_a.x, i_b.x), top = std::min(i_a.y, i_b.y);
  const int right = std::max(i_a.Right(), i_b.Right()), bottom = std::max(i_a.Bottom(), i_b.Bottom());
  return PixelRect{left, top, right - left, bottom - top};
}

// What the two share; all zero when they share nothing.
constexpr PixelRect Intersect(const PixelRect& i_a, const PixelRect& i_b) {
  if (!Meets(i_a, i_b)) return PixelRect{};
  const int left = std::max(i_a.x, i_b.x), top = std::max(i_a.y, i_b.y);
  const int right = std::min(i_a.Right(), i_b.Right()), bottom = std::min(i_a.Bottom(), i_b.Bottom());
  return PixelRect{left, top, right - left, bottom - top};
}

}  // namespace wf
