/*
 * Carries the engine's input, drawing, text measuring and sound over to the page through the wf_js
 * functions. Present only keeps a frame; Show or Screenshot sends it on through Draw, and
 * RedrawIfAsked can send it again. Draw passes the items in list order between wf_js_begin and
 * wf_js_end, so later ones come after earlier ones. Poll empties the page's event queue into the
 * engine's events.
 */
#include "platform/web/WebBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Resources.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Answers 0 when the page has no clipboard to write to; the write itself finishes later, and a
// refusal then is only reported on the page's console.
EM_JS(int, wf_js_clipboard, (const char* i_text), {
  if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(i_text)).catch(function(e) { console.warn("clipboard: " + e); });
  return 1;
});
#endif

// The page side (web/WordfuseLib.js).
extern "C" {
double wf_js_now();
int wf_js_next_event(float* o_numbers, char* o_text, int i_textCapacity);
void wf_js_begin(float i_r, float i_g, float i_b, float i_a);
void wf_js_end();
void wf_js_clip(int i_on, float i_x, float i_y, float i_w, float i_h);
int wf_js_mesh(const char* i_picture, const float* i_vertices, int i_vertexCount, const int* i_indices, int i_indexCount,
               float i_r, float i_g, float i_b, float i_a, int i_flash);
void wf_js_text(const char* i_text, int i_font, int i_size, float i_scale, float i_x, float i_y, float i_r, float i_g, float i_b,
                float i_a, int i_outline, float i_or, float i_og, float i_ob, float i_oa, float i_outlineWidth);
int wf_js_take_redraw();
int wf_js_screenshot(const char* i_file);
void wf_js_measure(const char* i_text, int i_font, int i_size, float* o_size);
int wf_js_play(const char* i_path, float i_volume, int i_loop);
void wf_js_stop(int i_voice);
void wf_js_volume(int i_voice, float i_volume);
int wf_js_playing(int i_voice);
int wf_js_canvas_width();
int wf_js_canvas_height();
float wf_js_pixel_ratio();
}

