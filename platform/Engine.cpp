#include "Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Log.h"
#include "Material.h"
#include "Random.h"
#include "Resources.h"
#include "RunState.h"
#include "SaveStore.h"
#include "Screen.h"
#include "ScrollRect.h"
#include "Widgets.h"

namespace wf {
namespace {
Engine* g_engine = nullptr;

void NotifyDestroyTree(GameObject* i_object) {
  for (const auto& c : i_object->Components()) {
    if (c->_enabledNotified) {
      c->_enabledNotified = false;
      c->OnDisable();
    }
    if (c->_awoken) c->OnDestroy();
  }
  for (std::size_t i = 0; i < i_object->ChildCount(); ++i) NotifyDestroyTree(i_object->Child(i));
}
}  // namespace

EngineBuildScope::EngineBuildScope() { ++Engine::Get()._building; }
EngineBuildScope::~EngineBuildScope() { --Engine::Get()._building; }

Engine::Engine(std::unique_ptr<Backend> i_backend, EngineOptions i_options)
    : _backend(std::move(i_backend)), _options(std::move(i_options)) {
  if (g_engine) {
    std::fputs("only one engine may run at a time\n", stderr);
    std::abort();
  }
  g_engine = this;
  // The engine's own part of a new run: the folders its options name and the random source.
  RunState::Register("Resources", [] {
    const EngineOptions& o = Engine::Get().Options();
    if (!o.dataDir.empty()) Resources::SetRoot(o.dataDir);
  });
  RunState::Register("SaveStore", [] {
    const EngineOptions& o = Engine::Get().Options();
    if (o.saveDir.empty()) return;
    SaveStore::CloseAll();
    SaveStore::SetFolder(o.saveDir);
  });
  RunState::Register("Random", [] {
    Engine& engine = Engine::Get();
    std::uint64_t seed = engine.Options().seed;
    if (!engine.Options().seedGiven)
      seed = engine.GetBackend().IsHeadless() ? 1 : static_cast<std::uint64_t>(std::time(nullptr));
    Random::Seed(seed);
  });
  RunState::Begin();
  _startTime = _backend->Now();
}

Engine::~Engine() {
  for (auto& root : _roots)
    if (root) NotifyDestroyTree(root.get());
  _roots.clear();
  _scheduler.Clear();
  _deferred.clear();
  _components.clear();
  SaveStore::CloseAll();
  g_engine = nullptr;
}

Engine& Engine::Get() {
  if (!g_engine) {
    std::fputs("no engine is running\n", stderr);
    std::abort();
  }
  return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

void Engine::Inject(PlatformEvent i_event) { _injected.push_back(std::move(i_event)); }

std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> out;
  out.reserve(_roots.size());
  for (const auto& r : _roots)
    if (r) out.push_back(r.get());
  std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->_sortingOrder < b->_sortingOrder; });
  return out;
}

void Engine::AdoptRoot(std::unique_ptr<GameObject> i_root) {
  i_root->_parent = nullptr;
  _roots.push_back(std::move(i_root));
}

std::unique_ptr<GameObject> Engine::ReleaseRoot(GameObject* i_root) {
  for (auto it = _roots.begin(); it != _roots.end(); ++it)
    if (it->get() == i_root) {
      auto owned = std::move(*it);
      _roots.erase(it);
      return owned;
    }
  return nullptr;
}

int Engine::RootIndex(const GameObject* i_root) const {
  for (std::size_t i = 0; i < _roots.size(); ++i)
    if (_roots[i].get() == i_root) return static_cast<int>(i);
  return -1;
}

void Engine::MoveRoot(GameObject* i_root, int i_index) {
  auto owned = ReleaseRoot(i_root);
  if (!owned) return;
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, i_index)), _roots.size());
  _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
}

void Engine::ComponentAdded(Component* i_component) { _components.emplace_back(i_component); }

void Engine::MarkDestroyed(GameObject* i_object) { _destroyQueue.emplace_back(i_object); }

