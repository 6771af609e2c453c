// The engine: owns the scene's objects, the scheduler and the backend, and runs one frame at a
// time so that a window, a test and a scripted run drive the same code. The frame:
//   1. poll the backend (pointer, keys, text, pause/resume/quit);
//   2. apply a queued scene load;
//   3. Start for components that have not started;
//   4. Update over a snapshot of the started components;
//   5. due delayed calls, sequence steps and next-frame calls (the scheduler's tick);
//   6. the destroy flush;
//   7. build the draw list and hand it to the backend when it differs from the one shown last;
//   8. the calls put off until the picture is out (Scheduler::AfterPresent).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Backend.h"
#include "DrawList.h"
#include "FocusNavigator.h"
#include "GameObject.h"
#include "Input.h"
#include "Scheduler.h"
#include "Time.h"
#include "present/FramePacer.h"

namespace wf {

class Button;
class DrawListBuilder;
class Slider;

struct EngineOptions {
  std::filesystem::path dataDir;
  std::filesystem::path saveDir;
  std::uint64_t seed = 0;  // 0: seeded from the clock in a window, 1 headless
  bool seedGiven = false;
  std::string version = "0.0.0";
  float frameTime = 1.0f / 60;  // the first frame's time, and the headless frame time
  std::string date;             // YYYY-MM-DD override of the local date (headless tests)
  // Above 0: after the first frame the engine's clock moves on by exactly this much a frame,
  // whatever the backend's clock says (a window's game then runs tick for tick as headless, and
  // its timed steps fall due in the same frames). 0: the backend's clock.
  double tickSeconds = 0;
};

class Engine {
 public:
  Engine(std::unique_ptr<Backend> i_backend, EngineOptions i_options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();  // the running engine
  static bool Exists();

  // i_look false: a frame run on a screen that is still (see ScreenStill) is not looked at, unless
  // input came, a scene loaded or a present was asked for. A window's loop runs the frames of a
  // still screen a few at a time and looks at the last.
  void RunFrame(bool i_look = true);
  // Before each frame, frames run unseen (nothing built or drawn, the rest as any frame) for as
  // long as this answers true, at most kMaxUnseenFrames a frame: a replay watched fast or jumped
  // ahead. None: every frame is seen.
  void SetUnseenFrames(std::function<bool()> i_more) { _moreUnseen = std::move(i_more); }
  static constexpr std::uint64_t kMaxUnseenFrames = 4 * 3600 * 60;
  // While set, the components of every root this answers true for neither start nor update (a
  // watched replay held still under its controls).
  void SetHold(std::function<bool(const GameObject& i_root)> i_hold) { _hold = std::move(i_hold); }
  // The clock the next frames stand for, whatever the backend's or the tick's clock says: the
  // next frame's time is i_next, each frame after it i_step later (0: the clock stands still).
  // None: the engine's own clock again, going on from where it stands.
  void SetClock(std::optional<double> i_next, double i_step = 0);
  // Events injected by a script or a test, delivered with the next frame's poll.
  void Inject(PlatformEvent i_event);
  // Handles an event at once, between frames (scripted pause and resume).
  void Deliver(const PlatformEvent& i_event) { HandleEvent(i_event); }
  bool QuitRequested() const { return _quitRequested; }
  void RequestQuit() { _quitRequested = true; }
  // The quit notification to every component; once.
  void NotifyQuit();

  Backend& GetBackend() { return *_backend; }
  Scheduler& GetScheduler() { return _scheduler; }
  const EngineOptions& Options() const { return _options; }
  const DrawList& LastFrame() const { return _lastFrame; }
  std::vector<GameObject*> Roots() const;
  double Now() const { return _time; }
  float DeltaTime() const { return _deltaTime; }
  std::uint64_t FrameCount() const { return _frame; }  // frames run
  // Frames handed to the backend to show. A window shows a frame only when its draw list differs
  // from the one shown last (or after RequestPresent), so a still screen costs no drawing.
  std::uint64_t PresentCount() const { return _presents; }
  // The next frame is shown even when it equals the last one (the window's pixels were lost).
  void RequestPresent() { _presentRequested = true; }
  // When a window's frames run and which are shown (platform/present/FramePacer): a window's
  // loop asks it when to wait and which frames to look at.
  FramePacer& Pacer() { return _pacer; }
  // A window screen that has shown nothing new for kStillFrames frames in a row is still (see
  // FramePacer).
  static constexpr int kStillFrames = FramePacer::kStillFrames;
  bool ScreenStill() const { return _pacer.Still(); }

  // Scene handling (SceneManager forwards here).
  void RegisterScene(std::string i_name, std::function<void()> i_builder);
  bool HasScene(std::string_view i_name) const;
  void QueueScene(std::string_view i_name);
  const std::string& ActiveScene() const { return _activeScene; }
  // How many scene loads have been applied in this run (data that failed to load is tried again
  // once per scene load).
  int SceneLoads() const { return _sceneLoads; }
  std::vector<std::string> SceneNames() const;
  // Loads a scene now (only between frames: start-up and tests).
  void LoadSceneNow(std::string_view i_name);

  // Templates (Templates forwards here).
  void RegisterTemplate(std::string i_name, std::function<GameObject*(GameObject*)> i_builder);
  bool HasTemplate(std::string_view i_name) const;
  // A fresh copy; with a position, placed there before it wakes.
  GameObject* InstantiateTemplate(std::string_view i_name, GameObject* i_parent, const Vec3* i_worldPosition = nullptr);

  void Awaken(GameObject* i_root);  // Awake + OnEnable for a freshly built tree

  // The input of this frame (Input's calls read it); the engine's event step alone writes it.
  InputState& GetInput() { return _input; }

  // The keyboard focus (Tab, the arrows, Enter and the scopes' back key).
  FocusNavigator& Focus() { return _focus; }
  // The focused button after bringing the focus up to date with what is shown now.
  Button* FocusedButton();

  // The button a pointer press at a canvas point would take now: none when the point meets no
  // button or a shown blocking widget (a backdrop, a button that is switched off) lies over it.
  Button* ButtonAt(Vec2 i_canvas) const;

  // Builds the draw list of the current scene (also used for screenshots between frames) into
  // the engine's own list, whose storage serves every frame, and answers it; valid until the
  // next build.
  const DrawList& BuildDrawList();
  // The same into a list the caller keeps, reusing its storage (two lists can take turns, so a
  // frame can be compared with the one before).
  void BuildDrawList(DrawList& io_list);
  // Takes a screenshot of what the current scene shows now.
  bool Screenshot(const std::string& i_file);

  // The local date (or with i_utc the UTC one), or the one the options give (Time::Today and
  // Time::TodayUtc forward here).
  using Date = wf::Date;
  Date Today(bool i_utc = false) const;

 private:
  // Object bookkeeping, for GameObject and Component alone (the rest of the code goes through
  // their calls: Create, SetParent, SetSiblingIndex, Destroy, AddComponent).
  friend class GameObject;
  friend class Component;
  void AdoptRoot(std::unique_ptr<GameObject> i_root);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* i_root);
  int RootIndex(const GameObject* i_root) const;
  void MoveRoot(GameObject* i_root, int i_index);
  void ComponentAdded(Component* i_component);
  void ComponentFreed(Component* i_component);
  void MarkDestroyed(GameObject* i_object);
  bool IsBuilding() const { return _building > 0; }

