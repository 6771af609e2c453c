#include "platform/render/SoftwareBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The blending loops are worked out twice on x86-64: for processors with AVX2 (16 pixels' 16-bit
// sums a step) and for any; the loader picks one. Elsewhere (the browser's build) once. (The
// loops are inlined into the functions so built, or they would be built once only.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define WF_WIDE_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define WF_WIDE_LOOPS
#endif

namespace wf {
namespace {

bool Near(float i_a, float i_b, float i_by) { return std::fabs(i_a - i_b) <= i_by; }

// A channel of a 32-bit pixel whose channels are whole bytes.
struct Channels {
  Uint32 rShift = 0, gShift = 0, bShift = 0, aShift = 0;
  bool alpha = false;
};

bool ByteChannels(const SDL_PixelFormat* i_format, Channels& o_channels) {
  if (!i_format || i_format->BytesPerPixel != 4 || i_format->Rloss || i_format->Gloss || i_format->Bloss) return false;
  o_channels.rShift = i_format->Rshift;
  o_channels.gShift = i_format->Gshift;
  o_channels.bShift = i_format->Bshift;
  o_channels.alpha = i_format->Amask != 0;
  if (o_channels.alpha && i_format->Aloss) return false;
  o_channels.aShift = i_format->Ashift;
  return true;
}

Uint32 Times(Uint32 i_a, Uint32 i_b) { return (i_a * i_b + 127) / 255; }

// A surface's pixels held while it lives, for a surface that must be locked to reach them.
class Locked {
 public:
  explicit Locked(SDL_Surface* i_surface)
      : _surface(SDL_MUSTLOCK(i_surface) ? i_surface : nullptr), _held(!_surface || SDL_LockSurface(_surface) == 0) {}
  ~Locked() {
    if (_surface && _held) SDL_UnlockSurface(_surface);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  bool Held() const { return _held; }

 private:
  SDL_Surface* _surface;
  bool _held;
};

}  // namespace

bool FindTurnedQuad(const SDL_Vertex* i_vertices, int i_vertexCount, const int* i_indices, int i_indexCount, TurnedQuad& o_quad) {
  if (!i_vertices || i_vertexCount != 4 || !i_indices || i_indexCount != 6) return false;
  for (int i = 0; i < 6; ++i)
    if (i_indices[i] < 0 || i_indices[i] > 3) return false;
  // The diagonal: the two corners both triangles share; the other two are the opposite corners.
  int shared[2], count = 0, only[2] = {-1, -1};
  for (int a = 0; a < 3; ++a)
    for (int b = 3; b < 6; ++b)
      if (i_indices[a] == i_indices[b] && count < 2) shared[count++] = i_indices[a];
  if (count != 2 || shared[0] == shared[1]) return false;
  for (int k = 0; k < 2; ++k)
    for (int a = 3 * k; a < 3 * k + 3; ++a)
      if (i_indices[a] != shared[0] && i_indices[a] != shared[1]) only[k] = i_indices[a];
  if (only[0] < 0 || only[1] < 0 || only[0] == only[1]) return false;
  const int order[4] = {shared[0], only[0], shared[1], only[1]};
  for (int i = 0; i < 4; ++i) {
    o_quad.pos[i] = i_vertices[order[i]].position;
    o_quad.uv[i] = i_vertices[order[i]].tex_coord;
  }
  // A parallelogram's diagonals halve each other, in place and in the picture.
  const SDL_FPoint* p = o_quad.pos;
  const SDL_FPoint* t = o_quad.uv;
  return Near(p[0].x + p[2].x, p[1].x + p[3].x, 0.01f) && Near(p[0].y + p[2].y, p[1].y + p[3].y, 0.01f) &&
         Near(t[0].x + t[2].x, t[1].x + t[3].x, 1e-4f) && Near(t[0].y + t[2].y, t[1].y + t[3].y, 1e-4f);
}

TurnedSource MakeTurnedSource(SDL_Surface* i_picture, bool i_oneColour) {
  TurnedSource out;
  if (!i_picture || i_picture->w <= 0 || i_picture->h <= 0) return out;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(i_picture, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return out;
  const std::size_t w = static_cast<std::size_t>(argb->w), h = static_cast<std::size_t>(argb->h);
  {
    const Locked pixels(argb);
    if (pixels.Held()) {
      out.argb.resize(w * h);
      for (std::size_t y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * static_cast<std::size_t>(argb->pitch));
        std::copy(row, row + w, out.argb.begin() + static_cast<std::ptrdiff_t>(y * w));
      }
    }
  }
  SDL_FreeSurface(argb);
  if (out.argb.empty()) return out;
  out.w = static_cast<int>(w);
  out.h = static_cast<int>(h);
  if (!i_oneColour) return out;
  // One colour: every texel that shows at all has the same red, green and blue.
  Uint32 rgb = 0;
  bool seen = false;
  for (Uint32 texel : out.argb) {
    if ((texel >> 24) == 0) continue;
    if (!seen) rgb = texel & 0xffffff;
    else if ((texel & 0xffffff) != rgb) return out;
    seen = true;
  }
  if (!seen) return out;
  out.alpha.resize(out.argb.size());
  std::transform(out.argb.begin(), out.argb.end(), out.alpha.begin(), [](Uint32 t) { return static_cast<Uint8>(t >> 24); });
  out.colour = SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
  std::vector<Uint32>().swap(out.argb);
  return out;
}

namespace {

// One turned draw, worked out once: where each row's s, t and texel column and row start and
// how they grow a pixel, in fixed point (32 bits of fraction).
struct TurnedDraw {
  SDL_Surface* target;
  SDL_Rect area;
  int yFirst, yEnd;
  double x0, y0, e1x, e1y, e3x, e3y, det, sx, tx;
  double u0, v0, du1, dv1, du3, dv3;
  const TurnedSource* picture;
  Channels to;
  Uint32 tr, tg, tb, ta;
  Uint8* coverage;  // kept instead of drawn: a byte a pixel of area, row after row
};

constexpr double kOne = 4294967296.0;  // 1.0 in fixed point
constexpr std::int64_t kWhole = std::int64_t{1} << 32;
std::int64_t Fixed(double i_value) { return static_cast<std::int64_t>(std::llround(i_value * kOne)); }

std::int64_t FloorDiv(std::int64_t i_a, std::int64_t i_b) {
  std::int64_t q = i_a / i_b;
  if (i_a % i_b != 0 && ((i_a < 0) != (i_b < 0))) --q;
  return q;
}
std::int64_t CeilDiv(std::int64_t i_a, std::int64_t i_b) {
  std::int64_t q = i_a / i_b;
  if (i_a % i_b != 0 && ((i_a < 0) == (i_b < 0))) ++q;
  return q;
}

// Narrows [io_lo, io_hi] to the x where i_start + i_step·x (fixed point) lies in [0, 1).
void InFixedRange(std::int64_t i_start, std::int64_t i_step, std::int64_t& io_lo, std::int64_t& io_hi) {
  if (i_step == 0) {
    if (i_start < 0 || i_start >= kWhole) io_hi = io_lo - 1;
    return;
  }
  // start + step·x ≥ 0 and start + step·x ≤ 1 − (one fixed-point step)
  const std::int64_t toZero = -i_start, toOne = kWhole - 1 - i_start;
  if (i_step > 0) {
    io_lo = std::max(io_lo, CeilDiv(toZero, i_step));
    io_hi = std::min(io_hi, FloorDiv(toOne, i_step));
  } else {
    io_lo = std::max(io_lo, CeilDiv(toOne, i_step));
    io_hi = std::min(io_hi, FloorDiv(toZero, i_step));
  }
}

// One tinted texel (r, g, b at alpha a) over the target pixel d: blended, or added.
template <bool kAdd, bool kAlpha>
inline Uint32 BlendPixel(Uint32 i_d, Uint32 i_r, Uint32 i_g, Uint32 i_b, Uint32 i_a, const Channels& i_to, Uint32 i_rgbMask) {
  const Uint32 dr = (i_d >> i_to.rShift) & 0xff, dg = (i_d >> i_to.gShift) & 0xff, db = (i_d >> i_to.bShift) & 0xff;
  Uint32 outR, outG, outB, outA = kAlpha ? (i_d >> i_to.aShift) & 0xff : 0;
  if constexpr (kAdd) {
    outR = std::min<Uint32>(255, dr + Times(i_r, i_a));
    outG = std::min<Uint32>(255, dg + Times(i_g, i_a));
    outB = std::min<Uint32>(255, db + Times(i_b, i_a));
  } else {
    outR = (i_r * i_a + dr * (255 - i_a) + 127) / 255;
    outG = (i_g * i_a + dg * (255 - i_a) + 127) / 255;
    outB = (i_b * i_a + db * (255 - i_a) + 127) / 255;
    if constexpr (kAlpha) outA = i_a + Times(outA, 255 - i_a);
  }
  Uint32 out = (outR << i_to.rShift) | (outG << i_to.gShift) | (outB << i_to.bShift);
  if constexpr (kAlpha) out |= outA << i_to.aShift;
  else out |= i_d & ~i_rgbMask;
  return out;
}

// The rows, for one kind of picture, of drawing and of target: each pixel's values are worked out
// from its own x (not summed along the row), so a part drawn alone matches the whole exactly.
template <bool kOneColour, bool kAdd, bool kAlpha, bool kCoverage = false>
void DrawRows(const TurnedDraw& i_d) {
  const TurnedSource& pic = *i_d.picture;
  const int pw = pic.w, ph = pic.h;
  const Channels to = i_d.to;
  auto* pixels = kCoverage ? nullptr : static_cast<Uint8*>(i_d.target->pixels);
  const std::int64_t sStep = Fixed(i_d.sx), tStep = Fixed(i_d.tx);
  const std::int64_t uStep = Fixed((i_d.sx * i_d.du1 + i_d.tx * i_d.du3) * pw),
                     vStep = Fixed((i_d.sx * i_d.dv1 + i_d.tx * i_d.dv3) * ph);
  const Uint32 rgbMask = (0xffu << to.rShift) | (0xffu << to.gShift) | (0xffu << to.bShift);
  // A picture of one colour: that colour tinted, the same for every texel.
  const Uint32 oneR = Times(pic.colour.r, i_d.tr), oneG = Times(pic.colour.g, i_d.tg), oneB = Times(pic.colour.b, i_d.tb);
  const Uint8* alphas = pic.alpha.data();
  const Uint32* texels = pic.argb.data();
  const Uint32 ta = i_d.ta;
  for (int y = i_d.yFirst; y < i_d.yEnd; ++y) {
    const double dy = y + 0.5 - i_d.y0, dx0 = 0.5 - i_d.x0;
    // s and t along this row: s = sx·x + sRow, t = tx·x + tRow.
    const double sRow = (dx0 * i_d.e3y - dy * i_d.e3x) / i_d.det, tRow = (i_d.e1x * dy - i_d.e1y * dx0) / i_d.det;
    const std::int64_t s0 = Fixed(sRow), t0 = Fixed(tRow);
    // The pixels of the row inside the quad, exactly: 0 ≤ s < 1 and 0 ≤ t < 1.
    std::int64_t lo = i_d.area.x, hi = i_d.area.x + i_d.area.w - 1;
    InFixedRange(s0, sStep, lo, hi);
    InFixedRange(t0, tStep, lo, hi);
    if (hi < lo) continue;
    const std::int64_t uRow = Fixed((i_d.u0 + sRow * i_d.du1 + tRow * i_d.du3) * pw),
                       vRow = Fixed((i_d.v0 + sRow * i_d.dv1 + tRow * i_d.dv3) * ph);
    auto* row = kCoverage ? nullptr : reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * i_d.target->pitch);
    Uint8* kept = kCoverage ? i_d.coverage + static_cast<std::ptrdiff_t>(y - i_d.area.y) * i_d.area.w : nullptr;
    const int xEnd = static_cast<int>(hi);
    for (int x = static_cast<int>(lo); x <= xEnd; ++x) {
      // Whole texels by truncation (the point lies inside the picture up to rounding).
      const int px = std::clamp(static_cast<int>((uRow + uStep * x) >> 32), 0, pw - 1);
      const int py = std::clamp(static_cast<int>((vRow + vStep * x) >> 32), 0, ph - 1);
      const std::size_t at = static_cast<std::size_t>(py) * static_cast<std::size_t>(pw) + static_cast<std::size_t>(px);
      Uint32 a, r, g, b;
      if constexpr (kOneColour) {
        a = Times(alphas[at], ta);
        if constexpr (kCoverage) {
          kept[x - i_d.area.x] = static_cast<Uint8>(a);
          continue;
        }
        if (a == 0) continue;
        r = oneR;
        g = oneG;
        b = oneB;
      } else {
        const Uint32 texel = texels[at];
        a = Times(texel >> 24, ta);
        if (a == 0) continue;
        r = Times((texel >> 16) & 0xff, i_d.tr);
        g = Times((texel >> 8) & 0xff, i_d.tg);
        b = Times(texel & 0xff, i_d.tb);
      }
      row[x] = BlendPixel<kAdd, kAlpha>(row[x], r, g, b, a, to, rgbMask);
    }
  }
}

// x / 255 rounded to nearest, exactly, for x up to 255 · 255 + 127 (no division: it vectorises).
inline Uint32 Div255(Uint32 i_x) {
  const Uint32 v = i_x + 127;
  return (v + 1 + (v >> 8)) >> 8;
}

// A run of coverage into a window's XRGB or ARGB pixels, channels where they are known and no
// branch: a pixel with no alpha keeps its colour exactly, so every pixel goes the same way.
template <bool kAlpha>
[[gnu::always_inline]] inline void BlendRunArgb(Uint32* io_row, const Uint8* i_alpha, int i_w, SDL_Color i_colour) {
  const Uint32 r = i_colour.r, g = i_colour.g, b = i_colour.b;
  for (int x = 0; x < i_w; ++x) {
    // Every sum fits 16 bits (255 · a + 255 · (255 − a)), so the sums are worked in 16-bit lanes.
    const Uint16 a = i_alpha[x], ia = static_cast<Uint16>(255 - a);
    const Uint32 d = io_row[x];
    const auto channel = [a, ia](Uint32 i_from, Uint32 i_to) {
      const auto sum = static_cast<Uint16>(static_cast<Uint16>(i_from * a) + static_cast<Uint16>(i_to * ia) + 127);
      return static_cast<Uint16>((sum + 1 + (sum >> 8)) >> 8);
    };
    const Uint32 outR = channel(r, (d >> 16) & 0xff), outG = channel(g, (d >> 8) & 0xff), outB = channel(b, d & 0xff);
    const Uint32 top = kAlpha ? (a + Div255((d >> 24) * ia)) << 24 : d & 0xff000000u;
    io_row[x] = top | (outR << 16) | (outG << 8) | outB;
  }
}

// The same for any order of byte channels, as a one-colour picture's texel blends it.
template <bool kAlpha>
void BlendRun(Uint32* io_row, const Channels& i_to, const Uint8* i_alpha, int i_w, SDL_Color i_colour) {
  const Channels to = i_to;
  const Uint32 r = i_colour.r, g = i_colour.g, b = i_colour.b;
  const Uint32 rgbMask = (0xffu << to.rShift) | (0xffu << to.gShift) | (0xffu << to.bShift);
  for (int x = 0; x < i_w; ++x) {
    const Uint32 a = i_alpha[x];
    if (a == 0) continue;
    const Uint32 d = io_row[x];
    const Uint32 dr = (d >> to.rShift) & 0xff, dg = (d >> to.gShift) & 0xff, db = (d >> to.bShift) & 0xff;
    const Uint32 outR = (r * a + dr * (255 - a) + 127) / 255, outG = (g * a + dg * (255 - a) + 127) / 255,
                 outB = (b * a + db * (255 - a) + 127) / 255;
    Uint32 out = (outR << to.rShift) | (outG << to.gShift) | (outB << to.bShift);
    if constexpr (kAlpha) out |= (a + Times((d >> to.aShift) & 0xff, 255 - a)) << to.aShift;
    else out |= d & ~rgbMask;
    io_row[x] = out;
  }
}

template <bool kOneColour>
void DrawRowsOf(const TurnedDraw& i_d, bool i_add) {
  if (i_add) i_d.to.alpha ? DrawRows<kOneColour, true, true>(i_d) : DrawRows<kOneColour, true, false>(i_d);
  else i_d.to.alpha ? DrawRows<kOneColour, false, true>(i_d) : DrawRows<kOneColour, false, false>(i_d);
}

enum class Prepared { kBroken, kNothing, kReady };

// Works out a turned draw of the picture onto i_clip inside an output of i_bounds.
Prepared Prepare(const SDL_Rect& i_bounds, const SDL_Rect& i_clip, const TurnedSource& i_picture, const TurnedQuad& i_quad,
                 SDL_Color i_tint, TurnedDraw& o_d) {
  TurnedDraw& d = o_d;
  if (i_picture.w <= 0 || i_picture.h <= 0 ||
      (i_picture.OneColour() ? i_picture.alpha.size() : i_picture.argb.size()) !=
          static_cast<std::size_t>(i_picture.w) * static_cast<std::size_t>(i_picture.h))
    return Prepared::kBroken;
  // p = corner 0 + s·edge 1 + t·edge 3; the quad holds 0 ≤ s < 1, 0 ≤ t < 1.
  d.x0 = i_quad.pos[0].x;
  d.y0 = i_quad.pos[0].y;
  d.e1x = i_quad.pos[1].x - d.x0;
  d.e1y = i_quad.pos[1].y - d.y0;
  d.e3x = i_quad.pos[3].x - d.x0;
  d.e3y = i_quad.pos[3].y - d.y0;
  d.det = d.e1x * d.e3y - d.e1y * d.e3x;
  if (!(std::fabs(d.det) > 1e-6)) return Prepared::kNothing;  // no area
  d.u0 = i_quad.uv[0].x;
  d.v0 = i_quad.uv[0].y;
  d.du1 = i_quad.uv[1].x - d.u0;
  d.dv1 = i_quad.uv[1].y - d.v0;
  d.du3 = i_quad.uv[3].x - d.u0;
  d.dv3 = i_quad.uv[3].y - d.v0;
  d.sx = d.e3y / d.det;   // ds/dx
  d.tx = -d.e1y / d.det;  // dt/dx
  if (!SDL_IntersectRect(&i_clip, &i_bounds, &d.area)) return Prepared::kNothing;
  float top = i_quad.pos[0].y, bottom = top;
  for (const SDL_FPoint& c : i_quad.pos) {
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  d.yFirst = std::max(d.area.y, static_cast<int>(std::floor(top)));
  d.yEnd = std::min(d.area.y + d.area.h, static_cast<int>(std::ceil(bottom)) + 1);
  d.picture = &i_picture;
  d.tr = i_tint.r;
  d.tg = i_tint.g;
  d.tb = i_tint.b;
  d.ta = i_tint.a;
  return Prepared::kReady;
}

}  // namespace

bool DrawTurnedPicture(SDL_Surface* io_target, const SDL_Rect& i_clip, const TurnedSource& i_picture, const TurnedQuad& i_quad,
                       SDL_Color i_tint, bool i_add) {
  TurnedDraw d{};
  if (!io_target || !ByteChannels(io_target->format, d.to)) return false;
  const Prepared prepared = Prepare(SDL_Rect{0, 0, io_target->w, io_target->h}, i_clip, i_picture, i_quad, i_tint, d);
  if (prepared != Prepared::kReady) return prepared == Prepared::kNothing;
  d.target = io_target;
  const Locked pixels(io_target);
  if (!pixels.Held()) return false;
  if (i_picture.OneColour()) DrawRowsOf<true>(d, i_add);
  else DrawRowsOf<false>(d, i_add);
  return true;
}

namespace {

// x / 255 rounded to nearest for x up to 255 · 255, in 16 bits (so the loop works 8 pixels a step).
inline Uint16 Div255Short(Uint16 i_x) {
  const auto v = static_cast<Uint16>(i_x + 127);
  return static_cast<Uint16>(static_cast<Uint16>(v + 1 + (v >> 8)) >> 8);
}
inline Uint16 TimesShort(Uint16 i_a, Uint16 i_b) { return Div255Short(static_cast<Uint16>(i_a * i_b)); }

// Upright rows, texel for pixel. Written without a branch per pixel (an alpha of 0 leaves a
// pixel exactly as it was) and with every sum in 16 bits, so the loop vectorises; a window's
// XRGB or ARGB pixels (kArgb) have their channels where they are known.
// An opaque row of a picture drawn untinted (a stone, a panel's middle) covers what is under it:
// its texels' colours go in as they are, which is what UprightRows' blend gives for them. False,
// writing nothing, when a texel of the row lets anything through.
template <bool kAlpha>
[[gnu::always_inline]] inline bool CopyOpaqueRow(Uint32* io_row, const Uint32* i_texels, int i_w, Uint32 i_rShift,
                                                 Uint32 i_gShift, Uint32 i_bShift, Uint32 i_aShift) {
  Uint32 all = 0xff000000u;
  for (int x = 0; x < i_w; ++x) all &= i_texels[x];
  if ((all >> 24) != 0xff) return false;
  const Uint32 rgbMask = (0xffu << i_rShift) | (0xffu << i_gShift) | (0xffu << i_bShift);
  const Uint32 top = kAlpha ? 0xffu << i_aShift : 0;
  for (int x = 0; x < i_w; ++x) {
    const Uint32 texel = i_texels[x];
    const Uint32 rgb = (((texel >> 16) & 0xff) << i_rShift) | (((texel >> 8) & 0xff) << i_gShift) | ((texel & 0xff) << i_bShift);
    io_row[x] = rgb | (kAlpha ? top : io_row[x] & ~rgbMask);
  }
  return true;
}

template <bool kOneColour, bool kAlpha, bool kArgb>
[[gnu::always_inline]] inline void UprightRows(SDL_Surface* io_target, const Channels& i_to, const TurnedSource& i_picture,
                                               const SDL_Rect& i_from, const SDL_Rect& i_area, SDL_Color i_tint) {
  const Uint32 rShift = kArgb ? 16 : i_to.rShift, gShift = kArgb ? 8 : i_to.gShift, bShift = kArgb ? 0 : i_to.bShift,
               aShift = kArgb ? 24 : i_to.aShift;
  const Uint32 rgbMask = (0xffu << rShift) | (0xffu << gShift) | (0xffu << bShift);
  const Uint16 tr = i_tint.r, tg = i_tint.g, tb = i_tint.b, ta = i_tint.a;
  const Uint16 oneR = TimesShort(i_picture.colour.r, tr), oneG = TimesShort(i_picture.colour.g, tg),
               oneB = TimesShort(i_picture.colour.b, tb);
  auto* pixels = static_cast<Uint8*>(io_target->pixels);
  const std::size_t pw = static_cast<std::size_t>(i_picture.w);
  const int w = i_area.w;
  const bool untinted = tr == 255 && tg == 255 && tb == 255 && ta == 255;
  for (int y = 0; y < i_area.h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(i_area.y + y) * io_target->pitch) + i_area.x;
    const std::size_t at = static_cast<std::size_t>(i_from.y + y) * pw + static_cast<std::size_t>(i_from.x);
    const Uint8* alphas = kOneColour ? i_picture.alpha.data() + at : nullptr;
    const Uint32* texels = kOneColour ? nullptr : i_picture.argb.data() + at;
    if constexpr (!kOneColour)
      if (untinted && CopyOpaqueRow<kAlpha>(row, texels, w, rShift, gShift, bShift, aShift)) continue;
    for (int x = 0; x < w; ++x) {
      Uint16 a, r, g, b;
      if constexpr (kOneColour) {
        a = TimesShort(alphas[x], ta);
        r = oneR;
        g = oneG;
        b = oneB;
      } else {
        const Uint32 texel = texels[x];
        a = TimesShort(static_cast<Uint16>(texel >> 24), ta);
        r = TimesShort(static_cast<Uint16>((texel >> 16) & 0xff), tr);
        g = TimesShort(static_cast<Uint16>((texel >> 8) & 0xff), tg);
        b = TimesShort(static_cast<Uint16>(texel & 0xff), tb);
      }
      const Uint32 d = row[x];
      const auto ia = static_cast<Uint16>(255 - a);
      const auto channel = [a, ia, d](Uint16 i_value, Uint32 i_shift) {
        const auto under = static_cast<Uint16>((d >> i_shift) & 0xff);
        return static_cast<Uint32>(
            Div255Short(static_cast<Uint16>(static_cast<Uint16>(i_value * a) + static_cast<Uint16>(under * ia))));
      };
      Uint32 out = (channel(r, rShift) << rShift) | (channel(g, gShift) << gShift) | (channel(b, bShift) << bShift);
      if constexpr (kAlpha) out |= static_cast<Uint32>(a + TimesShort(static_cast<Uint16>((d >> aShift) & 0xff), ia)) << aShift;
      else out |= d & ~rgbMask;
      row[x] = out;
    }
  }
}

// The hit flash: the tinted texels added on, rarely drawn.
void UprightAdd(SDL_Surface* io_target, const Channels& i_to, const TurnedSource& i_picture, const SDL_Rect& i_from,
                const SDL_Rect& i_area, SDL_Color i_tint) {
  auto* pixels = static_cast<Uint8*>(io_target->pixels);
  const std::size_t pw = static_cast<std::size_t>(i_picture.w);
  for (int y = 0; y < i_area.h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(i_area.y + y) * io_target->pitch) + i_area.x;
    for (int x = 0; x < i_area.w; ++x) {
      const std::size_t at = static_cast<std::size_t>(i_from.y + y) * pw + static_cast<std::size_t>(i_from.x + x);
      Uint32 a, r, g, b;
      if (i_picture.OneColour()) {
        a = Times(i_picture.alpha[at], i_tint.a);
        r = Times(i_picture.colour.r, i_tint.r);
        g = Times(i_picture.colour.g, i_tint.g);
        b = Times(i_picture.colour.b, i_tint.b);
      } else {
        const Uint32 texel = i_picture.argb[at];
        a = Times(texel >> 24, i_tint.a);
        r = Times((texel >> 16) & 0xff, i_tint.r);
        g = Times((texel >> 8) & 0xff, i_tint.g);
        b = Times(texel & 0xff, i_tint.b);
      }
      if (a == 0) continue;
      const Uint32 d = row[x];
      const auto add = [a, d](Uint32 i_value, Uint32 i_shift) {
        return std::min<Uint32>(255, ((d >> i_shift) & 0xff) + Times(i_value, a)) << i_shift;
      };
      const Uint32 rgbMask = (0xffu << i_to.rShift) | (0xffu << i_to.gShift) | (0xffu << i_to.bShift);
      row[x] = add(r, i_to.rShift) | add(g, i_to.gShift) | add(b, i_to.bShift) | (d & ~rgbMask);
    }
  }
}

}  // namespace