void Engine::Awaken(GameObject* i_root) {
  // Awake for every component of the tree first, then OnEnable for the shown ones.
  std::vector<Component*> all;
  i_root->GetComponentsInChildren<Component>(all, true);
  for (Component* c : all) {
    if (c->_awoken) continue;
    c->_awoken = true;
    c->Awake();
  }
  for (Component* c : all) {
    Ref<Component> ref(c);
    if (!ref) continue;
    if (c->IsActiveAndEnabled() && !c->_enabledNotified && !c->gameObject()->IsDestroying()) {
      c->_enabledNotified = true;
      c->OnEnable();
    }
  }
}

void Engine::RegisterScene(std::string i_name, std::function<void()> i_builder) { _scenes[std::move(i_name)] = std::move(i_builder); }

bool Engine::HasScene(std::string_view i_name) const { return _scenes.find(i_name) != _scenes.end(); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> out;
  for (const auto& [name, builder] : _scenes) out.push_back(name);
  return out;
}

void Engine::QueueScene(std::string_view i_name) {
  if (!HasScene(i_name)) {
    Debug::Log("Scene Not Found : " + std::string(i_name));
    return;
  }
  _queuedScene = std::string(i_name);
  _sceneQueued = true;
}

void Engine::LoadSceneNow(std::string_view i_name) {
  QueueScene(i_name);
  ApplySceneLoad();
}

void Engine::ApplySceneLoad() {
  if (!_sceneQueued) return;
  _sceneQueued = false;
  const std::string name = _queuedScene;
  // The open scene goes at once (its pending destruction included); survivors stay.
  std::vector<GameObject*> leaving;
  for (const auto& r : _roots)
    if (r && !r->_dontDestroy) leaving.push_back(r.get());
  for (GameObject* o : leaving) NotifyDestroyTree(o);
  for (GameObject* o : leaving) ReleaseRoot(o).reset();
  _pressedButton.Reset();
  _draggedSlider.Reset();

  const std::size_t before = _roots.size();
  std::vector<Ref<GameObject>> fresh;
  {
    EngineBuildScope scope;
    auto it = _scenes.find(name);
    if (it != _scenes.end()) it->second();
  }
  for (std::size_t i = before; i < _roots.size(); ++i) fresh.emplace_back(_roots[i].get());
  _activeScene = name;
  ++_sceneLoads;
  for (auto& r : fresh)
    if (GameObject* o = r.Get()) Awaken(o);
}

void Engine::RegisterTemplate(std::string i_name, std::function<GameObject*(GameObject*)> i_builder) {
  _templates[std::move(i_name)] = std::move(i_builder);
}

bool Engine::HasTemplate(std::string_view i_name) const { return _templates.find(i_name) != _templates.end(); }

GameObject* Engine::InstantiateTemplate(std::string_view i_name, GameObject* i_parent, const Vec3* i_worldPosition) {
  auto it = _templates.find(i_name);
  if (it == _templates.end()) {
    Debug::Log("Template Not Found : " + std::string(i_name));
    return nullptr;
  }
  GameObject* root = nullptr;
  {
    EngineBuildScope scope;
    root = it->second(i_parent);
  }
  if (!root) return nullptr;
  if (i_worldPosition) root->SetPosition(*i_worldPosition);
  Awaken(root);
  return root;
}

void Engine::CollectLive(std::vector<Ref<Component>>& o_out) const {
  o_out.clear();
  o_out.reserve(_components.size());
  for (const auto& r : _components)
    if (r) o_out.push_back(r);
}

void Engine::NotifyPause(bool i_pause) {
  std::vector<Ref<Component>> live;
  CollectLive(live);
  for (auto& r : live)
    if (Component* c = r.Get(); c && c->_awoken && c->IsActiveAndEnabled()) c->OnApplicationPause(i_pause);
}

void Engine::NotifyQuit() {
  if (_quitNotified) return;
  _quitNotified = true;
  std::vector<Ref<Component>> live;
  CollectLive(live);
  for (auto& r : live)
    if (Component* c = r.Get(); c && c->_awoken && c->IsActiveAndEnabled()) c->OnApplicationQuit();
}

