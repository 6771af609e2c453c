// PictureCache: what the painter keeps of its pictures between frames, under one budget rule
// (CacheBudget): the pictures as textures with their flat squares, parts kept scaled to the size
// a window shows them, pictures' pixels for the software blit, and one-colour turned draws kept
// as their coverage. It makes what it keeps (SDL textures, read-back pixels) for one renderer;
// destroy it before the renderer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/CacheBudget.h"
#include "platform/render/SoftwareBlit.h"

namespace wf {

class PictureCache {
 public:
  // Squares of kSide texels of a picture: which are of one colour, and that colour. A part of a
  // picture inside such squares of one colour (a panel's middle, a white square) is a fill.
  struct Flatness {
    static constexpr int kSide = 16;
    int columns = 0, rows = 0;
    std::vector<char> flat;
    std::vector<SDL_Color> colour;
  };
  // The figures of each cache's budget (the rule they share: CacheBudget).
  // The scaled copies: dropped when no frame drew them for this many frames, and never more
  // bytes than kMaxScaledBytes (the least recently drawn go first).
  static constexpr std::uint64_t kScaledKeepFrames = 120;
  static constexpr std::size_t kMaxScaledBytes = 2u << 20;
  // Pictures drawn turned keep their pixels for it, never more than this many bytes of them
  // (past it, a turned picture is SDL's triangles again).
  static constexpr std::size_t kMaxTurnedBytes = 3u << 20;
  // A picture of one colour drawn turned at one place, turn, tint and dirty region (the result
  // panel's light, whose steps repeat with its rays): what it leaves in each pixel, kept once the
  // same draw came a second time, and blended directly from then on. Never more than
  // kMaxCoverageBytes (the least recently drawn go first); let go when no frame drew them for
  // kCoverageKeepFrames frames.
  static constexpr std::size_t kMaxCoverageBytes = 3u << 20;
  static constexpr std::uint64_t kCoverageKeepFrames = 240;
  // Both are looked over for what to let go once every this many frames, not every frame: the
  // walk over them touches memory a still screen's step would not.
  static constexpr std::uint64_t kStaleSweepFrames = 16;

  // A part of a picture kept at a shown size. Made: a texture, or, for a painter blitting
  // directly into its output, the stretched pixels read back once (kept one colour when they
  // are) and no texture. Neither: asked for once.
  struct Scaled {
    SDL_Texture* texture = nullptr;
    TurnedSource pixels;
    std::uint64_t lastFrame = 0;
    std::size_t bytes = 0;
    bool Made() const { return texture || pixels.w > 0; }
  };

  explicit PictureCache(SDL_Renderer* i_renderer) : _renderer(i_renderer) {}
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // A frame is drawn: what no frame drew for its keep frames goes, at the sweep.
  void NextFrame();
  // The picture's texture, loaded on first use; none (and one log line) when it has no file.
  SDL_Texture* Picture(const std::string& i_name);
  // The one colour of a part of a picture, when it has only one.
  std::optional<SDL_Color> PartColour(SDL_Texture* i_texture, const SDL_Rect& i_part) const;
  // The picture's pixels for the software blit; none past the budget or on failure.
  const TurnedSource* TurnedPixels(const std::string& i_name);
  // A part of a picture shown at another size. SDL's software renderer scales it again in every
  // frame (a temporary picture and a smooth stretch for each copy); a part shown at one size
  // over two frames in a row is kept scaled instead, and is then a plain copy. None while not.
  // i_toDraw: for a painter blitting directly (i_direct), a part not kept is stretched for this
  // copy alone (see Once).
  const Scaled* ScaledPicture(SDL_Texture* i_texture, const SDL_Rect& i_part, int i_width, int i_height, bool i_toDraw,
                              bool i_direct);
  // Whether i_scaled was stretched for one copy alone; Forget lets it go once drawn.
  bool IsOnce(const Scaled* i_scaled) const { return i_scaled == &_stretched; }
  void ForgetOnce() { _stretched = Scaled{}; }
  // Marks the kept scaled copy of a part as used in this frame; false when it is no longer kept.
  bool KeepScaled(SDL_Texture* i_scaledFrom, const SDL_Rect& i_part, int i_width, int i_height);
  // A one-colour turned draw's coverage, kept (now, if it came before) for an output of i_bounds
  // (its whole size); none while it is not.
  const CoverageRuns* KeptCoverage(const std::string& i_name, const TurnedSource& i_picture, const TurnedQuad& i_quad,
                                   SDL_Color i_tint, const SDL_Rect& i_clip, const SDL_Rect& i_bounds);

  std::size_t CachedPictures() const { return _pictures.size(); }
  std::size_t CachedPictureBytes() const;  // their pixels, 4 bytes each
  std::size_t CachedScaled() const { return _scaled.size(); }
  std::size_t CachedScaledBytes() const { return _scaledBudget.used; }
  std::size_t TurnedPictureBytes() const { return _turnedBudget.used; }
  std::size_t CoverageCount() const { return _coverage.size(); }
  std::size_t CoverageBytes() const { return _coverageBudget.used; }

 private:
  // SDL's smooth stretch of the part into o_scaled: its pixels, or a texture where they cannot be
  // blitted directly. False on failure.
  bool Stretch(SDL_Texture* i_texture, const SDL_Rect& i_part, int i_width, int i_height, bool i_direct, Scaled& o_scaled);
  void DropStaleScaled();
  void DropStaleCoverage();

  struct ScaledKey {
    SDL_Texture* texture = nullptr;
    SDL_Rect part{};
    int width = 0, height = 0;
    bool operator==(const ScaledKey& o) const {
      return texture == o.texture && part.x == o.part.x && part.y == o.part.y && part.w == o.part.w && part.h == o.part.h &&
             width == o.width && height == o.height;
    }
  };
  struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& i_key) const;
  };
  struct CoverageKey {
    std::string picture;
    TurnedQuad quad{};
    SDL_Color tint{};
    SDL_Rect clip{};
    bool operator==(const CoverageKey& o) const;
  };
  struct CoverageKeyHash {
    std::size_t operator()(const CoverageKey& i_key) const;
  };
  struct Coverage {
    CoverageRuns runs;
    std::uint64_t lastFrame = 0;
  };

  SDL_Renderer* _renderer;
  std::uint64_t _frame = 0;                                 // frames drawn
  std::unordered_map<std::string, SDL_Texture*> _pictures;  // a failure is kept as none
  std::unordered_map<SDL_Texture*, Flatness> _flat;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> _scaled;
  CacheBudget _scaledBudget{kMaxScaledBytes, kScaledKeepFrames};
  Scaled _stretched;                                      // a part stretched for one copy
  std::unordered_map<std::string, TurnedSource> _turned;  // a failure, or no room, is kept empty
  CacheBudget _turnedBudget{kMaxTurnedBytes, 0};          // never let go
  std::unordered_map<CoverageKey, Coverage, CoverageKeyHash> _coverage;
  std::unordered_set<std::size_t> _coverageSeen;  // draws seen once, by their keys' hashes
  CacheBudget _coverageBudget{kMaxCoverageBytes, kCoverageKeepFrames};
};

}  // namespace wf
