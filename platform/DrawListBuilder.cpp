#include "DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Backend.h"
#include "GameObject.h"
#include "Material.h"
#include "Camera.h"
#include "ScrollRect.h"
#include "Widgets.h"

namespace wf {
namespace {

// How far from 1 a label's scale may be and it still counts as drawn at its own size.
constexpr float kOwnSizeScale = 1e-4f;

Vec2 RectBoundaryPoint(const Rect& r, float angle) {
  // From the centre along the angle (0 = up, clockwise) to the rectangle's edge.
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  const float dx = std::sin(angle), dy = std::cos(angle);
  const float hx = r.width / 2, hy = r.height / 2;
  float t = 1e9f;
  if (std::fabs(dx) > 1e-6f) t = std::min(t, hx / std::fabs(dx));
  if (std::fabs(dy) > 1e-6f) t = std::min(t, hy / std::fabs(dy));
  return {cx + dx * t, cy + dy * t};
}

// The axis-aligned box a rectangle covers on the canvas, in canvas pixels.
ClipRect CanvasBounds(const RectTransform& i_rt, const Affine& i_world) {
  const Rect r = i_rt.CanvasBounds(i_world);
  return {r.x, r.y, r.width, r.height};
}

ClipRect Intersect(const ClipRect& i_a, const ClipRect& i_b) {
  const float left = std::max(i_a.x, i_b.x), top = std::max(i_a.y, i_b.y);
  const float right = std::min(i_a.xMax(), i_b.xMax()), bottom = std::min(i_a.yMax(), i_b.yMax());
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

bool Overlaps(const ClipRect& i_a, const ClipRect& i_b) {
  return i_a.x < i_b.xMax() && i_b.x < i_a.xMax() && i_a.y < i_b.yMax() && i_b.y < i_a.yMax();
}

// A material's shader decides the flash over the picture's own draw mode.
bool DrawsFlash(const Image& i_image, const Renderer* i_renderer) {
  bool flash = i_image._drawMode == Image::DrawMode::Flash;
  if (i_renderer) {
    const auto& mats = i_renderer->ActiveMaterials();
    if (!mats.empty() && mats[0]) flash = mats[0]->_shader.IsFlash();
  }
  return flash;
}

// An item as a fresh one is, keeping the storage of its strings and vertex lists. Only the part
// of the kind it had is written: the other part is as a fresh item's already (the builder leaves
// it so, and the focus ring appends fresh items), and a list of 250 items is not written over
// twice a frame.
void Reset(DrawItem& io_item) {
  if (io_item.kind == DrawItem::Kind::Text) {
    DrawText& text = io_item.text;
    text.text.clear();
    text.fontSize = 0;
    text.scale = 1;
    text.pos = Vec2();
    text.color = Color();
    text.outline = false;
    text.outlineColor = Color();
    text.outlineWidth = 0;
    io_item.kind = DrawItem::Kind::Mesh;
  } else {
    DrawMesh& mesh = io_item.mesh;
    mesh.picture.clear();
    mesh.vertices.clear();
    mesh.indices.clear();
    mesh.color = Color();
    mesh.flash = false;
  }
  io_item.clipped = false;
  io_item.redrawRate = 0;
  io_item.clip = ClipRect();
}

}  // namespace

void DrawListBuilder::Begin(DrawList& io_list) {
  _list = &io_list;
  _list->clearColor = DrawList().clearColor;
  _count = 0;
  _isBegun = true;
}

void DrawListBuilder::End() {
  // Items past this frame's end keep their storage for a longer frame later.
  auto& items = _list->items;
  while (items.size() > _count) {
    _listSpare.push_back(std::move(items.back()));
    items.pop_back();
  }
  if (_isBegun) {
    _isBegun = false;
    _list = &_own;
    _count = _own.items.size();
  }
}

DrawList DrawListBuilder::Take() {
  End();
  _count = 0;
  return std::move(_own);
}

DrawItem& DrawListBuilder::NewItem() {
  auto& items = _list->items;
  if (_count == items.size()) {
    if (!_listSpare.empty()) {
      items.push_back(std::move(_listSpare.back()));
      _listSpare.pop_back();
    } else {
      items.emplace_back();
    }
  }
  DrawItem& item = items[_count++];
  Reset(item);
  return item;
}

DrawItem& DrawListBuilder::NewMesh(const Paint& i_paint) {
  DrawItem& item = NewItem();
  item.kind = DrawItem::Kind::Mesh;
  item.mesh.picture = i_paint.picture;
  item.mesh.color = i_paint.color;
  item.mesh.flash = i_paint.flash;
  return item;
}

inline Affine DrawListBuilder::WorldOf(const GameObject* i_object, const Affine& i_local) const {
  const GameObject* parent = i_object->Parent();
  if (!parent) return i_local;
  if (!_listPath.empty() && _listPath.back().object == parent) return _listPath.back().world * i_local;
  return parent->WorldMatrix() * i_local;  // a tree started below its root
}

void DrawListBuilder::AddTrees(const std::vector<GameObject*>& i_roots) {
  for (GameObject* r : i_roots) AddTree(r, Clip{});
}

void DrawListBuilder::AddTree(GameObject* o, Clip i_clip) {
  if (!o->IsActiveSelf()) return;
  // An object that draws nothing and clips nothing (a group, a block's holder) only places its
  // children: its components are not looked at.
  if (!o->HasKind(ComponentKind::Image) && !o->HasKind(ComponentKind::Text) && !o->HasKind(ComponentKind::ScrollRect)) {
    const std::vector<GameObject*>& shown = o->ShownChildren();
    if (shown.empty()) return;
    _listPath.push_back({o, WorldOf(o, o->LocalMatrix())});
    for (GameObject* child : shown) AddTree(child, i_clip);
    _listPath.pop_back();
    return;
  }
  // What this object draws, kept on it as its components were added (the draw list's cache):
  // the draw list walks every shown object each frame, and does not look at the object's scripts.
  const DrawListCache& parts = o->ForDrawList();
  const auto* rt = static_cast<const RectTransform*>(parts.rect);
  const auto* button = static_cast<const Button*>(parts.button);
  const auto* scroll = static_cast<const ScrollRect*>(parts.scroll);
  const auto* renderer = static_cast<const Renderer*>(parts.renderer);
  const bool clips = scroll && rt && scroll->IsEnabled() && scroll->_clipContent;
  // The world matrix once for everything this object draws or clips with.
  const bool needsWorld = !parts.drawn.empty() || (rt && (i_clip.on || clips));
  const std::vector<GameObject*>& children = o->ShownChildren();
  const bool hasChildren = !children.empty();
  Affine world;
  if (needsWorld || hasChildren) world = WorldOf(o, o->LocalMatrix());
  // Inside a viewport, a widget wholly outside it costs nothing; one that meets it is clipped.
  const bool culled = i_clip.on && rt && !Overlaps(CanvasBounds(*rt, world), i_clip.rect);
  if (!culled) {
    const std::size_t first = _count;
    Color tint = Color::White();
    if (button && button->IsHeld()) tint = button->_pressedTint;
    // A widget's redraw-rate hint goes with each item it draws, for the frame pacer.
    const auto hint = [&](std::size_t i_from, std::uint8_t i_rate) {
      if (i_rate > 0)
        for (std::size_t i = i_from; i < _count; ++i) _list->items[i].redrawRate = i_rate;
    };
    for (std::size_t i = 0; i < parts.drawn.size(); ++i) {
      const Component* c = parts.drawn[i];
      if (!c->IsEnabled()) continue;
      const std::size_t from = _count;
      if (i < parts.pictureCount) {
        if (!rt) continue;
        const auto& picture = *static_cast<const Image*>(c);
        AddImage(picture, *rt, world, tint, DrawsFlash(picture, renderer));
        hint(from, picture._redrawRate);
      } else {
        const auto& text = *static_cast<const Text*>(c);
        AddText(text, rt, world);
        hint(from, text._redrawRate);
      }
    }
    if (i_clip.on) ClipFrom(first, i_clip.rect);
  }
  if (clips) {
    const ClipRect own = CanvasBounds(*rt, world);
    i_clip.rect = i_clip.on ? Intersect(i_clip.rect, own) : own;
    i_clip.on = true;
  }
  if (!hasChildren) return;
  _listPath.push_back({o, world});
  for (GameObject* child : children) AddTree(child, i_clip);
  _listPath.pop_back();
}

void DrawListBuilder::ClipFrom(std::size_t i_first, const ClipRect& i_clip) {
  for (std::size_t i = i_first; i < _count; ++i) {
    DrawItem& item = _list->items[i];
    item.clip = item.clipped ? Intersect(item.clip, i_clip) : i_clip;
    item.clipped = true;
  }
}

void DrawListBuilder::AddImage(const Image& img, const RectTransform& rt, const Affine& i_world, Color tint, bool i_flash) {
  const Paint paint{img._sprite, i_world, rt.LocalRect(), img._color * tint, i_flash};
  if (paint.color.a <= 0) return;
  const float fill = std::clamp(img._fillAmount, 0.0f, 1.0f);
  // A filled picture shows only its filled part, and nothing at all while empty.
  if (img._fillMethod != FillMethod::None && fill <= 0) return;
  switch (img._fillMethod) {
    case FillMethod::Horizontal: AddHorizontalFill(paint, fill, img._fillFromEnd); return;
    case FillMethod::Vertical: AddVerticalFill(paint, fill, img._fillFromEnd); return;
    case FillMethod::Radial360: AddRadialFill(paint, fill, img._fillFromEnd); return;
    case FillMethod::None: break;
  }
  if (img._slice > 0 && !img._sprite.empty()) AddSliced(paint, img._slice, img._sliceSource);
  else AddPlain(paint);
}

void DrawListBuilder::AddPlain(const Paint& i_paint) { AddQuad(i_paint, i_paint.rect, {0, 0, 1, 1}); }

void DrawListBuilder::AddSliced(const Paint& i_paint, float i_slice, float i_sliceSource) {
  // Nine-slice: corners keep their size, edges and the middle stretch.
  const Rect& r = i_paint.rect;
  const float b = std::min({i_slice, r.width / 2, r.height / 2});
  const float u = i_sliceSource > 0 ? i_sliceSource : 0.25f;
  const float xs[4] = {r.x, r.x + b, r.xMax() - b, r.xMax()};
  const float ys[4] = {r.yMax(), r.yMax() - b, r.y + b, r.y};  // top to bottom
  const float us[4] = {0, u, 1 - u, 1};
  for (int yi = 0; yi < 3; ++yi)
    for (int xi = 0; xi < 3; ++xi) {
      const Rect part{xs[xi], ys[yi + 1], xs[xi + 1] - xs[xi], ys[yi] - ys[yi + 1]};
      if (part.width <= 0 || part.height <= 0) continue;
      AddQuad(i_paint, part, {us[xi], us[yi], us[xi + 1] - us[xi], us[yi + 1] - us[yi]});
    }
}

void DrawListBuilder::AddHorizontalFill(const Paint& i_paint, float i_fill, bool i_fromEnd) {
  const Rect& r = i_paint.rect;
  Rect part = r;
  part.width = r.width * i_fill;
  Rect uv{0, 0, i_fill, 1};
  if (i_fromEnd) {
    part.x = r.xMax() - part.width;
    uv.x = 1 - i_fill;
  }
  AddQuad(i_paint, part, uv);
}

void DrawListBuilder::AddVerticalFill(const Paint& i_paint, float i_fill, bool i_fromEnd) {
  const Rect& r = i_paint.rect;
  Rect part = r;
  part.height = r.height * i_fill;
  Rect uv{0, 1 - i_fill, 1, i_fill};
  if (i_fromEnd) {
    part.y = r.yMax() - part.height;
    uv.y = 0;
  }
  AddQuad(i_paint, part, uv);
}

void DrawListBuilder::AddRadialFill(const Paint& i_paint, float i_fill, bool i_fromEnd) {
  const Rect& r = i_paint.rect;
  DrawItem& item = NewMesh(i_paint);
  auto add = [&](Vec2 local) {
    const Vec2 w = i_paint.matrix.Apply(local);
    const Vec2 uv{(local.x - r.x) / r.width, 1 - (local.y - r.y) / r.height};
    item.mesh.vertices.push_back({Camera::WorldToCanvas({w.x, w.y, 0}), uv});
  };
  add({r.x + r.width / 2, r.y + r.height / 2});
  // Angles from 12 o'clock, clockwise; the rectangle's corners are added so the edge stays straight.
  const float sign = i_fromEnd ? -1.0f : 1.0f;
  const float end = i_fill * 6.2831853f;
  std::vector<float>& angles = _listAngle;
  angles.clear();
  const int segments = std::max(2, static_cast<int>(std::ceil(i_fill * 48)));
  for (int i = 0; i <= segments; ++i) angles.push_back(end * static_cast<float>(i) / static_cast<float>(segments));
  const float cornerX = r.width / 2, cornerY = r.height / 2;
  for (float c : {std::atan2(cornerX, cornerY), 3.14159265f - std::atan2(cornerX, cornerY),
                  3.14159265f + std::atan2(cornerX, cornerY), 6.2831853f - std::atan2(cornerX, cornerY)})
    if (c < end) angles.push_back(c);
  std::sort(angles.begin(), angles.end());
  for (float a : angles) add(RectBoundaryPoint(r, sign * a));
  const int n = static_cast<int>(angles.size());
  for (int i = 1; i < n; ++i) item.mesh.indices.insert(item.mesh.indices.end(), {0, i, i + 1});
}

void DrawListBuilder::AddQuad(const Paint& i_paint, Rect i_local, Rect i_uv) {
  DrawMesh& mesh = NewMesh(i_paint).mesh;
  // top-left, top-right, bottom-right, bottom-left; uv v grows downwards. Written in place: a
  // full board makes some 200 quads a frame.
  const Affine& m = i_paint.matrix;
  const float x0 = i_local.x, x1 = i_local.xMax(), y0 = i_local.y, y1 = i_local.yMax();
  const float u0 = i_uv.x, u1 = i_uv.xMax(), v0 = i_uv.y, v1 = i_uv.yMax();
  const auto corner = [&m](float i_x, float i_y) {
    const Vec2 w = m.Apply(Vec2{i_x, i_y});
    return Camera::WorldToCanvas({w.x, w.y, 0});
  };
  mesh.vertices.resize(4);
  DrawVertex* v = mesh.vertices.data();
  v[0] = {corner(x0, y1), {u0, v0}};
  v[1] = {corner(x1, y1), {u1, v0}};
  v[2] = {corner(x1, y0), {u1, v1}};
  v[3] = {corner(x0, y0), {u0, v1}};
  mesh.indices.assign({0, 1, 2, 0, 2, 3});
}

void DrawListBuilder::Place(const Text& t, const RectTransform* rt) {
  Text::Placement& p = t._curPlacement;
  const Vec2 rectSize = rt ? rt->_size : Vec2{}, rectPivot = rt ? rt->_pivot : Vec2{};
  if (p.valid && p.measurer == &_backend && p.text == t._text && p.fontSize == t._fontSize && p.font == t._font &&
      p.minSize == t._minSize && p.maxLines == t._maxLines && p.rich == t._richText && p.bestFit == t._bestFit &&
      p.keepEndInView == t._keepEndInView && p.hasRect == (rt != nullptr) && p.alignment == t._alignment &&
      p.rectSize == rectSize && p.rectPivot == rectPivot)
    return;
  p.valid = true;
  p.measurer = &_backend;
  p.text = t._text;
  p.fontSize = t._fontSize;
  p.font = t._font;
  p.minSize = t._minSize;
  p.maxLines = t._maxLines;
  p.rich = t._richText;
  p.bestFit = t._bestFit;
  p.keepEndInView = t._keepEndInView;
  p.hasRect = rt != nullptr;
  p.alignment = t._alignment;
  p.rectSize = rectSize;
  p.rectPivot = rectPivot;
  p.runCount = 0;

  const Rect box = rt ? rt->LocalRect() : Rect{};
  const Text::Layout layout = t.GetLayout();
  const int size = layout.size;
  // Runs are read at the label's own size and all shrink by the best-fit factor, as the fit
  // measured them: a run whose own size happens to equal the fitted size shrinks too.
  const auto& lines = layout.lines;
  const float factor = t._fontSize > 0 ? static_cast<float>(size) / static_cast<float>(t._fontSize) : 1;

  struct Laid {
    std::vector<std::pair<TextRun, TextSize>> runs;
    float width = 0, height = 0, ascent = 0;
  };
  std::vector<Laid> laid;
  float total = 0;
  for (const auto& line : lines) {
    Laid l;
    const TextSize empty = _backend.MeasureText("", size, t._font);
    l.height = empty.height;
    l.ascent = empty.ascent;
    for (auto run : line) {
      if (factor != 1) run.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * factor)));
      const TextSize ts = _backend.MeasureText(run.text, run.size, t._font);
      l.width += ts.width;
      l.height = std::max(l.height, ts.height);
      l.ascent = std::max(l.ascent, ts.ascent);
      l.runs.push_back({run, ts});
    }
    total += l.height;
    laid.push_back(std::move(l));
  }
  const int a = static_cast<int>(t._alignment);
  const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float y = row == 0 ? box.yMax() : row == 1 ? box.y + box.height / 2 + total / 2 : box.y + total;
  for (const auto& l : laid) {
    float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - l.width) / 2 : box.xMax() - l.width;
    if (layout.cutAtLeft) x = box.xMax() - l.width;
    for (const auto& [run, ts] : l.runs) {
      if (p.runCount == p.runs.size()) p.runs.emplace_back();
      Text::PlacedRun& placed = p.runs[p.runCount++];
      placed.text = run.text;
      placed.size = run.size;
      placed.x = x;
      placed.top = y - (l.ascent - ts.ascent);
      x += ts.width;
    }
    y -= l.height;
  }
  p.cutAtLeft = layout.cutAtLeft;
}

