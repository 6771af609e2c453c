// make_pictures: draws every picture Wordfuse uses (block faces, selection
// frames, item icons, stone, cells, effects, keyboard keys, UI parts, screen
// icons, look-ahead marks, medals, glows and the title plate) and writes them
// as RGBA PNG files.
//
// Build:  CMake target `make_pictures` (links SDL2 and SDL2_image), or by hand:
//   g++ -std=c++20 -O2 tools/make_pictures.cpp
//       $(pkg-config --cflags --libs sdl2 SDL2_image) -o make_pictures
//   (one command line)
// Run:    make_pictures <out-data-dir> [--sheet FILE]
//   writes <out-data-dir>/Pictures/*.png and <out-data-dir>/Pictures/LICENSE.txt;
//   --sheet FILE also writes one PNG showing all pictures (and a few of them
//   layered as the game layers them) on a dark background, for checking by eye.
//
// Every pixel is computed here from signed-distance shapes (distance in
// pixels, negative inside) with about one pixel of anti-aliasing, so the
// output depends on nothing but this file and is the same on every run.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------- maths --

struct V2 {
    double x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, double s) { return {a.x * s, a.y * s}; }
double dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
double len(V2 a) { return std::sqrt(dot(a, a)); }
V2 rotate(V2 a, double ang) {
    const double c = std::cos(ang), s = std::sin(ang);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
V2 polar(V2 centre, double r, double ang) {
    return {centre.x + r * std::cos(ang), centre.y + r * std::sin(ang)};
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smoothstep(double e0, double e1, double v) {
    const double t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Straight (not premultiplied) colour, components 0..1.
struct Col {
    double r = 0, g = 0, b = 0, a = 0;
};
Col rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
Col mix(Col p, Col q, double t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
}
Col withAlpha(Col c, double a) { return {c.r, c.g, c.b, a}; }
Col lighten(Col c, double t) { return mix(c, withAlpha(rgb(255, 255, 255), c.a), t); }
Col darken(Col c, double t) { return mix(c, withAlpha(rgb(0, 0, 0), c.a), t); }
Col hsv(double h, double s, double v, double a = 1.0) {
    h = std::fmod(h, 1.0);
    if (h < 0) h += 1.0;
    const double i = std::floor(h * 6), f = h * 6 - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (static_cast<int>(i) % 6) {
        case 0: return {v, t, p, a};
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        default: return {v, p, q, a};
    }
}

// Small deterministic hash noise for rock texture and ragged edges.
uint32_t hash2(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
double valueNoise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = x - fx, ty = y - fy;
    auto corner = [&](int dx, int dy) {
        return (hash2(ix + dx, iy + dy, seed) & 0xffffff) / 16777215.0;
    };
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    const double bot = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return top + (bot - top) * sy;
}
double fbm(double x, double y, uint32_t seed, int octaves = 4) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + static_cast<uint32_t>(i) * 17u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

struct Rng {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};

// --------------------------------------------------------------- shapes --

using Sdf = std::function<double(V2)>;

double sdCircle(V2 p, V2 c, double r) { return len(p - c) - r; }

double sdRoundBox(V2 p, V2 c, V2 half, double radius) {
    const V2 q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
    const V2 outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
    return len(outside) + std::min(std::max(q.x, q.y), 0.0) - radius;
}

double sdSegment(V2 p, V2 a, V2 b) {
    const V2 pa = p - a, ba = b - a;
    const double h = clamp01(dot(pa, ba) / dot(ba, ba));
    return len(pa - ba * h);
}

double sdPolyline(V2 p, const std::vector<V2>& pts) {
    double d = 1e9;
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, sdSegment(p, pts[i - 1], pts[i]));
    return d;
}

// Exact distance to a closed polygon (any simple polygon, either winding).
double sdPolygon(V2 p, const std::vector<V2>& v) {
    double d = dot(p - v[0], p - v[0]);
    double s = 1.0;
    const size_t n = v.size();
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const V2 b = w - e * clamp01(dot(w, e) / dot(e, e));
        d = std::min(d, dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<V2> regularPolygon(V2 c, double r, int n, double rot) {
    std::vector<V2> v;
    for (int i = 0; i < n; ++i) v.push_back(polar(c, r, rot + 2 * kPi * i / n));
    return v;
}

std::vector<V2> starPolygon(V2 c, double outer, double inner, int points, double rot) {
    std::vector<V2> v;
    for (int i = 0; i < 2 * points; ++i)
        v.push_back(polar(c, (i % 2 == 0) ? outer : inner, rot + kPi * i / points));
    return v;
}

std::vector<V2> quadBezier(V2 a, V2 ctrl, V2 b, int steps) {
    std::vector<V2> pts;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        pts.push_back(a * (u * u) + ctrl * (2 * u * t) + b * (t * t));
    }
    return pts;
}

Sdf offset(Sdf s, double r) {
    return [s, r](V2 p) { return s(p) - r; };
}
Sdf unite(Sdf a, Sdf b) {
    return [a, b](V2 p) { return std::min(a(p), b(p)); };
}
Sdf shell(Sdf s, double centreOffset, double halfWidth) {
    return [s, centreOffset, halfWidth](V2 p) { return std::abs(s(p) - centreOffset) - halfWidth; };
}

// --------------------------------------------------------------- canvas --

struct Canvas {
    int w, h;
    std::vector<Col> px;  // premultiplied
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height)) {}

    void blend(int x, int y, Col c, double coverage) {
        const double a = clamp01(c.a * coverage);
        if (a <= 0) return;
        Col& d = px[static_cast<size_t>(y * w + x)];
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    }
    // Premultiplied source over this canvas at (ox, oy).
    void draw(const Canvas& src, int ox, int oy) {
        for (int y = 0; y < src.h; ++y)
            for (int x = 0; x < src.w; ++x) {
                const int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                const Col s = src.px[static_cast<size_t>(y * src.w + x)];
                Col& d = px[static_cast<size_t>(ty * w + tx)];
                d.r = s.r + d.r * (1 - s.a);
                d.g = s.g + d.g * (1 - s.a);
                d.b = s.b + d.b * (1 - s.a);
                d.a = s.a + d.a * (1 - s.a);
            }
    }
};

// Fills the inside of a shape; shade gets the pixel centre and its distance
// to the edge, so it can add gradients and rims.
using Shade = std::function<Col(V2, double)>;

void paint(Canvas& cv, const Sdf& sdf, const Shade& shade, double aa = 1.0) {
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            const V2 p{x + 0.5, y + 0.5};
            const double d = sdf(p);
            const double cov = clamp01(0.5 - d / aa);
            if (cov <= 0) continue;
            cv.blend(x, y, shade(p, d), cov);
        }
}
void paint(Canvas& cv, const Sdf& sdf, Col c, double aa = 1.0) {
    paint(
        cv, sdf, [c](V2, double) { return c; }, aa);
}

// Soft light around a shape: full strength on and inside the edge, fading
// outwards with a Gaussian of the given radius.
void glow(Canvas& cv, const Sdf& sdf, Col c, double radius) {
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            const double d = std::max(sdf({x + 0.5, y + 0.5}), 0.0) / radius;
            const double k = std::exp(-d * d);
            if (k > 0.002) cv.blend(x, y, c, k);
        }
}

// Drop shadow: the shape shifted, blurred by distance and darkened.
void shadow(Canvas& cv, const Sdf& sdf, V2 shift, double softness, double alpha) {
    paint(
        cv, [sdf, shift](V2 p) { return sdf(p - shift); }, rgb(0, 0, 0, alpha), softness);
}

bool savePng(const Canvas& cv, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cv.w, cv.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "make_pictures: %s\n", SDL_GetError());
        return false;
    }
    SDL_LockSurface(s);
    auto* bytes = static_cast<uint8_t*>(s->pixels);
    auto to8 = [](double v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0)); };
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            const Col c = cv.px[static_cast<size_t>(y * cv.w + x)];
            uint8_t* o = bytes + y * s->pitch + x * 4;
            const uint8_t a = to8(c.a);
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            o[0] = to8(c.r / c.a);
            o[1] = to8(c.g / c.a);
            o[2] = to8(c.b / c.a);
            o[3] = a;
        }
    SDL_UnlockSurface(s);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "make_pictures: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// --------------------------------------------------------------- blocks --

enum class Mark { Circle, Square, Triangle, Star, Diamond, Heart, Plus };

struct BlockColour {
    const char* name;
    Col base;  // mid tone of the face, dark enough for white lettering
    Mark mark;
};

const BlockColour kColours[] = {
    {"red", rgb(206, 44, 52), Mark::Circle},      {"blue", rgb(36, 104, 214), Mark::Square},
    {"green", rgb(36, 150, 64), Mark::Triangle},  {"yellow", rgb(220, 162, 6), Mark::Star},
    {"purple", rgb(134, 60, 192), Mark::Diamond}, {"orange", rgb(226, 104, 18), Mark::Heart},
    {"brown", rgb(128, 82, 46), Mark::Plus},
};

constexpr V2 kTileCentre{64, 64};
constexpr V2 kFaceHalf{58, 58};
constexpr double kFaceRadius = 20;

double faceSdf(V2 p) { return sdRoundBox(p, kTileCentre, kFaceHalf, kFaceRadius); }

// Heart with its tip at the origin, lobes upwards (y down, so towards
// negative y), about 1.2 wide and 1.1 tall at unit scale.
double sdHeart(V2 p) {
    p = {std::abs(p.x), -p.y};
    if (p.y + p.x > 1.0) return len(p - V2{0.25, 0.75}) - std::sqrt(2.0) / 4.0;
    const V2 q = p - V2{0.5, 0.5} * std::max(p.x + p.y, 0.0);
    const double d = std::sqrt(std::min(dot(p - V2{0, 1}, p - V2{0, 1}), dot(q, q)));
    return p.x > p.y ? d : -d;
}

