#include "Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Engine.h"
#include "GameObject.h"
#include "Screen.h"

namespace wf {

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

void RectTransform::CanvasCorners(Vec2 o_corners[4]) const {
  const Rect r = LocalRect();
  const Affine m = gameObject()->WorldMatrix();
  const Vec2 local[4] = {{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 w = m.Apply(local[i]);
    o_corners[i] = Camera::WorldToCanvas({w.x, w.y, 0});
  }
}

bool RectTransform::ContainsCanvasPoint(Vec2 i_canvas) const {
  const Vec3 w = Camera::CanvasToWorld(i_canvas);
  const Affine inv = gameObject()->WorldMatrix().Inverse();
  const Vec2 local = inv.Apply(Vec2{w.x, w.y});
  return LocalRect().Contains(local);
}

std::vector<std::vector<TextRun>> Text::Parse(const std::string& i_text, int i_baseSize, bool i_rich) {
  std::vector<std::vector<TextRun>> lines(1);
  std::vector<int> sizes{i_baseSize};
  std::string cur;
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
        if (tag.rfind("size=", 0) == 0 && tag.size() > 5 && tag.size() <= 9) {
          const std::string num = tag.substr(5);
          if (std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            flush();
            sizes.push_back(std::clamp(std::atoi(num.c_str()), 1, 1000));
            i = close + 1;
            continue;
          }
        } else if (tag == "/size" && sizes.size() > 1) {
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

float LineWidth(const std::vector<TextRun>& i_line, float i_factor) {
  float w = 0;
  if (!Engine::Exists()) return 0;
  for (const auto& run : i_line) {
    const int size = std::max(1, static_cast<int>(std::lround(run.size * i_factor)));
    w += Engine::Get().GetBackend().MeasureText(run.text, size).width;
  }
  return w;
}

}  // namespace

int Text::EffectiveSize() const {
  if (!_bestFit || _fontSize <= _minSize) return _fontSize;
  const auto* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!rt) return _fontSize;
  const auto lines = Parse(_text, _fontSize, _richText);
  int size = _fontSize;
  while (size > _minSize) {
    const float factor = static_cast<float>(size) / static_cast<float>(_fontSize);
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, LineWidth(l, factor));
    if (widest <= rt->_size.x) break;
    --size;
  }
  return size;
}

float Text::PreferredWidth() const {
  const auto lines = Parse(_text, _fontSize, _richText);
  float widest = 0;
  for (const auto& l : lines) widest = std::max(widest, LineWidth(l, 1));
  return widest;
}

float Text::PreferredHeight() const {
  if (!Engine::Exists()) return 0;
  const auto lines = Parse(_text, _fontSize, _richText);
  float h = 0;
  for (const auto& l : lines) {
    float lh = Engine::Get().GetBackend().MeasureText("", _fontSize).height;
    for (const auto& run : l) lh = std::max(lh, Engine::Get().GetBackend().MeasureText(run.text, run.size).height);
    h += lh;
  }
  return h;
}

void Image::SetFillAmount(float i_amount) { _fillAmount = std::clamp(i_amount, 0.0f, 1.0f); }

float Slider::NormalizedValue() const {
  if (_maxValue == _minValue) return 0;
  return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float i_value) {
  float v = std::clamp(i_value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
  if (_wholeNumbers) v = std::round(v);
  _value = v;
  UpdateVisuals();
}

void Slider::SetValue(float i_value) {
  const float before = _value;
  SetValueWithoutNotify(i_value);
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
  const float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
  SetValue(_minValue + t * (_maxValue - _minValue));
}

void Slider::UpdateVisuals() {
  const auto* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  const Rect r = rt->LocalRect();
  const float t = NormalizedValue();
  if (RectTransform* fill = _fillRect.Get()) {
    fill->_pivot = {0, 0.5f};
    fill->_size.x = r.width * t;
    fill->gameObject()->_localPosition.x = r.x;
  }
  if (RectTransform* handle = _handleRect.Get()) handle->gameObject()->_localPosition.x = r.x + r.width * t;
}

void Button::Press() {
  if (_interactable) _onClick.Raise();
}

void Button::SetHeld(bool i_held) { _held = i_held; }

}  // namespace wf