DrawListBuilder::LabelBox DrawListBuilder::Describe(const Text& t) {
  LabelBox out;
  const GameObject* object = t.gameObject();
  if (!object || t._text.empty()) return out;
  const RectTransform* rt = object->GetComponent<RectTransform>();
  Place(t, rt);
  const Text::Placement& p = t._curPlacement;
  const Affine m = object->WorldMatrix();
  float scale = m.Scale().x * kCanvasUnitsPerWorldUnit;
  if (std::fabs(scale - 1) < kOwnSizeScale) scale = 1;  // as AddText draws it
  float left = 0, top = 0, right = 0, bottom = 0;
  for (std::size_t i = 0; i < p.runCount; ++i) {
    const Text::PlacedRun& run = p.runs[i];
    const Vec2 w = m.Apply(Vec2{run.x, run.top});
    const Vec2 at = Camera::WorldToCanvas({w.x, w.y, 0});
    const TextSize size = _backend.MeasureText(run.text, run.size, t._font);
    const float l = at.x, tp = at.y, r = at.x + size.width * scale, b = at.y + size.height * scale;
    if (i == 0) {
      left = l, top = tp, right = r, bottom = b;
    } else {
      left = std::min(left, l), top = std::min(top, tp), right = std::max(right, r), bottom = std::max(bottom, b);
    }
  }
  out.lines = static_cast<int>(t.GetLayout().lines.size());
  if (p.runCount > 0) out.canvas = {left, top, right - left, bottom - top};
  return out;
}