// The colour-blind aid in the top-left corner, about 32 px across: on the
// board it comes out near 15 screen pixels in the default window, big
// enough to tell the shapes apart when the colours cannot be. Each shape
// stays inside the corner's rounding, clear of the rim, and ends above
// y = 45, where a word on one line starts; their silhouettes differ
// (round, square, pointed, spiky, tall, notched, crossed), not only their
// sizes.
Sdf markShape(Mark m) {
    const V2 c{28, 28};
    switch (m) {
        case Mark::Circle: return [c](V2 p) { return sdCircle(p, c, 14.5); };
        case Mark::Square: return [c](V2 p) { return sdRoundBox(p, c, {14.5, 14.5}, 2.0); };
        case Mark::Triangle: {
            const auto v = regularPolygon({c.x, c.y + 2.5}, 17.5, 3, -kPi / 2);
            return [v](V2 p) { return sdPolygon(p, v) - 1.5; };
        }
        case Mark::Star: {
            const auto v = starPolygon({c.x, c.y + 1.5}, 18.0, 8.0, 5, -kPi / 2);
            return [v](V2 p) { return sdPolygon(p, v) - 0.6; };
        }
        case Mark::Diamond: {
            const std::vector<V2> v{
                {c.x, c.y - 16.0}, {c.x + 13.0, c.y}, {c.x, c.y + 16.0}, {c.x - 13.0, c.y}};
            return [v](V2 p) { return sdPolygon(p, v) - 0.8; };
        }
        case Mark::Heart: {
            const double s = 27.0;
            const V2 tip{c.x, c.y + 16.0};
            return [tip, s](V2 p) { return sdHeart((p - tip) * (1.0 / s)) * s; };
        }
        case Mark::Plus:
        default:
            return [c](V2 p) {
                return std::min(sdRoundBox(p, c, {15.5, 5.5}, 1.5),
                                sdRoundBox(p, c, {5.5, 15.5}, 1.5));
            };
    }
}

Canvas makeBlockFace(const BlockColour& bc) {
    Canvas cv(128, 128);
    const Col top = lighten(bc.base, 0.16), bottom = darken(bc.base, 0.24);
    const Col rim = darken(bc.base, 0.5);
    paint(cv, faceSdf, [=](V2 p, double d) {
        // Soft vertical gradient, calm through the middle where the word sits.
        const double t = smoothstep(6, 122, p.y);
        Col c = mix(top, bottom, t);
        // A dark rim a few pixels wide gives the block its edge.
        c = mix(c, rim, 0.85 * smoothstep(-5.5, -1.0, d));
        return c;
    });
    // A thin light bevel just inside the rim along the top.
    paint(cv, shell(faceSdf, -5.5, 1.0),
          [](V2 p, double) { return rgb(255, 255, 255, 0.28 * (1 - smoothstep(10, 70, p.y))); });
    // Gentle gloss over the upper part of the face.
    const Sdf gloss = [](V2 p) { return sdRoundBox(p, {64, 30}, {48, 20}, 20); };
    paint(
        cv, gloss,
        [](V2 p, double) { return rgb(255, 255, 255, 0.13 * (1 - smoothstep(12, 50, p.y))); }, 8.0);
    // Shape mark: a faint shadow, then the light shape itself.
    const Sdf mark = markShape(bc.mark);
    shadow(cv, mark, {0, 1.2}, 1.6, 0.35);
    paint(cv, mark, rgb(255, 255, 255, 0.7));
    return cv;
}

Canvas makeSelectFrame(const BlockColour& bc) {
    Canvas cv(128, 128);
    const Col tint = lighten(bc.base, 0.62);
    // Inner glow spilling a little into the face, outer glow beyond the edge.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double d = faceSdf({x + 0.5, y + 0.5});
            if (d < -22 || d > 6) continue;
            if (d < -8) {
                const double k = std::exp(-std::pow((d + 8) / 6.0, 2));
                cv.blend(x, y, tint, 0.35 * k);
            } else if (d > 0) {
                const double k = std::exp(-std::pow(d / 3.0, 2));
                cv.blend(x, y, lighten(tint, 0.5), 0.7 * k);
            }
        }
    // The bright ring itself, nearly white at its outer edge.
    paint(cv, shell(faceSdf, -4.0, 4.5), [=](V2, double) { return withAlpha(tint, 1.0); });
    paint(cv, shell(faceSdf, -1.8, 1.6), rgb(255, 255, 255, 0.85));
    return cv;
}

// ----------------------------------------------------------------- items --

// Icons sit on any face, so each gets a light halo, then a dark outline,
// then its own colours.
void outlined(Canvas& cv, const Sdf& silhouette) {
    glow(cv, offset(silhouette, 2.5), rgb(255, 255, 255, 0.55), 2.2);
    paint(cv, offset(silhouette, 2.4), rgb(22, 20, 30));
}

Canvas makeItemBomb() {
    Canvas cv(64, 64);
    const V2 c{28, 38};
    const auto fusePts = quadBezier({40, 24}, {44, 15}, {50, 16}, 12);
    const Sdf body = [c](V2 p) { return sdCircle(p, c, 18.5); };
    const Sdf cap = [](V2 p) {
        const V2 q = rotate(p - V2{39.5, 26.0}, -kPi / 4);
        return sdRoundBox(q, {0, 0}, {6.0, 4.5}, 1.5);
    };
    const Sdf fuse = [fusePts](V2 p) { return sdPolyline(p, fusePts) - 1.6; };
    outlined(cv, unite(unite(body, cap), fuse));
    paint(cv, body, [c](V2 p, double) {
        const double t = clamp01(len(p - V2{c.x - 7, c.y - 8}) / 30.0);
        return mix(rgb(96, 102, 128), rgb(28, 30, 42), t);
    });
    paint(cv, cap, [](V2 p, double) {
        return mix(rgb(180, 184, 196), rgb(100, 104, 118), smoothstep(16, 30, p.y));
    });
    paint(cv, fuse, rgb(196, 150, 92));
    // Shine on the body.
    paint(
        cv,
        [](V2 p) {
            const V2 q = rotate(p - V2{20.5, 30.5}, -kPi / 4);
            return sdRoundBox(q, {0, 0}, {6.5, 3.5}, 3.5);
        },
        rgb(255, 255, 255, 0.55), 1.5);
    // Spark at the end of the fuse.
    const V2 sparkAt{51, 15};
    const auto spark = starPolygon(sparkAt, 9.0, 3.4, 6, -kPi / 2);
    const Sdf sparkSdf = [spark](V2 p) { return sdPolygon(p, spark); };
    glow(cv, sparkSdf, rgb(255, 200, 60, 0.7), 3.0);
    paint(cv, sparkSdf, [sparkAt](V2 p, double) {
        return mix(rgb(255, 250, 200), rgb(255, 150, 30), clamp01(len(p - sparkAt) / 9.0));
    });
    return cv;
}

Canvas makeItemClock() {
    Canvas cv(64, 64);
    const V2 c{31, 34};
    const Sdf rimShape = [c](V2 p) { return sdCircle(p, c, 22.0); };
    const Sdf knob = [](V2 p) { return sdRoundBox(p, {31, 9}, {5, 3.5}, 1.5); };
    const Sdf badge = [](V2 p) { return sdCircle(p, {51, 14}, 9.0); };
    outlined(cv, unite(unite(rimShape, knob), badge));
    paint(cv, knob, rgb(40, 170, 110));
    paint(cv, rimShape, [c](V2 p, double) {
        return mix(rgb(70, 220, 160), rgb(20, 140, 110), clamp01((p.y - c.y + 22) / 44.0));
    });
    paint(
        cv, [c](V2 p) { return sdCircle(p, c, 16.5); },
        [c](V2 p, double) {
            return mix(rgb(255, 255, 255), rgb(214, 232, 228), clamp01((p.y - c.y + 16) / 32.0));
        });
    for (int i = 0; i < 12; ++i) {
        const double ang = 2 * kPi * i / 12;
        const bool major = i % 3 == 0;
        const V2 a = polar(c, major ? 11.5 : 13.0, ang), b = polar(c, 14.5, ang);
        paint(
            cv, [a, b, major](V2 p) { return sdSegment(p, a, b) - (major ? 1.3 : 0.8); },
            rgb(40, 60, 70));
    }
    // Hands at ten past ten.
    const V2 minuteEnd = polar(c, 12.0, -kPi / 2 + 2 * kPi * 10 / 60.0);
    const V2 hourEnd = polar(c, 8.0, -kPi / 2 + 2 * kPi * 10.2 / 12.0);
    paint(
        cv, [c, minuteEnd](V2 p) { return sdSegment(p, c, minuteEnd) - 1.4; }, rgb(30, 40, 50));
    paint(
        cv, [c, hourEnd](V2 p) { return sdSegment(p, c, hourEnd) - 1.9; }, rgb(30, 40, 50));
    paint(
        cv, [c](V2 p) { return sdCircle(p, c, 2.6); }, rgb(220, 60, 50));
    // "+" badge: this item gives time.
    paint(cv, badge, [](V2 p, double) {
        return mix(rgb(120, 240, 120), rgb(40, 170, 60), clamp01((p.y - 5) / 18.0));
    });
    paint(
        cv,
        [](V2 p) {
            return std::min(sdRoundBox(p, {51, 14}, {5.5, 1.7}, 0.8),
                            sdRoundBox(p, {51, 14}, {1.7, 5.5}, 0.8));
        },
        rgb(255, 255, 255));
    return cv;
}

Canvas makeItemColourBlast() {
    Canvas cv(64, 64);
    const V2 c{32, 32};
    const auto burst = starPolygon(c, 27.0, 13.5, 8, -kPi / 2);
    const Sdf burstSdf = [burst](V2 p) { return sdPolygon(p, burst) - 1.0; };
    outlined(cv, burstSdf);
    paint(cv, burstSdf, [c](V2 p, double d) {
        const V2 q = p - c;
        const double hue = std::atan2(q.y, q.x) / (2 * kPi) + 0.25;
        Col col = hsv(hue, 0.85, 1.0);
        // Lighter towards the middle, deeper at the tips.
        col = mix(col, rgb(255, 255, 255), 0.55 * (1 - smoothstep(4, 18, len(q))));
        return mix(col, darken(col, 0.3), smoothstep(-3, 0, d) * 0.6);
    });
    const auto core = starPolygon(c, 10.0, 5.0, 4, -kPi / 2);
    glow(
        cv, [core](V2 p) { return sdPolygon(p, core); }, rgb(255, 255, 255, 0.8), 3.0);
    paint(
        cv, [core](V2 p) { return sdPolygon(p, core); }, rgb(255, 255, 255));
    return cv;
}

