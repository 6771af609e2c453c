/*
 * Maps widget rectangles between local units and the canvas, lays out label text, and keeps a
 * slider's parts in step with its value. Geometry passes through the object's world matrix and the
 * camera, and hit tests and slider drags take the same path backwards through the inverse. Text is
 * parsed into lines of sized runs, then measured by the engine's backend and, with best fit,
 * shrunk or broken in two. The best fit is cached in mutable fields, so a setting that affects it
 * must also be part of the cache check.
 */
#include "Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "Engine.h"
#include "GameObject.h"
#include "Camera.h"
#include "FocusNavigator.h"

namespace wf {

// Only the object's local position is added, not its scale or rotation. A 100 by 100 rectangle
// with a centred pivot at (10, 20) gives (-40, -30).
Vec2 RectTransform::OffsetMin() const {
  const Rect r = LocalRect();
  const Vec3 p = gameObject() ? gameObject()->_localPosition : Vec3{};
  return {p.x + r.x, p.y + r.y};
}

Vec2 RectTransform::OffsetMax() const {
  const Rect r = LocalRect();
  const Vec3 p = gameObject() ? gameObject()->_localPosition : Vec3{};
  return {p.x + r.xMax(), p.y + r.yMax()};
}

Vec2 RectTransform::AnchoredPosition() const {
  const Vec3 p = gameObject() ? gameObject()->_localPosition : Vec3{};
  return {p.x, p.y};
}

Rect RectTransform::CanvasBounds() const { return CanvasBounds(gameObject()->WorldMatrix()); }

// Takes the extremes of all four corners, since any of them can be the leftmost or topmost once
// the object is rotated.
Rect RectTransform::CanvasBounds(const Affine& i_world) const {
  Vec2 corners[4];
  CanvasCorners(i_world, corners);
  float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const Vec2& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  return {left, top, right - left, bottom - top};
}

Vec2 RectTransform::CanvasCentre() const {
  Vec2 corners[4];
  CanvasCorners(corners);
  // Corners 0 and 2 are opposite each other, so their midpoint is the centre under rotation too,
  // wherever the pivot sits.
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void RectTransform::CanvasCorners(Vec2 o_corners[4]) const { CanvasCorners(gameObject()->WorldMatrix(), o_corners); }

void RectTransform::CanvasCorners(const Affine& i_world, Vec2 o_corners[4]) const {
  const Rect r = LocalRect();
  // Local y runs upwards, so yMax() is the top edge. CanvasCentre relies on this order.
  const Vec2 local[4] = {{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 w = i_world.Apply(local[i]);
    o_corners[i] = Camera::WorldToCanvas({w.x, w.y, 0});
  }
}

// Takes the point back into local units instead of testing CanvasBounds, so the empty corners
// around a rotated rectangle do not count as hits.
bool RectTransform::ContainsCanvasPoint(Vec2 i_canvas) const {
  const Vec3 w = Camera::CanvasToWorld(i_canvas);
  const Affine inv = gameObject()->WorldMatrix().Inverse();
  const Vec2 local = inv.Apply(Vec2{w.x, w.y});
  return LocalRect().Contains(local);
}

// Reads size markup with a stack whose top is the current size. The result has at least one line;
// an empty line has no runs, and an open size carries on over a line break. A tag that is not
// understood stays in the text as it is.
std::vector<std::vector<TextRun>> Text::Parse(const std::string& i_text, int i_baseSize, bool i_rich) {
  std::vector<std::vector<TextRun>> lines(1);
  std::vector<int> sizes{i_baseSize};
  std::string cur;
  // Ends the current run at the size on top of the stack, so it must be called before that stack
  // changes or a new line is added.
  auto flush = [&] {
    if (!cur.empty()) lines.back().push_back({cur, sizes.back()});
    cur.clear();
  };
  for (std::size_t i = 0; i < i_text.size();) {
    const char ch = i_text[i];
    if (ch == '\n') {
      flush();
      lines.emplace_back();
      ++i;
      continue;
    }
    if (i_rich && ch == '<') {
      const std::size_t close = i_text.find('>', i);
      if (close != std::string::npos) {
        const std::string tag = i_text.substr(i + 1, close - i - 1);
        // Accepts one to four digits, which keeps atoi within range: size=0 becomes 1 and
        // size=9999 becomes 1000, while size=12345 is left as text.
        if (tag.rfind("size=", 0) == 0 && tag.size() > 5 && tag.size() <= 9) {
          const std::string num = tag.substr(5);
          if (std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            flush();
            sizes.push_back(std::clamp(std::atoi(num.c_str()), 1, 1000));
            i = close + 1;
            continue;
          }
        } else if (tag == "/size" && sizes.size() > 1) {
          // The base size is never popped, so sizes.back() stays valid; a closing tag without an
          // opening one is shown as text.
          flush();
          sizes.pop_back();
          i = close + 1;
          continue;
        }
      }
    }
    cur += ch;
    ++i;
  }
  flush();
  return lines;
}

namespace {

// Without an engine each width is 0, which makes TailPast go on to the whole text.
float MeasureWidth(std::string_view i_text, int i_size, FontFace i_font) {
  if (!Engine::Exists()) return 0;
  return Engine::Get().GetBackend().MeasureText(i_text, i_size, i_font).width;
}

// Scales each run by the best-fit factor, rounded and at least 1: a run of 20 in a label of 32
// fitted to 24 has factor 0.75 and is measured at 15.
float LineWidth(const std::vector<TextRun>& i_line, float i_factor, FontFace i_font) {
  float w = 0;
  for (const auto& run : i_line)
    w += MeasureWidth(run.text, std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * i_factor))), i_font);
  return w;
}

float Widest(const std::vector<std::vector<TextRun>>& i_lines, float i_factor, FontFace i_font) {
  float widest = 0;
  for (const auto& l : i_lines) widest = std::max(widest, LineWidth(l, i_factor, i_font));
  return widest;
}

// True for the second and later bytes of a UTF-8 character, where text must not be cut.
bool IsContinuation(char i_byte) { return (static_cast<unsigned char>(i_byte) & 0xC0) == 0x80; }

// Where a tail of the text wider than the bound starts, found by measuring ever longer tails
// (doubling), so only about as much as passes the bound is measured; 0 when the whole text is
// no wider. o_width: the width of the tail from there.
std::size_t TailPast(std::string_view i_text, int i_size, FontFace i_font, float i_bound, float& o_width) {
  for (std::size_t take = 32;; take *= 2) {
    if (take >= i_text.size()) {
      // Reached when no shorter tail passed the bound. The whole text may still be wider than it,
      // so callers compare o_width rather than rely on the returned 0.
      o_width = MeasureWidth(i_text, i_size, i_font);
      return 0;
    }
    std::size_t start = i_text.size() - take;
    while (start > 0 && IsContinuation(i_text[start])) --start;
    o_width = MeasureWidth(i_text.substr(start), i_size, i_font);
    if (o_width > i_bound) return start;
  }
}

// The one line of a single run in two, where the wider half is narrowest: at a space when the
// line has one (the space goes), else between any two characters.
std::vector<std::vector<TextRun>> BreakInTwo(const TextRun& i_run, float i_factor, FontFace i_font) {
  const std::string& s = i_run.text;
  const bool atSpaces = s.find(' ') != std::string::npos;
  const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(i_run.size) * i_factor)));
  std::size_t best = 0;
  float bestWidth = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    // With equally wide letters, "one two three" can be cut after 3 or 7 characters; the wider
    // halves are 9 and 7, so the second cut wins.
    if (atSpaces ? s[i] != ' ' : IsContinuation(s[i])) continue;
    const std::size_t restAt = atSpaces ? i + 1 : i;
    const float w = std::max(MeasureWidth(std::string_view(s).substr(0, i), size, i_font),
                             MeasureWidth(std::string_view(s).substr(restAt), size, i_font));
    // The search starts at 1, so a best of 0 means no cut has been found yet. Of equally good cuts
    // the first is kept.
    if (best == 0 || w < bestWidth) {
      best = i;
      bestWidth = w;
    }
  }
  // No cut exists in a single character, or when the only space comes first; the run then stays on
  // one line.
  if (best == 0) return {{i_run}};
  const std::size_t restAt = atSpaces ? best + 1 : best;
  // The halves keep the run's unscaled size, as the best-fit factor is applied when they are
  // measured.
  return {{TextRun{s.substr(0, best), i_run.size}}, {TextRun{s.substr(restAt), i_run.size}}};
}

