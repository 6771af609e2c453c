// Text with the bundled faces: measuring runs (no display needed) and rasterising them into
// white textures that the painter tints, cached per renderer so a steady frame renders nothing.
// Both backends measure with it, so wrapped and fitted text lays out the same in each. Every
// cache is keyed by the face: the same text at the same size is another run in another face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/Backend.h"
#include "platform/FontFace.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace wf {

struct TurnedSource;

class TextRenderer {
 public:
  // A rasterised run: white glyphs on transparent pixels. An outline texture holds the glyphs
  // grown by the outline width on every side, so it is 2 × outline wider and taller than the run.
  struct Run {
    SDL_Texture* texture = nullptr;  // none for an empty run or a failure
    int width = 0;
    int height = 0;
    // Asked for with its pixels: the glyphs' alpha, for a painter that draws straight into a
    // software window's pixels (held by the cache, as the texture is). None otherwise.
    const TurnedSource* pixels = nullptr;
  };

  // An empty font file means the bundled one under the data folder, looked up at first use
  // (the data folder may be set after the backend is made). A face whose file cannot be read
  // measures and draws with the regular bold one, so a label still shows.
  explicit TextRenderer(std::filesystem::path i_fontFile = {}, std::filesystem::path i_condensedFile = {});
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Width, line height and ascent of a run at a pixel size. Without the font, a rough
  // estimate (0.55 × size per code point) keeps layout going.
  TextSize Measure(std::string_view i_utf8, int i_size, FontFace i_font = FontFace::Bold);

  // The run rasterised at i_size pixels, or its outline when i_outlinePx > 0. The texture
  // belongs to i_renderer and stays valid until it is evicted by later calls or released.
  // i_pixels: its pixels kept as well, when it is rasterised now (a painter asks the same way
  // every time, so a run is drawn the same way in every frame).
  // o_token: where to mark the run used again later without looking it up (Touch).
  struct Token {
    const void* entry = nullptr;
    std::uint64_t drops = 0;  // the cache's drops when it was taken
  };
  Run RunTexture(SDL_Renderer* i_renderer, std::string_view i_utf8, int i_size, int i_outlinePx, bool i_pixels = false,
                 Token* o_token = nullptr, FontFace i_font = FontFace::Bold);
  // Marks the run a token was taken for used now, as finding it again would, and tells whether
  // it could: false once the cache has let any run go since (the run may be gone), and the run
  // must be asked for again.
  bool Touch(const Token& i_token);

  // Drops every texture made for a renderer; call it before that renderer is destroyed.
  void ReleaseTextures(SDL_Renderer* i_renderer);

  // A new frame is drawn: runs no frame drew for kKeepFrames frames are let go, so the cache
  // holds what the screen shows (and what it showed a moment ago), not every score it counted.
  void NextFrame();
  static constexpr std::uint64_t kKeepFrames = 120;

  bool FontAvailable(FontFace i_font = FontFace::Bold);
  std::size_t CachedTextures() const { return _lru.size(); }
  std::size_t CachedTextureBytes() const { return _textureBytes; }  // their pixels, 4 bytes each
  std::size_t OpenFonts() const { return _fonts.size(); }

  static constexpr std::size_t kMaxTextures = 512;
  static constexpr std::size_t kMaxFonts = 32;

 private:
  struct Key {
    SDL_Renderer* renderer = nullptr;
    std::string text;
    int size = 0;
    int outline = 0;
    FontFace font = FontFace::Bold;
    bool operator==(const Key&) const = default;
  };
  // A key to look up with, the run's text not copied: the painter asks for every run of every
  // frame, and a found run must cost no allocation.
  struct KeyView {
    SDL_Renderer* renderer = nullptr;
    std::string_view text;
    int size = 0;
    int outline = 0;
    FontFace font = FontFace::Bold;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const Key& i_key) const {
      return (*this)(KeyView{i_key.renderer, i_key.text, i_key.size, i_key.outline, i_key.font});
    }
    std::size_t operator()(const KeyView& i_key) const;
  };
  struct KeyEqual {
    using is_transparent = void;
    static KeyView View(const Key& i_key) { return {i_key.renderer, i_key.text, i_key.size, i_key.outline, i_key.font}; }
    static const KeyView& View(const KeyView& i_key) { return i_key; }
    template <class A, class B>
    bool operator()(const A& i_a, const B& i_b) const {
      const KeyView a = View(i_a), b = View(i_b);
      return a.renderer == b.renderer && a.text == b.text && a.size == b.size && a.outline == b.outline && a.font == b.font;
    }
  };
  struct Entry {
    Key key;
    Run run;
    std::unique_ptr<TurnedSource> pixels;  // what run.pixels points to
    std::uint64_t lastFrame = 0;           // the frame that used it last
    std::list<Entry>::iterator self{};     // where it is in the list
  };
  struct FontSlot {
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };

  // One face's file, read whole at first use.
  struct FaceFile {
    std::filesystem::path file;
    std::string bytes;  // the whole file, so fonts for new sizes open from memory
    bool tried = false;
    bool ok = false;
  };
  bool LoadFontFile(FontFace i_font);
  // The face that draws i_font: itself, or the regular one when its file cannot be read.
  FontFace Usable(FontFace i_font);
  TTF_Font* Font(FontFace i_font, int i_size, int i_outlinePx);

  FaceFile _faces[kFontFaceCount];
  bool _ttfOk = false;
  struct FontKey {
    FontFace font = FontFace::Bold;
    int size = 0;
    int outline = 0;
    auto operator<=>(const FontKey&) const = default;
  };
  std::map<FontKey, FontSlot> _fonts;
  std::uint64_t _useClock = 0;

  // Runs measured before, by size and text, looked up without copying the text (cleared when
  // large).
  struct Measured {
    int size = 0;
    FontFace font = FontFace::Bold;
    std::string text;
  };
  struct MeasuredView {
    int size = 0;
    FontFace font = FontFace::Bold;
    std::string_view text;
  };
  struct MeasuredHash {
    using is_transparent = void;
    std::size_t operator()(const Measured& i_key) const { return (*this)(MeasuredView{i_key.size, i_key.font, i_key.text}); }
    std::size_t operator()(const MeasuredView& i_key) const {
      return std::hash<std::string_view>()(i_key.text) ^
             ((static_cast<std::size_t>(i_key.size) * 2 + static_cast<std::size_t>(i_key.font)) * 0x9e3779b97f4a7c15ull);
    }
  };
  struct MeasuredEqual {
    using is_transparent = void;
    static MeasuredView View(const Measured& i_key) { return {i_key.size, i_key.font, i_key.text}; }
    static const MeasuredView& View(const MeasuredView& i_key) { return i_key; }
    template <class A, class B>
    bool operator()(const A& i_a, const B& i_b) const {
      const MeasuredView a = View(i_a), b = View(i_b);
      return a.size == b.size && a.font == b.font && a.text == b.text;
    }
  };
  std::unordered_map<Measured, TextSize, MeasuredHash, MeasuredEqual> _measured;
  static constexpr std::size_t kMaxMeasured = 8192;

  std::list<Entry> _lru;  // most recently used first
  std::size_t _textureBytes = 0;
  std::uint64_t _frame = 0;
  std::uint64_t _drops = 0;  // runs let go so far: a token taken before one is stale
  void DropLast();
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash, KeyEqual> _index;
};

}  // namespace wf
