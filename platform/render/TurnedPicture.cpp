#include "platform/render/TurnedPicture.h"

#include <algorithm>
#include <cmath>

namespace wf {
namespace {

// A NaN on either side compares false, so corners that are not numbers fail the parallelogram test
// in FindTurnedQuad.
bool Near(float i_a, float i_b, float i_by) { return std::fabs(i_a - i_b) <= i_by; }

// A channel of a 32-bit pixel whose channels are whole bytes.
struct Channels {
  // Bit positions of the channels in a pixel; aShift has a meaning only while alpha is true.
  Uint32 rShift = 0, gShift = 0, bShift = 0, aShift = 0;
  bool alpha = false;
};

// Accepts four-byte formats whose red, green and blue keep all 8 bits (a loss of 0), since the
// loops read and write each channel with a shift and 0xff. On false, o_channels may be partly
// filled and must not be used.
bool ByteChannels(const SDL_PixelFormat* i_format, Channels& o_channels) {
  if (!i_format || i_format->BytesPerPixel != 4 || i_format->Rloss || i_format->Gloss || i_format->Bloss) return false;
  o_channels.rShift = i_format->Rshift;
  o_channels.gShift = i_format->Gshift;
  o_channels.bShift = i_format->Bshift;
  o_channels.alpha = i_format->Amask != 0;
  // Alpha loss counts only where there is an alpha mask; a format such as XRGB has no alpha bits
  // and still passes.
  if (o_channels.alpha && i_format->Aloss) return false;
  o_channels.aShift = i_format->Ashift;
  return true;
}

// Multiplies two channel values of 0 to 255 as fractions of 255, rounded to nearest: 128 and 128
// give (16384 + 127) / 255 = 64. A factor of 255 gives the other value back unchanged, so a white,
// opaque tint alters nothing.
Uint32 Times(Uint32 i_a, Uint32 i_b) { return (i_a * i_b + 127) / 255; }

// The x values (pixel indices) where i_scale·x + i_offset lies in [0, 1): a closed range that
// may be empty, widened by a pixel each way (every pixel is checked again).
void InRange(double i_scale, double i_offset, double& io_lo, double& io_hi) {
  if (i_scale == 0) {
    if (!(i_offset >= 0 && i_offset < 1)) io_hi = io_lo - 1;
    return;
  }
  double a = -i_offset / i_scale, b = (1 - i_offset) / i_scale;
  if (a > b) std::swap(a, b);
  io_lo = std::max(io_lo, std::floor(a) - 1);
  io_hi = std::min(io_hi, std::ceil(b) + 1);
}

}  // namespace

// Accepts exactly two triangles over four vertices that form a parallelogram, and writes the
// corners in order around it, so that corner 0 with its neighbours 1 and 3 gives the two edges
// Prepare needs. On false, o_quad may already have been written.
bool FindTurnedQuad(const SDL_Vertex* i_vertices, int i_vertexCount, const int* i_indices, int i_indexCount, TurnedQuad& o_quad) {
  if (!i_vertices || i_vertexCount != 4 || !i_indices || i_indexCount != 6) return false;
  for (int i = 0; i < 6; ++i)
    if (i_indices[i] < 0 || i_indices[i] > 3) return false;
  // The diagonal: the two corners both triangles share; the other two are the opposite corners.
  int shared[2], count = 0, only[2] = {-1, -1};
  // Indices 0 1 2, 0 2 3 share 0 and 2, which leaves 1 and 3 as the opposite corners.
  for (int a = 0; a < 3; ++a)
    for (int b = 3; b < 6; ++b)
      if (i_indices[a] == i_indices[b] && count < 2) shared[count++] = i_indices[a];
  // A triangle that repeats an index, such as 0 0 1, can match the same corner twice and is
  // refused here.
  if (count != 2 || shared[0] == shared[1]) return false;
  for (int k = 0; k < 2; ++k)
    for (int a = 3 * k; a < 3 * k + 3; ++a)
      if (i_indices[a] != shared[0] && i_indices[a] != shared[1]) only[k] = i_indices[a];
  // Still -1 means a triangle had no third corner of its own; equal values mean both triangles are
  // the same one, which covers half the shape.
  if (only[0] < 0 || only[1] < 0 || only[0] == only[1]) return false;
  // Shared and opposite corners alternate, so places 0 and 2 are one diagonal and 1 and 3 the
  // other. The test below and Prepare rely on this.
  const int order[4] = {shared[0], only[0], shared[1], only[1]};
  for (int i = 0; i < 4; ++i) {
    o_quad.pos[i] = i_vertices[order[i]].position;
    o_quad.uv[i] = i_vertices[order[i]].tex_coord;
  }
  // A parallelogram's diagonals halve each other, in place and in the picture.
  const SDL_FPoint* p = o_quad.pos;
  const SDL_FPoint* t = o_quad.uv;
  // Positions may be 0.01 pixel off. Texture coordinates are fractions of the picture, so their
  // tolerance is much smaller.
  return Near(p[0].x + p[2].x, p[1].x + p[3].x, 0.01f) && Near(p[0].y + p[2].y, p[1].y + p[3].y, 0.01f) &&
         Near(t[0].x + t[2].x, t[1].x + t[3].x, 1e-4f) && Near(t[0].y + t[2].y, t[1].y + t[3].y, 1e-4f);
}

bool DrawTurnedPicture(SDL_Surface* io_target, const SDL_Rect& i_clip, const SDL_Surface* i_picture, const TurnedQuad& i_quad,
                       SDL_Color i_tint, bool i_add) {
  Channels to, from;
  if (!io_target || !i_picture || !ByteChannels(io_target->format, to) || !ByteChannels(i_picture->format, from) || !from.alpha ||
      i_picture->w <= 0 || i_picture->h <= 0)
    return false;
  // p = corner 0 + s·edge 1 + t·edge 3; the quad holds 0 ≤ s < 1, 0 ≤ t < 1.
  const double x0 = i_quad.pos[0].x, y0 = i_quad.pos[0].y;
  const double e1x = i_quad.pos[1].x - x0, e1y = i_quad.pos[1].y - y0;
  const double e3x = i_quad.pos[3].x - x0, e3y = i_quad.pos[3].y - y0;
  const double det = e1x * e3y - e1y * e3x;
  if (!(std::fabs(det) > 1e-6)) return true;  // no area: nothing to draw
  const double u0 = i_quad.uv[0].x, v0 = i_quad.uv[0].y;
  const double du1 = i_quad.uv[1].x - u0, dv1 = i_quad.uv[1].y - v0;
  const double du3 = i_quad.uv[3].x - u0, dv3 = i_quad.uv[3].y - v0;
  const double sx = e3y / det, tx = -e1y / det;  // ds/dx, dt/dx

  SDL_Rect area{0, 0, 0, 0};
  const SDL_Rect whole{0, 0, io_target->w, io_target->h};
  if (!SDL_IntersectRect(&i_clip, &whole, &area)) return true;
  float top = i_quad.pos[0].y, bottom = top;
  for (const SDL_FPoint& c : i_quad.pos) {
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  const int yFirst = std::max(area.y, static_cast<int>(std::floor(top))),
            yEnd = std::min(area.y + area.h, static_cast<int>(std::ceil(bottom)) + 1);

  const bool locked = SDL_MUSTLOCK(io_target);
  if (locked && SDL_LockSurface(io_target) != 0) return false;
  const int pw = i_picture->w, ph = i_picture->h;
  const auto* texels = static_cast<const Uint8*>(i_picture->pixels);
  auto* pixels = static_cast<Uint8*>(io_target->pixels);
  const Uint32 tr = i_tint.r, tg = i_tint.g, tb = i_tint.b, ta = i_tint.a;
  // Along a row s, t and the picture's u, v grow by fixed amounts a pixel; each pixel's values are
  // worked out from its own x (not summed along the row), so a part drawn alone matches.
  const float sStep = static_cast<float>(sx), tStep = static_cast<float>(tx);
  const float uStep = static_cast<float>(sx * du1 + tx * du3), vStep = static_cast<float>(sx * dv1 + tx * dv3);
  const float fw = static_cast<float>(pw), fh = static_cast<float>(ph);
  for (int y = yFirst; y < yEnd; ++y) {
    const double dy = y + 0.5 - y0, dx0 = 0.5 - x0;
    // s and t along this row: s = sx·x + sRow, t = tx·x + tRow.
    const double sRow = (dx0 * e3y - dy * e3x) / det, tRow = (e1x * dy - e1y * dx0) / det;
    double lo = area.x, hi = area.x + area.w - 1;
    InRange(sx, sRow, lo, hi);
    InRange(tx, tRow, lo, hi);
    if (hi < lo) continue;
    const float s0 = static_cast<float>(sRow), t0 = static_cast<float>(tRow);
    const float uRow = static_cast<float>(u0 + sRow * du1 + tRow * du3), vRow = static_cast<float>(v0 + sRow * dv1 + tRow * dv3);
    auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * io_target->pitch);
    const int xEnd = static_cast<int>(std::min<double>(hi, area.x + area.w - 1));
    for (int x = static_cast<int>(std::max<double>(lo, area.x)); x <= xEnd; ++x) {
      const float fx = static_cast<float>(x);
      const float s = s0 + sStep * fx, t = t0 + tStep * fx;
      if (!(s >= 0 && s < 1 && t >= 0 && t < 1)) continue;
      // Whole texels by truncation (the point lies inside the picture up to rounding).
      const int px = std::min(pw - 1, std::max(0, static_cast<int>((uRow + uStep * fx) * fw)));
      const int py = std::min(ph - 1, std::max(0, static_cast<int>((vRow + vStep * fx) * fh)));
      const Uint32 texel = reinterpret_cast<const Uint32*>(texels + static_cast<std::ptrdiff_t>(py) * i_picture->pitch)[px];
      const Uint32 a = Times((texel >> from.aShift) & 0xff, ta);
      if (a == 0) continue;
      const Uint32 r = Times((texel >> from.rShift) & 0xff, tr), g = Times((texel >> from.gShift) & 0xff, tg),
                   b = Times((texel >> from.bShift) & 0xff, tb);
      const Uint32 d = row[x];
      const Uint32 dr = (d >> to.rShift) & 0xff, dg = (d >> to.gShift) & 0xff, db = (d >> to.bShift) & 0xff;
      Uint32 outR, outG, outB, outA = to.alpha ? (d >> to.aShift) & 0xff : 0;
      if (i_add) {
        outR = std::min<Uint32>(255, dr + Times(r, a));
        outG = std::min<Uint32>(255, dg + Times(g, a));
        outB = std::min<Uint32>(255, db + Times(b, a));
      } else {
        outR = (r * a + dr * (255 - a) + 127) / 255;
        outG = (g * a + dg * (255 - a) + 127) / 255;
        outB = (b * a + db * (255 - a) + 127) / 255;
        if (to.alpha) outA = a + Times(outA, 255 - a);
      }
      Uint32 out = (outR << to.rShift) | (outG << to.gShift) | (outB << to.bShift);
      if (to.alpha) out |= outA << to.aShift;
      else out |= d & ~((0xffu << to.rShift) | (0xffu << to.gShift) | (0xffu << to.bShift));
      row[x] = out;
    }
  }
  if (locked) SDL_UnlockSurface(io_target);
  return true;
}

}  // namespace wf