// ---------------------------------------------------------- stone & cell --

Canvas makeStone() {
    Canvas cv(128, 128);
    const Sdf rock = [](V2 p) {
        // Bumps only grow outwards, so the stone always hides the face below.
        const double rough = fbm(p.x * 0.09, p.y * 0.09, 7u) * 4.5;
        return sdRoundBox(p, kTileCentre, {58.5, 58.5}, 20) - rough;
    };
    shadow(cv, rock, {0, 2.5}, 3.0, 0.45);
    // Height: a bevel from the edge plus some lumpy detail; light from top left.
    auto height = [&rock](V2 p) {
        const double bevel = smoothstep(0, 12, -rock(p));
        return bevel * 6.0 + fbm(p.x * 0.12, p.y * 0.12, 11u) * 4.0;
    };
    paint(cv, rock, [&height](V2 p, double) {
        const double e = 0.75;
        const double hx = height({p.x + e, p.y}) - height({p.x - e, p.y});
        const double hy = height({p.x, p.y + e}) - height({p.x, p.y - e});
        const double light = std::clamp(-(hx * 0.7 + hy * 0.7) * 0.45, -1.0, 1.0);
        const double grain = fbm(p.x * 0.45, p.y * 0.45, 23u) - 0.5;
        const double v = 0.50 + 0.20 * light + 0.10 * grain - 0.10 * smoothstep(20, 120, p.y);
        return Col{v * 0.98, v * 0.97, v * 0.95, 1.0};
    });
    // Cracks: dark lines with a lighter lip beside them.
    const std::vector<std::vector<V2>> cracks = {
        {{30, 40}, {46, 52}, {52, 70}, {70, 78}, {76, 98}},
        {{52, 70}, {38, 82}, {34, 96}},
        {{70, 78}, {90, 70}, {100, 52}},
        {{84, 24}, {80, 38}, {90, 46}},
    };
    for (const auto& crack : cracks) {
        paint(
            cv,
            [crack](V2 p) {
                return sdPolyline(p - V2{0.9, 1.1}, crack) - 0.8;
            },
            rgb(210, 208, 200, 0.35));
        paint(
            cv, [crack](V2 p) { return sdPolyline(p, crack) - 1.0; }, rgb(44, 42, 40, 0.9));
    }
    // Small pits.
    Rng rng{42u};
    for (int i = 0; i < 18; ++i) {
        const double px = rng.range(22, 106);
        const double py = rng.range(22, 106);
        const V2 at{px, py};
        const double r = rng.range(1.0, 2.2);
        paint(
            cv, [at, r](V2 p) { return sdCircle(p, at, r); }, rgb(60, 58, 56, 0.5));
    }
    // A dark outer edge so the stone reads on light and dark boards alike.
    paint(cv, shell(rock, -1.0, 1.4), rgb(40, 38, 36, 0.8));
    return cv;
}

Canvas makeCell() {
    Canvas cv(128, 128);
    paint(cv, faceSdf, [](V2 p, double d) {
        // Darker near the top edge, like a shallow recess.
        const double edge = smoothstep(-10, 0, d);
        const double a = 0.22 + 0.10 * (1 - smoothstep(6, 40, p.y)) * edge + 0.06 * edge;
        return rgb(0, 0, 8, a);
    });
    paint(cv, shell(faceSdf, -1.0, 0.8), rgb(255, 255, 255, 0.12));
    return cv;
}

// --------------------------------------------------------------- effects --

Sdf ringAround(V2 c, double r) {
    return [c, r](V2 p) { return std::abs(len(p - c) - r); };
}

Canvas makeEffSelect() {
    Canvas cv(128, 128);
    const V2 c = kTileCentre;
    glow(cv, ringAround(c, 50), rgb(255, 255, 255, 0.55), 7.0);
    glow(cv, ringAround(c, 50), rgb(255, 255, 255, 0.9), 2.5);
    paint(
        cv, [c](V2 p) { return sdCircle(p, c, 50); },
        [c](V2 p, double) { return rgb(255, 255, 255, 0.14 * smoothstep(20, 50, len(p - c))); });
    return cv;
}

Canvas makeEffDie() {
    Canvas cv(128, 128);
    const V2 c = kTileCentre;
    glow(
        cv, [c](V2 p) { return sdCircle(p, c, 6); }, rgb(255, 240, 180, 0.8), 22.0);
    const int rays = 12;
    for (int i = 0; i < rays; ++i) {
        const double ang = 2 * kPi * i / rays + 0.1;
        const bool longRay = i % 2 == 0;
        const double tip = longRay ? 60 : 44, base = 10, width = longRay ? 5.0 : 3.5;
        const std::vector<V2> ray{
            polar(c, base, ang - 0.0), polar(c, (tip + base) * 0.45, ang + width / 40.0),
            polar(c, tip, ang), polar(c, (tip + base) * 0.45, ang - width / 40.0)};
        const Sdf s = [ray](V2 p) { return sdPolygon(p, ray); };
        glow(cv, s, rgb(255, 200, 80, 0.5), 3.0);
        paint(cv, s, [c, tip](V2 p, double) {
            return mix(rgb(255, 255, 240), rgb(255, 190, 60), clamp01(len(p - c) / tip));
        });
        if (!longRay) {
            const V2 dotAt = polar(c, 54, ang + 0.05);
            paint(
                cv, [dotAt](V2 p) { return sdCircle(p, dotAt, 2.4); }, rgb(255, 230, 140));
        }
    }
    const auto star = starPolygon(c, 20, 8, 4, -kPi / 2);
    paint(
        cv, [star](V2 p) { return sdPolygon(p, star); }, rgb(255, 255, 255));
    return cv;
}

Canvas makeEffBoomArea() {
    Canvas cv(128, 128);
    const V2 c = kTileCentre;
    auto outerR = [c](V2 p) {
        const V2 q = p - c;
        const double a = std::atan2(q.y, q.x);
        return 52.0 + (fbm(std::cos(a) * 2.2 + 5, std::sin(a) * 2.2 + 5, 3u) - 0.5) * 14.0;
    };
    const Sdf blast = [c, outerR](V2 p) { return len(p - c) - outerR(p); };
    glow(cv, blast, rgb(255, 120, 20, 0.45), 5.0);
    paint(
        cv, blast,
        [c, outerR](V2 p, double) {
            const double r = len(p - c), t = clamp01(r / outerR(p));
            Col col = t < 0.7 ? mix(rgb(255, 244, 170), rgb(255, 150, 30), t / 0.7)
                              : mix(rgb(255, 150, 30), rgb(200, 50, 16), (t - 0.7) / 0.3);
            // Hollow, brighter ring: the middle fades so the board shows through.
            col.a = 0.25 + 0.75 * smoothstep(0.35, 0.75, t);
            return col;
        },
        1.2);
    glow(cv, ringAround(c, 34), rgb(255, 250, 210, 0.6), 4.0);
    return cv;
}

Canvas makeEffTimeBonus() {
    Canvas cv(128, 128);
    const V2 c = kTileCentre;
    glow(cv, ringAround(c, 46), rgb(60, 255, 190, 0.5), 8.0);
    glow(cv, ringAround(c, 46), rgb(200, 255, 240, 0.95), 2.2);
    for (int i = 0; i < 6; ++i) {
        const double ang = -kPi / 2 + 2 * kPi * i / 6;
        const V2 at = polar(c, i % 2 == 0 ? 30.0 : 55.0, ang + (i % 2 == 0 ? 0.0 : kPi / 6));
        const double s = i % 2 == 0 ? 6.0 : 4.5;
        const Sdf plus = [at, s](V2 p) {
            return std::min(sdRoundBox(p, at, {s, s * 0.32}, 1.0),
                            sdRoundBox(p, at, {s * 0.32, s}, 1.0));
        };
        glow(cv, plus, rgb(60, 255, 190, 0.6), 3.0);
        paint(cv, plus, rgb(230, 255, 245));
    }
    return cv;
}

Canvas makeEffBoomColour() {
    Canvas cv(128, 128);
    const V2 c = kTileCentre;
    auto rainbow = [c](V2 p, double alpha) {
        const V2 q = p - c;
        return hsv(std::atan2(q.y, q.x) / (2 * kPi), 0.8, 1.0, alpha);
    };
    const Sdf band = [c](V2 p) { return std::abs(len(p - c) - 46) - 6; };
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const V2 p{x + 0.5, y + 0.5};
            const double d = std::max(band(p), 0.0) / 7.0;
            cv.blend(x, y, rainbow(p, 0.5), std::exp(-d * d));
        }
    paint(cv, band, [rainbow](V2 p, double) { return rainbow(p, 1.0); });
    glow(cv, ringAround(c, 46), rgb(255, 255, 255, 0.8), 1.6);
    for (int i = 0; i < 8; ++i) {
        const V2 at = polar(c, 30, 2 * kPi * i / 8 + kPi / 8);
        const auto sp = starPolygon(at, 6, 1.8, 4, 0);
        paint(
            cv, [sp](V2 p) { return sdPolygon(p, sp); }, withAlpha(rainbow(at, 1.0), 1.0));
    }
    return cv;
}

Canvas makeEffBreakStone() {
    Canvas cv(128, 128);
    const V2 c = kTileCentre;
    Rng rng{20240601u};
    // Dust cloud.
    glow(
        cv, [c](V2 p) { return sdCircle(p, c, 14); }, rgb(170, 165, 155, 0.35), 26.0);
    for (int i = 0; i < 10; ++i) {
        const double ang = 2 * kPi * i / 10 + rng.range(-0.2, 0.2);
        const V2 at = polar(c, rng.range(26, 44), ang);
        const int corners = 3 + static_cast<int>(rng.next() * 2);
        const double size = rng.range(10, 16), turn = rng.range(0, 2 * kPi);
        std::vector<V2> v;
        for (int k = 0; k < corners; ++k)
            v.push_back(polar(at, size * rng.range(0.6, 1.0), turn + 2 * kPi * k / corners));
        const Sdf shard = [v](V2 p) { return sdPolygon(p, v); };
        const double shade = rng.range(0.42, 0.66);
        paint(cv, offset(shard, 1.4), rgb(36, 34, 32));
        paint(cv, shard, [shade, at, size](V2 p, double) {
            const double lit = clamp01(0.5 - (p.x - at.x + p.y - at.y) / (3 * size));
            const double v2 = shade + 0.18 * lit;
            return Col{v2, v2 * 0.98, v2 * 0.95, 1.0};
        });
    }
    for (int i = 0; i < 14; ++i) {
        // One draw per statement keeps the order fixed on every compiler.
        const double dist = rng.range(14, 58);
        const double ang = rng.range(0, 2 * kPi);
        const V2 at = polar(c, dist, ang);
        const double r = rng.range(1.0, 2.4);
        paint(
            cv, [at, r](V2 p) { return sdCircle(p, at, r); }, rgb(120, 116, 110, 0.8));
    }
    return cv;
}

