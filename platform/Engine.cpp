#include "Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "DrawListBuilder.h"
#include "HitTest.h"
#include "Log.h"
#include "Random.h"
#include "Resources.h"
#include "RunState.h"
#include "SaveStore.h"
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
    if (!engine.Options().seedGiven) seed = engine.GetBackend().IsHeadless() ? 1 : static_cast<std::uint64_t>(std::time(nullptr));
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
  _components.clear();
  _listStart.clear();
  _listUpdate.clear();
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

namespace {

std::uint32_t ListIndex(const std::vector<Component*>& i_list) { return static_cast<std::uint32_t>(i_list.size()); }

void Unlist(std::vector<Component*>& io_list, std::uint32_t& io_index, Component* i_component) {
  if (io_index < io_list.size() && io_list[io_index] == i_component) io_list[io_index] = nullptr;
  io_index = Component::kNotListed;
}

// Closes the holes, keeping creation order; each component learns its new place.
void CloseHoles(std::vector<Component*>& io_list, std::uint32_t Component::*i_index) {
  std::size_t kept = 0;
  for (Component* c : io_list)
    if (c) {
      c->*i_index = static_cast<std::uint32_t>(kept);
      io_list[kept++] = c;
    }
  io_list.resize(kept);
}

}  // namespace

void Engine::ComponentAdded(Component* i_component) {
  // Components whose type keeps the base's empty Start and Update are never looked at by the
  // frame: a board of blocks is mostly pictures and labels.
  i_component->_indexAll = ListIndex(_components);
  _components.push_back(i_component);
  if (i_component->_hasStart || i_component->_hasUpdate) {
    i_component->_indexStart = ListIndex(_listStart);
    _listStart.push_back(i_component);
  }
  if (i_component->_hasUpdate) {
    i_component->_indexUpdate = ListIndex(_listUpdate);
    _listUpdate.push_back(i_component);
  }
}

void Engine::ComponentFreed(Component* i_component) {
  Unlist(_components, i_component->_indexAll, i_component);
  Unlist(_listStart, i_component->_indexStart, i_component);
  Unlist(_listUpdate, i_component->_indexUpdate, i_component);
  _isListHoled = true;
}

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

void Engine::RegisterScene(std::string i_name, std::function<void()> i_builder) {
  _scenes[std::move(i_name)] = std::move(i_builder);
}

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
  for (Component* c : _components)
    if (c) o_out.emplace_back(c);
}

void Engine::NotifyPause(bool i_pause) {
  std::vector<Ref<Component>> live;
  CollectLive(live);
  for (auto& r : live)
    if (Component* c = r.Get(); c && c->_awoken && c->IsActiveAndEnabled()) c->OnApplicationPause(i_pause);
}

void Engine::NotifyFocus(bool i_focus) {
  std::vector<Ref<Component>> live;
  CollectLive(live);
  for (auto& r : live)
    if (Component* c = r.Get(); c && c->_awoken && c->IsActiveAndEnabled()) c->OnApplicationFocus(i_focus);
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
      _input.AddText(e.text);
      break;
    case PlatformEvent::Type::Key:
      // A key the focus used (a press of the focused button, a scope's back) is the game's no more.
      if (_focus.TakeKey(e, Roots())) break;
      _input.AddKey(e.key);
      break;
    case PlatformEvent::Type::Pause: NotifyPause(true); break;
    case PlatformEvent::Type::Resume: NotifyPause(false); break;
    case PlatformEvent::Type::Quit: _quitRequested = true; break;
    case PlatformEvent::Type::Wheel: _input.AddWheel(e.wheel); break;
    case PlatformEvent::Type::Expose: _presentRequested = true; break;
    case PlatformEvent::Type::FocusLost: NotifyFocus(false); break;
    case PlatformEvent::Type::FocusGained: NotifyFocus(true); break;
    case PlatformEvent::Type::PointerDown:
    case PlatformEvent::Type::PointerUp:
    case PlatformEvent::Type::PointerMove: DispatchPointer(e); break;
  }
}

