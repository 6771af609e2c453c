#include "FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "GameObject.h"
#include "Widgets.h"

namespace wf {
namespace {

bool IsShownHere(const GameObject* i_object) { return i_object->IsActiveSelf() && !i_object->IsDestroying(); }

// The scopes alive, in the order they were made.
std::vector<FocusScope*>& LiveScopes() {
  static std::vector<FocusScope*> scopes;
  return scopes;
}

// Where a scope lies in a walk of the roots that visits a parent before its children (the root's
// place among i_roots, then each child's place under its parent), outermost first; empty when the
// scope is not shown (it or an object above it inactive or going) or lies under none of the roots.
std::vector<std::size_t> ShownPlace(const FocusScope* i_scope, const std::vector<GameObject*>& i_roots) {
  std::vector<std::size_t> place;
  const GameObject* o = i_scope->gameObject();
  for (; o && o->Parent(); o = o->Parent()) {
    if (!IsShownHere(o)) return {};
    const GameObject* parent = o->Parent();
    std::size_t at = 0;
    while (at < parent->ChildCount() && parent->Child(at) != o) ++at;
    place.push_back(at);
  }
  if (!o || !IsShownHere(o)) return {};
  const auto root = std::find(i_roots.begin(), i_roots.end(), o);
  if (root == i_roots.end()) return {};
  place.push_back(static_cast<std::size_t>(root - i_roots.begin()));
  std::reverse(place.begin(), place.end());
  return place;
}

// The RectTransform test matters to BoxOf, which uses that component without checking for it.
bool IsUsable(const Button* i_button) {
  return i_button->IsEnabled() && i_button->_interactable && i_button->_navigable &&
         i_button->gameObject()->GetComponent<RectTransform>() != nullptr;
}

void CollectButtons(GameObject* i_object, std::vector<Button*>& o_out) {
  if (!IsShownHere(i_object)) return;
  if (auto* b = i_object->GetComponent<Button>(); b && IsUsable(b)) o_out.push_back(b);
  for (std::size_t i = 0; i < i_object->ChildCount(); ++i) CollectButtons(i_object->Child(i), o_out);
}

// The button's rectangle on the canvas as drawn (y down), bounding a rotated one.
struct CanvasBox {
  float left = 0, top = 0, right = 0, bottom = 0;
  float CentreX() const { return (left + right) / 2; }
  float CentreY() const { return (top + bottom) / 2; }
  float Height() const { return bottom - top; }
};

CanvasBox BoxOf(const Button* i_button) {
  const Rect r = i_button->gameObject()->GetComponent<RectTransform>()->CanvasBounds();
  return {r.x, r.y, r.xMax(), r.yMax()};
}

void SortReadingOrder(std::vector<Button*>& io_buttons) {
  struct Placed {
    Button* button;
    CanvasBox box;
  };
  std::vector<Placed> placed;
  placed.reserve(io_buttons.size());
  for (Button* b : io_buttons) placed.push_back({b, BoxOf(b)});
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.box.CentreY() < b.box.CentreY(); });
  // Rows: a button joins the row of the first one above it while its centre lies within half
  // that button's height; a row then reads left to right.
  for (std::size_t start = 0; start < placed.size();) {
    std::size_t end = start + 1;
    // The limit is fixed by the row's first button, so rows do not chain: with heights of 40 and
    // centres at 100, 115 and 130 the limit is 120, and the third button starts a new row. The
    // minimum of 1 still gives a flat button a little tolerance.
    const float limit = placed[start].box.CentreY() + std::max(placed[start].box.Height() / 2, 1.0f);
    while (end < placed.size() && placed[end].box.CentreY() <= limit) ++end;
    std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(start), placed.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Placed& a, const Placed& b) { return a.box.CentreX() < b.box.CentreX(); });
    start = end;
  }
  for (std::size_t i = 0; i < placed.size(); ++i) io_buttons[i] = placed[i].button;
}

}  // namespace

void FocusNavigator::ScopeMade(FocusScope* i_scope) { LiveScopes().push_back(i_scope); }

void FocusNavigator::ScopeGone(FocusScope* i_scope) {
  auto& scopes = LiveScopes();
  scopes.erase(std::remove(scopes.begin(), scopes.end(), i_scope), scopes.end());
}

FocusScope* FocusNavigator::TopmostScope(const std::vector<GameObject*>& i_roots) {
  // The topmost is the shown, enabled scope drawn last: the one a walk of the roots meets last.
  FocusScope* found = nullptr;
  std::vector<std::size_t> foundPlace;
  for (FocusScope* scope : LiveScopes()) {
    if (!scope->IsEnabled()) continue;
    std::vector<std::size_t> place = ShownPlace(scope, i_roots);
    if (place.empty() || (found && place < foundPlace)) continue;
    found = scope;
    foundPlace = std::move(place);
  }
  return found;
}

std::vector<Button*> FocusNavigator::Candidates(const std::vector<GameObject*>& i_roots, const FocusScope* i_scope) {
  std::vector<Button*> out;
  if (i_scope) {
    CollectButtons(i_scope->gameObject(), out);
  } else {
    for (GameObject* r : i_roots) CollectButtons(r, out);
  }
  SortReadingOrder(out);
  return out;
}

bool FocusNavigator::IsReachable(const Button* i_button, const FocusScope* i_scope) {
  if (!i_button || !IsUsable(i_button)) return false;
  bool inScope = i_scope == nullptr;
  // IsShownHere looks at one object only, so the walk goes on to the root even after the scope is
  // found: a hidden parent above the scope hides the button too.
  for (const GameObject* o = i_button->gameObject(); o; o = o->Parent()) {
    if (!IsShownHere(o)) return false;
    if (i_scope && o == i_scope->gameObject()) inScope = true;
  }
  return inScope;
}

