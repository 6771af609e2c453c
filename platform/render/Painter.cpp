#include "platform/render/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/text/TextRenderer.h"

namespace wf {
namespace {

Uint8 Channel(float i_value) { return static_cast<Uint8>(std::lround(std::clamp(i_value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(const Color& i_color) {
  return SDL_Color{Channel(i_color.r), Channel(i_color.g), Channel(i_color.b), Channel(i_color.a)};
}

}  // namespace

SDL_Rect ClipToOutput(const ClipRect& i_clip, const CanvasViewport& i_viewport) {
  // Whole output pixels that the clip touches, kept inside the viewport.
  const float ox = static_cast<float>(i_viewport.rect.x), oy = static_cast<float>(i_viewport.rect.y);
  const int left = std::max(i_viewport.rect.x, static_cast<int>(std::floor(ox + i_clip.x * i_viewport.scale)));
  const int top = std::max(i_viewport.rect.y, static_cast<int>(std::floor(oy + i_clip.y * i_viewport.scale)));
  const int right = std::min(i_viewport.rect.x + i_viewport.rect.w,
                             static_cast<int>(std::ceil(ox + i_clip.xMax() * i_viewport.scale)));
  const int bottom = std::min(i_viewport.rect.y + i_viewport.rect.h,
                              static_cast<int>(std::ceil(oy + i_clip.yMax() * i_viewport.scale)));
  return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

CanvasViewport LetterboxViewport(int i_outputWidth, int i_outputHeight) {
  CanvasViewport viewport;
  if (i_outputWidth <= 0 || i_outputHeight <= 0) {
    viewport.rect = SDL_Rect{0, 0, 0, 0};
    viewport.scale = 0;
    return viewport;
  }
  const float scale = std::min(static_cast<float>(i_outputWidth) / kCanvasWidth,
                               static_cast<float>(i_outputHeight) / kCanvasHeight);
  const int width = std::min(i_outputWidth, static_cast<int>(std::lround(kCanvasWidth * scale)));
  const int height = std::min(i_outputHeight, static_cast<int>(std::lround(kCanvasHeight * scale)));
  viewport.rect = SDL_Rect{(i_outputWidth - width) / 2, (i_outputHeight - height) / 2, width, height};
  viewport.scale = scale;
  return viewport;
}

Vec2 OutputToCanvas(Vec2 i_output, const CanvasViewport& i_viewport) {
  if (i_viewport.scale <= 0) return {};
  return {(i_output.x - static_cast<float>(i_viewport.rect.x)) / i_viewport.scale,
          (i_output.y - static_cast<float>(i_viewport.rect.y)) / i_viewport.scale};
}

Painter::Painter(SDL_Renderer* i_renderer, TextRenderer& i_text) : _renderer(i_renderer), _text(i_text) {
  // Read when a texture is made: pictures and text runs are scaled smoothly.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_RendererInfo info;
  _software = _renderer && SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() {
  for (auto& [name, texture] : _pictures) {
    if (texture) SDL_DestroyTexture(texture);
  }
  _text.ReleaseTextures(_renderer);
}

std::size_t Painter::CachedPictureBytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, texture] : _pictures) {
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0)
      bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  }
  return bytes;
}

void Painter::LogOnce(const std::string& i_line) {
  if (_logged.insert(i_line).second) Debug::Log(i_line);
}

SDL_Texture* Painter::Picture(const std::string& i_name) {
  auto found = _pictures.find(i_name);
  if (found != _pictures.end()) return found->second;
  SDL_Texture* texture = nullptr;
  if (const auto path = Resources::PicturePath(i_name)) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    texture = IMG_LoadTexture(_renderer, path->string().c_str());
  }
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  } else {
    Debug::Log("Picture Load Failed : " + i_name);
  }
  _pictures.emplace(i_name, texture);
  return texture;
}

void Painter::Draw(const DrawList& i_frame, const CanvasViewport& i_viewport) {
  if (!_renderer) return;
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  if (i_viewport.rect.w <= 0 || i_viewport.rect.h <= 0) return;

  const SDL_Color clear = ToSdl(i_frame.clearColor);
  SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderFillRect(_renderer, &i_viewport.rect);

  SDL_RenderSetClipRect(_renderer, &i_viewport.rect);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  // The clip in force: the viewport, or an item's clip inside it. Set only when it changes, so a
  // list's rows share one clip call.
  bool clipped = false;
  ClipRect clip;
  bool clipEmpty = false;
  for (const DrawItem& item : i_frame.items) {
    if (item.clipped != clipped || (item.clipped && !(item.clip == clip))) {
      clipped = item.clipped;
      clip = item.clip;
      clipEmpty = false;
      if (!clipped) {
        SDL_RenderSetClipRect(_renderer, &i_viewport.rect);
      } else {
        const SDL_Rect area = ClipToOutput(clip, i_viewport);
        // SDL reads an empty clip rectangle as no clipping at all: such items are skipped instead.
        clipEmpty = area.w <= 0 || area.h <= 0;
        if (!clipEmpty) SDL_RenderSetClipRect(_renderer, &area);
      }
    }
    if (clipEmpty) continue;
    if (item.kind == DrawItem::Kind::Mesh) {
      PaintMesh(item.mesh, i_viewport);
    } else {
      PaintRun(item.text, i_viewport);
    }
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
}

namespace {

// One edge of the output: keeps the side where Inside is true, cutting the polygon where it
// crosses (position and picture coordinates interpolated along the cut edge).
template <class Inside, class Cross>
void ClipPolygon(std::vector<SDL_Vertex>& io_poly, std::vector<SDL_Vertex>& o_scratch, Inside i_inside, Cross i_cross) {
  o_scratch.clear();
  for (std::size_t i = 0; i < io_poly.size(); ++i) {
    const SDL_Vertex& a = io_poly[i];
    const SDL_Vertex& b = io_poly[(i + 1) % io_poly.size()];
    const bool ina = i_inside(a), inb = i_inside(b);
    if (ina) o_scratch.push_back(a);
    if (ina != inb) {
      const float t = i_cross(a, b);
      SDL_Vertex v = a;
      v.position = {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t};
      v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t, a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
      o_scratch.push_back(v);
    }
  }
  io_poly.swap(o_scratch);
}

}  // namespace

bool Painter::CutToOutput(const int* i_indices, int i_indexCount) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  bool outside = false;
  for (const SDL_Vertex& v : _vertices)
    outside = outside || v.position.x < 0 || v.position.y < 0 || v.position.x > fw || v.position.y > fh;
  // SDL's software triangle filler samples the picture wrongly for triangles that reach past
  // the output (a big turning picture shows streaks of other pictures): cut them to it first.
  if (!outside) return false;
  const std::vector<SDL_Vertex> source = _vertices;
  const int triangles = i_indices ? i_indexCount / 3 : static_cast<int>(source.size()) / 3;
  _vertices.clear();
  std::vector<SDL_Vertex> poly, scratch;
  for (int t = 0; t < triangles; ++t) {
    poly.clear();
    for (int k = 0; k < 3; ++k) poly.push_back(source[static_cast<std::size_t>(i_indices ? i_indices[t * 3 + k] : t * 3 + k)]);
    ClipPolygon(
        poly, scratch, [](const SDL_Vertex& v) { return v.position.x >= 0; },
        [](const SDL_Vertex& a, const SDL_Vertex& b) { return a.position.x / (a.position.x - b.position.x); });
    ClipPolygon(
        poly, scratch, [fw](const SDL_Vertex& v) { return v.position.x <= fw; },
        [fw](const SDL_Vertex& a, const SDL_Vertex& b) { return (fw - a.position.x) / (b.position.x - a.position.x); });
    ClipPolygon(
        poly, scratch, [](const SDL_Vertex& v) { return v.position.y >= 0; },
        [](const SDL_Vertex& a, const SDL_Vertex& b) { return a.position.y / (a.position.y - b.position.y); });
    ClipPolygon(
        poly, scratch, [fh](const SDL_Vertex& v) { return v.position.y <= fh; },
        [fh](const SDL_Vertex& a, const SDL_Vertex& b) { return (fh - a.position.y) / (b.position.y - a.position.y); });
    for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
      _vertices.push_back(poly[0]);
      _vertices.push_back(poly[k]);
      _vertices.push_back(poly[k + 1]);
    }
  }
  return true;
}

