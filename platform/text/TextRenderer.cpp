#include "platform/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/render/SoftwareBlit.h"

namespace wf {
namespace {

// DejaVu Sans Bold's proportions, for the estimate when the font cannot be read.
constexpr float kEstimateAdvance = 0.55f;
constexpr float kEstimateHeight = 1.17f;
constexpr float kEstimateAscent = 0.93f;

// The font file is small (under a megabyte); anything far larger is not our font.
constexpr std::uintmax_t kFontFileLimit = 32u << 20;

std::size_t Bytes(const TextRenderer::Run& i_run) {
  return (i_run.texture ? static_cast<std::size_t>(i_run.width) * static_cast<std::size_t>(i_run.height) * 4 : 0) +
         (i_run.pixels ? i_run.pixels->Bytes() : 0);
}

std::size_t CodePoints(std::string_view i_utf8) {
  return static_cast<std::size_t>(
      std::count_if(i_utf8.begin(), i_utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::size_t TextRenderer::KeyHash::operator()(const KeyView& i_key) const {
  std::size_t h = std::hash<std::string_view>()(i_key.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<const void*>()(i_key.renderer));
  mix(static_cast<std::size_t>(i_key.size));
  mix(static_cast<std::size_t>(i_key.outline));
  mix(static_cast<std::size_t>(i_key.font));
  return h;
}

TextRenderer::TextRenderer(std::filesystem::path i_fontFile, std::filesystem::path i_condensedFile) {
  _faces[static_cast<int>(FontFace::Bold)].file = std::move(i_fontFile);
  _faces[static_cast<int>(FontFace::CondensedBold)].file = std::move(i_condensedFile);
  // TTF_Init counts its users, so every renderer can pair it with its own TTF_Quit. It needs
  // no video subsystem: measuring works in a headless run.
  _ttfOk = TTF_Init() == 0;
  if (!_ttfOk) Debug::Log(std::string("Font Init Failed : ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
  for (Entry& entry : _lru) {
    if (entry.run.texture) SDL_DestroyTexture(entry.run.texture);
  }
  _lru.clear();
  _index.clear();
  for (auto& [key, slot] : _fonts) {
    if (slot.font) TTF_CloseFont(slot.font);
  }
  _fonts.clear();
  if (_ttfOk) TTF_Quit();
}

bool TextRenderer::LoadFontFile(FontFace i_font) {
  FaceFile& face = _faces[static_cast<int>(i_font)];
  if (face.tried) return face.ok;
  face.tried = true;
  if (face.file.empty())
    face.file = Resources::Root() / "Fonts" /
                (i_font == FontFace::CondensedBold ? "DejaVuSansCondensed-Bold.ttf" : "DejaVuSans-Bold.ttf");
  if (_ttfOk) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(face.file, error);
    if (!error && size > 0 && size <= kFontFileLimit) {
      std::ifstream in(face.file, std::ios::binary);
      face.bytes.resize(static_cast<std::size_t>(size));
      if (in.read(face.bytes.data(), static_cast<std::streamsize>(size))) {
        // Opening one size proves the bytes are a font FreeType can use.
        SDL_RWops* rw = SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size()));
        TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
        if (probe) {
          face.ok = true;
          _fonts[FontKey{i_font, 16, 0}] = FontSlot{probe, ++_useClock};
        }
      }
    }
  }
  if (!face.ok) {
    face.bytes.clear();
    Debug::Log("Font Load Failed : " + face.file.string());
  }
  return face.ok;
}

bool TextRenderer::FontAvailable(FontFace i_font) { return LoadFontFile(i_font); }

FontFace TextRenderer::Usable(FontFace i_font) {
  if (i_font != FontFace::Bold && !LoadFontFile(i_font)) return FontFace::Bold;
  return i_font;
}

TTF_Font* TextRenderer::Font(FontFace i_font, int i_size, int i_outlinePx) {
  i_font = Usable(i_font);
  if (i_size <= 0 || !LoadFontFile(i_font)) return nullptr;
  const FontKey key{i_font, i_size, std::max(0, i_outlinePx)};
  auto found = _fonts.find(key);
  if (found != _fonts.end()) {
    found->second.lastUse = ++_useClock;
    return found->second.font;
  }
  // A window being resized asks for a new raster size every frame; keep only the recent ones.
  if (_fonts.size() >= kMaxFonts) {
    auto oldest = std::min_element(_fonts.begin(), _fonts.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    if (oldest->second.font) TTF_CloseFont(oldest->second.font);
    _fonts.erase(oldest);
  }
  const std::string& bytes = _faces[static_cast<int>(i_font)].bytes;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, i_size) : nullptr;
  if (!font) {
    // Remembered as a failure, so a size FreeType refuses logs once.
    Debug::Log("Font Size Failed : " + std::to_string(i_size) + " (" + TTF_GetError() + ")");
    _fonts[key] = FontSlot{nullptr, ++_useClock};
    return nullptr;
  }
  // Each (face, size, outline) has its own font object, so the outline never leaks into plain runs.
  if (key.outline > 0) TTF_SetFontOutline(font, key.outline);
  _fonts[key] = FontSlot{font, ++_useClock};
  return font;
}

TextSize TextRenderer::Measure(std::string_view i_utf8, int i_size, FontFace i_font) {
  TextSize result;
  if (i_size <= 0) return result;
  TTF_Font* font = Font(i_font, i_size, 0);
  if (!font) {
    const float size = static_cast<float>(i_size);
    result.width = kEstimateAdvance * size * static_cast<float>(CodePoints(i_utf8));
    result.height = std::round(kEstimateHeight * size);
    result.ascent = std::round(kEstimateAscent * size);
    return result;
  }
  // The line box is the height of a rasterised run, so a run's texture fills exactly the box.
  result.height = static_cast<float>(TTF_FontHeight(font));
  result.ascent = static_cast<float>(TTF_FontAscent(font));
  if (i_utf8.empty()) return result;
  if (auto it = _measured.find(MeasuredView{i_size, i_font, i_utf8}); it != _measured.end()) return it->second;
  std::string text(i_utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0) {
    result.width = static_cast<float>(w);
  } else {
    result.width = kEstimateAdvance * static_cast<float>(i_size) * static_cast<float>(CodePoints(i_utf8));
  }
  if (_measured.size() >= kMaxMeasured) _measured.clear();
  _measured.emplace(Measured{i_size, i_font, std::move(text)}, result);
  return result;
}

TextRenderer::Run TextRenderer::RunTexture(SDL_Renderer* i_renderer, std::string_view i_utf8, int i_size, int i_outlinePx,
                                           bool i_pixels, Token* o_token, FontFace i_font) {
  if (o_token) *o_token = Token{};
  if (!i_renderer || i_utf8.empty() || i_size <= 0) return {};
  const int outline = std::max(0, i_outlinePx);
  auto found = _index.find(KeyView{i_renderer, i_utf8, i_size, outline, i_font});
  if (found != _index.end()) {
    _lru.splice(_lru.begin(), _lru, found->second);
    found->second->lastFrame = _frame;
    if (o_token) *o_token = Token{&*found->second, _drops};
    return found->second->run;
  }
  Key key{i_renderer, std::string(i_utf8), i_size, outline, i_font};

  Run run;
  std::unique_ptr<TurnedSource> pixels;
  if (TTF_Font* font = Font(i_font, i_size, key.outline)) {
    // Rasterised white and tinted when drawn, so one texture serves every colour and fade.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface) {
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
      run.texture = SDL_CreateTextureFromSurface(i_renderer, surface);
      run.width = surface->w;
      run.height = surface->h;
      // White glyphs: kept as their alpha, a byte a pixel.
      if (i_pixels && run.texture) {
        pixels = std::make_unique<TurnedSource>(MakeTurnedSource(surface));
        if (pixels->w <= 0) pixels.reset();
      }
      SDL_FreeSurface(surface);
    }
    if (run.texture) {
      SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(run.texture, SDL_ScaleModeLinear);
    } else {
      run = {};
      Debug::Log("Text Render Failed : " + key.text + " (" + SDL_GetError() + ")");
    }
  }
  // A failure is cached too, so a run that cannot render logs once instead of every frame.
  _lru.push_front(Entry{key, run, std::move(pixels), _frame});
  Entry& entry = _lru.front();
  entry.self = _lru.begin();
  // The list's nodes stay where they are, so the run may point into its entry.
  entry.run.pixels = entry.pixels.get();
  run = entry.run;
  _index.emplace(std::move(key), _lru.begin());
  _textureBytes += Bytes(run);

  while (_lru.size() > kMaxTextures) DropLast();
  // (Taken after the room is made: the run just made is the first in the list, never let go here.)
  if (o_token) *o_token = Token{&entry, _drops};
  return run;
}

bool TextRenderer::Touch(const Token& i_token) {
  if (!i_token.entry || i_token.drops != _drops) return false;
  // No run was let go since the token was taken, so its entry is where it was.
  Entry& entry = *static_cast<Entry*>(const_cast<void*>(i_token.entry));
  _lru.splice(_lru.begin(), _lru, entry.self);
  entry.lastFrame = _frame;
  return true;
}

void TextRenderer::DropLast() {
  Entry& last = _lru.back();
  // SDL flushes queued drawing that still uses a texture before destroying it.
  if (last.run.texture) SDL_DestroyTexture(last.run.texture);
  _textureBytes -= Bytes(last.run);
  _index.erase(last.key);
  _lru.pop_back();
  ++_drops;
}

void TextRenderer::NextFrame() {
  ++_frame;
  // Most recently used first: the stale ones are at the end.
  while (!_lru.empty() && _lru.back().lastFrame + kKeepFrames < _frame) DropLast();
}

void TextRenderer::ReleaseTextures(SDL_Renderer* i_renderer) {
  for (auto it = _lru.begin(); it != _lru.end();) {
    if (it->key.renderer == i_renderer) {
      if (it->run.texture) SDL_DestroyTexture(it->run.texture);
      _textureBytes -= Bytes(it->run);
      _index.erase(it->key);
      it = _lru.erase(it);
      ++_drops;
    } else {
      ++it;
    }
  }
}

}  // namespace wf