void Engine::HandleEvent(const PlatformEvent& e) {
  switch (e.type) {
    case PlatformEvent::Type::Text:
      _focus.OnTextTyped(Roots());
      _textThisFrame += e.text;
      _textTyped.Raise(e.text);
      break;
    case PlatformEvent::Type::Key:
      // A key the focus used (a press of the focused button, a scope's back) is the game's no more.
      if (_focus.TakeKey(e, Roots())) break;
      _keysThisFrame.push_back(e.key);
      if (e.key == PlatformEvent::Key::Escape) _backKeyDown = true;
      _keyPressed.Raise(e.key);
      break;
    case PlatformEvent::Type::Pause:
      NotifyPause(true);
      break;
    case PlatformEvent::Type::Resume:
      NotifyPause(false);
      break;
    case PlatformEvent::Type::Quit:
      _quitRequested = true;
      break;
    case PlatformEvent::Type::Wheel:
      _wheelThisFrame += e.wheel;
      break;
    case PlatformEvent::Type::PointerDown:
    case PlatformEvent::Type::PointerUp:
    case PlatformEvent::Type::PointerMove:
      DispatchPointer(e);
      break;
  }
}

namespace {

struct HitResult {
  Button* button = nullptr;
  Slider* slider = nullptr;
  bool blocked = false;
};

// The topmost widget under the point: the last one in drawing order wins.
void HitTest(GameObject* o, Vec2 p, HitResult& io_hit) {
  if (!o->IsActiveSelf() || o->IsDestroying()) return;
  if (const auto* rt = o->GetComponent<RectTransform>(); rt && rt->ContainsCanvasPoint(p)) {
    auto* b = o->GetComponent<Button>();
    auto* s = o->GetComponent<Slider>();
    auto* img = o->GetComponent<Image>();
    if (b && b->IsEnabled() && b->_interactable) io_hit = {b, nullptr, false};
    else if (s && s->IsEnabled() && s->_interactable) io_hit = {nullptr, s, false};
    else if (b || s || (img && img->IsEnabled() && img->_raycastTarget)) io_hit = {nullptr, nullptr, true};
  }
  for (std::size_t i = 0; i < o->ChildCount(); ++i) HitTest(o->Child(i), p, io_hit);
}

}  // namespace

Button* Engine::ButtonAt(Vec2 i_canvas) const {
  HitResult hit;
  for (GameObject* r : Roots()) HitTest(r, i_canvas, hit);
  return hit.button;
}

void Engine::DispatchPointer(const PlatformEvent& e) {
  _pointerPos = e.pos;
  if (e.type == PlatformEvent::Type::PointerDown) {
    _pointerHeld = true;
    _focus.OnPointerPressed();
    HitResult hit;
    for (GameObject* r : Roots()) HitTest(r, e.pos, hit);
    if (hit.button) {
      _pressedButton = hit.button;
      hit.button->SetHeld(true);
    } else if (hit.slider) {
      _draggedSlider = hit.slider;
      hit.slider->DragTo(e.pos);
    }
  } else if (e.type == PlatformEvent::Type::PointerMove) {
    if (Slider* s = _draggedSlider.Get()) s->DragTo(e.pos);
    if (Button* b = _pressedButton.Get()) {
      const auto* rt = b->gameObject()->GetComponent<RectTransform>();
      b->SetHeld(rt && rt->ContainsCanvasPoint(e.pos));
    }
  } else {
    _pointerHeld = false;
    if (Slider* s = _draggedSlider.Get()) s->DragTo(e.pos);
    _draggedSlider.Reset();
    if (Button* b = _pressedButton.Get()) {
      b->SetHeld(false);
      const auto* rt = b->gameObject()->GetComponent<RectTransform>();
      // A click needs the release over the same button, still shown.
      if (rt && rt->ContainsCanvasPoint(e.pos) && b->IsActiveAndEnabled()) b->Press();
    }
    _pressedButton.Reset();
  }
}

void Engine::RunStarts() {
  std::vector<Ref<Component>> live;
  CollectLive(live);
  for (auto& r : live) {
    Component* c = r.Get();
    if (!c || c->_started || !c->_awoken || !c->IsActiveAndEnabled() || c->gameObject()->IsDestroying()) continue;
    c->_started = true;
    c->Start();
  }
}