// Such a text is a single run at _fontSize, so its tail can be cut from the raw string. With
// markup on, any '<' rules it out, even one that starts no tag.
bool IsPlainLine(const std::string& i_text, bool i_rich) {
  return i_text.find('\n') == std::string::npos && !(i_rich && i_text.find('<') != std::string::npos);
}

}  // namespace

float Text::MeasureWidth(std::string_view i_text, int i_size, FontFace i_font) {
  return wf::MeasureWidth(i_text, i_size, i_font);
}

// Tries one line per text line first, from _fontSize down to _minSize, and only then a break in
// two. Runs keep their parsed sizes throughout; only out.size tells the result.
Text::Layout Text::Fit() const {
  Layout out;
  out.size = _fontSize;
  out.lines = Parse(_text, _fontSize, _richText);
  const auto* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!_bestFit || _fontSize <= _minSize || !rt || !Engine::Exists()) return out;
  const auto factor = [this](int i_size) { return static_cast<float>(i_size) / static_cast<float>(_fontSize); };
  for (int size = _fontSize; size > _minSize; --size)
    if (Widest(out.lines, factor(size), _font) <= rt->_size.x) {
      out.size = size;
      return out;
    }
  out.size = _minSize;
  if (Widest(out.lines, factor(_minSize), _font) <= rt->_size.x) return out;
  // An empty text has a line without runs and also stops here, so out.lines[0][0] below exists.
  if (_maxLines < 2 || out.lines.size() != 1 || out.lines[0].size() != 1) return out;
  // Too long for one line at the smallest size that still reads well: two lines, as large as
  // they fit across and one above the other.
  for (int size = _fontSize; size >= _minSize; --size) {
    // The break is chosen anew for each size, since rounded sizes and measured widths can move the
    // narrowest cut.
    auto broken = BreakInTwo(out.lines[0][0], factor(size), _font);
    const float lineHeight = Engine::Get().GetBackend().MeasureText("", size, _font).height;
    // The smallest size is accepted without a check, so the halves may still exceed the rectangle.
    if (size == _minSize ||
        (Widest(broken, factor(size), _font) <= rt->_size.x && lineHeight * static_cast<float>(broken.size()) <= rt->_size.y)) {
      out.size = size;
      out.lines = std::move(broken);
      return out;
    }
  }
  return out;
}