Button* Engine::ButtonAt(Vec2 i_canvas) const { return HitTest::At(Roots(), i_canvas)._button; }

void Engine::DispatchPointer(const PlatformEvent& e) {
  _input.MovePointer(e.pos);
  if (e.type == PlatformEvent::Type::PointerDown) {
    _input.HoldPointer(true);
    const HitTest hit = HitTest::At(Roots(), e.pos);
    if (hit._button) {
      _pressedButton = hit._button;
      hit._button->SetHeld(true);
    } else if (hit._slider) {
      _draggedSlider = hit._slider;
      hit._slider->DragTo(e.pos);
    }
  } else if (e.type == PlatformEvent::Type::PointerMove) {
    if (Slider* s = _draggedSlider.Get()) s->DragTo(e.pos);
    if (Button* b = _pressedButton.Get()) {
      const auto* rt = b->gameObject()->GetComponent<RectTransform>();
      b->SetHeld(rt && rt->ContainsCanvasPoint(e.pos));
    }
  } else {
    _input.HoldPointer(false);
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
  // Over the components listed when the pass begins: those added by a Start start next frame.
  // A component freed meanwhile leaves a hole.
  const std::size_t count = _listStart.size();
  bool anyStarted = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = _listStart[i];
    if (!c || c->_started || !c->_awoken || !c->IsActiveAndEnabled() || c->gameObject()->IsDestroying() || IsHeld(c)) continue;
    c->_started = true;
    anyStarted = true;
    c->Start();
  }
  if (!anyStarted) return;
  // Started components leave the list; the holes they leave close at once.
  for (std::size_t i = 0; i < _listStart.size(); ++i)
    if (Component* c = _listStart[i]; c && c->_started) {
      c->_indexStart = Component::kNotListed;
      _listStart[i] = nullptr;
    }
  CloseHoles(_listStart, &Component::_indexStart);
}

void Engine::RunUpdates() {
  // Over the components listed when the pass begins: those added by an Update start next frame.
  const std::size_t count = _listUpdate.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = _listUpdate[i];
    if (!c || !c->_started || !c->IsActiveAndEnabled() || c->gameObject()->IsDestroying() || IsHeld(c)) continue;
    c->Update();
  }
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
  if (!_isListHoled) return;
  _isListHoled = false;
  CloseHoles(_components, &Component::_indexAll);
  CloseHoles(_listStart, &Component::_indexStart);
  CloseHoles(_listUpdate, &Component::_indexUpdate);
}

void Engine::SetClock(std::optional<double> i_next, double i_step) {
  if (!i_next && _clockNext) {
    // The own clock goes on from the time the last frame stood for, not from where it stood.
    _startTime = _backend->FrameClock() - _time;
  }
  _clockNext = i_next;
  _clockStep = i_step;
  _isClockSet = i_next.has_value();
}

bool Engine::IsHeld(const Component* i_component) const {
  if (!_hold) return false;
  const GameObject* root = i_component->gameObject();
  while (root->Parent()) root = root->Parent();
  return _hold(*root);
}

void Engine::RunFrame(bool i_look) {
  if (_moreUnseen && !_isUnseen) {
    _isUnseen = true;
    // A frame may end the watching that asked for it (the hook is cleared in it).
    for (std::uint64_t n = 0; n < kMaxUnseenFrames && !_quitRequested && _moreUnseen && _moreUnseen(); ++n)
      RunOneFrame(false, false);
    _isUnseen = false;
  }
  RunOneFrame(i_look, true);
}