void Engine::RunUpdates() {
  std::vector<Ref<Component>> live;
  CollectLive(live);
  for (auto& r : live) {
    Component* c = r.Get();
    if (!c || !c->_started || !c->IsActiveAndEnabled() || c->gameObject()->IsDestroying()) continue;
    c->Update();
  }
}

void Engine::RunDeferred() {
  std::vector<std::function<void()>> due;
  for (auto it = _deferred.begin(); it != _deferred.end();) {
    if (it->first < _frame) {
      due.push_back(std::move(it->second));
      it = _deferred.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& call : due) call();
}

void Engine::FlushDestroyed() {
  while (!_destroyQueue.empty()) {
    std::vector<Ref<GameObject>> queue;
    queue.swap(_destroyQueue);
    // An object whose parent also goes is handled with that parent's subtree.
    std::erase_if(queue, [](const Ref<GameObject>& r) { return !r || (r->Parent() && r->Parent()->IsDestroying()); });
    for (auto& r : queue)
      if (GameObject* o = r.Get()) NotifyDestroyTree(o);
    for (auto& r : queue)
      if (GameObject* o = r.Get()) o->Detach().reset();
  }
  std::erase_if(_components, [](const Ref<Component>& r) { return !r; });
}

void Engine::RunFrame() {
  _backend->BeginFrame();
  const double now = _backend->Now() - _startTime;
  if (_firstFrame) {
    _deltaTime = _options.frameTime;
    _firstFrame = false;
  } else {
    _deltaTime = static_cast<float>(std::clamp(now - _time, 0.0, 0.1));
  }
  _time = now;
  ++_frame;
  _scheduler._now = _time;
  _scheduler._frame = _frame;

  // 1. input and app notifications
  _backKeyDown = false;
  _wheelThisFrame = 0;
  _textThisFrame.clear();
  _keysThisFrame.clear();
  std::vector<PlatformEvent> events;
  _backend->Poll(events);
  for (auto& e : _injected) events.push_back(std::move(e));
  _injected.clear();
  for (const auto& e : events) HandleEvent(e);

  // 2. a queued scene load
  ApplySceneLoad();
  // 3. - 6.
  RunStarts();
  RunUpdates();
  _scheduler.Tick(_time, _frame);
  RunDeferred();
  FlushDestroyed();
  // 7. (a headless run draws only when a screenshot asks for it)
  if (!_backend->IsHeadless()) {
    _lastFrame = BuildDrawList();
    _backend->Present(_lastFrame);
  }
}

bool Engine::Screenshot(const std::string& i_file) {
  _lastFrame = BuildDrawList();
  _backend->Present(_lastFrame);
  return _backend->Screenshot(i_file);
}

Engine::Date Engine::Today() const {
  Date d;
  if (!_options.date.empty()) {
    int y = 0, m = 0, day = 0;
    if (std::sscanf(_options.date.c_str(), "%d-%d-%d", &y, &m, &day) == 3 && m >= 1 && m <= 12 && day >= 1 && day <= 31) {
      d.year = y;
      d.month = m;
      d.day = day;
      return d;
    }
  }
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  return d;
}

// ---- the draw list ----

namespace {

void EmitQuad(DrawList& io_list, const std::string& i_picture, const Affine& m, Rect i_local, Rect i_uv, Color i_color, bool i_flash) {
  DrawItem item;
  item.kind = DrawItem::Kind::Mesh;
  DrawMesh& mesh = item.mesh;
  mesh.picture = i_picture;
  mesh.color = i_color;
  mesh.flash = i_flash;
  // top-left, top-right, bottom-right, bottom-left; uv v grows downwards
  const Vec2 local[4] = {{i_local.x, i_local.yMax()}, {i_local.xMax(), i_local.yMax()}, {i_local.xMax(), i_local.y}, {i_local.x, i_local.y}};
  const Vec2 uv[4] = {{i_uv.x, i_uv.y}, {i_uv.xMax(), i_uv.y}, {i_uv.xMax(), i_uv.yMax()}, {i_uv.x, i_uv.yMax()}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 w = m.Apply(local[i]);
    mesh.vertices.push_back({Camera::WorldToCanvas({w.x, w.y, 0}), uv[i]});
  }
  mesh.indices = {0, 1, 2, 0, 2, 3};
  io_list.items.push_back(std::move(item));
}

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

void EmitImage(DrawList& io_list, const Image& img, const RectTransform& rt, Color tint) {
  const Affine m = img.gameObject()->WorldMatrix();
  const Rect r = rt.LocalRect();
  const Color color = img._color * tint;
  bool flash = img._drawMode == Image::DrawMode::Flash;
  if (const auto* renderer = img.gameObject()->GetComponent<Renderer>()) {
    const auto& mats = renderer->ActiveMaterials();
    if (!mats.empty() && mats[0]) flash = mats[0]->_shader.IsFlash();
  }
  if (color.a <= 0) return;
  const float fill = std::clamp(img._fillAmount, 0.0f, 1.0f);
  switch (img._fillMethod) {
    case FillMethod::Horizontal: {
      if (fill <= 0) return;
      Rect part = r;
      part.width = r.width * fill;
      Rect uv{0, 0, fill, 1};
      if (img._fillFromEnd) {
        part.x = r.xMax() - part.width;
        uv.x = 1 - fill;
      }
      EmitQuad(io_list, img._sprite, m, part, uv, color, flash);
      return;
    }
    case FillMethod::Vertical: {
      if (fill <= 0) return;
      Rect part = r;
      part.height = r.height * fill;
      Rect uv{0, 1 - fill, 1, fill};
      if (img._fillFromEnd) {
        part.y = r.yMax() - part.height;
        uv.y = 0;
      }
      EmitQuad(io_list, img._sprite, m, part, uv, color, flash);
      return;
    }
    case FillMethod::Radial360: {
      if (fill <= 0) return;
      DrawItem item;
      item.mesh.picture = img._sprite;
      item.mesh.color = color;
      item.mesh.flash = flash;
      auto add = [&](Vec2 local) {
        const Vec2 w = m.Apply(local);
        const Vec2 uv{(local.x - r.x) / r.width, 1 - (local.y - r.y) / r.height};
        item.mesh.vertices.push_back({Camera::WorldToCanvas({w.x, w.y, 0}), uv});
      };
      add({r.x + r.width / 2, r.y + r.height / 2});
      // Angles from 12 o'clock, clockwise; the rectangle's corners are added so the edge stays straight.
      const float sign = img._fillFromEnd ? -1.0f : 1.0f;
      const float end = fill * 6.2831853f;
      std::vector<float> angles;
      const int segments = std::max(2, static_cast<int>(std::ceil(fill * 48)));
      for (int i = 0; i <= segments; ++i) angles.push_back(end * static_cast<float>(i) / static_cast<float>(segments));
      const float cornerX = r.width / 2, cornerY = r.height / 2;
      for (float c : {std::atan2(cornerX, cornerY), 3.14159265f - std::atan2(cornerX, cornerY),
                      3.14159265f + std::atan2(cornerX, cornerY), 6.2831853f - std::atan2(cornerX, cornerY)})
        if (c < end) angles.push_back(c);
      std::sort(angles.begin(), angles.end());
      for (float a : angles) add(RectBoundaryPoint(r, sign * a));
      const int n = static_cast<int>(angles.size());
      for (int i = 1; i < n; ++i) item.mesh.indices.insert(item.mesh.indices.end(), {0, i, i + 1});
      io_list.items.push_back(std::move(item));
      return;
    }
    case FillMethod::None:
      break;
  }
  if (img._slice > 0 && !img._sprite.empty()) {
    // Nine-slice: corners keep their size, edges and the middle stretch.
    const float b = std::min({img._slice, r.width / 2, r.height / 2});
    const float u = img._sliceSource > 0 ? img._sliceSource : 0.25f;
    const float xs[4] = {r.x, r.x + b, r.xMax() - b, r.xMax()};
    const float ys[4] = {r.yMax(), r.yMax() - b, r.y + b, r.y};  // top to bottom
    const float us[4] = {0, u, 1 - u, 1};
    for (int yi = 0; yi < 3; ++yi)
      for (int xi = 0; xi < 3; ++xi) {
        const Rect part{xs[xi], ys[yi + 1], xs[xi + 1] - xs[xi], ys[yi] - ys[yi + 1]};
        if (part.width <= 0 || part.height <= 0) continue;
        EmitQuad(io_list, img._sprite, m, part, {us[xi], us[yi], us[xi + 1] - us[xi], us[yi + 1] - us[yi]}, color, flash);
      }
    return;
  }
  EmitQuad(io_list, img._sprite, m, r, {0, 0, 1, 1}, color, flash);
}

// The axis-aligned box a rectangle covers on the canvas, in canvas pixels.
ClipRect CanvasBounds(const RectTransform& i_rt) {
  Vec2 corners[4];
  i_rt.CanvasCorners(corners);
  float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const Vec2& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  return {left, top, right - left, bottom - top};
}

void EmitText(DrawList& io_list, const Text& t, Backend& backend) {
  if (t._text.empty() || t._color.a <= 0) return;
  const GameObject* o = t.gameObject();
  const auto* rt = o->GetComponent<RectTransform>();
  const Rect box = rt ? rt->LocalRect() : Rect{};
  const Text::Layout layout = t.GetLayout();
  const int size = layout.size;
  // Runs are read at the label's own size and all shrink by the best-fit factor, as the fit
  // measured them: a run whose own size happens to equal the fitted size shrinks too.
  const auto& lines = layout.lines;
  const float factor = t._fontSize > 0 ? static_cast<float>(size) / static_cast<float>(t._fontSize) : 1;
  const Affine m = o->WorldMatrix();
  const float scale = m.Scale().x * kCanvasUnitsPerWorldUnit;  // canvas pixels per local unit
  if (scale <= 1e-4f) return;

  struct Laid {
    std::vector<std::pair<TextRun, TextSize>> runs;
    float width = 0, height = 0, ascent = 0;
  };
  std::vector<Laid> laid;
  float total = 0;
  for (const auto& line : lines) {
    Laid l;
    const TextSize empty = backend.MeasureText("", size);
    l.height = empty.height;
    l.ascent = empty.ascent;
    for (auto run : line) {
      if (factor != 1) run.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * factor)));
      const TextSize ts = backend.MeasureText(run.text, run.size);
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
  const std::size_t first = io_list.items.size();
  for (const auto& l : laid) {
    float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - l.width) / 2 : box.xMax() - l.width;
    if (layout.cutAtLeft) x = box.xMax() - l.width;
    for (const auto& [run, ts] : l.runs) {
      const float top = y - (l.ascent - ts.ascent);
      const Vec2 w = m.Apply(Vec2{x, top});
      DrawItem item;
      item.kind = DrawItem::Kind::Text;
      item.text.text = run.text;
      item.text.fontSize = run.size;
      item.text.scale = scale;
      item.text.pos = Camera::WorldToCanvas({w.x, w.y, 0});
      item.text.color = t._color;
      item.text.outline = t._outline;
      item.text.outlineColor = t._outlineColor;
      item.text.outlineWidth = t._outlineWidth;
      io_list.items.push_back(std::move(item));
      x += ts.width;
    }
    y -= l.height;
  }
  if (layout.cutAtLeft && rt)
    for (std::size_t i = first; i < io_list.items.size(); ++i) {
      io_list.items[i].clipped = true;
      io_list.items[i].clip = CanvasBounds(*rt);
    }
}

