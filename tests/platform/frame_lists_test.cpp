// The frame's own lists of components: which components it starts and updates, in which order
// (creation order, whatever frame each started on), which hooks a type is known to have, and
// that freeing components in any pattern leaves the rest running, once each, in order.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

std::vector<std::string>* g_calls = nullptr;

void Note(const std::string& i_tag, const char* i_what) {
  if (g_calls) g_calls->push_back(i_tag + ":" + i_what);
}

class Ticker : public Component {
 public:
  std::string _tag;
  void Start() override { Note(_tag, "Start"); }
  void Update() override { Note(_tag, "Update"); }
};

// The hooks come from a type in between; the type added has none of its own.
class TickerBase : public Component {
 public:
  std::string _tag;
  void Start() override { Note(_tag, "Start"); }
  void Update() override { Note(_tag, "Update"); }
};
class InheritsHooks : public TickerBase {};

// The hooks are not public in the type added.
class HiddenHooks : public Component {
 public:
  std::string _tag;

 private:
  void Start() override { Note(_tag, "Start"); }
  void Update() override { Note(_tag, "Update"); }
};

class StartOnly : public Component {
 public:
  std::string _tag;
  void Start() override { Note(_tag, "Start"); }
};

// Neither Start nor Update: the other notifications must still reach it.
class Listener : public Component {
 public:
  std::string _tag = "l";
  void OnEnable() override { Note(_tag, "OnEnable"); }
  void OnDisable() override { Note(_tag, "OnDisable"); }
  void OnApplicationPause(bool i_pause) override { Note(_tag, i_pause ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note(_tag, "Quit"); }
  void OnDestroy() override { Note(_tag, "OnDestroy"); }
};

// Its Start makes another ticker, which must wait for the next frame's starts.
class StartSpawner : public Component {
 public:
  void Start() override {
    Note("spawner", "Start");
    GameObject::Create("spawned")->AddComponent<Ticker>()->_tag = "spawned";
  }
};

class FrameLists : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls = &_calls;
  }
  void TearDown() override {
    EngineTest::TearDown();
    g_calls = nullptr;
  }
  template <class T>
  T* Add(const std::string& i_tag, GameObject* i_parent = nullptr) {
    T* c = GameObject::Create(i_tag, i_parent)->AddComponent<T>();
    c->_tag = i_tag;
    return c;
  }
  // The calls of one frame.
  std::vector<std::string> Frame() {
    _calls.clear();
    Frames(1);
    return _calls;
  }
  std::vector<std::string> _calls;
};

TEST_F(FrameLists, UpdatesRunInCreationOrderWhicheverFrameEachStartedOn) {
  GameObject* a = Add<Ticker>("a")->gameObject();
  a->SetActive(false);  // starts later than the others
  Add<Ticker>("b");
  Add<Ticker>("c");
  EXPECT_EQ(Frame(), (std::vector<std::string>{"b:Start", "c:Start", "b:Update", "c:Update"}));
  a->SetActive(true);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a:Start", "a:Update", "b:Update", "c:Update"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a:Update", "b:Update", "c:Update"}));
}

TEST_F(FrameLists, EveryWayOfHavingHooksRunsThem) {
  Add<InheritsHooks>("inherited");
  Add<HiddenHooks>("hidden");
  Add<StartOnly>("startOnly");
  EXPECT_EQ(Frame(), (std::vector<std::string>{"inherited:Start", "hidden:Start", "startOnly:Start", "inherited:Update",
                                               "hidden:Update"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"inherited:Update", "hidden:Update"}));
}

TEST_F(FrameLists, AComponentWithoutStartOrUpdateStillHearsEverythingElse) {
  GameObject* o = Add<Listener>("l")->gameObject();
  Frames(2);
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Pause));
  _engine->Deliver(PlatformEvent::Of(PlatformEvent::Type::Resume));
  o->SetActive(false);
  o->SetActive(true);
  _engine->NotifyQuit();
  o->Destroy();
  Frames(1);
  EXPECT_EQ(_calls, (std::vector<std::string>{"l:OnEnable", "l:Pause", "l:Resume", "l:OnDisable", "l:OnEnable", "l:Quit",
                                              "l:OnDisable", "l:OnDestroy"}));
}

TEST_F(FrameLists, AComponentMadeByAStartStartsNextFrame) {
  GameObject::Create("spawner")->AddComponent<StartSpawner>();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"spawner:Start"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"spawned:Start", "spawned:Update"}));
}