// ------------------------------------------------------------- keyboard --

struct KeyLook {
    Col faceTop, faceBottom, skirt, border;
};

// A key cap: the face sits on a darker skirt that shows along the bottom.
// When pressed, the face moves down and most of the skirt disappears.
Canvas makeKey(int w, int h, const KeyLook& look, bool pressed) {
    Canvas cv(w, h);
    const double cx = w / 2.0;
    const V2 skirtHalf{cx - 3, (h - 5) / 2.0};
    const V2 skirtCentre{cx, 2 + skirtHalf.y};
    const double faceTop = pressed ? 9.0 : 3.0;
    const double faceBottom = h - (pressed ? 9.0 : 16.0);
    const V2 faceHalf{cx - 6, (faceBottom - faceTop) / 2};
    const V2 faceCentre{cx, faceTop + faceHalf.y};
    const Sdf skirt = [=](V2 p) { return sdRoundBox(p, skirtCentre, skirtHalf, 14); };
    const Sdf face = [=](V2 p) { return sdRoundBox(p, faceCentre, faceHalf, 12); };
    shadow(cv, skirt, {0, 1.5}, 2.5, 0.35);
    paint(cv, skirt, [=](V2, double d) {
        return mix(look.skirt, look.border, 0.8 * smoothstep(-2.0, -0.5, d));
    });
    paint(cv, face, [=](V2 p, double d) {
        Col col = mix(look.faceTop, look.faceBottom, smoothstep(faceTop, faceBottom, p.y));
        // Slight rounding towards the sides of the cap.
        col = mix(col, look.skirt, 0.35 * smoothstep(-6, -1, d));
        return col;
    });
    paint(cv, shell(face, -2.0, 0.8), [=](V2 p, double) {
        return rgb(255, 255, 255, 0.45 * (1 - smoothstep(faceTop, faceTop + 30, p.y)));
    });
    return cv;
}

const KeyLook kLightKey{rgb(252, 252, 254), rgb(222, 225, 234), rgb(150, 156, 172),
                        rgb(96, 102, 120)};
const KeyLook kPressedKey{rgb(204, 208, 220), rgb(184, 188, 202), rgb(132, 138, 156),
                          rgb(90, 96, 114)};
const KeyLook kGreenKey{rgb(104, 214, 112), rgb(46, 158, 70), rgb(28, 104, 48), rgb(16, 70, 32)};

Canvas makeKeyBack() {
    Canvas cv = makeKey(96, 120, kLightKey, false);
    // Backspace: a left-pointing tag with a cross in it.
    const std::vector<V2> tag{{20, 52}, {36, 36}, {74, 36}, {74, 68}, {36, 68}};
    const Sdf tagSdf = [tag](V2 p) { return sdPolygon(p, tag) - 2.5; };
    paint(cv, tagSdf, [](V2 p, double) {
        return mix(rgb(84, 90, 110), rgb(56, 60, 78), smoothstep(34, 70, p.y));
    });
    const Sdf cross = [](V2 p) {
        return std::min(sdSegment(p, {45, 44}, {61, 60}), sdSegment(p, {45, 60}, {61, 44})) - 2.6;
    };
    paint(cv, cross, rgb(255, 255, 255));
    return cv;
}

Canvas makeKeySubmit() {
    Canvas cv = makeKey(192, 120, kGreenKey, false);
    const std::vector<V2> tick{{70, 54}, {88, 72}, {122, 36}};
    const Sdf tickSdf = [tick](V2 p) { return sdPolyline(p, tick) - 5.0; };
    shadow(cv, tickSdf, {0, 2}, 2.0, 0.35);
    paint(cv, tickSdf, rgb(255, 255, 255));
    return cv;
}

// -------------------------------------------------------------------- UI --

Canvas makePanel() {
    // Uniform edges and a flat middle, so it can be stretched in nine slices.
    Canvas cv(256, 256);
    const Sdf box = [](V2 p) { return sdRoundBox(p, {128, 128}, {124, 124}, 24); };
    paint(cv, box, [](V2, double d) {
        Col c = rgb(28, 32, 46, 0.94);
        if (d > -3.0) c = mix(c, rgb(96, 110, 150, 1.0), smoothstep(-3.5, -2.0, d));
        return c;
    });
    paint(cv, shell(box, -4.5, 0.6), rgb(255, 255, 255, 0.07));
    return cv;
}

Canvas makeButton() {
    Canvas cv(256, 96);
    const Sdf lip = [](V2 p) { return sdRoundBox(p, {128, 50}, {124, 42}, 24); };
    const Sdf face = [](V2 p) { return sdRoundBox(p, {128, 45}, {124, 41}, 24); };
    paint(cv, lip, rgb(120, 128, 156));
    paint(cv, face, [](V2 p, double d) {
        Col c = mix(rgb(250, 251, 255), rgb(214, 220, 234), smoothstep(6, 86, p.y));
        return mix(c, rgb(120, 128, 156), smoothstep(-2.5, -1.0, d));
    });
    paint(cv, shell(face, -3.5, 0.7),
          [](V2 p, double) { return rgb(255, 255, 255, 0.7 * (1 - smoothstep(6, 40, p.y))); });
    return cv;
}

Sdf pill(double w, double h) {
    return [w, h](V2 p) {
        return sdRoundBox(p, {w / 2, h / 2}, {w / 2 - 1.5, h / 2 - 1.5}, h / 2 - 1.5);
    };
}

Canvas makeSliderTrack() {
    Canvas cv(256, 24);
    const Sdf bar = pill(256, 24);
    paint(cv, bar, [](V2 p, double d) {
        Col c = mix(rgb(34, 38, 52), rgb(62, 68, 88), smoothstep(2, 22, p.y));
        return mix(c, rgb(20, 22, 30), smoothstep(-2.0, -0.8, d));
    });
    return cv;
}

Canvas makeSliderFill() {
    Canvas cv(256, 24);
    const Sdf bar = pill(256, 24);
    paint(cv, bar, [](V2 p, double d) {
        Col c = mix(rgb(140, 230, 255), rgb(36, 150, 240), smoothstep(2, 22, p.y));
        return mix(c, rgb(20, 96, 170), smoothstep(-2.0, -0.8, d));
    });
    paint(
        cv,
        [](V2 p) {
            return sdRoundBox(p, {128, 7.5}, {120, 2.5}, 2.5);
        },
        rgb(255, 255, 255, 0.45), 1.5);
    return cv;
}

Canvas makeSliderHandle() {
    Canvas cv(48, 48);
    const V2 c{24, 23};
    const Sdf knob = [c](V2 p) { return sdCircle(p, c, 20.0); };
    shadow(cv, knob, {0, 2}, 3.0, 0.4);
    paint(cv, knob, [c](V2 p, double d) {
        Col col = mix(rgb(255, 255, 255), rgb(200, 206, 222),
                      clamp01(len(p - V2{c.x - 6, c.y - 8}) / 30.0));
        return mix(col, rgb(86, 96, 126), smoothstep(-2.5, -1.0, d));
    });
    return cv;
}

Canvas makeWhite() {
    Canvas cv(8, 8);
    for (auto& p : cv.px) p = {1, 1, 1, 1};
    return cv;
}

// ---------------------------------------------------------------- icons --

// Screen icons are drawn near-white on clear ground so the game can tint
// them; a soft shadow and a slight fall-off towards the bottom keep them
// from looking cut out of paper.
void iconInk(Canvas& cv, const Sdf& s) {
    shadow(cv, s, {0, 2}, 2.5, 0.28);
    paint(cv, s, [](V2 p, double) {
        return mix(rgb(245, 247, 250), rgb(216, 222, 232), smoothstep(10, 88, p.y));
    });
}

// What is left of a after b is taken out of it.
Sdf subtract(Sdf a, Sdf b) {
    return [a, b](V2 p) { return std::max(a(p), -b(p)); };
}

// Close enough to a distance for a mildly squashed, turned oval.
double sdOval(V2 p, V2 c, V2 radii, double turn) {
    const V2 q = rotate(p - c, -turn);
    return (len({q.x / radii.x, q.y / radii.y}) - 1) * std::min(radii.x, radii.y);
}

// A round-capped arc of radius r about c, opening towards +x by halfAngle
// either side.
double sdArc(V2 p, V2 c, double r, double halfAngle, double halfWidth) {
    const V2 q{p.x - c.x, std::abs(p.y - c.y)};
    if (std::atan2(q.y, q.x) <= halfAngle) return std::abs(len(q) - r) - halfWidth;
    return len(q - polar({0, 0}, r, halfAngle)) - halfWidth;
}

// An eighth note: head, stem and a curled flag.
Sdf noteShape() {
    auto flagPts = quadBezier({50, 21}, {53, 33}, {64, 39}, 10);
    const auto tail = quadBezier({64, 39}, {74, 46}, {67, 60}, 10);
    flagPts.insert(flagPts.end(), tail.begin() + 1, tail.end());
    return [flagPts](V2 p) {
        const double head = sdOval(p, {38, 68}, {12.5, 9.5}, -0.45);
        const double stem = sdRoundBox(p, {47.5, 44}, {3.0, 25}, 1.0);
        return std::min(std::min(head, stem), sdPolyline(p, flagPts) - 3.4);
    };
}

// The "switched off" slash, with a clear gap either side of it so it reads
// on top of the shape below.
Sdf slashedOut(Sdf s) {
    const Sdf slash = [](V2 p) { return sdSegment(p, {18, 18}, {78, 78}) - 4.0; };
    return unite(subtract(s, offset(slash, 4.0)), slash);
}