void Painter::PaintMesh(const DrawMesh& i_mesh, const CanvasViewport& i_viewport) {
  if (i_mesh.vertices.empty()) return;
  const int count = static_cast<int>(i_mesh.vertices.size());
  for (int index : i_mesh.indices) {
    if (index < 0 || index >= count) {
      LogOnce("Mesh Draw Failed : index " + std::to_string(index) + " out of " + std::to_string(count) + " vertices (" +
              i_mesh.picture + ")");
      return;
    }
  }

  SDL_Texture* texture = i_mesh.picture.empty() ? nullptr : Picture(i_mesh.picture);
  const SDL_Color color = ToSdl(i_mesh.color);
  const float ox = static_cast<float>(i_viewport.rect.x);
  const float oy = static_cast<float>(i_viewport.rect.y);
  _vertices.clear();
  _vertices.reserve(i_mesh.vertices.size());
  for (const DrawVertex& v : i_mesh.vertices) {
    _vertices.push_back(SDL_Vertex{SDL_FPoint{ox + v.pos.x * i_viewport.scale, oy + v.pos.y * i_viewport.scale}, color,
                                   SDL_FPoint{v.uv.x, v.uv.y}});
  }
  const int* indices = i_mesh.indices.empty() ? nullptr : i_mesh.indices.data();
  int indexCount = static_cast<int>(i_mesh.indices.size());
  int vertexCount = count;
  if (_software && texture && CutToOutput(indices, indexCount)) {
    // The clipped triangles replace the mesh: one list, three vertices a triangle.
    indices = nullptr;
    indexCount = 0;
    vertexCount = static_cast<int>(_vertices.size());
  }

  auto draw = [&]() {
    int result = 0;
    if (!_software || texture) {
      result = SDL_RenderGeometry(_renderer, texture, _vertices.data(), vertexCount, indices, indexCount);
    } else if (indices) {
      // SDL's software renderer turns two triangles that make an upright rectangle into a
      // rectangle fill, which ignores the draw blend mode (an untextured flash would cover
      // instead of add). One triangle per call keeps plain meshes on the triangle path.
      // (Textured rectangles become copies that keep the texture's blend mode and sample
      // better than the triangle path, so those stay as they are.)
      for (int t = 0; t + 3 <= indexCount && result == 0; t += 3) {
        result = SDL_RenderGeometry(_renderer, texture, _vertices.data(), count, indices + t, 3);
      }
      if (result == 0 && indexCount % 3 != 0) {
        result = SDL_SetError("index count %d is not whole triangles", indexCount);
      }
    } else {
      for (int t = 0; t + 3 <= count && result == 0; t += 3) {
        result = SDL_RenderGeometry(_renderer, texture, _vertices.data() + t, 3, nullptr, 0);
      }
      if (result == 0 && count % 3 != 0) {
        result = SDL_SetError("vertex count %d is not whole triangles", count);
      }
    }
    if (result != 0) LogOnce(std::string("Mesh Draw Failed : ") + SDL_GetError() + " (" + i_mesh.picture + ")");
  };
  draw();
  if (i_mesh.flash) {
    // The hit flash: the same mesh again, added on top, which brightens it towards white.
    if (texture) {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
      draw();
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
      SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_ADD);
      draw();
      SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
  }
}