void Engine::RunOneFrame(bool i_look, bool i_seen) {
  _backend->BeginFrame();
  double now = _options.tickSeconds > 0 && !_firstFrame ? _time + _options.tickSeconds : _backend->FrameClock() - _startTime;
  if (_clockNext) {
    now = *_clockNext;
    *_clockNext += _clockStep;
  }
  if (_firstFrame) {
    _deltaTime = _options.frameTime;
    _firstFrame = false;
  } else if (_isClockSet) {
    // The first frame on a clock set anew is one step long, as a run's first frame is.
    _deltaTime = static_cast<float>(_clockStep);
  } else {
    _deltaTime = static_cast<float>(std::clamp(now - _time, 0.0, 0.1));
  }
  _time = now;
  _isClockSet = false;
  ++_frame;
  _scheduler.AdvanceTo(_time, _frame);

  // 1. input and app notifications
  _input.BeginFrame();
  std::vector<PlatformEvent> events;
  _backend->Poll(events);
  for (auto& e : _injected) events.push_back(std::move(e));
  _injected.clear();
  for (const auto& e : events) HandleEvent(e);

  // 2. a queued scene load
  const int loads = _sceneLoads;
  ApplySceneLoad();
  // 3. - 6.
  RunStarts();
  RunUpdates();
  _scheduler.Tick();
  FlushDestroyed();
  // 7. (a headless run draws only when a screenshot asks for it) A frame that shows what is on
  // screen already is not drawn again: a still screen leaves the processor idle.
  // The pacer decides whether the frame is looked at and shown (platform/present/FramePacer).
  // Frames run unseen (a replay hurried on) are neither looked at nor shown.
  if (!_backend->IsHeadless() && i_seen) {
    const bool first = _presents == 0;
    const bool prompted = !events.empty() || loads != _sceneLoads || _presentRequested || first;
    const bool look = _pacer.Look(i_look, prompted);
    // Built into the spare list (its storage kept from frame to frame), swapped in when shown.
    if (look) BuildDrawList(_drawList);
    const FramePacer::Show show = look ? _pacer.Decide(_drawList, _lastFrame, _presentRequested, first, _time)
                                       : FramePacer::Show::Skip;
    if (show == FramePacer::Show::Skip) {
      _pacer.Skipped();
    } else {
      std::swap(_drawList, _lastFrame);
      _presentRequested = false;
      // The frame presented before this one is the spare list now, untouched until the next
      // look: the window draws over it without copying either.
      if (show == FramePacer::Show::Whole) _backend->Present(_lastFrame);
      else _backend->PresentOver(_lastFrame, _drawList);
      ++_presents;
      _pacer.Presented(_backend->PresentChangedOutput());
    }
  }
  // 8.
  _scheduler.RunAfterPresent();
}

bool Engine::Screenshot(const std::string& i_file) {
  BuildDrawList(_lastFrame);
  ++_presents;
  _backend->Present(_lastFrame);
  return _backend->Screenshot(i_file);
}

Engine::Date Engine::Today(bool i_utc) const {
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
  if (i_utc) gmtime_r(&t, &tm);
  else localtime_r(&t, &tm);
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  return d;
}

const DrawList& Engine::BuildDrawList() {
  BuildDrawList(_drawList);
  return _drawList;
}

void Engine::BuildDrawList(DrawList& io_list) {
  // The roots in the order Roots() gives, without its allocations: a stable insertion sort on
  // the kept list (a scene has a handful of roots).
  std::vector<GameObject*>& roots = _listDrawRoot;
  roots.clear();
  for (const auto& r : _roots) {
    if (!r) continue;
    GameObject* o = r.get();
    std::size_t at = roots.size();
    roots.push_back(o);
    for (; at > 0 && o->_sortingOrder < roots[at - 1]->_sortingOrder; --at) roots[at] = roots[at - 1];
    roots[at] = o;
  }
  if (!_drawBuilder) _drawBuilder = std::make_unique<DrawListBuilder>(*_backend);
  _drawBuilder->Begin(io_list);
  _drawBuilder->AddTrees(roots);
  _drawBuilder->End();
  // The focus ring lies over everything, so it is the frame's last item; the focus is brought up
  // to date first, so a panel that opened this frame shows its default button ringed.
  _focus.Sync(roots);
  _focus.AppendRing(io_list);
}

Button* Engine::FocusedButton() {
  _focus.Sync(Roots());
  return _focus.Focused();
}

}  // namespace wf
