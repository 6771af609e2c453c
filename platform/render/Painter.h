// Draws a frame's draw list onto one SDL renderer: the canvas letterboxed into the output,
// meshes as triangle geometry with their pictures, text runs as tinted cached textures. It paints
// the items into the places it is given (Redraw decides which: see PaintFrame); it keeps the
// pictures and text it draws from, and reaches the output's pixels only through OutputPixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Math.h"
#include "platform/PixelRect.h"
#include "platform/present/Damage.h"
#include "platform/present/Redraw.h"
#include "platform/present/Viewport.h"
#include "platform/render/OutputPixels.h"
#include "platform/render/PictureCache.h"
#include "platform/render/SoftwareBlit.h"
#include "platform/text/TextRenderer.h"

namespace wf {

class Painter : private ItemMeasure {
 public:
  // The painter keeps pictures it loads for i_renderer and text textures in i_text made for
  // it; destroy the painter before the renderer.
  // i_target: the surface a software renderer made with SDL_CreateSoftwareRenderer draws into
  // (a window's software renderer draws into the window's surface, found without it). Turned
  // pictures are then drawn into its pixels directly.
  Painter(SDL_Renderer* i_renderer, TextRenderer& i_text, SDL_Surface* i_target = nullptr);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the whole output to black, the viewport to the frame's clear colour, then draws
  // the items in order, clipped to the viewport. Does not present. Nothing is kept of it for a
  // later frame's redraw decision (PaintFrame does that).
  void Draw(const DrawList& i_frame, const CanvasViewport& i_viewport);
  // A frame's painting in three steps, as PaintFrame runs them: Begin before the frame's redraw
  // decision (which measures items through Measures()); Paint then clears and draws what the
  // decision says, each place with every item that reaches it, so the pixels are those of a
  // whole draw; StoreBuilt() tells whether the backing store the plan asked for was kept.
  void Begin(const DrawList& i_frame);
  void Paint(const DrawList& i_frame, const CanvasViewport& i_viewport, const RedrawFrame& i_plan);
  bool StoreBuilt() const { return _built; }
  ItemMeasure& Measures() { return *this; }
  // The copy of the output's pixels a backing store keeps; none when the renderer is not SDL's
  // software one (its output keeps nothing between frames).
  StorePixels* Store() { return _software ? &_pixels : nullptr; }
  // What the last Draw or Paint painted: the whole output, or the dirty regions.
  const std::vector<PixelRect>& LastDrawn() const { return _drawn; }

  SDL_Renderer* Renderer() const { return _renderer; }

  // What its picture cache holds (see PictureCache).
  const PictureCache& Pictures() const { return _cache; }
  std::size_t CachedPictures() const { return _cache.CachedPictures(); }
  std::size_t CachedPictureBytes() const { return _cache.CachedPictureBytes(); }
  std::size_t CachedScaled() const { return _cache.CachedScaled(); }
  std::size_t CachedScaledBytes() const { return _cache.CachedScaledBytes(); }
  std::size_t TurnedPictureBytes() const { return _cache.TurnedPictureBytes(); }
  std::size_t CoverageCount() const { return _cache.CoverageCount(); }
  std::size_t CoverageBytes() const { return _cache.CoverageBytes(); }

