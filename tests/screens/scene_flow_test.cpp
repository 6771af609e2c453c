// The scene switcher and the self-creating singletons.
#include <map>

#include "core/GameTestObject.h"
#include "platform/RunState.h"
#include "platform/Scene.h"
#include "screens/SceneChanger.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using Tag = SceneChanger::SCENETAG;

// A singleton with no behaviour of its own, so the tests that use it see only what MonoSingleton
// does: finding, creating, reporting and refusing.
class Probe : public MonoSingleton<Probe> {
 public:
  static constexpr const char* kTypeName = "Probe";
};

class SceneFlow : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"Title", "Record", "Game"})
      SceneManager::Register(name, [this, name] {
        // The loader counts its runs instead of building a real screen. The name is captured by
        // value, and it points at a string literal, so it stays valid for every later load.
        ++_loads[name];
        GameObject::Create(std::string("Root of ") + name);
      });
    _engine->LoadSceneNow("Game");  // the scene the app was launched with
    // The launch load above went through the same counting loader. Clearing here leaves only the
    // loads a test causes itself.
    _loads.clear();
    _changer = SceneChanger::Instance();
    ASSERT_NE(_changer, nullptr);
  }
  std::map<std::string, int> _loads;
  SceneChanger* _changer = nullptr;
};

TEST_F(SceneFlow, ASwitchWaitsItsDelayThenLoadsTheScene) {
  EXPECT_TRUE(_changer->IsStartScene());
  _changer->ChangeScene(Tag::TITLE, 0.4f);
  Frames(24);  // 0.4 s is 24 frames, counted from the request's frame clock
  EXPECT_EQ(_loads["Title"], 0);
  // Two frames past the 24 of the delay, so the load may fall on either of them.
  Frames(2);
  EXPECT_EQ(_loads["Title"], 1);
  EXPECT_EQ(SceneManager::ActiveScene(), "Title");
  // The launch scene was loaded by the engine and not by the switcher, so the history still
  // started from NONE.
  EXPECT_EQ(_changer->_prevScene, Tag::NONE);
  EXPECT_EQ(_changer->_curScene, Tag::TITLE);
  EXPECT_FALSE(_changer->IsStartScene());
  EXPECT_EQ(SceneChanger::Instance(), _changer) << "the switcher survives the load";
  // The current scene again: dropped.
  _changer->ChangeScene(Tag::TITLE, 0.4f);
  // Well past the 24 frames of a delay, so a second load would have shown by now.
  Frames(40);
  EXPECT_EQ(_loads["Title"], 1);
}

TEST_F(SceneFlow, AZeroDelayLoadsOnTheNextFrameAndTheLaunchSceneCanReload) {
  _changer->ChangeScene(Tag::GAME, 0);
  EXPECT_EQ(_loads["Game"], 0) << "never within the request";
  Frames(2);
  EXPECT_EQ(_loads["Game"], 1) << "the launch scene is not 'current' yet";
}

TEST_F(SceneFlow, TwoQuickRequestsBothRun) {
  _changer->ChangeScene(Tag::RECORD, 0.4f);
  Frames(3);
  // Three frames in, the first switch is still waiting and RECORD is not the current scene yet, so
  // this request is not dropped as a repeat. Both loads come due within the 60 frames, and the
  // second leaves RECORD as the previous scene too.
  _changer->ChangeScene(Tag::RECORD, 0.4f);
  Frames(60);
  EXPECT_EQ(_loads["Record"], 2);
  EXPECT_EQ(_changer->_prevScene, Tag::RECORD);
}

TEST_F(SceneFlow, ScenesWithoutAScreenOnlyMoveTheHistory) {
  _changer->BackScene();  // right after launch: back to NONE
  Frames(2);
  EXPECT_EQ(_changer->_curScene, Tag::NONE);
  _changer->ChangeScene(Tag::INTRO);
  Frames(2);
  EXPECT_EQ(_changer->_prevScene, Tag::NONE);
  EXPECT_EQ(_changer->_curScene, Tag::INTRO);
  // The map has no entry at all because no loader ran. Reading it with [] earlier in this test
  // would add an entry and break this check.
  EXPECT_TRUE(_loads.empty());
}

TEST_F(SceneFlow, SingletonsAreFoundOrCreatedOnceAndNeverAfterDestruction) {
  Debug::Clear();
  Probe* made = Probe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->Name(), "(singleton) Probe");
  EXPECT_TRUE(made->gameObject()->SurvivesLoad());
  EXPECT_EQ(Probe::Instance(), made);
  EXPECT_EQ(Debug::Recent().size(), 1u) << "one line, for the creation only";
  EXPECT_EQ(Debug::Recent()[0].rfind("[Singleton] An instance of Probe", 0), 0u);
  made->gameObject()->Destroy();
  // The frame lets the destruction take effect before the singleton is asked for again.
  Frames(1);
  Debug::Clear();
  EXPECT_EQ(Probe::Instance(), nullptr);
  EXPECT_EQ(Probe::Instance(), nullptr);
  EXPECT_EQ(Debug::Recent(),
            std::vector<std::string>(
                2, "[Singleton] Instance 'Probe' already destroyed on application quit. Won't create again - returning null."));
}

TEST_F(SceneFlow, AnExistingObjectIsUsedAndTwoAreReported) {
  GameObject* a = GameObject::Create("placed");
  Probe* placed = a->AddComponent<Probe>();
  Debug::Clear();
  EXPECT_EQ(Probe::Instance(), placed);
  EXPECT_TRUE(Debug::Contains("[Singleton] Using instance already created: placed"));
  // A second one while the reference is gone (the lookup's state starts afresh).
  RunState::Begin();
  // The placed object was not destroyed, so two Probes now exist. Only a non-null result is
  // expected, not a particular one of the two.
  GameObject::Create("another")->AddComponent<Probe>();
  Debug::Clear();
  EXPECT_NE(Probe::Instance(), nullptr);
  EXPECT_TRUE(
      Debug::Contains("[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
                      "scene might fix it."));
}

TEST_F(SceneFlow, TestObjectsRemoveThemselvesWhenCreated) {
  GameObject* o = GameObject::Create("tryout");
  o->AddComponent<GameTestObject>();
  // The Ref is taken while the object lives and turns false once it is gone; the raw pointer must
  // not be used after the frame.
  Ref<GameObject> ref(o);
  Frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace wf
