/*
 * Loads pictures for one renderer and keeps what is costly to derive from them: their one-coloured
 * squares, parts stretched to a shown size, pixels for turned drawing and the coverage of turned
 * draws. The last three are charged to byte budgets, and what an eviction or a sweep frees is
 * given back. Stretched parts and coverage remember the frame they were last asked for, so their
 * ageing depends on NextFrame advancing the count. Both are kept only once a request repeats;
 * until then the caller gets null or a one-time result.
 */
#include "platform/render/PictureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace wf {
namespace {

// Which squares of a picture are of one colour throughout (a nine-sliced panel's middle, a
// white square), so any part lying in such squares of one colour is drawn as a fill.
PictureCache::Flatness FlatnessOf(SDL_Surface* i_surface) {
  PictureCache::Flatness out;
  // An empty result means nothing is known, and PartColour then answers none. The pixels are read
  // below without a lock and as whole 32-bit values, so surfaces that need locking or have another
  // pixel size stop here.
  if (!i_surface || i_surface->w <= 0 || i_surface->h <= 0 || SDL_MUSTLOCK(i_surface)) return out;
  if (i_surface->format->BytesPerPixel != 4) return out;
  constexpr int kSide = PictureCache::Flatness::kSide;
  // Rounded up so that a narrower last column or row still gets a square: with a side of 8, a
  // width of 20 gives (20 + 7) / 8 = 3 columns, the last one 4 pixels wide.
  out.columns = (i_surface->w + kSide - 1) / kSide;
  out.rows = (i_surface->h + kSide - 1) / kSide;
  out.flat.assign(static_cast<std::size_t>(out.columns) * static_cast<std::size_t>(out.rows), 0);
  out.colour.assign(out.flat.size(), SDL_Color{0, 0, 0, 0});
  const auto* pixels = static_cast<const Uint8*>(i_surface->pixels);
  const auto at = [&](int x, int y) {
    return reinterpret_cast<const Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * i_surface->pitch)[x];
  };
  for (int by = 0; by < out.rows; ++by)
    for (int bx = 0; bx < out.columns; ++bx) {
      const Uint32 first = at(bx * kSide, by * kSide);
      bool flat = true;
      for (int y = by * kSide; flat && y < std::min(i_surface->h, (by + 1) * kSide); ++y)
        for (int x = bx * kSide; flat && x < std::min(i_surface->w, (bx + 1) * kSide); ++x) flat = at(x, y) == first;
      const std::size_t i = static_cast<std::size_t>(by) * static_cast<std::size_t>(out.columns) + static_cast<std::size_t>(bx);
      out.flat[i] = flat;
      // A mixed square keeps the zero colour assigned above, which a fully transparent square can
      // have too, so the flat mark must be tested before the colour is believed.
      if (flat) SDL_GetRGBA(first, i_surface->format, &out.colour[i].r, &out.colour[i].g, &out.colour[i].b, &out.colour[i].a);
    }
  return out;
}
}  // namespace

// SDL textures go with their renderer, so the renderer must still exist here. Null textures are
// normal: a picture that failed to load, or a stretched part held as pixels or emptied.
PictureCache::~PictureCache() {
  for (auto& [key, scaled] : _scaled) {
    if (scaled.texture) SDL_DestroyTexture(scaled.texture);
  }
  for (auto& [name, texture] : _pictures) {
    if (texture) SDL_DestroyTexture(texture);
  }
}

void PictureCache::NextFrame() {
  ++_frame;
  // Each sweep walks a whole map, so it runs only on every kStaleSweepFrames-th frame; a stale
  // entry may stay a little longer than its age allows.
  if (_frame % kStaleSweepFrames == 0) {
    DropStaleScaled();
    DropStaleCoverage();
  }
}

// Counts four bytes a pixel whatever the texture's format, so 100 by 50 counts as 20000. Failed
// pictures add nothing.
std::size_t PictureCache::CachedPictureBytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, texture] : _pictures) {
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0)
      bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  }
  return bytes;
}