void DrawListBuilder::AddText(const Text& t, const RectTransform* rt, const Affine& m) {
  if (t._text.empty() || t._color.a <= 0) return;
  Place(t, rt);
  const Text::Placement& p = t._curPlacement;
  float scale = m.Scale().x * kCanvasUnitsPerWorldUnit;  // canvas pixels per local unit
  if (scale <= 1e-4f) return;
  // A label within a ten-thousandth of its own size is at its own size: a tenth of a pixel on
  // the widest. Scales eased towards 1 in floats settle a few units in the last place short of
  // it (0.99999988), and would keep every label on a block in the scaled copy for good.
  if (std::fabs(scale - 1) < kOwnSizeScale) scale = 1;
  const std::size_t first = _count;
  for (std::size_t i = 0; i < p.runCount; ++i) {
    const Text::PlacedRun& run = p.runs[i];
    const Vec2 w = m.Apply(Vec2{run.x, run.top});
    DrawItem& item = NewItem();
    item.kind = DrawItem::Kind::Text;
    item.text.text = run.text;
    item.text.fontSize = run.size;
    item.text.font = t._font;
    item.text.scale = scale;
    item.text.pos = Camera::WorldToCanvas({w.x, w.y, 0});
    item.text.color = t._color;
    item.text.outline = t._outline;
    item.text.outlineColor = t._outlineColor;
    item.text.outlineWidth = t._outlineWidth;
  }
  if (p.cutAtLeft && rt) {
    const ClipRect clip = CanvasBounds(*rt, m);
    for (std::size_t i = first; i < _count; ++i) {
      _list->items[i].clipped = true;
      _list->items[i].clip = clip;
    }
  }
}

}  // namespace wf
