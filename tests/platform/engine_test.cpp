// The engine's object model: notifications, destruction, references, scenes, templates.
#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// Runs small object trees through the engine frame by frame and checks which notifications arrive,
// in what order, and what references, parents and child lists show afterwards. Recorder components
// write each notification as tag and name, such as "r:Awake", into the vector this pointer leads
// to. The EngineModel fixture points it at its own vector for the length of a test, and tests read
// that vector directly or through Count. While the pointer is null, notes are dropped. Tests of
// placement and sibling order use bare objects and read the objects themselves.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
 public:
  // Read at the moment of each note. Outside a template build, AddComponent runs Awake and
  // OnEnable before it returns, so a tag set afterwards shows only from the next notification on:
  // first "r:Awake", later "late:Start".
  std::string _tag = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
  void Note(const char* what) {
    if (g_calls) g_calls->push_back(_tag + ":" + what);
  }
};

// Creates a child from inside an Update, the case where an object appears while the frame's
// updates are already running. The reference keeps it to one child for as long as that child
// exists.
class Spawner : public Component {
 public:
  Ref<GameObject> _spawned;
  void Update() override {
    if (!_spawned) {
      GameObject* o = GameObject::Create("child");
      auto* r = o->AddComponent<Recorder>();
      r->_tag = "late";
      _spawned = o;
    }
  }
};

class EngineModel : public test::EngineTest {
 protected:
  void SetUp() override {
    // The engine must be set up by the base class before a test creates objects; recording starts
    // after that.
    EngineTest::SetUp();
    g_calls = &_calls;
  }
  void TearDown() override {
    // The base class is torn down while the pointer still leads to a live vector, so notes made
    // during teardown have somewhere to go. Clearing it afterwards keeps it from outliving the
    // fixture's vector.
    EngineTest::TearDown();
    g_calls = nullptr;
  }
  // Matches the whole string, tag included, so "r:Update" does not count updates noted under
  // "late".
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& c : _calls) n += c == what;
    return n;
  }
  std::vector<std::string> _calls;
};

TEST_F(EngineModel, AwakeAndEnableOnCreationStartOnceBeforeFirstUpdate) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Recorder>();
  // No frame has run yet: both notifications come from within AddComponent.
  EXPECT_EQ(_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  Frames(3);
  // Guards the two indexed reads below. Three frames should give six notes: Awake, OnEnable, Start
  // and three Updates.
  ASSERT_GE(_calls.size(), 5u);
  EXPECT_EQ(_calls[2], "r:Start");
  EXPECT_EQ(_calls[3], "r:Update");
  EXPECT_EQ(Count("r:Start"), 1);
  EXPECT_EQ(Count("r:Update"), 3);
}

TEST_F(EngineModel, HiddenObjectsSkipUpdateAndShowingAgainRunsOnEnable) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  child->AddComponent<Recorder>();
  Frames(1);
  // Start was already noted in the first frame. Clearing here makes the zero count at the end
  // prove that showing the object again does not repeat it.
  _calls.clear();
  parent->SetActive(false);
  // The component sits on the child, yet hiding the parent reaches it, at once and exactly once.
  EXPECT_EQ(_calls, (std::vector<std::string>{"r:OnDisable"}));
  EXPECT_FALSE(child->IsActiveInHierarchy());
  Frames(2);
  EXPECT_EQ(Count("r:Update"), 0);
  parent->SetActive(true);
  EXPECT_EQ(_calls.back(), "r:OnEnable");
  Frames(1);
  EXPECT_EQ(Count("r:Update"), 1);
  EXPECT_EQ(Count("r:Start"), 0) << "Start runs once in a component's life";
}

TEST_F(EngineModel, StartWaitsUntilTheObjectIsFirstShown) {
  GameObject* o = GameObject::Create("o");
  // Hidden before the component is added, since adding one to a shown object would run OnEnable
  // straight away.
  o->SetActive(false);
  o->AddComponent<Recorder>();
  Frames(2);
  EXPECT_EQ(Count("r:Start"), 0);
  EXPECT_EQ(Count("r:OnEnable"), 0);
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(Count("r:OnEnable"), 1);
  EXPECT_EQ(Count("r:Start"), 1);
}

