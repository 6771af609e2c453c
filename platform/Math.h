// Small value types shared by the engine and the game: vectors, colours, rectangles.
#pragma once

#include <cmath>
#include <string>

namespace wf {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float i_x, float i_y) : x(i_x), y(i_y) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float i_x, float i_y, float i_z = 0) : x(i_x), y(i_y), z(i_z) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

// RGBA, each channel 0 … 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float i_r, float i_g, float i_b, float i_a = 1) : r(i_r), g(i_g), b(i_b), a(i_a) {}
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB or 0xRRGGBBAA written as a hex literal.
  static constexpr Color Hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
  }
};

// Axis-aligned rectangle: x, y is the lower-left corner in a y-up space.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
};

// A 2D affine placement (rotation about z, scale, translation) with z carried alongside.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx ; y' = b x + d y + ty
  float tz = 0, sz = 1;
  static Affine Make(Vec3 pos, float rotDeg, Vec3 scale) {
    // Most objects are not turned: cos and sin of a zero turn are exactly 1 and the zero itself.
    float cs = 1, sn = rotDeg;
    if (rotDeg != 0) {
      const float r = rotDeg * 3.14159265358979f / 180.0f;
      cs = std::cos(r);
      sn = std::sin(r);
    }
    Affine m;
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = pos.x;
    m.ty = pos.y;
    m.tz = pos.z;
    m.sz = scale.z;
    return m;
  }
  Affine operator*(const Affine& o) const {  // this after o
    Affine m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    m.tz = tz + sz * o.tz;
    m.sz = sz * o.sz;
    return m;
  }
  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, tz + sz * p.z}; }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine Inverse() const {
    const float det = a * d - b * c;
    Affine m;
    if (std::fabs(det) < 1e-12f) return m;
    const float id = 1.0f / det;
    m.a = d * id;
    m.b = -b * id;
    m.c = -c * id;
    m.d = a * id;
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    m.sz = std::fabs(sz) < 1e-12f ? 1 : 1 / sz;
    m.tz = -tz * m.sz;
    return m;
  }
  float RotationDeg() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
  Vec3 Scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d), sz}; }
};

// The platform's default text forms for vectors and rectangles, used in debug-log lines.
std::string ToString(Vec2 v);
std::string ToString(Vec3 v);
std::string ToString(const Rect& r);

}  // namespace wf