bool BlitsDirectInto(const SDL_Surface* i_target) {
  Channels to;
  return i_target && ByteChannels(i_target->format, to);
}

WF_WIDE_LOOPS bool DrawUprightPicture(SDL_Surface* io_target, const SDL_Rect& i_clip, const TurnedSource& i_picture,
                                      const SDL_Rect& i_part, SDL_Point i_at, SDL_Color i_tint, bool i_add) {
  Channels to;
  if (!io_target || !ByteChannels(io_target->format, to)) return false;
  if (i_picture.w <= 0 || i_picture.h <= 0 ||
      (i_picture.OneColour() ? i_picture.alpha.size() : i_picture.argb.size()) !=
          static_cast<std::size_t>(i_picture.w) * static_cast<std::size_t>(i_picture.h))
    return false;
  if (i_part.x < 0 || i_part.y < 0 || i_part.w <= 0 || i_part.h <= 0 || i_part.x + i_part.w > i_picture.w ||
      i_part.y + i_part.h > i_picture.h)
    return false;
  const SDL_Rect bounds{0, 0, io_target->w, io_target->h}, placed{i_at.x, i_at.y, i_part.w, i_part.h};
  SDL_Rect inside, area;
  if (!SDL_IntersectRect(&i_clip, &bounds, &inside) || !SDL_IntersectRect(&placed, &inside, &area)) return true;
  const SDL_Rect from{i_part.x + (area.x - i_at.x), i_part.y + (area.y - i_at.y), area.w, area.h};
  const Locked pixels(io_target);
  if (!pixels.Held()) return false;
  const bool argb = to.rShift == 16 && to.gShift == 8 && to.bShift == 0 && (!to.alpha || to.aShift == 24);
  const bool one = i_picture.OneColour();
  if (i_add) UprightAdd(io_target, to, i_picture, from, area, i_tint);
  else if (argb && one)
    to.alpha ? UprightRows<true, true, true>(io_target, to, i_picture, from, area, i_tint)
             : UprightRows<true, false, true>(io_target, to, i_picture, from, area, i_tint);
  else if (argb)
    to.alpha ? UprightRows<false, true, true>(io_target, to, i_picture, from, area, i_tint)
             : UprightRows<false, false, true>(io_target, to, i_picture, from, area, i_tint);
  else if (one)
    to.alpha ? UprightRows<true, true, false>(io_target, to, i_picture, from, area, i_tint)
             : UprightRows<true, false, false>(io_target, to, i_picture, from, area, i_tint);
  else
    to.alpha ? UprightRows<false, true, false>(io_target, to, i_picture, from, area, i_tint)
             : UprightRows<false, false, false>(io_target, to, i_picture, from, area, i_tint);
  return true;
}