// A failure is stored as null under the name, so a missing picture is looked for and logged once,
// not at every draw. The cache owns the texture it returns.
SDL_Texture* PictureCache::Picture(const std::string& i_name) {
  auto found = _pictures.find(i_name);
  if (found != _pictures.end()) return found->second;
  SDL_Texture* texture = nullptr;
  if (const auto path = Resources::PicturePath(i_name)) {
    // SDL reads this hint when a texture is created, so it has to be set before the call below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Surface* surface = IMG_Load(path->string().c_str())) {
      texture = SDL_CreateTextureFromSurface(_renderer, surface);
      // Worked out now because the surface is freed next, and a texture's pixels can't simply be
      // read back later.
      if (texture) _flat[texture] = FlatnessOf(surface);
      SDL_FreeSurface(surface);
    }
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

// Gives a colour only if every square the part touches is flat and all share that colour. It errs
// towards none: a part lying in the plain corner of a mixed square gets no colour.
std::optional<SDL_Color> PictureCache::PartColour(SDL_Texture* i_texture, const SDL_Rect& i_part) const {
  const auto found = _flat.find(i_texture);
  if (found == _flat.end() || found->second.flat.empty() || i_part.w <= 0 || i_part.h <= 0) return std::nullopt;
  const Flatness& f = found->second;
  constexpr int kSide = Flatness::kSide;
  const int x0 = i_part.x / kSide, y0 = i_part.y / kSide;
  // The last pixel inside the part decides the last square: with a side of 8, x 6 and width 4
  // cover pixels 6 to 9, so squares 0 to 1.
  const int x1 = (i_part.x + i_part.w - 1) / kSide, y1 = (i_part.y + i_part.h - 1) / kSide;
  // Division rounds towards zero, so a start of -3 would land in square 0; the sign is therefore
  // tested on the part itself.
  if (i_part.x < 0 || i_part.y < 0 || x1 >= f.columns || y1 >= f.rows) return std::nullopt;
  std::optional<SDL_Color> colour;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(f.columns) + static_cast<std::size_t>(x);
      const SDL_Color& c = f.colour[i];
      if (!f.flat[i] || (colour && (c.r != colour->r || c.g != colour->g || c.b != colour->b || c.a != colour->a)))
        return std::nullopt;
      colour = c;
    }
  return colour;
}

// Whatever the outcome, an entry is stored. Width 0 marks a picture that could not be loaded or
// had no room, and later calls answer null for it without reading the file again.
const TurnedSource* PictureCache::TurnedPixels(const std::string& i_name) {
  const auto found = _turned.find(i_name);
  if (found != _turned.end()) return found->second.w > 0 ? &found->second : nullptr;
  TurnedSource pixels;
  if (const auto path = Resources::PicturePath(i_name)) {
    if (SDL_Surface* loaded = IMG_Load(path->string().c_str())) {
      const std::size_t most = static_cast<std::size_t>(loaded->w) * static_cast<std::size_t>(loaded->h) * 4;
      // Checked before it is read, at its largest; a picture of one colour then takes a quarter.
      if (_turnedBudget.Fits(most) || _turnedBudget.Fits(most / 4)) {
        pixels = MakeTurnedSource(loaded);
        // The first test also lets in pictures that fit only at a quarter of their size: 100 by
        // 100 passes with room for 10000 bytes, but if it turns out to need 40000 it is dropped
        // here.
        if (!_turnedBudget.Fits(pixels.Bytes())) pixels = TurnedSource{};
        _turnedBudget.Take(pixels.Bytes());
      }
      SDL_FreeSurface(loaded);
    }
  }
  const auto kept = _turned.emplace(i_name, std::move(pixels)).first;
  return kept->second.w > 0 ? &kept->second : nullptr;
}

// The quad is compared byte for byte, and the hash mixes the same bytes, so equal keys get equal
// hashes. A field added to the key belongs in both.
bool PictureCache::CoverageKey::operator==(const CoverageKey& o) const {
  return picture == o.picture && std::memcmp(&quad, &o.quad, sizeof(quad)) == 0 && tint.r == o.tint.r && tint.g == o.tint.g &&
         tint.b == o.tint.b && tint.a == o.tint.a && SDL_RectEquals(&clip, &o.clip);
}

std::size_t PictureCache::CoverageKeyHash::operator()(const CoverageKey& i_key) const {
  std::size_t h = std::hash<std::string>()(i_key.picture);
  const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  const auto* bytes = reinterpret_cast<const unsigned char*>(&i_key.quad);
  // Reads whole four-byte words, so the quad's size must stay a multiple of four or the last copy
  // would run past its end.
  for (std::size_t i = 0; i < sizeof(i_key.quad); i += sizeof(std::uint32_t)) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes + i, sizeof(word));
    mix(word);
  }
  mix((static_cast<std::size_t>(i_key.tint.r) << 24) | (static_cast<std::size_t>(i_key.tint.g) << 16) |
      (static_cast<std::size_t>(i_key.tint.b) << 8) | i_key.tint.a);
  for (int v : {i_key.clip.x, i_key.clip.y, i_key.clip.w, i_key.clip.h}) mix(static_cast<std::size_t>(v));
  return h;
}

