#include "platform/render/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <optional>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/render/SdlRect.h"
#include "platform/render/SoftwareBlit.h"
#include "platform/text/TextRenderer.h"

namespace wf {
namespace {

Uint8 Channel(float i_value) { return static_cast<Uint8>(std::lround(std::clamp(i_value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(const Color& i_color) {
  return SDL_Color{Channel(i_color.r), Channel(i_color.g), Channel(i_color.b), Channel(i_color.a)};
}

Uint8 Times(Uint8 i_a, Uint8 i_b) { return static_cast<Uint8>((static_cast<int>(i_a) * i_b + 127) / 255); }

// An upright rectangle in output pixels, and the part of the picture it shows (0 … 1).
struct Upright {
  float left = 0, top = 0, right = 0, bottom = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Whether four vertices and two triangles make exactly an upright rectangle showing an upright,
// unmirrored part of the picture: a vertex at each corner, the triangles meeting on a diagonal.
bool FindUpright(const std::vector<SDL_Vertex>& i_vertices, const decltype(DrawMesh::indices)& i_indices, Upright& o_quad) {
  if (i_vertices.size() != 4 || i_indices.size() != 6) return false;
  constexpr float kSame = 1e-3f;  // output pixels; a rounding error of the placement
  const auto near = [](float a, float b) { return std::fabs(a - b) <= kSame; };
  float left = i_vertices[0].position.x, right = left, top = i_vertices[0].position.y, bottom = top;
  for (const SDL_Vertex& v : i_vertices) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  if (!(right - left > kSame) || !(bottom - top > kSame)) return false;
  int corner[4] = {-1, -1, -1, -1};  // vertex at: top-left, top-right, bottom-left, bottom-right
  for (int i = 0; i < 4; ++i) {
    const SDL_FPoint p = i_vertices[static_cast<std::size_t>(i)].position;
    const bool atLeft = near(p.x, left), atRight = near(p.x, right), atTop = near(p.y, top), atBottom = near(p.y, bottom);
    if (atLeft == atRight || atTop == atBottom) return false;
    int& slot = corner[(atBottom ? 2 : 0) + (atRight ? 1 : 0)];
    if (slot >= 0) return false;
    slot = i;
  }
  // Two triangles of three corners each, sharing the two ends of a diagonal.
  int shared = 0;
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b)
      if (i_indices[static_cast<std::size_t>(a)] == i_indices[static_cast<std::size_t>(b)] ||
          i_indices[static_cast<std::size_t>(a + 3)] == i_indices[static_cast<std::size_t>(b + 3)])
        return false;
    for (int b = 3; b < 6; ++b) shared += i_indices[static_cast<std::size_t>(a)] == i_indices[static_cast<std::size_t>(b)];
  }
  if (shared != 2) return false;
  int only0 = -1, only1 = -1;  // the corner each triangle has alone: opposite ones for a rectangle
  for (int a = 0; a < 3; ++a) {
    const int i = i_indices[static_cast<std::size_t>(a)], j = i_indices[static_cast<std::size_t>(a + 3)];
    if (std::find(i_indices.begin() + 3, i_indices.end(), i) == i_indices.end()) only0 = i;
    if (std::find(i_indices.begin(), i_indices.begin() + 3, j) == i_indices.begin() + 3) only1 = j;
  }
  const auto cornerOf = [&corner](int i_vertex) { return static_cast<int>(std::find(corner, corner + 4, i_vertex) - corner); };
  if (only0 < 0 || only1 < 0 || cornerOf(only0) + cornerOf(only1) != 3) return false;
  const SDL_FPoint& tl = i_vertices[static_cast<std::size_t>(corner[0])].tex_coord;
  const SDL_FPoint& tr = i_vertices[static_cast<std::size_t>(corner[1])].tex_coord;
  const SDL_FPoint& bl = i_vertices[static_cast<std::size_t>(corner[2])].tex_coord;
  const SDL_FPoint& br = i_vertices[static_cast<std::size_t>(corner[3])].tex_coord;
  if (tl.x != bl.x || tr.x != br.x || tl.y != tr.y || bl.y != br.y || !(tl.x < tr.x) || !(tl.y < bl.y)) return false;
  o_quad = Upright{left, top, right, bottom, tl.x, tl.y, br.x, br.y};
  return true;
}

// The part of the picture and the output rectangle of SDL's copy of an upright quad.
// The output pixels an upright rectangle covers: those whose centres lie inside it, a centre on
// its top or left edge in (as triangles are filled). Rectangles that share an edge, as a
// nine-sliced panel's pieces do, tile with neither a gap nor an overlap between them.
SDL_Rect Covered(const Upright& i_quad) {
  const auto edge = [](float i_at) { return static_cast<int>(std::ceil(i_at - 0.5f)); };
  return SDL_Rect{edge(i_quad.left), edge(i_quad.top), edge(i_quad.right) - edge(i_quad.left),
                  edge(i_quad.bottom) - edge(i_quad.top)};
}

// The part of the picture (whole texels) an upright quad shows, and the output pixels it covers.
bool CopyRects(const Upright& i_quad, SDL_Texture* i_texture, SDL_Rect& o_part, SDL_Rect& o_dst) {
  int width = 0, height = 0;
  if (SDL_QueryTexture(i_texture, nullptr, nullptr, &width, &height) != 0) return false;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const int x0 = static_cast<int>(std::lround(i_quad.u0 * w)), x1 = static_cast<int>(std::lround(i_quad.u1 * w));
  const int y0 = static_cast<int>(std::lround(i_quad.v0 * h)), y1 = static_cast<int>(std::lround(i_quad.v1 * h));
  o_part = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  o_dst = Covered(i_quad);
  return o_part.w > 0 && o_part.h > 0 && o_dst.w > 0 && o_dst.h > 0;
}

}  // namespace

namespace {

bool IsSoftware(SDL_Renderer* i_renderer) {
  SDL_RendererInfo info;
  return i_renderer && SDL_GetRendererInfo(i_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

Painter::Painter(SDL_Renderer* i_renderer, TextRenderer& i_text, SDL_Surface* i_target)
    : _renderer(i_renderer),
      _text(i_text),
      _software(IsSoftware(i_renderer)),
      _pixels(i_renderer, i_target, _software),
      _cache(i_renderer) {
  // Read when a texture is made: pictures and text runs are scaled smoothly.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

Painter::~Painter() { _text.ReleaseTextures(_renderer); }

void Painter::LogOnce(const std::string& i_line) {
  if (_logged.insert(i_line).second) Debug::Log(i_line);
}

ItemBox Painter::Measure(const DrawItem& i_item, std::size_t i_index, const CanvasViewport& i_viewport) {
  ItemKept& kept = _nextKept[i_index];
  kept = ItemKept{};
  return BoxOf(i_item, i_viewport, &kept);
}

bool Painter::StillHolds(const DrawItem& i_item, std::size_t i_index, const ItemBox& i_shown) {
  const ItemKept& kept = _shownKept[i_index];
  if (i_item.kind == DrawItem::Kind::Mesh) {
    if (!i_shown.exact ||
        (kept.scaledFrom && !_cache.KeepScaled(kept.scaledFrom, ToSdl(i_shown.part), i_shown.at.w, i_shown.at.h)))
      return false;
    _nextKept[i_index] = ItemKept{RunTokens{}, kept.scaledFrom};
    return true;
  }
  // A label's runs are marked used in the text cache where they are, as a look-up would: that
  // keeps them for the frame.
  if (!_text.Touch(kept.runs.fill) || (kept.runs.outline.entry && !_text.Touch(kept.runs.outline))) return false;
  _nextKept[i_index] = kept;
  return true;
}

void Painter::Adopt(std::size_t i_index) { _shownKept[i_index] = _nextKept[i_index]; }

void Painter::NewFrame() {
  _cache.NextFrame();
  _text.NextFrame();
}

void Painter::Begin(const DrawList& i_frame) {
  _drawn.clear();
  _built = false;
  _nextKept.assign(i_frame.items.size(), ItemKept{});
}

void Painter::Draw(const DrawList& i_frame, const CanvasViewport& i_viewport) {
  if (!_renderer) return;
  Begin(i_frame);
  NewFrame();
  RedrawFrame whole;
  whole.draw = RedrawFrame::Draw::Whole;
  whole.regions.assign(1, i_viewport.rect);
  Paint(i_frame, i_viewport, whole);
}

void Painter::Paint(const DrawList& i_frame, const CanvasViewport& i_viewport, const RedrawFrame& i_plan) {
  if (i_plan.shown) return;
  PaintRegions(i_frame, i_viewport, i_plan);
  if (i_plan.kept) _shownKept.swap(_nextKept);
}

void PaintFrame(Painter& io_painter, Redraw& io_redraw, const DrawList& i_frame, const CanvasViewport& i_viewport,
                const DrawList* i_onScreen) {
  if (!io_painter.Renderer()) return;
  io_painter.Begin(i_frame);
  const RedrawFrame plan = io_redraw.Plan(i_frame, i_viewport, i_onScreen, io_painter.Measures(), io_painter.Store());
  io_painter.Paint(i_frame, i_viewport, plan);
  io_redraw.Drawn(plan, i_viewport, io_painter.StoreBuilt());
}

void Painter::ClearOutput(const PixelRect& i_output, std::size_t i_stored) {
  if (i_stored > 0) {
    _pixels.CopyOut(i_output);  // the bars and the still items, as the backing store holds them
    return;
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
}

void Painter::PaintRegions(const DrawList& i_frame, const CanvasViewport& i_viewport, const RedrawFrame& i_plan) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(_renderer, &width, &height);
  const PixelRect output{0, 0, width, height};
  const bool whole = i_plan.draw == RedrawFrame::Draw::Whole;
  if (whole) {
    _drawn.push_back(output);
    ClearOutput(output, i_plan.copied);
  } else {
    _drawn = i_plan.regions;
  }
  if (!i_viewport.rect.Empty())
    for (const PixelRect& region : i_plan.regions) PaintRegion(i_frame, i_viewport, region, i_plan, output);
  SDL_RenderSetClipRect(_renderer, nullptr);
}

void Painter::PaintRegion(const DrawList& i_frame, const CanvasViewport& i_viewport, const PixelRect& i_region,
                          const RedrawFrame& i_plan, const PixelRect& i_output) {
  const bool whole = i_plan.draw == RedrawFrame::Draw::Whole;
  const std::vector<ItemBox>* boxes = whole ? nullptr : i_plan.boxes;
  if (i_plan.copied > 0) {
    if (!whole) _pixels.CopyOut(i_region);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    PaintItems(i_frame, i_viewport, i_region, boxes, i_plan.copied);
    return;
  }
  const SDL_Color clear = ToSdl(i_frame.clearColor);
  const SDL_Rect sdlRegion = ToSdl(i_region);
  SDL_RenderSetClipRect(_renderer, &sdlRegion);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderFillRect(_renderer, &sdlRegion);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  if (i_plan.build == 0) {
    PaintItems(i_frame, i_viewport, i_region, boxes);
    return;
  }
  // The still items, then their pixels taken for the backing store, then the rest over them.
  PaintItems(i_frame, i_viewport, i_region, nullptr, 0, i_plan.build);
  SDL_RenderSetClipRect(_renderer, nullptr);
  _built = _pixels.Keep(i_output);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  PaintItems(i_frame, i_viewport, i_region, nullptr, i_plan.build);
}

void Painter::PaintItems(const DrawList& i_frame, const CanvasViewport& i_viewport, const PixelRect& i_region,
                         const std::vector<ItemBox>* i_boxes, std::size_t i_from, std::size_t i_end) {
  // The clip in force: the region, or an item's clip inside it. Set only when it changes, so a
  // list's rows share one clip call.
  bool clipped = false;
  ClipRect clip;
  bool clipEmpty = false;
  const SDL_Rect region = ToSdl(i_region);
  SDL_RenderSetClipRect(_renderer, &region);
  for (std::size_t i = i_from; i < std::min(i_end, i_frame.items.size()); ++i) {
    const DrawItem& item = i_frame.items[i];
    if (i_boxes) {
      // An item drawn on whole pixels puts them exactly where it lands: one that only comes near
      // the place (a panel's middle beside the margin round it) draws nothing there.
      const ItemBox& b = (*i_boxes)[i];
      const PixelRect& box = b.snapped && b.at.w > 0 && b.at.h > 0 ? b.at : b.box;
      if (!Meets(box, i_region)) continue;
    }
    if (item.clipped != clipped || (item.clipped && !(item.clip == clip))) {
      clipped = item.clipped;
      clip = item.clip;
      clipEmpty = false;
      if (!clipped) {
        SDL_RenderSetClipRect(_renderer, &region);
      } else {
        const SDL_Rect area = ToSdl(Intersect(ClipToOutput(clip, i_viewport), i_region));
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

bool Painter::PlaceVertices(const DrawMesh& i_mesh, const CanvasViewport& i_viewport) {
  if (i_mesh.vertices.empty()) return false;
  const int count = static_cast<int>(i_mesh.vertices.size());
  for (int index : i_mesh.indices) {
    if (index < 0 || index >= count) {
      LogOnce("Mesh Draw Failed : index " + std::to_string(index) + " out of " + std::to_string(count) + " vertices (" +
              i_mesh.picture + ")");
      return false;
    }
  }
  const SDL_Color color = ToSdl(i_mesh.color);
  const float ox = static_cast<float>(i_viewport.rect.x);
  const float oy = static_cast<float>(i_viewport.rect.y);
  _vertices.clear();
  _vertices.reserve(i_mesh.vertices.size());
  for (const DrawVertex& v : i_mesh.vertices) {
    _vertices.push_back(SDL_Vertex{SDL_FPoint{ox + v.pos.x * i_viewport.scale, oy + v.pos.y * i_viewport.scale}, color,
                                   SDL_FPoint{v.uv.x, v.uv.y}});
  }
  return true;
}

void Painter::PaintMesh(const DrawMesh& i_mesh, const CanvasViewport& i_viewport) {
  if (!PlaceVertices(i_mesh, i_viewport)) return;
  const int count = static_cast<int>(i_mesh.vertices.size());
  SDL_Texture* texture = i_mesh.picture.empty() ? nullptr : _cache.Picture(i_mesh.picture);
  const int* indices = i_mesh.indices.empty() ? nullptr : i_mesh.indices.data();
  int indexCount = static_cast<int>(i_mesh.indices.size());
  int vertexCount = count;
  if (_software && PaintUpright(i_mesh, texture)) return;
  if (_software && texture && PaintTurned(i_mesh)) return;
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

bool Painter::PaintTurned(const DrawMesh& i_mesh) {
  TurnedQuad quad;
  if (SDL_GetRenderTarget(_renderer) != nullptr ||
      !FindTurnedQuad(_vertices.data(), static_cast<int>(_vertices.size()), i_mesh.indices.data(),
                      static_cast<int>(i_mesh.indices.size()), quad))
    return false;
  const TurnedSource* picture = _pixels.Reachable() ? _cache.TurnedPixels(i_mesh.picture) : nullptr;
  return picture && _pixels.BlitTurned(_cache, i_mesh.picture, *picture, quad, ToSdl(i_mesh.color), i_mesh.flash);
}

bool Painter::InsideOutput(const SDL_Rect& i_rect) const {
  // SDL cuts a scaled copy that crosses the output in a way of its own; those stay SDL's.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(_renderer, &outW, &outH);
  return i_rect.x >= 0 && i_rect.y >= 0 && i_rect.x + i_rect.w <= outW && i_rect.y + i_rect.h <= outH;
}

ItemBox Painter::BoxOf(const DrawItem& i_item, const CanvasViewport& i_viewport, ItemKept* o_kept) {
  ItemBox out;
  bool opaque = false;  // out.at is covered with opaque pixels
  Reach reach;
  const bool placed = i_item.kind == DrawItem::Kind::Mesh ? MeshBox(i_item.mesh, i_viewport, o_kept, out, reach, opaque)
                                                          : TextBox(i_item.text, i_viewport, o_kept, out, reach);
  if (!placed) return out;
  // A pixel more on each side than any way of drawing it reaches.
  PixelRect box{static_cast<int>(std::floor(reach.left)) - 1, static_cast<int>(std::floor(reach.top)) - 1, 0, 0};
  box.w = static_cast<int>(std::ceil(reach.right)) + 1 - box.x;
  box.h = static_cast<int>(std::ceil(reach.bottom)) + 1 - box.y;
  PixelRect bounds = i_viewport.rect;
  if (i_item.clipped) {
    bounds = Intersect(ClipToOutput(i_item.clip, i_viewport), i_viewport.rect);
    if (bounds.Empty()) {
      if (o_kept) o_kept->scaledFrom = nullptr;  // nothing shows: no copy to keep for it
      return ItemBox{};
    }
  }
  out.box = Intersect(box, bounds);
  if (opaque) out.opaque = Intersect(out.at, bounds);
  return out;
}

bool Painter::MeshBox(const DrawMesh& i_mesh, const CanvasViewport& i_viewport, ItemKept* o_kept, ItemBox& o_box, Reach& o_reach,
                      bool& o_opaque) {
  if (!PlaceVertices(i_mesh, i_viewport)) return false;
  o_reach.left = o_reach.right = _vertices[0].position.x;
  o_reach.top = o_reach.bottom = _vertices[0].position.y;
  for (const SDL_Vertex& v : _vertices) {
    o_reach.left = std::min(o_reach.left, v.position.x);
    o_reach.right = std::max(o_reach.right, v.position.x);
    o_reach.top = std::min(o_reach.top, v.position.y);
    o_reach.bottom = std::max(o_reach.bottom, v.position.y);
  }
  // A picture scaled by SDL's copy (not yet kept at its size) is not exact in part. Asking
  // for the kept one here, every frame, makes it for a part that stays on screen.
  SDL_Texture* texture = i_mesh.picture.empty() ? nullptr : _cache.Picture(i_mesh.picture);
  Upright quad;
  SDL_Rect part, dst;
  const bool upright = FindUpright(_vertices, i_mesh.indices, quad);
  if (texture && upright && CopyRects(quad, texture, part, dst)) {
    const bool scaled = (part.w != dst.w || part.h != dst.h) && !_cache.PartColour(texture, part);
    // (One reaching past the output is drawn as triangles, which are exact in part.)
    if (scaled) {
      const bool kept = InsideOutput(dst) &&
                        _cache.ScaledPicture(texture, part, dst.w, dst.h, false, _pixels.BlitsDirect()) != nullptr;
      // (Blitted directly into the output, it is drawn from stretched pixels, kept or not.)
      o_box.exact = !InsideOutput(dst) || kept || _pixels.BlitsDirect();
      if (kept && o_kept) o_kept->scaledFrom = texture;
    }
    // Drawn as PaintUpright draws it: a fill or a copy from whole texels to whole pixels.
    o_box.snapped = _software && (!scaled || InsideOutput(dst));
    o_box.part = FromSdl(part);
    o_box.at = FromSdl(dst);
    const std::optional<SDL_Color> flat = _cache.PartColour(texture, part);
    o_opaque = _software && flat && flat->a == 255 && Channel(i_mesh.color.a) == 255;
    // Drawn as PaintFill draws it: one colour over exactly dst.
    o_box.flat = _software && flat;
    if (flat) o_box.flatColour = (Uint32{flat->r} << 24) | (Uint32{flat->g} << 16) | (Uint32{flat->b} << 8) | flat->a;
  } else if (!texture && upright) {
    o_box.snapped = _software;
    o_box.at = FromSdl(Covered(quad));
    o_opaque = _software && Channel(i_mesh.color.a) == 255;
    o_box.flat = _software;
    o_box.flatColour = 0xffffffffu;
  }
  return true;
}

bool Painter::TextBox(const DrawText& i_text, const CanvasViewport& i_viewport, ItemKept* o_kept, ItemBox& o_box,
                      Reach& o_reach) {
  const DrawText& t = i_text;
  const RunPlace place = PlaceRun(t, i_viewport);
  if (place.rasterSize <= 0) return false;
  RunTokens runs;
  const TextRenderer::Run fill = _text.RunTexture(_renderer, t.text, place.rasterSize, 0, _software, &runs.fill, t.font);
  const TextRenderer::Run outline = place.outlinePx > 0 ? _text.RunTexture(_renderer, t.text, place.rasterSize, place.outlinePx,
                                                                           _software, &runs.outline, t.font)
                                                        : TextRenderer::Run{};
  if (o_kept) o_kept->runs = runs;
  const float k = t.scale, off = static_cast<float>(place.outlinePx);
  o_reach.left = place.x - off * k;
  o_reach.top = place.y - off * k;
  o_reach.right = place.x + static_cast<float>(std::max(fill.width, outline.width - 2 * place.outlinePx)) * k + off * k;
  o_reach.bottom = place.y + static_cast<float>(std::max(fill.height, outline.height - 2 * place.outlinePx)) * k + off * k;
  o_box.exact = k == 1;  // a scaled run is SDL's scaled copy
  // A run at its own size lands on whole pixels (PlaceRun rounds its corner).
  o_box.snapped = k == 1;
  o_box.at = PixelRect{static_cast<int>(place.x), static_cast<int>(place.y), 0, 0};
  return true;
}

bool Painter::PaintUpright(const DrawMesh& i_mesh, SDL_Texture* i_texture) {
  Upright quad;
  if (!FindUpright(_vertices, i_mesh.indices, quad)) return false;
  SDL_Color colour = ToSdl(i_mesh.color);
  SDL_Rect part, dst;
  std::optional<SDL_Color> flat;
  if (i_texture) {
    if (!CopyRects(quad, i_texture, part, dst)) return false;
    flat = _cache.PartColour(i_texture, part);
  }
  if (i_texture && !flat) return PaintCopy(i_mesh, i_texture, part, dst, colour);
  return PaintFill(i_mesh, Covered(quad), colour, flat);
}

bool Painter::PaintCopy(const DrawMesh& i_mesh, SDL_Texture* i_texture, const SDL_Rect& i_part, const SDL_Rect& i_dst,
                        SDL_Color i_colour) {
  // A copy of the part, from a picture kept at the shown size where there is one (else SDL
  // stretches it on the way); directly into the output's pixels where the painter can.
  SDL_Texture* source = i_texture;
  const SDL_Rect* from = &i_part;
  if (i_part.w != i_dst.w || i_part.h != i_dst.h) {
    // One reaching past the output (a pop-up growing in from far larger) is cut to the output
    // as triangles: SDL would first stretch the whole of it into a picture of its own.
    if (!InsideOutput(i_dst)) return false;
    if (const PictureCache::Scaled* scaled = _cache.ScaledPicture(i_texture, i_part, i_dst.w, i_dst.h, true,
                                                                  _pixels.BlitsDirect())) {
      const bool drawn = scaled->pixels.w > 0 &&
                         _pixels.BlitUpright(scaled->pixels, SDL_Rect{0, 0, i_dst.w, i_dst.h}, i_dst, i_colour, i_mesh.flash);
      if (_cache.IsOnce(scaled)) _cache.ForgetOnce();  // stretched for this copy only
      else if (!drawn && scaled->texture) {
        source = scaled->texture;
        from = nullptr;
      }
      if (drawn) return true;
    }
  } else if (_pixels.Direct()) {
    if (const TurnedSource* pixels = _cache.TurnedPixels(i_mesh.picture);
        pixels && _pixels.BlitUpright(*pixels, i_part, i_dst, i_colour, i_mesh.flash))
      return true;
  }
  SDL_SetTextureColorMod(source, i_colour.r, i_colour.g, i_colour.b);
  SDL_SetTextureAlphaMod(source, i_colour.a);
  if (SDL_RenderCopy(_renderer, source, from, &i_dst) != 0) LogOnce(std::string("Mesh Draw Failed : ") + SDL_GetError());
  if (i_mesh.flash) {
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_ADD);
    SDL_RenderCopy(_renderer, source, from, &i_dst);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  }
  return true;
}

bool Painter::PaintFill(const DrawMesh& i_mesh, const SDL_Rect& i_rect, SDL_Color i_colour,
                        const std::optional<SDL_Color>& i_flat) {
  SDL_Color colour = i_colour;
  if (i_flat)
    colour = SDL_Color{Times(colour.r, i_flat->r), Times(colour.g, i_flat->g), Times(colour.b, i_flat->b),
                       Times(colour.a, i_flat->a)};
  // A fill, far quicker than SDL's triangle filler or a scaled copy, over the same pixels.
  if (i_rect.w <= 0 || i_rect.h <= 0) return true;
  SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
  // An opaque fill covers what is under it: written, not blended (the same pixels, several times
  // quicker in SDL's software renderer).
  if (colour.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  if (SDL_RenderFillRect(_renderer, &i_rect) != 0) LogOnce(std::string("Mesh Draw Failed : ") + SDL_GetError());
  if (colour.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  if (i_mesh.flash) {
    // The hit flash: the same again, added on top.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_ADD);
    SDL_RenderFillRect(_renderer, &i_rect);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  }
  return true;
}

Painter::RunPlace Painter::PlaceRun(const DrawText& i_text, const CanvasViewport& i_viewport) {
  RunPlace place;
  if (i_text.text.empty() || i_text.fontSize <= 0 || !(i_text.scale > 0)) return place;
  // Rasterised at the output's resolution, so text stays crisp on a high-density screen.
  place.rasterSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(i_text.fontSize) * i_viewport.scale)));
  place.outlinePx = i_text.outline && i_text.outlineWidth > 0
                        ? std::max(1, static_cast<int>(std::lround(i_text.outlineWidth * i_viewport.scale)))
                        : 0;
  place.x = static_cast<float>(i_viewport.rect.x) + i_text.pos.x * i_viewport.scale;
  place.y = static_cast<float>(i_viewport.rect.y) + i_text.pos.y * i_viewport.scale;
  if (i_text.scale == 1) {
    // Unscaled runs land on whole pixels: a texel per pixel, no filtering blur.
    place.x = std::round(place.x);
    place.y = std::round(place.y);
  }
  return place;
}

void Painter::PaintRun(const DrawText& i_text, const CanvasViewport& i_viewport) {
  const RunPlace place = PlaceRun(i_text, i_viewport);
  if (place.rasterSize <= 0) return;
  const int rasterSize = place.rasterSize, outlinePx = place.outlinePx;
  const float k = i_text.scale, x = place.x, y = place.y;

  auto blit = [&](const TextRenderer::Run& i_run, const Color& i_color, float i_offset) {
    if (!i_run.texture) return;
    const SDL_Color c = ToSdl(i_color);
    // A run at its own size lands on whole pixels: its glyphs are blitted directly into the output.
    if (k == 1 && i_run.pixels) {
      const SDL_Rect at{static_cast<int>(x - i_offset), static_cast<int>(y - i_offset), i_run.width, i_run.height};
      if (_pixels.BlitUpright(*i_run.pixels, SDL_Rect{0, 0, i_run.width, i_run.height}, at, c, false)) return;
    }
    SDL_SetTextureColorMod(i_run.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(i_run.texture, c.a);
    const SDL_FRect dst{x - i_offset * k, y - i_offset * k, static_cast<float>(i_run.width) * k,
                        static_cast<float>(i_run.height) * k};
    SDL_Rect from{0, 0, i_run.width, i_run.height};
    SDL_FRect to = dst;
    if (_software && k != 1) {
      // A run grown far past the output (a label zooming in) is cut to the texels that show:
      // SDL would first stretch the whole of it into a picture of its own.
      int outW = 0, outH = 0;
      SDL_GetRendererOutputSize(_renderer, &outW, &outH);
      const float left = std::max(dst.x, 0.0f), top = std::max(dst.y, 0.0f);
      const float right = std::min(dst.x + dst.w, static_cast<float>(outW)),
                  bottom = std::min(dst.y + dst.h, static_cast<float>(outH));
      if (!(right > left) || !(bottom > top)) return;
      const auto texel = [k](float i_at, int i_size, bool i_up) {
        const float t = i_up ? std::ceil(i_at / k) : std::floor(i_at / k);
        return std::clamp(static_cast<int>(t), 0, i_size);
      };
      const int sx0 = texel(left - dst.x, i_run.width, false), sx1 = texel(right - dst.x, i_run.width, true);
      const int sy0 = texel(top - dst.y, i_run.height, false), sy1 = texel(bottom - dst.y, i_run.height, true);
      if (sx1 <= sx0 || sy1 <= sy0) return;
      from = SDL_Rect{sx0, sy0, sx1 - sx0, sy1 - sy0};
      to = SDL_FRect{dst.x + static_cast<float>(sx0) * k, dst.y + static_cast<float>(sy0) * k, static_cast<float>(sx1 - sx0) * k,
                     static_cast<float>(sy1 - sy0) * k};
    }
    if (SDL_RenderCopyF(_renderer, i_run.texture, &from, &to) != 0) {
      LogOnce(std::string("Text Draw Failed : ") + SDL_GetError());
    }
  };
  // Both lookups come before drawing: the second cannot evict the first (it was just used).
  const TextRenderer::Run outline = outlinePx > 0 ? _text.RunTexture(_renderer, i_text.text, rasterSize, outlinePx, _software,
                                                                     nullptr, i_text.font)
                                                  : TextRenderer::Run{};
  const TextRenderer::Run fill = _text.RunTexture(_renderer, i_text.text, rasterSize, 0, _software, nullptr, i_text.font);
  blit(outline, i_text.outlineColor, static_cast<float>(outlinePx));
  blit(fill, i_text.color, 0);
}

}  // namespace wf