bool TurnedCoverage(const SDL_Rect& i_bounds, const SDL_Rect& i_clip, const TurnedSource& i_picture, const TurnedQuad& i_quad,
                    Uint8 i_tintAlpha, SDL_Rect& o_area, std::vector<Uint8>& o_alpha) {
  TurnedDraw d{};
  o_alpha.clear();
  o_area = SDL_Rect{0, 0, 0, 0};
  if (!i_picture.OneColour()) return false;
  const Prepared prepared = Prepare(i_bounds, i_clip, i_picture, i_quad, SDL_Color{255, 255, 255, i_tintAlpha}, d);
  if (prepared == Prepared::kBroken) return false;
  if (prepared == Prepared::kNothing) return true;
  o_area = d.area;
  o_alpha.assign(static_cast<std::size_t>(d.area.w) * static_cast<std::size_t>(d.area.h), 0);
  d.coverage = o_alpha.data();
  DrawRows<true, false, false, true>(d);
  return true;
}

SDL_Color TintedColour(const TurnedSource& i_picture, SDL_Color i_tint) {
  return SDL_Color{static_cast<Uint8>(Times(i_picture.colour.r, i_tint.r)),
                   static_cast<Uint8>(Times(i_picture.colour.g, i_tint.g)),
                   static_cast<Uint8>(Times(i_picture.colour.b, i_tint.b)), 255};
}