TEST_F(EngineModel, ObjectsCreatedDuringUpdateStartNextFrame) {
  GameObject::Create("spawner")->AddComponent<Spawner>();
  Frames(1);  // spawner starts and spawns during its update
  // Counted under "r" because the spawner sets the "late" tag only after AddComponent has
  // returned.
  EXPECT_EQ(Count("r:Awake"), 1) << "woke when created";
  EXPECT_EQ(Count("late:Start"), 0);
  EXPECT_EQ(Count("late:Update"), 0);
  Frames(1);
  EXPECT_EQ(Count("late:Start"), 1);
  EXPECT_EQ(Count("late:Update"), 1);
}

TEST_F(EngineModel, DestructionTakesEffectAtTheEndOfTheFrame) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  auto* rec = child->AddComponent<Recorder>();
  Ref<GameObject> refParent(parent), refChild(child);
  Ref<Recorder> refRec(rec);
  Frames(1);
  // Called between frames, so the end of the frame is reached by the Frames(1) further down. Until
  // then the references must hold and OnDestroy must not have run.
  parent->Destroy();
  // Until the frame ends the object still resolves and can be used.
  EXPECT_TRUE(refParent);
  EXPECT_TRUE(refRec);
  EXPECT_EQ(refRec->_tag, "r");
  EXPECT_EQ(Count("r:OnDestroy"), 0);
  Frames(1);
  EXPECT_FALSE(refParent);
  // Only the parent was destroyed; the child and its component go with it, and each notification
  // still comes once.
  EXPECT_FALSE(refChild);
  EXPECT_FALSE(refRec);
  EXPECT_EQ(refRec.Get(), nullptr);
  EXPECT_EQ(Count("r:OnDestroy"), 1);
  EXPECT_EQ(Count("r:OnDisable"), 1);
}

TEST_F(EngineModel, DestroyedInFrameStillUpdatesThatFrameButNeverAfter) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Recorder>();
  Frames(1);
  o->Destroy();
  Frames(2);
  // The single update comes from the frame before Destroy. The two frames after it add none.
  EXPECT_EQ(Count("r:Update"), 1);
}

TEST_F(EngineModel, AReferenceNeverResolvesToANewerObjectInTheSameSlot) {
  GameObject* a = GameObject::Create("a");
  Ref<GameObject> old(a);
  a->Destroy();
  // The object is removed at the end of this frame, so its slot can be reused only by objects made
  // after it.
  Frames(1);
  // New objects reuse freed slots; the old reference must still read none.
  for (int i = 0; i < 50; ++i) GameObject::Create("n" + std::to_string(i));
  EXPECT_FALSE(old);
}

TEST_F(EngineModel, PauseResumeAndQuitReachShownComponents) {
  GameObject::Create("o")->AddComponent<Recorder>();
  // An injected event waits for the next frame, while a delivered one is handled within the call,
  // so Resume is counted below with no further frame.
  _engine->Inject(PlatformEvent::Of(PlatformEvent::Type::Pause));
  Frames(1);
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Resume));
  _engine->NotifyQuit();
  _engine->NotifyQuit();
  EXPECT_EQ(Count("r:Pause"), 1);
  EXPECT_EQ(Count("r:Resume"), 1);
  EXPECT_EQ(Count("r:Quit"), 1) << "quit is told once";
}

TEST_F(EngineModel, TheWindowsKeyboardFocusReachesShownComponents) {
  GameObject::Create("o")->AddComponent<Recorder>();
  GameObject* hidden = GameObject::Create("hidden");
  hidden->AddComponent<Recorder>()->_tag = "hidden";
  hidden->SetActive(false);
  _engine->Inject(PlatformEvent::Of(PlatformEvent::Type::FocusLost));
  Frames(1);
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::FocusGained));
  EXPECT_EQ(Count("r:Blur"), 1);
  EXPECT_EQ(Count("r:Focus"), 1);
  EXPECT_EQ(Count("hidden:Blur") + Count("hidden:Focus"), 0);
  EXPECT_EQ(Count("r:Pause") + Count("r:Resume"), 0) << "the app itself stays in the foreground";
}