Canvas makeIconBgm(bool off) {
    Canvas cv(96, 96);
    iconInk(cv, off ? slashedOut(noteShape()) : noteShape());
    return cv;
}

Sdf speakerShape() {
    return [](V2 p) {
        const double box = sdRoundBox(p, {22, 48}, {8, 11}, 2.5);
        const std::vector<V2> cone{{26, 37}, {46, 20}, {46, 76}, {26, 59}};
        return std::min(box, sdPolygon(p, cone) - 1.5);
    };
}

Canvas makeIconSfx(bool off) {
    Canvas cv(96, 96);
    Sdf s = speakerShape();
    if (off) {
        s = unite(s, [](V2 p) {
            return std::min(sdSegment(p, {60, 38}, {80, 58}), sdSegment(p, {60, 58}, {80, 38})) -
                   4.0;
        });
    } else {
        s = unite(s, [](V2 p) {
            return std::min(sdArc(p, {46, 48}, 13, 0.85, 3.8), sdArc(p, {46, 48}, 27, 0.85, 3.8));
        });
    }
    iconInk(cv, s);
    return cv;
}

Canvas makeIconRecord() {
    Canvas cv(96, 96);
    const Sdf list = [](V2 p) {
        double d = 1e9;
        for (int i = 0; i < 3; ++i) {
            const double y = 26 + 22.0 * i;
            d = std::min(d, sdCircle(p, {22, y}, 6.0));
            d = std::min(d, sdRoundBox(p, {56, y}, {22, 4.5}, 4.5));
        }
        return d;
    };
    iconInk(cv, list);
    return cv;
}

Canvas makeIconRanking() {
    Canvas cv(96, 96);
    // Steps for second, first and third place, with a star over the winner;
    // the digits are cut out of the steps.
    const Sdf steps = [](V2 p) {
        double d = sdRoundBox(p, {24.5, 62}, {11.5, 18}, 2.0);
        d = std::min(d, sdRoundBox(p, {48, 54}, {11, 26}, 2.0));
        d = std::min(d, sdRoundBox(p, {71.5, 68}, {11.5, 12}, 2.0));
        return d;
    };
    auto joined = [](std::initializer_list<std::vector<V2>> parts) {
        std::vector<V2> v;
        for (const auto& part : parts)
            v.insert(v.end(), part.begin() + (v.empty() ? 0 : 1), part.end());
        return v;
    };
    const auto two = joined({quadBezier({19.5, 54}, {21, 47.5}, {25, 47.5}, 6),
                             quadBezier({25, 47.5}, {31, 48}, {28.5, 55}, 6),
                             {{28.5, 55}, {20, 64}, {29.5, 64}}});
    const auto three = joined({quadBezier({67, 61}, {71, 57}, {75, 60}, 6),
                               quadBezier({75, 60}, {77, 64}, {71, 66.5}, 6),
                               quadBezier({71, 66.5}, {78, 68}, {75, 73}, 6),
                               quadBezier({75, 73}, {71, 77}, {67, 73.5}, 6)});
    const Sdf digits = [two, three](V2 p) {
        const double one = std::min(sdSegment(p, {49, 40}, {49, 56}),
                                    sdSegment(p, {49, 40}, {44.5, 44}));
        return std::min(one, std::min(sdPolyline(p, two), sdPolyline(p, three))) - 1.9;
    };
    const auto starPts = starPolygon({48, 16.5}, 10.5, 4.4, 5, -kPi / 2);
    const Sdf star = [starPts](V2 p) { return sdPolygon(p, starPts) - 0.6; };
    iconInk(cv, unite(subtract(steps, digits), star));
    return cv;
}

Canvas makeIconSetting() {
    Canvas cv(96, 96);
    const V2 c{48, 48};
    const Sdf gear = [c](V2 p) {
        double d = sdCircle(p, c, 26.0);
        for (int i = 0; i < 8; ++i) {
            const V2 q = rotate(p - c, -2 * kPi * i / 8);
            d = std::min(d, sdRoundBox(q, {29.5, 0}, {7.0, 6.5}, 2.5));
        }
        return std::max(d, -sdCircle(p, c, 11.0));
    };
    iconInk(cv, gear);
    return cv;
}

Canvas makeIconTrophy() {
    Canvas cv(96, 96);
    const Sdf cup = [](V2 p) {
        const double bowl = std::max(sdCircle(p, {48, 21}, 21.0), 14 - p.y);
        const double handles = std::min(
            std::max(std::abs(sdCircle(p, {27, 27}, 9.0)) - 2.8, p.x - 31),
            std::max(std::abs(sdCircle(p, {69, 27}, 9.0)) - 2.8, 65 - p.x));
        const double stem = sdRoundBox(p, {48, 52}, {4.5, 11}, 1.0);
        const double collar = sdRoundBox(p, {48, 62}, {11, 3.5}, 2.0);
        const double plinth = sdRoundBox(p, {48, 74}, {19, 7}, 3.0);
        return std::min(std::min(std::min(bowl, handles), std::min(stem, collar)), plinth);
    };
    const auto starPts = starPolygon({48, 26.5}, 8.5, 3.6, 5, -kPi / 2);
    const Sdf star = [starPts](V2 p) { return sdPolygon(p, starPts) - 0.5; };
    iconInk(cv, subtract(cup, star));
    return cv;
}

Canvas makeIconMenu() {
    Canvas cv(96, 96);
    iconInk(cv, [](V2 p) {
        return std::min(sdRoundBox(p, {35, 48}, {8, 26}, 4.0),
                        sdRoundBox(p, {61, 48}, {8, 26}, 4.0));
    });
    return cv;
}

Canvas makeIconBack() {
    Canvas cv(96, 96);
    const std::vector<V2> head{{47, 25}, {24, 48}, {47, 71}};
    iconInk(cv, [head](V2 p) {
        return std::min(sdPolyline(p, head), sdSegment(p, {26, 48}, {74, 48})) - 6.0;
    });
    return cv;
}

Canvas makeIconClose() {
    Canvas cv(96, 96);
    iconInk(cv, [](V2 p) {
        return std::min(sdSegment(p, {27, 27}, {69, 69}), sdSegment(p, {27, 69}, {69, 27})) - 6.5;
    });
    return cv;
}

// ------------------------------------------------------- look-ahead marks --

// While the player types, one of these hangs on a block's top-right corner
// and says what submitting its word would do. Each is a symbol on a dark
// disc of its own with a light rim: the game tints the whole picture (start
// white, link green, ignite gold, new chain red), the disc stays dark under
// any tint, so the tinted symbol reads on every block colour (an orange
// flame on a red block included) and in grey; the shapes differ, not only
// their tints. Drawn on 96 pixels for 42 canvas units (sharp in a large
// window too).
constexpr double kMarkSide = 96;
const V2 kMarkCentre{48, 48};

void markBacking(Canvas& cv) {
    const Sdf disc = [](V2 p) { return sdCircle(p, kMarkCentre, 45.0); };
    shadow(cv, disc, {0, 1.0}, 2.0, 0.45);
    paint(cv, disc, rgb(20, 20, 30, 0.94));
    // The rim takes the tint: a ring of the mark's colour round the dark disc.
    paint(cv, shell(disc, -2.5, 2.2), rgb(255, 255, 255, 0.9));
}

// The symbol itself, near-white (tinted by the game), with a soft dark edge against the disc.
void markInk(Canvas& cv, const Sdf& s) {
    paint(cv, offset(s, 1.8), rgb(8, 8, 14, 0.8));
    paint(cv, s, [](V2 p, double) {
        return mix(rgb(255, 255, 255), rgb(226, 230, 240), smoothstep(14, 82, p.y));
    });
}

// A smooth closed curve through the given points (Catmull-Rom), as a polygon.
std::vector<V2> closedSpline(const std::vector<V2>& pts, int steps) {
    std::vector<V2> out;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const V2 p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n],
                 p3 = pts[(i + 2) % n];
        for (int k = 0; k < steps; ++k) {
            const double t = static_cast<double>(k) / steps, t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                           (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                          0.5);
        }
    }
    return out;
}

// The designs below are drawn on the old 64-pixel grid and scaled up to the disc.
V2 markGrid(V2 p) { return (p - kMarkCentre) * (64.0 / 94.0) + V2{32, 32}; }
Sdf onMarkGrid(Sdf s) {
    return [s](V2 p) { return s(markGrid(p)) * (94.0 / 64.0); };
}

// Starts a chain: an open ring.
Canvas makeMarkStart() {
    Canvas cv(static_cast<int>(kMarkSide), static_cast<int>(kMarkSide));
    markBacking(cv);
    markInk(cv, shell([](V2 p) { return sdCircle(p, kMarkCentre, 25.0); }, 0.0, 7.5));
    return cv;
}

// Links to the chain: two links of a chain, one through the other.
Canvas makeMarkLink() {
    Canvas cv(static_cast<int>(kMarkSide), static_cast<int>(kMarkSide));
    markBacking(cv);
    auto loop = [](V2 a, V2 b) {
        return onMarkGrid([a, b](V2 p) { return std::abs(sdSegment(p, a, b) - 7.0) - 2.9; });
    };
    // Both links lie along the diagonal through the centre and cross twice, either side of it.
    const Sdf lower = loop({20, 44}, {30, 34}), upper = loop({34, 30}, {44, 20});
    markInk(cv, upper);
    markInk(cv, lower);
    // The upper link passes over the lower one at their lower-right crossing: drawn again on a
    // layer of its own and laid on only on that side, so the cut is one soft edge.
    Canvas again(cv.w, cv.h);
    markInk(again, upper);
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            const double side = clamp01(0.5 - (kMarkSide - (x + 0.5) - (y + 0.5)) / std::sqrt(2.0));
            const Col c = again.px[static_cast<size_t>(y * cv.w + x)];
            if (c.a > 0 && side > 0) cv.blend(x, y, {c.r / c.a, c.g / c.a, c.b / c.a, c.a}, side);
        }
    return cv;
}