CoverageRuns PackCoverage(const SDL_Rect& i_area, const std::vector<Uint8>& i_alpha) {
  CoverageRuns out;
  out.area = i_area;
  if (i_area.w <= 0 || i_area.h <= 0 || i_alpha.size() != static_cast<std::size_t>(i_area.w) * static_cast<std::size_t>(i_area.h))
    return out;
  for (int y = 0; y < i_area.h; ++y) {
    const Uint8* row = i_alpha.data() + static_cast<std::ptrdiff_t>(y) * i_area.w;
    int x = 0;
    while (x < i_area.w) {
      while (x < i_area.w && row[x] == 0) ++x;
      if (x == i_area.w) break;
      // A run goes on over gaps shorter than kCoverageGap; it ends at its last alpha that blends.
      const int first = x;
      int last = x, zeros = 0;
      for (; x < i_area.w && zeros < kCoverageGap; ++x) {
        if (row[x] != 0) {
          last = x;
          zeros = 0;
        } else {
          ++zeros;
        }
      }
      out.runs.push_back(CoverageRuns::Run{i_area.x + first, i_area.y + y, last + 1 - first, out.alpha.size()});
      out.alpha.insert(out.alpha.end(), row + first, row + last + 1);
      x = last + 1;
    }
  }
  out.alpha.shrink_to_fit();
  out.runs.shrink_to_fit();
  return out;
}

