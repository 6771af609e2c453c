// The software blit: pictures written directly into a 32-bit surface's pixels, where SDL's
// software renderer is slow. A picture on a turned (or sheared) rectangle (SDL fills such
// triangles at about 15 ns a pixel, this at a few), a picture's part copied upright texel for
// pixel, and a one-colour turned draw kept as its coverage and blended again. No SDL renderer:
// only surfaces and the pictures' kept pixels.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace wf {

// The four corners of a parallelogram in output pixels, in order round it, each with the point
// of the picture it shows (0 … 1). Corner 2 is corner 1 + corner 3 − corner 0 (checked).
struct TurnedQuad {
  SDL_FPoint pos[4];
  SDL_FPoint uv[4];
};

// Whether four vertices and the index list of two triangles make a parallelogram (any diagonal),
// and its corners in order round it.
bool FindTurnedQuad(const SDL_Vertex* i_vertices, int i_vertexCount, const int* i_indices, int i_indexCount, TurnedQuad& o_quad);

// A picture kept for drawing turned: its texels as 32-bit ARGB (straight alpha), or, for a
// picture of one colour wherever it shows (a light, a glow), that colour and a byte of alpha a
// texel: a quarter of the memory, and read four times quicker.
struct TurnedSource {
  int w = 0, h = 0;
  std::vector<Uint32> argb;  // empty for one colour
  std::vector<Uint8> alpha;  // one colour: each texel's alpha
  SDL_Color colour{0, 0, 0, 255};
  bool OneColour() const { return argb.empty() && !alpha.empty(); }
  std::size_t Bytes() const { return argb.size() * 4 + alpha.size(); }
};
// The picture's texels, kept one colour when it is one (i_oneColour) ; w = 0 for a picture of a
// kind that cannot be read.
TurnedSource MakeTurnedSource(SDL_Surface* i_picture, bool i_oneColour = true);

// Blends the picture tinted by i_tint onto the target's pixels whose centres lie inside the quad
// and inside i_clip, sampling the texel under each centre. i_add: added instead of blended (the
// hit flash). Each pixel's colour depends on where it is only, so drawing a part of the quad gives
// exactly that part of the whole; a picture kept one colour draws the same pixels as kept whole.
// False (nothing drawn) for a target of another kind or an empty picture.
bool DrawTurnedPicture(SDL_Surface* io_target, const SDL_Rect& i_clip, const TurnedSource& i_picture, const TurnedQuad& i_quad,
                       SDL_Color i_tint, bool i_add);

// Whether a surface's pixels are of the kind the software blit here writes directly into (32 bits, whole
// bytes a channel).
bool BlitsDirectInto(const SDL_Surface* i_target);

// Blends the part i_part of the picture, tinted, texel for pixel onto the target with its top
// left corner at i_at, inside i_clip. The very pixels DrawTurnedPicture gives for that upright
// quad on whole pixels, several times quicker than SDL's colour-modulated copy. i_add: added
// instead of blended. False (nothing drawn) for a target of another kind, an empty picture or a
// part outside it.
bool DrawUprightPicture(SDL_Surface* io_target, const SDL_Rect& i_clip, const TurnedSource& i_picture, const SDL_Rect& i_part,
                        SDL_Point i_at, SDL_Color i_tint, bool i_add);

// What a picture of one colour drawn so leaves in each pixel of i_clip inside an output of
// i_bounds: the alpha it blends its colour in with there (0 outside the quad), into o_alpha, a
// byte a pixel of o_area (the clip inside the bounds) row after row. A picture whose frames
// repeat (a light turning in steps of its rays' repeat) is kept so, and drawn again with
// BlendCoverage: the very pixels DrawTurnedPicture puts there. False for a picture kept whole.
bool TurnedCoverage(const SDL_Rect& i_bounds, const SDL_Rect& i_clip, const TurnedSource& i_picture, const TurnedQuad& i_quad,
                    Uint8 i_tintAlpha, SDL_Rect& o_area, std::vector<Uint8>& o_alpha);
// The colour a one-colour picture blends in, tinted.
SDL_Color TintedColour(const TurnedSource& i_picture, SDL_Color i_tint);

// Coverage kept to be blended in again: the runs of each row that blend anything, their alphas
// one after another. A light's rays leave most of the places round a panel untouched, and those
// cost neither bytes nor time.
struct CoverageRuns {
  struct Run {
    int x = 0, y = 0, w = 0;
    std::size_t at = 0;  // its first alpha in alpha
  };
  SDL_Rect area{};
  std::vector<Run> runs;
  std::vector<Uint8> alpha;
  std::size_t Bytes() const { return alpha.size() + runs.size() * sizeof(Run); }
};
// The runs of coverage over i_area (a byte a pixel, row after row), parted where at least
// kCoverageGap pixels in a row blend nothing.
constexpr int kCoverageGap = 16;
CoverageRuns PackCoverage(const SDL_Rect& i_area, const std::vector<Uint8>& i_alpha);
// Blends i_colour (the picture's colour tinted) into the pixels of the runs by their alphas.
// False, drawing nothing, for a target of another kind or runs that do not fit it.
bool BlendCoverage(SDL_Surface* io_target, const CoverageRuns& i_coverage, SDL_Color i_colour);

}  // namespace wf
