// Draws a frame's draw list onto one SDL renderer: the canvas letterboxed into the output,
// meshes as triangle geometry with their pictures, text runs as tinted cached textures.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Math.h"

namespace wf {

class TextRenderer;

// Where the canvas goes in an output: the largest 720:1280 rectangle centred in it, in output
// pixels, and how many output pixels one canvas pixel covers.
struct CanvasViewport {
  SDL_Rect rect{0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
  float scale = 1;
};
CanvasViewport LetterboxViewport(int i_outputWidth, int i_outputHeight);
// A draw item's clip in output pixels, inside the viewport (empty when they do not meet).
SDL_Rect ClipToOutput(const ClipRect& i_clip, const CanvasViewport& i_viewport);
// An output pixel position (possibly in the bars) in canvas pixels.
Vec2 OutputToCanvas(Vec2 i_output, const CanvasViewport& i_viewport);

class Painter {
 public:
  // The painter keeps pictures it loads for i_renderer and text textures in i_text made for
  // it; destroy the painter before the renderer.
  Painter(SDL_Renderer* i_renderer, TextRenderer& i_text);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the whole output to black, the viewport to the frame's clear colour, then draws
  // the items in order, clipped to the viewport. Does not present.
  void Draw(const DrawList& i_frame, const CanvasViewport& i_viewport);

  SDL_Renderer* Renderer() const { return _renderer; }
  std::size_t CachedPictures() const { return _pictures.size(); }
  std::size_t CachedPictureBytes() const;  // their pixels, 4 bytes each

 private:
  void PaintMesh(const DrawMesh& i_mesh, const CanvasViewport& i_viewport);
  void PaintRun(const DrawText& i_text, const CanvasViewport& i_viewport);
  // The picture's texture, loaded on first use; none (and one log line) when it has no file.
  SDL_Texture* Picture(const std::string& i_name);
  void LogOnce(const std::string& i_line);

  SDL_Renderer* _renderer;
  TextRenderer& _text;
  bool _software = false;
  std::unordered_map<std::string, SDL_Texture*> _pictures;  // a failure is kept as none
  std::unordered_set<std::string> _logged;
  std::vector<SDL_Vertex> _vertices;
  // Cuts the mesh's triangles in _vertices to the output when any vertex lies past it; true
  // when _vertices then holds the cut triangles, three vertices each.
  bool CutToOutput(const int* i_indices, int i_indexCount);
};

}  // namespace wf