  void HandleEvent(const PlatformEvent& i_event);
  void DispatchPointer(const PlatformEvent& i_event);
  void ApplySceneLoad();
  void RunOneFrame(bool i_look, bool i_seen);
  bool IsHeld(const Component* i_component) const;
  void RunStarts();
  void RunUpdates();
  void FlushDestroyed();
  void NotifyPause(bool i_pause);
  void NotifyFocus(bool i_focus);
  void CollectLive(std::vector<Ref<Component>>& o_out) const;

  // Declared first, so it outlives all else the engine holds: components keep handlers on its events.
  InputState _input;
  std::unique_ptr<Backend> _backend;
  EngineOptions _options;
  Scheduler _scheduler;
  std::vector<std::unique_ptr<GameObject>> _roots;
  // Every component, those still to start and those with an Update, each in creation order.
  // A freed component leaves a hole (none) that the end-of-frame flush closes.
  std::vector<Component*> _components;
  std::vector<Component*> _listStart;
  std::vector<Component*> _listUpdate;
  bool _isListHoled = false;
  std::vector<Ref<GameObject>> _destroyQueue;
  std::map<std::string, std::function<void()>, std::less<>> _scenes;
  std::map<std::string, std::function<GameObject*(GameObject*)>, std::less<>> _templates;
  std::string _activeScene;
  std::string _queuedScene;
  bool _sceneQueued = false;
  int _sceneLoads = 0;
  std::vector<PlatformEvent> _injected;
  DrawList _lastFrame;
  DrawList _drawList;                      // what BuildDrawList() answers
  std::vector<GameObject*> _listDrawRoot;  // the roots in drawing order, kept for the storage
  std::unique_ptr<DrawListBuilder> _drawBuilder;
  std::uint64_t _presents = 0;
  bool _presentRequested = false;
  FramePacer _pacer;
  double _time = 0;
  double _startTime = 0;
  std::function<bool()> _moreUnseen;
  bool _isUnseen = false;
  std::function<bool(const GameObject&)> _hold;
  std::optional<double> _clockNext;
  double _clockStep = 0;
  bool _isClockSet = false;
  float _deltaTime = 0;
  std::uint64_t _frame = 0;
  int _building = 0;
  bool _quitRequested = false;
  bool _quitNotified = false;
  bool _firstFrame = true;
  Ref<Button> _pressedButton;
  Ref<Slider> _draggedSlider;
  FocusNavigator _focus;
  friend class EngineBuildScope;
};

// While alive, components added to new objects wait for Awaken instead of waking at once
// (template and scene builders).
class EngineBuildScope {
 public:
  EngineBuildScope();
  ~EngineBuildScope();
};

}  // namespace wf