WF_WIDE_LOOPS bool BlendCoverage(SDL_Surface* io_target, const CoverageRuns& i_coverage, SDL_Color i_colour) {
  Channels to;
  if (!io_target || !ByteChannels(io_target->format, to)) return false;
  const SDL_Rect& area = i_coverage.area;
  if (i_coverage.runs.empty()) return true;
  if (area.x < 0 || area.y < 0 || area.x + area.w > io_target->w || area.y + area.h > io_target->h) return false;
  for (const CoverageRuns::Run& run : i_coverage.runs)
    if (run.w <= 0 || run.x < area.x || run.y < area.y || run.x + run.w > area.x + area.w || run.y >= area.y + area.h ||
        run.at > i_coverage.alpha.size() || static_cast<std::size_t>(run.w) > i_coverage.alpha.size() - run.at)
      return false;
  const Locked pixels(io_target);
  if (!pixels.Held()) return false;
  const bool argb = to.rShift == 16 && to.gShift == 8 && to.bShift == 0 && (!to.alpha || to.aShift == 24);
  auto* bytes = static_cast<Uint8*>(io_target->pixels);
  for (const CoverageRuns::Run& run : i_coverage.runs) {
    Uint32* row = reinterpret_cast<Uint32*>(bytes + static_cast<std::ptrdiff_t>(run.y) * io_target->pitch) + run.x;
    const Uint8* alpha = i_coverage.alpha.data() + run.at;
    if (argb && to.alpha) BlendRunArgb<true>(row, alpha, run.w, i_colour);
    else if (argb) BlendRunArgb<false>(row, alpha, run.w, i_colour);
    else if (to.alpha) BlendRun<true>(row, to, alpha, run.w, i_colour);
    else BlendRun<false>(row, to, alpha, run.w, i_colour);
  }
  return true;
}

}  // namespace wf