// Ignites the chain: a flame with a tongue either side of its tip and a calmer heart.
Canvas makeMarkIgnite() {
    Canvas cv(static_cast<int>(kMarkSide), static_cast<int>(kMarkSide));
    markBacking(cv);
    // The old flame, a little smaller so its tip stays on the disc.
    auto fit = [](std::vector<V2> pts) {
        for (V2& p : pts) p = (p - V2{32, 31}) * 0.82 + V2{32, 32};
        return pts;
    };
    const auto body = closedSpline(fit({{32, 58},
                                        {22, 56},
                                        {14, 48},
                                        {12, 37},
                                        {14, 28},
                                        {18, 18},
                                        {22, 27},
                                        {25, 18},
                                        {29, 10},
                                        {34, 3},
                                        {38, 12},
                                        {41, 20},
                                        {46, 14},
                                        {49, 25},
                                        {51, 36},
                                        {49, 47},
                                        {42, 55}}),
                                   8);
    markInk(cv, onMarkGrid([body](V2 p) { return sdPolygon(p, body); }));
    const auto heart = closedSpline(
        fit({{32, 54}, {25, 51}, {23, 44}, {26, 36}, {31, 27}, {35, 35}, {40, 43}, {38, 51}}), 8);
    paint(cv, onMarkGrid([heart](V2 p) { return sdPolygon(p, heart); }), rgb(150, 156, 172), 1.2);
    return cv;
}

// Starts a new chain (the old one is dropped, or cleared when it had ignited): a ring that
// turns back on itself, an arrow round to a fresh start, not a cross that reads as "wrong".
Canvas makeMarkBreak() {
    Canvas cv(static_cast<int>(kMarkSide), static_cast<int>(kMarkSide));
    markBacking(cv);
    const V2 c = kMarkCentre;
    const double r = 23.0, half = 6.5;
    // The arc runs clockwise on screen from a0 round to a1, leaving a gap at the top right.
    const double a0 = -kPi / 2 + 0.55, a1 = -kPi / 2 + 2 * kPi - 0.95;
    const Sdf arc = [c, r, half, a0, a1](V2 p) {
        const V2 d = p - c;
        double a = std::atan2(d.y, d.x);
        while (a < a0) a += 2 * kPi;
        while (a >= a0 + 2 * kPi) a -= 2 * kPi;
        if (a <= a1) return std::abs(len(d) - r) - half;
        const V2 e0 = polar(c, r, a0), e1 = polar(c, r, a1);
        return std::min(len(p - e0), len(p - e1)) - half;
    };
    // The head at the arc's end, pointing on along the turn.
    const V2 end = polar(c, r, a1);
    const V2 radial{std::cos(a1), std::sin(a1)}, along{-std::sin(a1), std::cos(a1)};
    const std::vector<V2> head{end + along * 16.0, end + radial * 15.0 - along * 3.0,
                               end - radial * 15.0 - along * 3.0};
    markInk(cv, unite(arc, [head](V2 p) { return sdPolygon(p, head) - 1.0; }));
    return cv;
}

// A plain rounded bar for a gauge: near-white so the game can tint it, with
// a dark edge so it reads on any ground; stretches in nine slices of 12.
Canvas makeFuseBar() {
    Canvas cv(96, 24);
    const Sdf bar = pill(96, 24);
    paint(cv, bar, rgb(24, 22, 34, 0.9));
    paint(cv, offset(bar, 2.0), [](V2 p, double) {
        return mix(rgb(255, 255, 255), rgb(218, 222, 232), smoothstep(3, 21, p.y));
    });
    return cv;
}

// --------------------------------------------------------------- medals --

struct MedalLook {
    Col metalLight, metal, metalDark, ribbon;
};

const MedalLook kMedals[] = {
    {rgb(255, 240, 160), rgb(240, 184, 40), rgb(168, 104, 12), rgb(214, 52, 60)},
    {rgb(250, 252, 255), rgb(190, 198, 212), rgb(112, 122, 140), rgb(48, 110, 214)},
    {rgb(244, 192, 140), rgb(200, 122, 56), rgb(122, 66, 26), rgb(40, 150, 84)},
};

Canvas makeMedal(const MedalLook& m) {
    Canvas cv(96, 96);
    const V2 c{48, 60};
    // Two straps in a V, the right one behind, both tucked under the disc.
    const std::vector<V2> right{{60, 3}, {80, 3}, {58, 50}, {38, 50}};
    const std::vector<V2> left{{16, 3}, {36, 3}, {58, 50}, {38, 50}};
    auto strap = [&m](const std::vector<V2>& v, bool behind) {
        const V2 a = (v[0] + v[1]) * 0.5, b = (v[2] + v[3]) * 0.5;
        return [&m, a, b, behind](V2 p, double d) {
            const Col base = behind ? darken(m.ribbon, 0.22) : m.ribbon;
            // A light stripe down the middle of each strap.
            const double fromMiddle = sdSegment(p, a, b);
            Col col = mix(base, lighten(base, 0.55), 1 - smoothstep(2.5, 3.8, fromMiddle));
            return mix(col, darken(base, 0.35), smoothstep(-2.0, -0.5, d));
        };
    };
    const Sdf rightSdf = [right](V2 p) { return sdPolygon(p, right) - 0.5; };
    const Sdf leftSdf = [left](V2 p) { return sdPolygon(p, left) - 0.5; };
    paint(cv, rightSdf, strap(right, true));
    shadow(cv, leftSdf, {1.5, 0}, 2.0, 0.3);
    paint(cv, leftSdf, strap(left, false));

    const Sdf disc = [c](V2 p) { return sdCircle(p, c, 29.0); };
    shadow(cv, disc, {0, 2.5}, 3.0, 0.4);
    // Raised rim lit from the top left; the inner face is lit the other way
    // round, so it looks sunk.
    paint(cv, disc, [c, &m](V2 p, double d) {
        const double lit = clamp01(0.5 - dot(p - c, V2{0.7, 0.7}) / 58.0);
        Col col = lit > 0.5 ? mix(m.metal, m.metalLight, (lit - 0.5) * 2)
                            : mix(m.metalDark, m.metal, lit * 2);
        return mix(col, darken(m.metalDark, 0.2), smoothstep(-1.8, -0.4, d));
    });
    const Sdf face = [c](V2 p) { return sdCircle(p, c, 22.5); };
    paint(cv, shell(face, 0.0, 1.2), withAlpha(darken(m.metalDark, 0.1), 0.7));
    paint(cv, face, [c, &m](V2 p, double) {
        const double lit = clamp01(0.5 + dot(p - c, V2{0.7, 0.7}) / 45.0);
        return mix(mix(m.metal, m.metalLight, 0.2), m.metalLight, lit * 0.6);
    });
    // Embossed star: light on its upper edges, shade on its lower ones.
    const auto starPts = starPolygon({c.x, c.y + 0.8}, 12.5, 5.3, 5, -kPi / 2);
    const Sdf star = [starPts](V2 p) { return sdPolygon(p, starPts) - 0.5; };
    paint(
        cv,
        [star](V2 p) {
            return star(p - V2{1.0, 1.2});
        },
        withAlpha(m.metalDark, 0.75), 1.2);
    paint(
        cv,
        [star](V2 p) {
            return star(p + V2{0.8, 0.9});
        },
        withAlpha(m.metalLight, 0.9), 1.2);
    paint(cv, star, [c, &m](V2 p, double) {
        return mix(m.metal, m.metalLight, clamp01(0.45 - (p.y - c.y) / 26.0));
    });
    // Sheen across the upper left of the rim.
    paint(
        cv,
        [c](V2 p) {
            return std::max(std::abs(sdCircle(p, c, 26.0)) - 1.3, dot(p - c, V2{0.7, 0.7}) + 6.0);
        },
        rgb(255, 255, 255, 0.55), 1.5);
    return cv;
}

// ------------------------------------------------------- glow and light --

// Soft white glow with eight broad rays; clear well inside the edge, so it
// can spin without its corners showing.
Canvas makeGlow() {
    Canvas cv(256, 256);
    const V2 c{128, 128};
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            const V2 q = V2{x + 0.5, y + 0.5} - c;
            const double r = len(q), ang = std::atan2(q.y, q.x);
            const double core = std::exp(-std::pow(r / 46.0, 2));
            const double ray = std::pow(0.5 + 0.5 * std::cos(8 * ang), 1.6) * smoothstep(6, 44, r) *
                               std::exp(-std::pow(r / 80.0, 2));
            const double a = (0.8 * core + 0.4 * ray) * (1 - smoothstep(84, 124, r));
            cv.blend(x, y, rgb(255, 255, 255), a);
        }
    return cv;
}

// Sun rays: sixteen lit wedges with fainter gaps between them, brightest at
// the middle and gone before the edge, so it turns without a visible border.
Canvas makeLight() {
    Canvas cv(512, 512);
    const V2 c{256, 256};
    const int rays = 16;
    const double sector = kPi / rays;
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            const V2 q = V2{x + 0.5, y + 0.5} - c;
            const double r = len(q);
            // Angle from the first ray's leading edge, with a ray straight up.
            double ang = std::atan2(q.y, q.x) + kPi / 2 + sector / 2;
            ang = std::fmod(ang, 2 * sector);
            if (ang < 0) ang += 2 * sector;
            const bool lit = ang < sector;
            const double local = lit ? ang : ang - sector;
            const double toEdge = r * std::sin(std::min(local, sector - local));
            const double cover = clamp01(0.5 + (lit ? toEdge : -toEdge));
            // Near the middle the wedges are thinner than a pixel; blend them
            // into their average there.
            const double wedge = 0.5 + (cover - 0.5) * smoothstep(6, 40, r);
            const double fade = std::pow(1 - smoothstep(0, 250, r), 1.6);
            const double a = (0.06 + 0.34 * wedge) * fade + 0.35 * std::exp(-std::pow(r / 70.0, 2));
            cv.blend(x, y, rgb(255, 255, 255), a * (1 - smoothstep(236, 252, r)));
        }
    return cv;
}

// ---------------------------------------------------------------- clock --