 private:
  // The items that reach i_region, clipped to it (and to their own clips).
  // (From item i_from on: those before it are in the backing store.)
  void PaintItems(const DrawList& i_frame, const CanvasViewport& i_viewport, const PixelRect& i_region,
                  const std::vector<ItemBox>* i_boxes, std::size_t i_from = 0, std::size_t i_end = SIZE_MAX);
  // Clears and draws the plan's places (the whole output when it says so), from the backing
  // store when it holds items, the store's items first and kept when the plan builds it.
  void PaintRegions(const DrawList& i_frame, const CanvasViewport& i_viewport, const RedrawFrame& i_plan);
  // The whole output cleared (or copied from the backing store when it holds items).
  void ClearOutput(const PixelRect& i_output, std::size_t i_stored);
  // One place cleared to the frame's colour, then its items drawn (the store's first, kept).
  void PaintRegion(const DrawList& i_frame, const CanvasViewport& i_viewport, const PixelRect& i_region,
                   const RedrawFrame& i_plan, const PixelRect& i_output);
  // A text run's box comes with where its runs are in the text cache (o_runs), to be marked used
  // again in a later frame without looking them up.
  struct RunTokens {
    TextRenderer::Token fill, outline;
  };
  // What the painter keeps beside an item's box: its runs, and the picture whose part is kept
  // scaled to the shown size for it (none: not scaled).
  struct ItemKept {
    RunTokens runs;
    SDL_Texture* scaledFrom = nullptr;
  };
  ItemBox BoxOf(const DrawItem& i_item, const CanvasViewport& i_viewport, ItemKept* o_kept = nullptr);
  // How far an item reaches, output pixels, before it is cut to its clip.
  struct Reach {
    float left = 0, top = 0, right = 0, bottom = 0;
  };
  // BoxOf's two kinds of item: false when the item shows nothing.
  bool MeshBox(const DrawMesh& i_mesh, const CanvasViewport& i_viewport, ItemKept* o_kept, ItemBox& o_box, Reach& o_reach,
               bool& o_opaque);
  bool TextBox(const DrawText& i_text, const CanvasViewport& i_viewport, ItemKept* o_kept, ItemBox& o_box, Reach& o_reach);
  // Damage's questions about items (see ItemMeasure).
  ItemBox Measure(const DrawItem& i_item, std::size_t i_index, const CanvasViewport& i_viewport) override;
  bool StillHolds(const DrawItem& i_item, std::size_t i_index, const ItemBox& i_shown) override;
  void Adopt(std::size_t i_index) override;
  void NewFrame() override;
  // Output pixel positions of a mesh's vertices into _vertices; false for an empty or broken mesh.
  bool PlaceVertices(const DrawMesh& i_mesh, const CanvasViewport& i_viewport);
  void PaintMesh(const DrawMesh& i_mesh, const CanvasViewport& i_viewport);
  // A software output's quick way for a picture on a turned rectangle (in _vertices): directly
  // into the output's pixels. True when drawn so.
  bool PaintTurned(const DrawMesh& i_mesh);
  void PaintRun(const DrawText& i_text, const CanvasViewport& i_viewport);
  void LogOnce(const std::string& i_line);

  // Where a text run lands: its raster size (0: nothing to draw), outline and top-left corner.
  struct RunPlace {
    int rasterSize = 0;
    int outlinePx = 0;
    float x = 0, y = 0;
  };
  static RunPlace PlaceRun(const DrawText& i_text, const CanvasViewport& i_viewport);
  bool InsideOutput(const SDL_Rect& i_rect) const;

  // The software renderer's quick ways for the commonest mesh, an upright rectangle (in
  // _vertices, output pixels). True when the mesh was drawn so.
  bool PaintUpright(const DrawMesh& i_mesh, SDL_Texture* i_texture);
  // PaintUpright's two ways: a copy of a picture's part (at dst), and a fill of one colour.
  bool PaintCopy(const DrawMesh& i_mesh, SDL_Texture* i_texture, const SDL_Rect& i_part, const SDL_Rect& i_dst,
                 SDL_Color i_colour);
  bool PaintFill(const DrawMesh& i_mesh, const SDL_Rect& i_rect, SDL_Color i_colour, const std::optional<SDL_Color>& i_flat);

  SDL_Renderer* _renderer;
  TextRenderer& _text;
  bool _software = false;
  OutputPixels _pixels;
  PictureCache _cache;
  bool _built = false;                          // the last Paint kept the backing store the plan asked for
  std::vector<ItemKept> _shownKept, _nextKept;  // beside the redraw decision's boxes, item by item
  std::vector<PixelRect> _drawn;
  std::unordered_set<std::string> _logged;
  std::vector<SDL_Vertex> _vertices;
  // Cuts the mesh's triangles in _vertices to the output when any vertex lies past it; true
  // when _vertices then holds the cut triangles, three vertices each.
  bool CutToOutput(const int* i_indices, int i_indexCount);
};

// One frame onto a painter's output through the redraw decision: i_onScreen, the frame the output
// shows now as this painter drew it last (an output that keeps its pixels: a software window; none:
// the frame is drawn whole). Only the places that differ are drawn again.
void PaintFrame(Painter& io_painter, Redraw& io_redraw, const DrawList& i_frame, const CanvasViewport& i_viewport,
                const DrawList* i_onScreen);

}  // namespace wf