namespace wf {
namespace {

static_assert(sizeof(DrawVertex) == 4 * sizeof(float), "the page reads vertices as x, y, u, v floats");

constexpr std::size_t kMaxMeasured = 8192;
constexpr int kTextCapacity = 256;

// The pictures' files by resource name, looked up once; an empty path is a picture that has none.
std::unordered_map<std::string, std::string>& PictureFiles() {
  static std::unordered_map<std::string, std::string> files;
  return files;
}

}  // namespace

// A frame time that is not positive becomes 1/60, so the virtual clock cannot stand still or run
// backwards. The page's time is taken here as the zero of the real clock.
WebBackend::WebBackend(bool i_virtualClock, double i_frameTime)
    : _isVirtualClock(i_virtualClock), _frameTime(i_frameTime > 0 ? i_frameTime : 1.0 / 60), _start(wf_js_now()) {}

void WebBackend::LogOnce(const std::string& i_line) {
  // The insert tells whether the line is new, so a mesh that fails in every frame is logged once.
  if (_logged.insert(i_line).second) Debug::Log(i_line);
}

double WebBackend::Now() { return _isVirtualClock ? _now : wf_js_now() - _start; }

void WebBackend::BeginFrame() {
  if (!_isVirtualClock) return;
  // The first frame is at time 0 and each later one a frame time further: at 1/60, the third is at
  // 2/60.
  if (_isFirstFrame) {
    _isFirstFrame = false;
    return;
  }
  _now += _frameTime;
}

void WebBackend::Poll(std::vector<PlatformEvent>& o_events) {
  // numbers: x, y, wheel, key, shift
  float numbers[5] = {};
  char text[kTextCapacity] = {};
  for (;;) {
    const int type = wf_js_next_event(numbers, text, kTextCapacity);
    // Only a negative type ends the loop; a kind that is skipped below still lets the events after
    // it through.
    if (type < 0) return;
    // The kinds a page sends: those up to Quit and the window's keyboard focus.
    if (type > static_cast<int>(PlatformEvent::Type::Quit) && type != static_cast<int>(PlatformEvent::Type::FocusLost) &&
        type != static_cast<int>(PlatformEvent::Type::FocusGained))
      continue;
    PlatformEvent event = PlatformEvent::Of(static_cast<PlatformEvent::Type>(type));
    event.pos = {numbers[0], numbers[1]};
    event.wheel = numbers[2];
    const int key = static_cast<int>(numbers[3]);
    // Checked before the cast, so an unknown key number leaves the event's key as Of made it.
    if (key > 0 && key <= static_cast<int>(KeyCode::End)) event.key = static_cast<KeyCode>(key);
    event.shift = numbers[4] != 0;
    if (event.type == PlatformEvent::Type::Text) {
      event.text = text;
      if (event.text.empty()) continue;
    }
    o_events.push_back(std::move(event));
  }
}

// Drawing ------------------------------------------------------------------------------------

void WebBackend::Present(const DrawList& i_frame) {
  // A copy, as the frame may be drawn again long after the caller has changed its list. A second
  // Present before Show replaces the first, which is then never drawn.
  _lastFrame = i_frame;
  _isShowPending = true;
}

void WebBackend::Show() {
  if (!_isShowPending) return;
  // Cleared before drawing, so another Show without a new Present does nothing.
  _isShowPending = false;
  Draw(_lastFrame);
}

void WebBackend::RedrawIfAsked() {
  // Before the first Draw there is no picture to repeat. The pending flag is left alone, so a
  // frame presented since is still drawn by the next Show.
  if (wf_js_take_redraw() != 0 && _isDrawn) Draw(_lastFrame);
}

void WebBackend::Draw(const DrawList& i_frame) {
  _isDrawn = true;
  const Color& clear = i_frame.clearColor;
  wf_js_begin(clear.r, clear.g, clear.b, clear.a);
  bool clipped = false;
  ClipRect clip;
  for (const DrawItem& item : i_frame.items) {
    // The clip is sent only when it changes: items clipped to A, A and then unclipped make two
    // calls, on with A and off. The rectangle of an unclipped item is not compared.
    if (item.clipped != clipped || (item.clipped && !(item.clip == clip))) {
      clipped = item.clipped;
      clip = item.clip;
      wf_js_clip(clipped ? 1 : 0, clip.x, clip.y, clip.width, clip.height);
    }
    if (item.kind == DrawItem::Kind::Mesh) {
      const DrawMesh& mesh = item.mesh;
      if (mesh.vertices.empty()) continue;
      const int count = static_cast<int>(mesh.vertices.size());
      // The page gets bare pointers, so indices are checked here: with 4 vertices, 0 to 3 pass and
      // 4 drops the whole mesh. A mesh without indices passes and goes on as a null pointer with a
      // count of 0.
      const bool valid = std::all_of(mesh.indices.begin(), mesh.indices.end(), [count](int i) { return i >= 0 && i < count; });
      if (!valid) {
        LogOnce("Mesh Draw Failed : an index out of " + std::to_string(count) + " vertices (" + mesh.picture + ")");
        continue;
      }
      // A picture without a file draws as plain colour, as the desktop painter does.
      const std::string* file = nullptr;
      if (!mesh.picture.empty()) {
        auto found = PictureFiles().find(mesh.picture);
        // A failed lookup is stored as an empty path, so it is logged once and not tried again.
        // The page then gets the same empty string as for a mesh that names no picture.
        if (found == PictureFiles().end()) {
          const auto path = Resources::PicturePath(mesh.picture);
          if (!path) Debug::Log("Picture Load Failed : " + mesh.picture);
          found = PictureFiles().emplace(mesh.picture, path ? path->string() : std::string()).first;
        }
        file = &found->second;
      }
      const Color& c = mesh.color;
      wf_js_mesh(file ? file->c_str() : "", reinterpret_cast<const float*>(mesh.vertices.data()), count,
                 mesh.indices.empty() ? nullptr : mesh.indices.data(), static_cast<int>(mesh.indices.size()), c.r, c.g, c.b, c.a,
                 mesh.flash ? 1 : 0);
    } else {
      const DrawText& t = item.text;
      // Written as a negated comparison so that a scale that is not a number is skipped too.
      if (t.text.empty() || t.fontSize <= 0 || !(t.scale > 0)) continue;
      wf_js_text(t.text.c_str(), static_cast<int>(t.font), t.fontSize, t.scale, t.pos.x, t.pos.y, t.color.r, t.color.g, t.color.b,
                 t.color.a, t.outline && t.outlineWidth > 0 ? 1 : 0, t.outlineColor.r, t.outlineColor.g, t.outlineColor.b,
                 t.outlineColor.a, t.outlineWidth);
    }
  }
  wf_js_end();
}

bool WebBackend::SetClipboardText(const std::string& i_utf8) {
  // Kept before the page is asked, so ClipboardText returns it even when this call answers false.
  _clipboard = i_utf8;
#ifdef __EMSCRIPTEN__
  if (wf_js_clipboard(i_utf8.c_str()) != 0) return true;
#endif
  Debug::Log("WebBackend : the page has no clipboard to write to");
  return false;
}

bool WebBackend::Screenshot(const std::string& i_file) {
  // Draws a frame still waiting, so the capture is not one frame behind. If nothing was ever
  // drawn, the empty default frame is, so there is a canvas to write.
  Show();
  if (!_isDrawn) Draw(_lastFrame);
  const bool ok = wf_js_screenshot(i_file.c_str()) != 0;
  if (!ok) Debug::Log("Screenshot Failed : " + i_file);
  return ok;
}

TextSize WebBackend::MeasureText(std::string_view i_utf8, int i_fontSize, FontFace i_font) {
  TextSize result;
  if (i_fontSize <= 0) return result;
  // Keyed by face as well: the same text at the same size is narrower condensed.
  std::string key = std::to_string(static_cast<int>(i_font));
  // The separators keep the parts apart: without them, size 1 with text "2a" and size 12 with text
  // "a" would share a key.
  key += '\x1f';
  key += std::to_string(i_fontSize);
  key += '\x1f';
  key += i_utf8;
  if (auto it = _measured.find(key); it != _measured.end()) return it->second;
  // A string_view need not end in a zero byte, which the page's C string needs.
  const std::string text(i_utf8);
  float size[3] = {};
  wf_js_measure(text.c_str(), static_cast<int>(i_font), i_fontSize, size);
  result.width = size[0];
  result.height = size[1];
  result.ascent = size[2];
  // Emptied whole before the insert, so it never holds more than 8192 sizes; a text asked for
  // again is simply measured anew.
  if (_measured.size() >= kMaxMeasured) _measured.clear();
  _measured.emplace(std::move(key), result);
  return result;
}

// Audio --------------------------------------------------------------------------------------

VoiceId WebBackend::PlayVoice(const std::string& i_clipPath, float i_volume, bool i_loop) {
  // 0 stands for no voice; the calls below ignore it, so a caller may hand it back unchecked.
  if (i_clipPath.empty()) return 0;
  // Volumes are held to 0 to 1 here and in SetVoiceVolume: 1.5 plays as 1.
  return wf_js_play(i_clipPath.c_str(), std::clamp(i_volume, 0.0f, 1.0f), i_loop ? 1 : 0);
}

void WebBackend::StopVoice(VoiceId i_voice) {
  if (i_voice > 0) wf_js_stop(i_voice);
}

void WebBackend::SetVoiceVolume(VoiceId i_voice, float i_volume) {
  if (i_voice > 0) wf_js_volume(i_voice, std::clamp(i_volume, 0.0f, 1.0f));
}

bool WebBackend::IsVoicePlaying(VoiceId i_voice) { return i_voice > 0 && wf_js_playing(i_voice) != 0; }

// Screen ---------------------------------------------------------------------------------------

int WebBackend::ScreenWidth() { return std::max(1, wf_js_canvas_width()); }
// At least 1, like the width, so a canvas of no size cannot cause a division by zero in layout.
int WebBackend::ScreenHeight() { return std::max(1, wf_js_canvas_height()); }
// 96 per unit of pixel ratio: a ratio of 2 gives 192, and one below 0.5 counts as 0.5, giving 48.
float WebBackend::Dpi() { return 96.0f * std::max(0.5f, wf_js_pixel_ratio()); }

}  // namespace wf