Canvas makeClock() {
    Canvas cv(96, 96);
    const V2 c{48, 52};
    const Col red = rgb(220, 50, 50), redDark = rgb(140, 24, 30);
    // Bells on the shoulders, with the hammer's bar between them.
    const Sdf bells = [](V2 p) {
        double d = 1e9;
        for (int side = -1; side <= 1; side += 2) {
            const V2 at{48 + side * 21.0, 22};
            const V2 q = rotate(p - at, -side * kPi / 5);
            d = std::min(d, std::max(sdCircle(q, {0, 1}, 11.0), q.y - 3.0));
        }
        return d;
    };
    const Sdf legs = [](V2 p) {
        return std::min(sdSegment(p, {30, 76}, {22, 87}), sdSegment(p, {66, 76}, {74, 87})) - 3.5;
    };
    const Sdf knob = [](V2 p) {
        return std::min(sdRoundBox(p, {48, 18}, {3, 5}, 1.0),
                        sdRoundBox(p, {48, 13}, {8, 2.5}, 2.0));
    };
    const Sdf body = [c](V2 p) { return sdCircle(p, c, 31.0); };
    shadow(cv, unite(unite(body, legs), bells), {0, 2}, 3.0, 0.35);
    paint(cv, legs, redDark);
    paint(cv, knob, rgb(96, 100, 116));
    paint(cv, bells, [](V2 p, double d) {
        const Col col = mix(rgb(250, 96, 90), rgb(200, 40, 44), smoothstep(10, 28, p.y));
        return mix(col, rgb(120, 20, 26), smoothstep(-1.8, -0.4, d));
    });
    paint(cv, body, [c, red, redDark](V2 p, double d) {
        const double lit = clamp01(0.5 - dot(p - c, V2{0.6, 0.8}) / 62.0);
        const Col col = mix(darken(red, 0.25), lighten(red, 0.25), lit);
        return mix(col, redDark, smoothstep(-1.8, -0.4, d));
    });
    paint(
        cv, [c](V2 p) { return sdCircle(p, c, 24.5); },
        [c](V2 p, double d) {
            const Col col = mix(rgb(255, 255, 255), rgb(222, 228, 236),
                                clamp01((p.y - c.y + 24) / 48.0));
            return mix(col, rgb(170, 176, 190), 0.8 * smoothstep(-2.5, -0.5, d));
        });
    for (int i = 0; i < 12; ++i) {
        const double ang = 2 * kPi * i / 12;
        const bool major = i % 3 == 0;
        const V2 a = polar(c, major ? 17.5 : 19.5, ang), b = polar(c, 21.5, ang);
        paint(
            cv, [a, b, major](V2 p) { return sdSegment(p, a, b) - (major ? 1.5 : 0.9); },
            rgb(60, 66, 82));
    }
    // Hands at ten past ten.
    const V2 minuteEnd = polar(c, 17.0, -kPi / 2 + 2 * kPi * 10 / 60.0);
    const V2 hourEnd = polar(c, 11.5, -kPi / 2 + 2 * kPi * 10.2 / 12.0);
    paint(
        cv, [c, minuteEnd](V2 p) { return sdSegment(p, c, minuteEnd) - 1.8; }, rgb(34, 38, 52));
    paint(
        cv, [c, hourEnd](V2 p) { return sdSegment(p, c, hourEnd) - 2.5; }, rgb(34, 38, 52));
    paint(
        cv, [c](V2 p) { return sdCircle(p, c, 3.2); }, red);
    // Gloss on the upper left of the case.
    paint(
        cv,
        [c](V2 p) {
            return std::max(std::abs(sdCircle(p, c, 27.8)) - 1.4, dot(p - c, V2{0.6, 0.8}) + 8.0);
        },
        rgb(255, 255, 255, 0.5), 1.5);
    return cv;
}

// ------------------------------------------------------------ new badge --

Canvas makeBadgeNew() {
    Canvas cv(96, 96);
    const V2 c{48, 48};
    // A seal with many short points, so it reads as a sticker, not a sun.
    const auto burst = starPolygon(c, 45.0, 39.5, 20, -kPi / 2);
    const Sdf burstSdf = [burst](V2 p) { return sdPolygon(p, burst) - 0.8; };
    shadow(cv, burstSdf, {0, 2}, 3.0, 0.35);
    paint(cv, burstSdf, [](V2 p, double d) {
        const Col col = mix(rgb(255, 226, 60), rgb(255, 170, 20), smoothstep(4, 92, p.y));
        return mix(col, rgb(206, 100, 10), smoothstep(-2.0, -0.5, d));
    });
    // A flat orange disc in the middle for the white lettering, ringed by a
    // light line.
    const Sdf middle = [c](V2 p) { return sdCircle(p, c, 32.0); };
    paint(cv, shell(middle, 0.0, 1.4), rgb(255, 250, 215));
    paint(cv, offset(middle, -1.4), [](V2 p, double) {
        return mix(rgb(255, 128, 24), rgb(236, 84, 16), smoothstep(16, 80, p.y));
    });
    return cv;
}

// ---------------------------------------------------------- title block --

// The logo plate: a wide blue block face. The rim, bevel and gloss are the
// same all the way along, so it stretches in nine slices.
Canvas makeTitleBlock() {
    Canvas cv(512, 160);
    const Col base = kColours[1].base;
    const Col top = lighten(base, 0.16), bottom = darken(base, 0.24), rim = darken(base, 0.5);
    const Sdf face = [](V2 p) { return sdRoundBox(p, {256, 80}, {250, 74}, 28); };
    paint(cv, face, [=](V2 p, double d) {
        Col c = mix(top, bottom, smoothstep(8, 152, p.y));
        return mix(c, rim, 0.85 * smoothstep(-6.5, -1.2, d));
    });
    paint(cv, shell(face, -6.5, 1.2),
          [](V2 p, double) { return rgb(255, 255, 255, 0.28 * (1 - smoothstep(12, 90, p.y))); });
    const Sdf gloss = [](V2 p) { return sdRoundBox(p, {256, 38}, {232, 24}, 24); };
    paint(
        cv, gloss,
        [](V2 p, double) { return rgb(255, 255, 255, 0.13 * (1 - smoothstep(14, 62, p.y))); }, 8.0);
    return cv;
}

// ------------------------------------------------------------------ sheet --

struct Picture {
    std::string name;
    Canvas canvas;
};

// The picture resized (bilinear, on premultiplied colour).
Canvas resized(const Canvas& src, int w, int h) {
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double sx = std::clamp((x + 0.5) * src.w / w - 0.5, 0.0, src.w - 1.0);
            const double sy = std::clamp((y + 0.5) * src.h / h - 0.5, 0.0, src.h - 1.0);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, src.w - 1), y1 = std::min(y0 + 1, src.h - 1);
            const double fx = sx - x0, fy = sy - y0;
            auto at = [&src](int px, int py) {
                return src.px[static_cast<size_t>(py * src.w + px)];
            };
            const Col top = mix(at(x0, y0), at(x1, y0), fx),
                      bottom = mix(at(x0, y1), at(x1, y1), fx);
            out.px[static_cast<size_t>(y * w + x)] = mix(top, bottom, fy);
        }
    return out;
}

// The picture multiplied by a colour, as the game tints an image.
Canvas tinted(const Canvas& src, Col tint) {
    Canvas out = src;
    for (auto& c : out.px) c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a};
    return out;
}

// The picture in grey, as a greyscale screenshot shows it.
Canvas greyed(const Canvas& src) {
    Canvas out = src;
    for (auto& c : out.px) {
        const double l = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
        c = {l, l, l, c.a};
    }
    return out;
}

// All pictures side by side on a dark ground, then rows of composites:
// each face with its frame; faces with items, stone, cell and effects;
// faces with the look-ahead marks tinted and placed as the game places
// them; and the faces in grey, to judge the shape marks without colour.
Canvas makeSheet(const std::vector<Picture>& pics) {
    const int width = 1200, pad = 10;
    int x = pad, y = pad, rowH = 0;
    std::vector<std::pair<int, int>> at;
    for (const auto& p : pics) {
        if (x + p.canvas.w + pad > width) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        at.emplace_back(x, y);
        x += p.canvas.w + pad;
        rowH = std::max(rowH, p.canvas.h);
    }
    const int compositeTop = y + rowH + 3 * pad;
    // The small screen pictures again at twice their size, to judge the
    // edges; the icons tinted the way a button tints them.
    const char* zoomed[] = {"icon_bgm",    "icon_bgm_off", "icon_sfx",     "icon_sfx_off",
                            "icon_record", "icon_ranking", "icon_setting", "icon_trophy",
                            "icon_menu",   "icon_back",    "icon_close",   "clock",
                            "medal_1",     "medal_2",      "medal_3",      "badge_new",
                            "mark_start",  "mark_link",    "mark_ignite",  "mark_break"};
    const int zoomTop = compositeTop + 4 * (128 + pad) + pad;
    const int zoomCell = 192 + 8;
    const int zoomPerRow = width / zoomCell;
    const int zoomCount = static_cast<int>(std::size(zoomed));
    const int height = zoomTop + ((zoomCount + zoomPerRow - 1) / zoomPerRow) * zoomCell + pad;
    Canvas sheet(width, height);
    for (auto& px : sheet.px) px = {0.11, 0.12, 0.15, 1.0};
    for (size_t i = 0; i < pics.size(); ++i) sheet.draw(pics[i].canvas, at[i].first, at[i].second);

    auto find = [&pics](const std::string& name) -> const Canvas& {
        for (const auto& p : pics)
            if (p.name == name) return p.canvas;
        return pics.front().canvas;
    };
    int cx = pad;
    for (const auto& bc : kColours) {
        const std::string n = bc.name;
        sheet.draw(find("cell"), cx, compositeTop);
        sheet.draw(find("block_" + n), cx, compositeTop);
        sheet.draw(find("select_" + n), cx, compositeTop);
        cx += 128 + pad;
    }
    const char* items[] = {"item_boomarea", "item_timebonus", "item_boomcolor"};
    const int row2 = compositeTop + 128 + pad;
    cx = pad;
    for (int i = 0; i < 7; ++i) {
        const std::string n = kColours[i].name;
        sheet.draw(find("cell"), cx, row2);
        sheet.draw(find("block_" + n), cx, row2);
        if (i < 3) sheet.draw(find(items[i]), cx + 60, row2 + 60);
        if (i == 3) sheet.draw(find("stone"), cx, row2);
        if (i == 4) sheet.draw(find("eff_boomarea"), cx, row2);
        if (i == 5) sheet.draw(find("eff_boomcolor"), cx, row2);
        if (i == 6) sheet.draw(find("eff_timebonus"), cx, row2);
        cx += 128 + pad;
    }
    // A look-ahead mark is 42 of the block's 96 canvas units, hanging a little past its top-right
    // corner, tinted: start white, link green, ignite gold, new chain red.
    const char* marks[] = {"mark_start", "mark_link", "mark_ignite", "mark_break"};
    const Col markTints[] = {rgb(255, 255, 255), rgb(105, 240, 174), rgb(255, 215, 64),
                             rgb(255, 82, 82)};
    const int row3 = row2 + 128 + pad, row4 = row3 + 128 + pad;
    const int markSize = 56;
    cx = pad;
    for (int i = 0; i < 7; ++i) {
        const std::string n = kColours[i].name;
        sheet.draw(find("cell"), cx, row3);
        sheet.draw(find("block_" + n), cx, row3);
        sheet.draw(resized(tinted(find(marks[i % 4]), markTints[i % 4]), markSize, markSize),
                   cx + 81, std::max(0, row3 - 8));
        sheet.draw(greyed(find("block_" + n)), cx, row4);
        cx += 128 + pad;
    }
    for (int i = 0; i < zoomCount; ++i) {
        const Canvas& src = find(zoomed[i]);
        const bool tinted = std::string(zoomed[i]).rfind("icon_", 0) == 0;
        const Col tint = rgb(36, 104, 214);
        Canvas big(src.w * 2, src.h * 2);
        for (int by = 0; by < big.h; ++by)
            for (int bx = 0; bx < big.w; ++bx) {
                Col c = src.px[static_cast<size_t>((by / 2) * src.w + bx / 2)];
                if (tinted && i % 2 == 1) c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a};
                big.px[static_cast<size_t>(by * big.w + bx)] = c;
            }
        const int zx = pad + (i % zoomPerRow) * zoomCell,
                  zy = zoomTop + (i / zoomPerRow) * zoomCell;
        if (tinted && i % 2 == 1) {
            Canvas back(192, 192);
            paint(
                back,
                [](V2 p) {
                    return sdRoundBox(p, {96, 96}, {92, 92}, 28);
                },
                rgb(236, 240, 246));
            sheet.draw(back, zx, zy);
        }
        sheet.draw(big, zx, zy);
    }
    return sheet;
}

}  // namespace