// The clip that a scrolling viewport puts on everything under it; off outside any viewport.
struct EmitClip {
  bool on = false;
  ClipRect rect;
};

ClipRect Intersect(const ClipRect& i_a, const ClipRect& i_b) {
  const float left = std::max(i_a.x, i_b.x), top = std::max(i_a.y, i_b.y);
  const float right = std::min(i_a.xMax(), i_b.xMax()), bottom = std::min(i_a.yMax(), i_b.yMax());
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

bool Overlaps(const ClipRect& i_a, const ClipRect& i_b) {
  return i_a.x < i_b.xMax() && i_b.x < i_a.xMax() && i_a.y < i_b.yMax() && i_b.y < i_a.yMax();
}

void EmitTree(DrawList& io_list, GameObject* o, Backend& backend, EmitClip i_clip) {
  if (!o->IsActiveSelf()) return;
  // One pass over the components sorts out what this object draws: the draw list walks every
  // shown object each frame, so each component is looked at once.
  const RectTransform* rt = nullptr;
  const Button* button = nullptr;
  const ScrollRect* scroll = nullptr;
  const Image* images[4] = {};
  const Text* texts[4] = {};
  std::size_t imageCount = 0, textCount = 0;
  bool more = false;  // more than four pictures or labels on one object: the slow path below
  for (const auto& c : o->Components()) {
    const Component* comp = c.get();
    if (const auto* r = dynamic_cast<const RectTransform*>(comp)) {
      if (!rt) rt = r;
    } else if (const auto* img = dynamic_cast<const Image*>(comp)) {
      if (!img->IsEnabled()) continue;
      if (imageCount < 4) images[imageCount++] = img;
      else more = true;
    } else if (const auto* txt = dynamic_cast<const Text*>(comp)) {
      if (!txt->IsEnabled()) continue;
      if (textCount < 4) texts[textCount++] = txt;
      else more = true;
    } else if (const auto* b = dynamic_cast<const Button*>(comp)) {
      if (!button) button = b;
    } else if (const auto* sr = dynamic_cast<const ScrollRect*>(comp)) {
      if (!scroll) scroll = sr;
    }
  }
  // Inside a viewport, a widget wholly outside it costs nothing; one that meets it is clipped.
  const bool culled = i_clip.on && rt && !Overlaps(CanvasBounds(*rt), i_clip.rect);
  if (!culled) {
    const std::size_t first = io_list.items.size();
    Color tint = Color::White();
    if (button && button->IsHeld()) tint = button->_pressedTint;
    if (!more) {
      if (rt)
        for (std::size_t i = 0; i < imageCount; ++i) EmitImage(io_list, *images[i], *rt, tint);
      for (std::size_t i = 0; i < textCount; ++i) EmitText(io_list, *texts[i], backend);
    } else {
      if (rt)
        for (const auto& c : o->Components())
          if (const auto* img = dynamic_cast<const Image*>(c.get()); img && img->IsEnabled()) EmitImage(io_list, *img, *rt, tint);
      for (const auto& c : o->Components())
        if (const auto* txt = dynamic_cast<const Text*>(c.get()); txt && txt->IsEnabled()) EmitText(io_list, *txt, backend);
    }
    if (i_clip.on)
      for (std::size_t i = first; i < io_list.items.size(); ++i) {
        DrawItem& item = io_list.items[i];
        item.clip = item.clipped ? Intersect(item.clip, i_clip.rect) : i_clip.rect;  // a label may clip itself
        item.clipped = true;
      }
  }
  if (scroll && rt && scroll->IsEnabled() && scroll->_clipContent) {
    const ClipRect own = CanvasBounds(*rt);
    i_clip.rect = i_clip.on ? Intersect(i_clip.rect, own) : own;
    i_clip.on = true;
  }
  for (std::size_t i = 0; i < o->ChildCount(); ++i) EmitTree(io_list, o->Child(i), backend, i_clip);
}

}  // namespace

DrawList Engine::BuildDrawList() {
  DrawList list;
  const std::vector<GameObject*> roots = Roots();
  for (GameObject* r : roots) EmitTree(list, r, *_backend, EmitClip{});
  // The focus ring lies over everything, so it is the frame's last item. Only a player on the
  // keyboard sees it, so only then is the focus brought up to date here (keys, the pointer and
  // FocusedButton bring it up to date themselves).
  if (_focus.IsKeyboardMode()) {
    _focus.Sync(roots);
    _focus.AppendRing(list);
  }
  return list;
}

Button* Engine::FocusedButton() {
  _focus.Sync(Roots());
  return _focus.Focused();
}

}  // namespace wf