TEST_F(FrameLists, FreeingComponentsInAnyPatternLeavesTheRestRunningOnceEachInOrder) {
  // Rounds of destruction over a long list, each round freeing a different pattern, with new
  // tickers added in between: the lists close their holes and renumber their entries each time.
  std::vector<Ref<Ticker>> tickers;
  int made = 0;
  auto make = [&](int i_count) {
    for (int i = 0; i < i_count; ++i) tickers.emplace_back(Add<Ticker>("t" + std::to_string(made++)));
  };
  make(60);
  Frames(1);
  for (int round = 2; round <= 5; ++round) {
    SCOPED_TRACE(round);
    for (std::size_t i = 0; i < tickers.size(); ++i)
      if (Ticker* t = tickers[i].Get(); t && i % static_cast<std::size_t>(round) == 1) t->gameObject()->Destroy();
    Frames(1);  // the destroyed update no more once the frame that destroyed them ends
    make(7);
    std::vector<std::string> expected;
    for (const auto& r : tickers)
      if (Ticker* t = r.Get(); t && !t->_started) expected.push_back(t->_tag + ":Start");
    for (const auto& r : tickers)
      if (Ticker* t = r.Get()) expected.push_back(t->_tag + ":Update");
    EXPECT_EQ(Frame(), expected);
  }
}

TEST_F(FrameLists, ASceneLoadFreesItsComponentsAndTheSurvivorsRunOn) {
  SceneManager::Register("Next", [] { GameObject::Create("fresh")->AddComponent<Ticker>()->_tag = "fresh"; });
  Ticker* kept = Add<Ticker>("kept");
  kept->gameObject()->DontDestroyOnLoad();
  Add<Ticker>("gone");
  Frames(1);
  SceneManager::LoadScene("Next");
  EXPECT_EQ(Frame(), (std::vector<std::string>{"fresh:Start", "kept:Update", "fresh:Update"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"kept:Update", "fresh:Update"}));
}

// Shown in the hierarchy, as kept on each object, against the walk up to the root.
bool ShownByWalk(const GameObject* i_object) {
  for (const GameObject* o = i_object; o; o = o->Parent())
    if (!o->IsActiveSelf()) return false;
  return true;
}

void ExpectShownAsWalked(const std::vector<GameObject*>& i_objects) {
  for (const GameObject* o : i_objects) EXPECT_EQ(o->IsActiveInHierarchy(), ShownByWalk(o)) << o->Name();
}

// Records what its object's children show as in the hierarchy while it hears OnEnable.
class SubtreeWatcher : public Component {
 public:
  std::vector<bool> _seen;
  void OnEnable() override {
    for (std::size_t i = 0; i < gameObject()->ChildCount(); ++i) _seen.push_back(gameObject()->Child(i)->IsActiveInHierarchy());
  }
};

TEST_F(FrameLists, ShownInTheHierarchyFollowsEveryChangeOfTheTree) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  GameObject* other = GameObject::Create("other");
  GameObject* hiddenLeaf = GameObject::Create("hiddenLeaf", leaf);
  hiddenLeaf->SetActive(false);
  const std::vector<GameObject*> all{root, mid, leaf, other, hiddenLeaf};
  const std::vector<std::pair<const char*, std::function<void()>>> steps{
      {"hide the root", [&] { root->SetActive(false); }},
      {"hide the middle under a hidden root", [&] { mid->SetActive(false); }},
      {"show the root, the middle still hidden", [&] { root->SetActive(true); }},
      {"show the middle", [&] { mid->SetActive(true); }},
      {"hide the other root", [&] { other->SetActive(false); }},
      {"move the middle under the hidden root", [&] { mid->SetParent(other); }},
      {"show the hidden leaf under a hidden root", [&] { hiddenLeaf->SetActive(true); }},
      {"a new child under the hidden tree", [&] { GameObject::Create("late", hiddenLeaf); }},
      {"move the middle back out to be a root", [&] { mid->SetParent(nullptr); }},
      {"move the middle under the shown root", [&] { mid->SetParent(root, false); }},
      {"show the other root", [&] { other->SetActive(true); }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    ExpectShownAsWalked(all);
    ExpectShownAsWalked({hiddenLeaf->ChildCount() > 0 ? hiddenLeaf->Child(0) : hiddenLeaf});
  }
  // While the components of a subtree hear OnEnable, the whole subtree already shows as shown.
  auto* watcher = mid->AddComponent<SubtreeWatcher>();
  root->SetActive(false);
  watcher->_seen.clear();
  root->SetActive(true);
  EXPECT_EQ(watcher->_seen, std::vector<bool>{true});
}

}  // namespace
}  // namespace wf