TEST_F(EngineModel, FindObjectOfTypeSkipsHiddenAndDestroyed) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->AddComponent<Recorder>()->_tag = "hidden";
  hidden->SetActive(false);
  // The only Recorder that exists is on a hidden object, so the search must come back empty rather
  // than fall back on it.
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  GameObject* shown = GameObject::Create("shown");
  auto* r = shown->AddComponent<Recorder>();
  EXPECT_EQ(FindObjectOfType<Recorder>(), r);
  shown->Destroy();
  Frames(1);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(EngineModel, SceneLoadReplacesTheSceneButKeepsSurvivors) {
  SceneManager::Register("A", [] { GameObject::Create("fromA")->AddComponent<Recorder>()->_tag = "a"; });
  SceneManager::Register("B", [] { GameObject::Create("fromB")->AddComponent<Recorder>()->_tag = "b"; });
  _engine->LoadSceneNow("A");
  GameObject* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Recorder>()->_tag = "keep";
  keeper->DontDestroyOnLoad();
  // Right after LoadSceneNow the scene's object is already the first root, and the keeper was
  // created after it, so index 0 is "fromA".
  Ref<GameObject> fromA(_engine->Roots()[0]);
  Frames(1);
  SceneManager::LoadScene("B");
  EXPECT_TRUE(fromA) << "a load waits for the next frame";
  Frames(1);
  EXPECT_FALSE(fromA);
  EXPECT_EQ(Count("a:OnDestroy"), 1);
  EXPECT_EQ(Count("keep:OnDestroy"), 0);
  EXPECT_EQ(SceneManager::ActiveScene(), "B");
  std::vector<std::string> names;
  for (GameObject* r : _engine->Roots()) names.push_back(r->Name());
  // The survivor keeps its place and the new scene's root is added behind it.
  EXPECT_EQ(names, (std::vector<std::string>{"keeper", "fromB"}));
  // The new scene's components woke and started in the load frame.
  EXPECT_EQ(Count("b:Awake"), 1);
  EXPECT_EQ(Count("b:Start"), 1);
}

TEST_F(EngineModel, UnknownSceneIsLoggedAndIgnored) {
  SceneManager::LoadScene("Nowhere");
  // Checked with no frame run in between, so the unknown name is reported by the LoadScene call
  // itself.
  EXPECT_TRUE(Debug::Contains("Scene Not Found : Nowhere"));
}

TEST_F(EngineModel, TemplatesBuildFreshCopiesAndWakeThemAfterBuilding) {
  Templates::Register("Box", [](GameObject* parent) {
    GameObject* root = GameObject::Create("Box", parent);
    auto* r = root->AddComponent<Recorder>();
    // Awake waits until the template function has returned, so it is noted under "box". Were it
    // run inside AddComponent as usual, it would read "r:Awake" and the count of two below would
    // fail.
    r->_tag = "box";
    // While building, fields set after AddComponent are in place before Awake.
    EXPECT_TRUE(g_calls->empty() || g_calls->back() != "box:Awake");
    GameObject::Create("Lid", root);
    return root;
  });
  GameObject* parent = GameObject::Create("parent");
  parent->_localPosition = {1, 2, 0};
  GameObject* a = Instantiate(Template("Box"), parent);
  GameObject* b = Instantiate(Template("Box"), Vec3{5, 5, 0});
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_NE(a->FindChild("Lid"), nullptr);
  // Made without a parent, so the position passed in is its world position.
  EXPECT_EQ(b->Position(), (Vec3{5, 5, 0}));
  EXPECT_EQ(Count("box:Awake"), 2);
  EXPECT_EQ(Instantiate(Template("Missing")), nullptr);
  EXPECT_TRUE(Debug::Contains("Template Not Found : Missing"));
}