void Painter::PaintRun(const DrawText& i_text, const CanvasViewport& i_viewport) {
  if (i_text.text.empty() || i_text.fontSize <= 0 || !(i_text.scale > 0)) return;
  // Rasterised at the output's resolution, so text stays crisp on a high-density screen.
  const int rasterSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(i_text.fontSize) * i_viewport.scale)));
  const int outlinePx = i_text.outline && i_text.outlineWidth > 0
                            ? std::max(1, static_cast<int>(std::lround(i_text.outlineWidth * i_viewport.scale)))
                            : 0;
  const float k = i_text.scale;
  float x = static_cast<float>(i_viewport.rect.x) + i_text.pos.x * i_viewport.scale;
  float y = static_cast<float>(i_viewport.rect.y) + i_text.pos.y * i_viewport.scale;
  if (k == 1) {
    // Unscaled runs land on whole pixels: a texel per pixel, no filtering blur.
    x = std::round(x);
    y = std::round(y);
  }

  auto blit = [&](const TextRenderer::Run& i_run, const Color& i_color, float i_offset) {
    if (!i_run.texture) return;
    const SDL_Color c = ToSdl(i_color);
    SDL_SetTextureColorMod(i_run.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(i_run.texture, c.a);
    const SDL_FRect dst{x - i_offset * k, y - i_offset * k, static_cast<float>(i_run.width) * k,
                        static_cast<float>(i_run.height) * k};
    if (SDL_RenderCopyF(_renderer, i_run.texture, nullptr, &dst) != 0) {
      LogOnce(std::string("Text Draw Failed : ") + SDL_GetError());
    }
  };
  // Both lookups come before drawing: the second cannot evict the first (it was just used).
  const TextRenderer::Run outline = outlinePx > 0 ? _text.RunTexture(_renderer, i_text.text, rasterSize, outlinePx)
                                                  : TextRenderer::Run{};
  const TextRenderer::Run fill = _text.RunTexture(_renderer, i_text.text, rasterSize, 0);
  blit(outline, i_text.outlineColor, static_cast<float>(outlinePx));
  blit(fill, i_text.color, 0);
}

}  // namespace wf