Text::Layout Text::GetLayout() const {
  const auto* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
  if (_keepEndInView && rt && IsPlainLine(_text, _richText)) {
    // Only the end that fills the rectangle is laid out, however long the line.
    Layout out;
    out.size = _fontSize;
    // An empty text gives a layout with no lines at all, unlike Parse, which gives one empty line.
    if (_text.empty()) return out;
    float width = 0;
    const std::size_t start = TailPast(_text, _fontSize, _font, rt->_size.x, width);
    out.lines.push_back({TextRun{_text.substr(start), _fontSize}});
    out.cutAtLeft = width > rt->_size.x;
    return out;
  }
  if (!_bestFit) return Fit();
  const Vec2 box = rt ? rt->_size : Vec2{-1, -1};
  // Compares everything Fit reads; a new setting used there must be added here and stored below. A
  // _fitFontSize of 0 means nothing has been cached yet.
  if (_fitText != _text || _fitBox.x != box.x || _fitBox.y != box.y || _fitFontSize != _fontSize || _fitMinSize != _minSize ||
      _fitMaxLines != _maxLines || _fitRich != _richText || _fitFont != _font || _fitFontSize == 0) {
    _curFit = Fit();
    _fitText = _text;
    _fitBox = box;
    _fitFontSize = _fontSize;
    _fitMinSize = _minSize;
    _fitMaxLines = _maxLines;
    _fitRich = _richText;
    _fitFont = _font;
  }
  return _curFit;
}

