// Reads a PNG for pixel probes in tests.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wf::test {

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool Empty() const { return rgba.empty(); }
  // r, g, b, a at (x, y), y downwards.
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  bool Near(int x, int y, int r, int g, int b, int tolerance = 24) const {
    const auto* p = At(x, y);
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
  }
  // Pixels in a box that differ from the colour at its top-left corner by more than tolerance.
  int CountDiffering(int x0, int y0, int x1, int y1, int tolerance = 40) const {
    const auto* ref = At(x0, y0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto* p = At(x, y);
        if (std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) > tolerance) ++n;
      }
    return n;
  }
};

inline Pixels LoadPng(const std::string& i_file) {
  Pixels out;
  SDL_Surface* s = IMG_Load(i_file.c_str());
  if (!s) return out;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return out;
  out.width = c->w;
  out.height = c->h;
  out.rgba.resize(static_cast<std::size_t>(c->w) * c->h * 4);
  for (int y = 0; y < c->h; ++y)
    SDL_memcpy(&out.rgba[static_cast<std::size_t>(y) * c->w * 4], static_cast<std::uint8_t*>(c->pixels) + y * c->pitch,
               static_cast<std::size_t>(c->w) * 4);
  SDL_FreeSurface(c);
  return out;
}

}  // namespace wf::test