void PictureCache::DropStaleCoverage() {
  for (auto it = _coverage.begin(); it != _coverage.end();) {
    if (_coverageBudget.Stale(it->second.lastFrame, _frame)) {
      // The bytes are given back before the erase, which destroys the runs they are counted from.
      _coverageBudget.Give(it->second.runs.Bytes());
      it = _coverage.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t PictureCache::ScaledKeyHash::operator()(const ScaledKey& i_key) const {
  std::size_t h = std::hash<const void*>()(i_key.texture);
  for (int v : {i_key.part.x, i_key.part.y, i_key.part.w, i_key.part.h, i_key.width, i_key.height})
    h ^= static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Also clears out entries that were asked for but never made, or were emptied for room;
// ScaledPicture itself never erases one.
void PictureCache::DropStaleScaled() {
  for (auto it = _scaled.begin(); it != _scaled.end();) {
    if (_scaledBudget.Stale(it->second.lastFrame, _frame)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      _scaledBudget.Give(it->second.bytes);
      it = _scaled.erase(it);
    } else {
      ++it;
    }
  }
}

// Null tells the caller there are no stretched pixels to use. A result from once() lives in the
// single _stretched slot, so it lasts only until the next such call.
const PictureCache::Scaled* PictureCache::ScaledPicture(SDL_Texture* i_texture, const SDL_Rect& i_part, int i_width, int i_height,
                                                        bool i_toDraw, bool i_direct) {
  const std::size_t bytes = static_cast<std::size_t>(i_width) * static_cast<std::size_t>(i_height) * 4;
  // A painter blitting directly into its output draws every stretched copy from stretched pixels,
  // kept or not, so a part looks the same in the frame it first shows as in those after it.
  const bool direct = i_direct;
  const auto once = [&]() -> const Scaled* {
    if (!i_toDraw || !direct) return nullptr;
    _stretched = Scaled{};
    if (!Stretch(i_texture, i_part, i_width, i_height, i_direct, _stretched)) return nullptr;
    if (_stretched.texture) {  // not read back: SDL stretches it on the way
      SDL_DestroyTexture(_stretched.texture);
      _stretched = Scaled{};
      return nullptr;
    }
    return &_stretched;
  };
  // A part that would take a good share of the room is stretched each time, as SDL does.
  if (_scaledBudget.TooLarge(bytes)) return once();
  const ScaledKey key{i_texture, i_part, i_width, i_height};
  Scaled& entry = _scaled[key];
  // Read before it is overwritten, as the test below needs the earlier request. First asked for in
  // frame 10, a part is not kept; asked for again in frame 11, 10 + 1 < 11 is false and it is
  // made; after a gap until frame 13 it would start over.
  const std::uint64_t previous = entry.lastFrame;
  entry.lastFrame = _frame;
  // Made already; or asked for first now, or not in the frame before: a size that changes every
  // frame (a growing pop-up) is stretched each time rather than kept.
  if (entry.Made()) return &entry;
  if (previous == 0 || previous + 1 < _frame) return once();

  while (!_scaledBudget.Fits(bytes)) {
    auto oldest = _scaled.end();
    for (auto it = _scaled.begin(); it != _scaled.end(); ++it)
      if (it->second.Made() && (oldest == _scaled.end() || it->second.lastFrame < oldest->second.lastFrame)) oldest = it;
    // Nothing made is left to empty, so the loop must end here or it would never stop.
    if (oldest == _scaled.end()) break;
    if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
    _scaledBudget.Give(oldest->second.bytes);
    // Emptied rather than erased, so the reference to the new entry stays good, and the old one
    // keeps its last frame and can be made again at the next request.
    oldest->second.texture = nullptr;
    oldest->second.pixels = TurnedSource{};
    oldest->second.bytes = 0;
  }
  if (!Stretch(i_texture, i_part, i_width, i_height, i_direct, entry)) return once();
  // Charges the size really held, which may be less than the estimate used to make room; the same
  // figure is given back later.
  _scaledBudget.Take(entry.bytes);
  return &entry;
}

// Fills o_scaled with either pixels or a texture, never both, and leaves it alone on failure. The
// source's tint and the render target are borrowed and must be restored on every way out.
bool PictureCache::Stretch(SDL_Texture* i_texture, const SDL_Rect& i_part, int i_width, int i_height, bool i_direct,
                           Scaled& o_scaled) {
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  SDL_QueryTexture(i_texture, &format, nullptr, nullptr, nullptr);
  SDL_Texture* scaled = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, i_width, i_height);
  if (!scaled) return false;
  // The very stretch SDL makes for a scaled copy (smooth, into a picture of the shown size), once.
  SDL_Texture* target = SDL_GetRenderTarget(_renderer);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(i_texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(i_texture, &a);
  SDL_SetTextureColorMod(i_texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(i_texture, 255);
  // Without blending, the part's own alpha is copied into the new texture instead of being mixed
  // with its undefined contents. Tint is neutral too, so one copy serves draws of any tint.
  SDL_SetTextureBlendMode(i_texture, SDL_BLENDMODE_NONE);
  const bool made = SDL_SetRenderTarget(_renderer, scaled) == 0 && SDL_RenderCopy(_renderer, i_texture, &i_part, nullptr) == 0;
  // Blitted directly into the output: the stretched pixels are read back, and kept instead of the
  // texture (a quarter of the bytes for a part of one colour).
  TurnedSource pixels;
  if (made && !target && i_direct) {
    if (SDL_Surface* read = SDL_CreateRGBSurfaceWithFormat(0, i_width, i_height, 32, SDL_PIXELFORMAT_ARGB8888)) {
      if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, read->pixels, read->pitch) == 0)
        pixels = MakeTurnedSource(read);
      SDL_FreeSurface(read);
    }
  }
  // Comes after the read-back, which reads the current target, and before the new texture may be
  // destroyed.
  SDL_SetRenderTarget(_renderer, target);
  SDL_SetTextureBlendMode(i_texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(i_texture, r, g, b);
  SDL_SetTextureAlphaMod(i_texture, a);
  if (!made) {
    SDL_DestroyTexture(scaled);
    return false;
  }
  // The sizes match only if the read-back worked; otherwise the texture is kept.
  if (pixels.w == i_width && pixels.h == i_height) {
    SDL_DestroyTexture(scaled);
    o_scaled.pixels = std::move(pixels);
    o_scaled.bytes = o_scaled.pixels.Bytes();
  } else {
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    o_scaled.texture = scaled;
    o_scaled.bytes = static_cast<std::size_t>(i_width) * static_cast<std::size_t>(i_height) * 4;
  }
  return true;
}

// Null means nothing is kept for this draw. A returned pointer holds until a later call here or a
// sweep in NextFrame erases its entry.
const CoverageRuns* PictureCache::KeptCoverage(const std::string& i_name, const TurnedSource& i_picture, const TurnedQuad& i_quad,
                                               SDL_Color i_tint, const SDL_Rect& i_clip, const SDL_Rect& i_bounds) {
  CoverageKey key{i_name, i_quad, i_tint, i_clip};
  const auto found = _coverage.find(key);
  if (found != _coverage.end()) {
    found->second.lastFrame = _frame;
    return &found->second.runs;
  }
  // Kept only once the same draw comes again: a picture turning freely never repeats a draw.
  const std::size_t hash = CoverageKeyHash()(key);
  // Only hashes are remembered, so a collision merely gets a draw kept one request early; the kept
  // entries are matched by full key. Past 4096 hashes the set starts afresh, and draws must be
  // seen again.
  if (_coverageSeen.insert(hash).second) {
    if (_coverageSeen.size() > 4096) _coverageSeen.clear();
    return nullptr;
  }
  SDL_Rect area;
  std::vector<Uint8> alpha;
  if (!TurnedCoverage(i_bounds, i_clip, i_picture, i_quad, i_tint.a, area, alpha)) return nullptr;
  Coverage kept;
  kept.runs = PackCoverage(area, alpha);
  const std::size_t bytes = kept.runs.Bytes();
  if (_coverageBudget.TooLarge(bytes)) return nullptr;
  while (!_coverageBudget.Fits(bytes) && !_coverage.empty()) {
    auto oldest = _coverage.begin();
    for (auto it = _coverage.begin(); it != _coverage.end(); ++it)
      if (it->second.lastFrame < oldest->second.lastFrame) oldest = it;
    _coverageBudget.Give(oldest->second.runs.Bytes());
    _coverage.erase(oldest);
  }
  kept.lastFrame = _frame;
  _coverageBudget.Take(bytes);
  const Coverage& entry = _coverage.emplace(std::move(key), std::move(kept)).first->second;
  return &entry.runs;
}

// Marks a stretched part as used without drawing it, so that it doesn't age while its item stays
// unchanged. False means it is gone or was emptied; unlike ScaledPicture, no entry is created.
bool PictureCache::KeepScaled(SDL_Texture* i_scaledFrom, const SDL_Rect& i_part, int i_width, int i_height) {
  const auto found = _scaled.find(ScaledKey{i_scaledFrom, i_part, i_width, i_height});
  if (found == _scaled.end() || !found->second.Made()) return false;
  found->second.lastFrame = _frame;
  return true;
}

}  // namespace wf