// For a plain line that keeps its end in view this is _fontSize, even with best fit on.
int Text::EffectiveSize() const { return GetLayout().size; }

// Measures at the label's own sizes, ignoring best fit and the rectangle.
float Text::PreferredWidth() const { return Widest(Parse(_text, _fontSize, _richText), 1, _font); }

float Text::PreferredWidthWithin(float i_bound) const {
  if (!IsPlainLine(_text, _richText)) return PreferredWidth();
  if (_text.empty()) return 0;
  float width = 0;
  TailPast(_text, _fontSize, _font, i_bound, width);
  return width;
}

float Text::PreferredHeight() const {
  if (!Engine::Exists()) return 0;
  const auto lines = Parse(_text, _fontSize, _richText);
  float h = 0;
  for (const auto& l : lines) {
    // Starts from the height of an empty string at the base size, so blank lines take up room and
    // a line of small runs is no lower than that.
    float lh = Engine::Get().GetBackend().MeasureText("", _fontSize, _font).height;
    for (const auto& run : l) lh = std::max(lh, Engine::Get().GetBackend().MeasureText(run.text, run.size, _font).height);
    h += lh;
  }
  return h;
}

void Image::SetFillAmount(float i_amount) { _fillAmount = std::clamp(i_amount, 0.0f, 1.0f); }

float Slider::NormalizedValue() const {
  // Equal limits would divide by zero. Reversed limits work: from 10 to 0, a value of 7.5 gives
  // 0.25.
  if (_maxValue == _minValue) return 0;
  return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float i_value) {
  // std::clamp needs its bounds in order, so the limits are sorted for a slider whose minimum is
  // the larger.
  float v = std::clamp(i_value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
  if (_wholeNumbers) v = std::round(v);
  _value = v;
  UpdateVisuals();
}

void Slider::SetValue(float i_value) {
  const float before = _value;
  SetValueWithoutNotify(i_value);
  // Compares after clamping and rounding: a whole-number slider at 3 given 3.2 raises nothing.
  // Handlers run once the value and visuals are already updated.
  if (_value != before) _onValueChanged.Raise(_value);
}

void Slider::Start() { UpdateVisuals(); }

void Slider::DragTo(Vec2 i_canvas) {
  if (!_interactable) return;
  const auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  const Vec3 w = Camera::CanvasToWorld(i_canvas);
  const Vec2 local = gameObject()->WorldMatrix().Inverse().Apply(Vec2{w.x, w.y});
  const Rect r = rt->LocalRect();
  if (r.width <= 0) return;
  // On a track 200 wide with a centred pivot, r.x is -100, so a local x of 50 gives 0.75; points
  // beyond the ends count as the ends.
  const float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
  SetValue(_minValue + t * (_maxValue - _minValue));
}

void Slider::UpdateVisuals() {
  const auto* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  const Rect r = rt->LocalRect();
  const float t = NormalizedValue();
  if (RectTransform* fill = _fillRect.Get()) {
    // With the pivot on its left edge, the fill stays put at r.x and grows to the right. The
    // positions set here are local, so they match the track for direct children of this object.
    fill->_pivot = {0, 0.5f};
    fill->_size.x = r.width * t;
    fill->gameObject()->_localPosition.x = r.x;
  }
  if (RectTransform* handle = _handleRect.Get()) handle->gameObject()->_localPosition.x = r.x + r.width * t;
}

// A button that is not interactable drops the press silently; the held state plays no part.
void Button::Press() {
  if (_interactable) _onClick.Raise();
}

void Button::SetHeld(bool i_held) { _held = i_held; }

FocusScope::FocusScope() { FocusNavigator::ScopeMade(this); }

// Pairs with the constructor's call, so the navigator hears of a scope's end before its memory
// goes.
FocusScope::~FocusScope() { FocusNavigator::ScopeGone(this); }

}  // namespace wf