// Needs a scope; Sync calls it only when there is one. A default button that is hidden or disabled
// gives way to the first in reading order.
Button* FocusNavigator::PickDefault(const std::vector<GameObject*>& i_roots, const FocusScope* i_scope) const {
  if (Button* d = i_scope->_defaultButton.Get(); d && IsReachable(d, i_scope)) return d;
  const std::vector<Button*> list = Candidates(i_roots, i_scope);
  return list.empty() ? nullptr : list.front();
}

Button* FocusNavigator::Focused() const { return _curFocus.Get(); }

bool FocusNavigator::FocusOn(Button* i_button, const std::vector<GameObject*>& i_roots) {
  Sync(i_roots);
  if (!IsReachable(i_button, _curScope.Get())) return false;
  _curFocus = i_button;
  return true;
}

void FocusNavigator::Sync(const std::vector<GameObject*>& i_roots) {
  FocusScope* top = TopmostScope(i_roots);
  // A scope that went leaves its reference empty: the flag tells that from "never had one".
  const bool changed = top != _curScope.Get() || (!top && _isScopeShown);
  _curScope = top;
  _isScopeShown = top != nullptr;
  // A reachable focus survives unless a different scope has come to the top. Closing one dialog
  // over another therefore moves the focus to the lower one's default, not to the button focused
  // there earlier.
  if (IsReachable(_curFocus.Get(), top) && !(changed && top)) return;
  if (top) _curFocus = PickDefault(i_roots, top);
  else _curFocus.Reset();
}

void FocusNavigator::Move(const std::vector<GameObject*>& i_roots, const FocusScope* i_scope, int i_step) {
  const std::vector<Button*> list = Candidates(i_roots, i_scope);
  if (list.empty()) return;
  const auto n = static_cast<int>(list.size());
  const auto it = std::find(list.begin(), list.end(), _curFocus.Get());
  int at = 0;
  // With no focus in the list, a forward step enters at the first button and a backward step at
  // the last.
  if (it == list.end()) at = i_step > 0 ? 0 : n - 1;
  else at = (static_cast<int>(it - list.begin()) + i_step + n) % n;
  _curFocus = list[static_cast<std::size_t>(at)];
}

bool FocusNavigator::TakeKey(const PlatformEvent& i_key, const std::vector<GameObject*>& i_roots) {
  using Key = PlatformEvent::Key;
  Sync(i_roots);
  FocusScope* scope = _curScope.Get();
  switch (i_key.key) {
    case Key::Escape:
      if (!scope || scope->_onBack.Count() == 0) return false;
      scope->_onBack.Raise();
      return true;
    case Key::Enter: {
      Button* b = _curFocus.Get();
      if (!b) return false;
      b->Press();
      return true;
    }
    case Key::Tab:
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right: {
      const bool side = i_key.key == Key::Left || i_key.key == Key::Right;
      if (i_key.key != Key::Tab && scope && (!scope->_arrowsMoveFocus || (side && !scope->_sideArrowsMoveFocus))) return false;
      const bool back = i_key.key == Key::Tab ? i_key.shift : (i_key.key == Key::Up || i_key.key == Key::Left);
      if (Candidates(i_roots, scope).empty()) return false;
      Move(i_roots, scope, back ? -1 : 1);
      return true;
    }
    default: return false;
  }
}

void FocusNavigator::OnTextTyped(const std::vector<GameObject*>& i_roots) {
  Sync(i_roots);
  if (_curScope.Get()) return;
  _curFocus.Reset();
}

void FocusNavigator::AppendRing(DrawList& io_list) const {
  const Button* b = _curFocus.Get();
  if (!b || !b->_showsRing) return;
  const CanvasBox box = BoxOf(b);
  // An octagon outline: straight edges with cut corners reads as rounded at this width. The
  // outer cut is longer so the diagonal edges keep the ring's width.
  const float innerGap = kRingGap, outerGap = kRingGap + kRingWidth;
  const float cut = std::min({8.0f, (box.right - box.left) / 2 + innerGap, (box.bottom - box.top) / 2 + innerGap});
  auto octagon = [&box](float gap, float k, Vec2 out[8]) {
    const float x0 = box.left - gap, y0 = box.top - gap, x1 = box.right + gap, y1 = box.bottom + gap;
    const Vec2 points[8] = {{x0 + k, y0}, {x1 - k, y0}, {x1, y0 + k}, {x1, y1 - k},
                            {x1 - k, y1}, {x0 + k, y1}, {x0, y1 - k}, {x0, y0 + k}};
    std::copy(points, points + 8, out);
  };
  Vec2 inner[8], outer[8];
  octagon(innerGap, cut, inner);
  octagon(outerGap, cut + kRingWidth * (2 - std::sqrt(2.0f)), outer);
  DrawItem item;
  item.kind = DrawItem::Kind::Mesh;
  item.mesh.color = kRingColor;
  for (const Vec2& p : outer) item.mesh.vertices.push_back({p, {0, 0}});
  for (const Vec2& p : inner) item.mesh.vertices.push_back({p, {0, 0}});
  for (int i = 0; i < 8; ++i) {
    const int j = (i + 1) % 8;
    item.mesh.indices.insert(item.mesh.indices.end(), {i, j, 8 + j, i, 8 + j, 8 + i});
  }
  io_list.items.push_back(std::move(item));
}

}  // namespace wf