TEST_F(EngineModel, ParentingKeepsWorldOrLocalPlacement) {
  GameObject* p = GameObject::Create("p");
  p->_localPosition = {2, 3, 0};
  p->_localScale = {2, 2, 1};
  p->_localRotation = 90;
  GameObject* c = GameObject::Create("c");
  c->_localPosition = {4, 1, 0};
  // Keeping the world placement means new local values. From (2, 3) to (4, 1) is (2, -2); turned
  // back 90 degrees that is (-2, -2), and halved for the scale it is (-1, -1). The local scale
  // becomes 0.5, so the world scale stays 1.
  c->SetParent(p, true);
  EXPECT_NEAR(c->Position().x, 4, 1e-4);
  EXPECT_NEAR(c->Position().y, 1, 1e-4);
  EXPECT_NEAR(c->LossyScale().x, 1, 1e-4);
  GameObject* d = GameObject::Create("d");
  d->_localPosition = {1, 0, 0};
  d->SetParent(p, false);
  // Local (1, 0) under a parent turned 90 degrees and scaled 2: world (2, 5).
  EXPECT_NEAR(d->Position().x, 2, 1e-4);
  EXPECT_NEAR(d->Position().y, 5, 1e-4);
  // Cycles are refused.
  p->SetParent(c);
  // c is already a child of p, so p under c would close a loop. The call leaves p a root.
  EXPECT_EQ(p->Parent(), nullptr);
}

TEST_F(EngineModel, SiblingOrderCanBeChanged) {
  GameObject* p = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", p);
  GameObject* b = GameObject::Create("b", p);
  GameObject* c = GameObject::Create("c", p);
  // The order goes from a, b, c to c, a, b, and after a is moved last to c, b, a, which leaves b
  // at index 1 without being moved itself.
  c->SetAsFirstSibling();
  EXPECT_EQ(p->Child(0), c);
  a->SetAsLastSibling();
  EXPECT_EQ(p->Child(2), a);
  EXPECT_EQ(b->SiblingIndex(), 1);
}

// The kept list of shown children follows every change to the children: it is always the
// children shown themselves, in sibling order, as a walk over all of them would find.
TEST_F(EngineModel, ShownChildrenFollowEveryChangeToTheChildren) {
  GameObject* p = GameObject::Create("p");
  GameObject* other = GameObject::Create("other");
  GameObject* a = GameObject::Create("a", p);
  GameObject* b = GameObject::Create("b", p);
  GameObject* c = GameObject::Create("c", p);
  const auto names = [](const GameObject* i_parent) {
    std::string out;
    for (const GameObject* child : i_parent->ShownChildren()) out += child->Name();
    return out;
  };
  // The slow answer to compare with. It asks for each child's own flag, not whether it is visible
  // in the hierarchy, which is why hiding the parent leaves "ac" unchanged.
  const auto walked = [](const GameObject* i_parent) {
    std::string out;
    for (std::size_t i = 0; i < i_parent->ChildCount(); ++i)
      if (i_parent->Child(i)->IsActiveSelf()) out += i_parent->Child(i)->Name();
    return out;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* shown;
  };
  // Steps add up, and p stays hidden from the third one on. A hidden child keeps its place: with c
  // moved first the children are c, a, b, d, shown as "cad", and showing b gives "cabd". A child
  // that leaves and returns goes to the end, hence "cbda".
  const std::vector<Step> steps{
      {"as made", [] {}, "abc"},
      {"one hidden", [&] { b->SetActive(false); }, "ac"},
      {"the parent hidden too", [&] { p->SetActive(false); }, "ac"},
      {"a child added", [&] { GameObject::Create("d", p); }, "acd"},
      {"moved first", [&] { c->SetAsFirstSibling(); }, "cad"},
      {"shown again", [&] { b->SetActive(true); }, "cabd"},
      {"moved away", [&] { a->SetParent(other); }, "cbd"},
      {"moved back", [&] { a->SetParent(p); }, "cbda"},
      {"destroyed",
       [&] {
         c->Destroy();
         // Destroy alone leaves c among the children; the frame has to end before the list loses
         // it.
         Frames(1);
       },
       "bda"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(names(p), step.shown);
    EXPECT_EQ(names(p), walked(p));
    // The other parent gains a and loses it again, so its list must follow moves that start from a
    // different object.
    EXPECT_EQ(names(other), walked(other));
  }
}

}  // namespace
}  // namespace wf