// ---------------------------------------------------------------- icon --

// The application icon at any size: a red word block with a white W on it and a lit fuse at its
// top-right corner. Designed on a 128-unit square and drawn at `size` pixels: every shape is
// sampled at the pixel's place in design units, and distances are scaled back to pixels, so
// each size keeps about one pixel of anti-aliasing.
Canvas makeAppIcon(int size) {
    Canvas cv(size, size);
    const double k = size / 128.0;
    const auto at = [k](const Sdf& f) { return [f, k](V2 p) { return f(p * (1 / k)) * k; }; };
    const auto shadeAt = [k](const Shade& f) {
        return [f, k](V2 p, double d) { return f(p * (1 / k), d / k); };
    };
    const Col base = rgb(206, 44, 52);
    const Col top = lighten(base, 0.18), bottom = darken(base, 0.26), rim = darken(base, 0.55);
    const Sdf face = [](V2 p) { return sdRoundBox(p, {62, 68}, {50, 50}, 20); };
    shadow(cv, at(face), {0, 2.5 * k}, 4 * k, 0.45);
    paint(cv, at(face), shadeAt([=](V2 p, double d) {
              Col c = mix(top, bottom, smoothstep(18, 118, p.y));
              return mix(c, rim, 0.85 * smoothstep(-6.0, -1.0, d));
          }));
    paint(cv, at(shell(face, -6.0, 1.2)), shadeAt([](V2 p, double) {
              return rgb(255, 255, 255, 0.3 * (1 - smoothstep(20, 80, p.y)));
          }));
    // The W: one stroke, a dark outline under the white.
    const std::vector<V2> w = {{30, 48}, {43, 92}, {62, 62}, {81, 92}, {94, 48}};
    const Sdf letter = [w](V2 p) { return sdPolyline(p, w) - 7.5; };
    paint(cv, at(offset(letter, 3.2)), rgb(40, 6, 12, 0.85));
    paint(cv, at(letter), rgb(255, 255, 255));
    // The fuse: a short cord from the corner and its spark.
    const Sdf cord = [](V2 p) { return sdSegment(p, {100, 28}, {110, 16}) - 2.6; };
    paint(cv, at(cord), rgb(70, 44, 30));
    glow(cv, at([](V2 p) { return sdCircle(p, {112, 13}, 5); }), rgb(255, 200, 60, 0.9), 6 * k);
    std::vector<V2> star;
    for (int i = 0; i < 16; ++i) star.push_back(polar({112, 13}, i % 2 ? 4.0 : 11.0, kPi * i / 8));
    paint(cv, at([star](V2 p) { return sdPolygon(p, star); }), rgb(255, 236, 140));
    paint(cv, at([](V2 p) { return sdCircle(p, {112, 13}, 3.2); }), rgb(255, 255, 255));
    return cv;
}

int main(int argc, char** argv) {
    std::string outDir, sheetPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sheet" && i + 1 < argc) {
            sheetPath = argv[++i];
        } else if (outDir.empty() && arg.rfind("--", 0) != 0) {
            outDir = arg;
        } else {
            outDir.clear();
            break;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: make_pictures <out-data-dir> [--sheet FILE]\n");
        return 2;
    }

    std::vector<Picture> pics;
    for (const auto& bc : kColours)
        pics.push_back({std::string("block_") + bc.name, makeBlockFace(bc)});
    for (const auto& bc : kColours)
        pics.push_back({std::string("select_") + bc.name, makeSelectFrame(bc)});
    pics.push_back({"item_boomarea", makeItemBomb()});
    pics.push_back({"item_timebonus", makeItemClock()});
    pics.push_back({"item_boomcolor", makeItemColourBlast()});
    pics.push_back({"stone", makeStone()});
    pics.push_back({"cell", makeCell()});
    pics.push_back({"eff_select", makeEffSelect()});
    pics.push_back({"eff_die", makeEffDie()});
    pics.push_back({"eff_boomarea", makeEffBoomArea()});
    pics.push_back({"eff_timebonus", makeEffTimeBonus()});
    pics.push_back({"eff_boomcolor", makeEffBoomColour()});
    pics.push_back({"eff_breakstone", makeEffBreakStone()});
    pics.push_back({"key", makeKey(96, 120, kLightKey, false)});
    pics.push_back({"key_pressed", makeKey(96, 120, kPressedKey, true)});
    pics.push_back({"key_back", makeKeyBack()});
    pics.push_back({"key_submit", makeKeySubmit()});
    pics.push_back({"panel", makePanel()});
    pics.push_back({"button", makeButton()});
    pics.push_back({"slider_track", makeSliderTrack()});
    pics.push_back({"slider_fill", makeSliderFill()});
    pics.push_back({"slider_handle", makeSliderHandle()});
    pics.push_back({"white", makeWhite()});
    pics.push_back({"icon_bgm", makeIconBgm(false)});
    pics.push_back({"icon_bgm_off", makeIconBgm(true)});
    pics.push_back({"icon_sfx", makeIconSfx(false)});
    pics.push_back({"icon_sfx_off", makeIconSfx(true)});
    pics.push_back({"icon_record", makeIconRecord()});
    pics.push_back({"icon_ranking", makeIconRanking()});
    pics.push_back({"icon_setting", makeIconSetting()});
    pics.push_back({"icon_trophy", makeIconTrophy()});
    pics.push_back({"icon_menu", makeIconMenu()});
    pics.push_back({"icon_back", makeIconBack()});
    pics.push_back({"icon_close", makeIconClose()});
    pics.push_back({"mark_start", makeMarkStart()});
    pics.push_back({"mark_link", makeMarkLink()});
    pics.push_back({"mark_ignite", makeMarkIgnite()});
    pics.push_back({"mark_break", makeMarkBreak()});
    pics.push_back({"fuse_bar", makeFuseBar()});
    for (int i = 0; i < 3; ++i)
        pics.push_back({"medal_" + std::to_string(i + 1), makeMedal(kMedals[i])});
    pics.push_back({"clock", makeClock()});
    pics.push_back({"badge_new", makeBadgeNew()});
    pics.push_back({"title_block", makeTitleBlock()});
    pics.push_back({"glow", makeGlow()});
    pics.push_back({"light", makeLight()});

    const std::filesystem::path dir = std::filesystem::path(outDir) / "Pictures";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "make_pictures: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    bool ok = true;
    for (const auto& p : pics) ok = savePng(p.canvas, (dir / (p.name + ".png")).string()) && ok;

    // The application icon, at the sizes a desktop asks for.
    const std::filesystem::path icons = std::filesystem::path(outDir) / "Icons";
    std::filesystem::create_directories(icons, ec);
    for (int size : {48, 64, 128, 256, 512})
        ok = !ec &&
             savePng(makeAppIcon(size),
                     (icons / ("wordfuse_" + std::to_string(size) + ".png")).string()) &&
             ok;
    if (!ec) {
        std::ofstream iconLic(icons / "LICENSE.txt", std::ios::binary);
        iconLic << "The Wordfuse icons in this folder were generated by tools/make_pictures.cpp\n"
                   "(every pixel computed by the program; no outside artwork is used).\n"
                   "They are our own work, released under the same terms as the game's code:\n"
                   "CC0-1.0 / public domain dedication.\n";
    }

    std::ofstream lic(dir / "LICENSE.txt", std::ios::binary);
    lic << "The pictures in this folder were generated by tools/make_pictures.cpp\n"
           "(every pixel computed by the program; no outside artwork is used).\n"
           "They are our own work, released under the same terms as the game's code:\n"
           "CC0-1.0 / public domain dedication.\n";
    if (!lic) {
        std::fprintf(stderr, "make_pictures: cannot write LICENSE.txt\n");
        ok = false;
    }

    if (!sheetPath.empty()) ok = savePng(makeSheet(pics), sheetPath) && ok;
    if (ok)
        std::printf("make_pictures: wrote %zu pictures to %s\n", pics.size(), dir.string().c_str());
    return ok ? 0 : 1;
}
