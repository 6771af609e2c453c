// One-shot effects: an effect sizes itself when it starts and removes itself after its life
// time; its picture grows and fades over that life; a model hit flashes for a moment and then
// draws with its normal shader again.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/EffectBase.h"
#include "board/EffectSprite.h"
#include "board/ObjHitEffect.h"
#include "platform/Material.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

class EffectTest : public test::EngineTest {};

// ---------------------------------------------------------------- life and size --

TEST_F(EffectTest, EffectShowsAtItsScaleAndGoesWhenItsLifeIsOver) {
  struct Case {
    const char* name;
    std::optional<float> scale, life;
    float wantScale, wantLife;
  };
  const Case cases[] = {
      {"half size for one second", 0.5f, 1.0f, 0.5f, 1.0f},
      {"as made", std::nullopt, std::nullopt, 1.0f, 2.0f},
      {"twice the size for a quarter second", 2.0f, 0.25f, 2.0f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* root = GameObject::Create("Effect");
    GameObject* scaled = GameObject::Create("Scale", root);
    auto* effect = root->AddComponent<EffectBase>();
    effect->_trRoot = scaled;
    if (c.scale) effect->_scale = *c.scale;
    if (c.life) effect->_lifeTimeMax = *c.life;
    const Ref<GameObject> ref = root;
    Frames(1);  // it starts in this frame
    const double started = _engine->Now();
    ASSERT_TRUE(ref);
    EXPECT_EQ(scaled->_localScale, Vec3(c.wantScale, c.wantScale, c.wantScale));
    EXPECT_EQ(root->_localScale, Vec3::One()) << "only the scaled part changes";
    bool gone = false;
    for (int i = 0; i < 600 && !gone; ++i) {
      Frames(1);
      const double age = _engine->Now() - started;
      if (age + 1e-6 < c.wantLife) {
        ASSERT_TRUE(ref) << "gone after " << age << " s";
      } else {
        EXPECT_FALSE(ref) << "still there after " << age << " s";
        gone = true;
      }
    }
    EXPECT_TRUE(gone);
  }
}

TEST_F(EffectTest, EffectPictureGrowsAndFadesOutOverItsLife) {
  GameObject* root = GameObject::Create("Effect");
  GameObject* pictureObject = GameObject::Create("Sprite", root);
  auto* picture = pictureObject->AddComponent<Image>();
  picture->_color = Color(1, 1, 1, 0.8f);
  auto* anim = pictureObject->AddComponent<EffectSprite>();
  anim->_image = picture;
  anim->_life = 0.5f;
  anim->_scaleFrom = 0.6f;
  anim->_scaleTo = 1.4f;
  anim->_spin = 90;
  Frames(1);
  float lastScale = pictureObject->_localScale.x, lastAlpha = picture->_color.a;
  EXPECT_GE(lastScale, 0.6f * 0.01f);
  EXPECT_LT(lastScale, 1.4f * 0.01f);
  EXPECT_LE(lastAlpha, 0.8f);
  EXPECT_GT(lastAlpha, 0.0f);
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    SCOPED_TRACE(testing::Message() << "frame " << i);
    EXPECT_GE(pictureObject->_localScale.x, lastScale);
    EXPECT_LE(picture->_color.a, lastAlpha);
    EXPECT_FLOAT_EQ(pictureObject->_localScale.y, pictureObject->_localScale.x);
    lastScale = pictureObject->_localScale.x;
    lastAlpha = picture->_color.a;
  }
  // Past its life it rests at the end size, fully faded.
  EXPECT_FLOAT_EQ(lastScale, 1.4f * 0.01f);
  EXPECT_FLOAT_EQ(lastAlpha, 0.0f);
  EXPECT_GT(pictureObject->_localRotation, 0.0f);
}

// ---------------------------------------------------------------- hit flash --

enum class Model { Mesh, Skinned };

struct HitCase {
  const char* name;
  bool beforeFirstFrame;       // hit in the frame the model was made
  std::vector<int> hitFrames;  // frames after the first hit at which the model is hit again
  std::optional<float> delay;  // none: the hit's own default
};

// What a model draws with at a time: each hit flashes it, each hit's end draws it normally
// again, whichever happened last.
class FlashTimeline {
 public:
  void Hit(double i_at, float i_delay) {
    _events.push_back({i_at, true});
    _events.push_back({i_at + i_delay, false});
  }
  bool FlashAt(double i_at) const {
    const Event* last = nullptr;
    for (const Event& e : _events)
      if (e.at <= i_at + 1e-6 && (!last || e.at >= last->at)) last = &e;
    return last && last->flash;
  }

 private:
  struct Event {
    double at;
    bool flash;
  };
  std::vector<Event> _events;
};

class EffectHit : public test::EngineTest {
 protected:
  Renderer* MakeModel(Model i_model) {
    GameObject* o = GameObject::Create("Model");
    Renderer* r = nullptr;
    if (i_model == Model::Mesh) r = o->AddComponent<MeshRenderer>();
    else r = o->AddComponent<SkinnedMeshRenderer>();
    r->_sharedMaterials = {std::make_shared<Material>()};
    _hit = o->AddComponent<ObjHitEffect>();
    return r;
  }
  // The shader name the model's pictures are drawn with.
  static std::string Drawn(const Renderer& i_r) {
    const auto& mats = i_r.ActiveMaterials();
    return !mats.empty() && mats[0] ? mats[0]->_shader._name : std::string("(no material)");
  }
  void Hit(const HitCase& i_case) {
    if (i_case.delay) _hit->Hit(Shader::Find("Flash"), *i_case.delay);
    else _hit->Hit(Shader::Find("Flash"));
  }
  // Makes a model, hits it as the case says and compares what it draws, frame by frame over
  // half a second, with the hits' flashes and ends.
  void ExpectFlashes(Model i_model, const HitCase& i_case) {
    SCOPED_TRACE(testing::Message() << (i_model == Model::Mesh ? "mesh: " : "skinned: ") << i_case.name);
    Renderer* r = MakeModel(i_model);
    if (!i_case.beforeFirstFrame) {
      Frames(1);
      ASSERT_EQ(Drawn(*r), "Normal");
    }
    const float delay = i_case.delay.value_or(0.1f);
    const double hitAt = _engine->Now();
    FlashTimeline expected;
    expected.Hit(0, delay);
    Hit(i_case);
    EXPECT_EQ(Drawn(*r), "Flash") << "at the hit";
    std::vector<std::string> drawn, want;  // "time: shader"
    std::vector<int> again = i_case.hitFrames;
    for (int f = 1; f <= 30; ++f) {
      Frames(1);
      const double since = _engine->Now() - hitAt;
      const std::string at = std::to_string(static_cast<int>(std::lround(since * 1000))) + " ms: ";
      drawn.push_back(at + Drawn(*r));
      want.push_back(at + (expected.FlashAt(since) ? "Flash" : "Normal"));
      if (!again.empty() && again.front() == f) {
        again.erase(again.begin());
        expected.Hit(since, delay);
        Hit(i_case);
        EXPECT_EQ(Drawn(*r), "Flash") << "at the hit " << since << " s after the first";
      }
    }
    EXPECT_EQ(drawn, want);
    r->gameObject()->Destroy();
    Frames(1);
  }

  ObjHitEffect* _hit = nullptr;
};

TEST_F(EffectHit, HitFlashesForItsDelayThenDrawsNormallyAgain) {
  const HitCase cases[] = {
      {"one hit", false, {}, std::nullopt},
      {"a second hit 0.05 s later", false, {3}, std::nullopt},
      {"a second hit after the first has ended", false, {9}, std::nullopt},
      {"a longer delay", false, {}, 0.25f},
  };
  for (Model model : {Model::Mesh, Model::Skinned})
    for (const HitCase& c : cases) ExpectFlashes(model, c);
}

TEST_F(EffectHit, AHitBeforeTheModelsFirstFrameEndsWithItsNormalLook) {
  // The model's start restores its normal look, cutting such a hit short; it must never be left
  // with no shader or stuck on the flash.
  for (Model model : {Model::Mesh, Model::Skinned}) {
    SCOPED_TRACE(model == Model::Mesh ? "mesh" : "skinned");
    Renderer* r = MakeModel(model);
    _hit->Hit(Shader::Find("Flash"));
    EXPECT_EQ(Drawn(*r), "Flash");
    for (int f = 1; f <= 12; ++f) {
      Frames(1);
      EXPECT_EQ(Drawn(*r), "Normal") << "frame " << f;
    }
    r->gameObject()->Destroy();
    Frames(1);
  }
}

TEST_F(EffectHit, HitOnAnObjectWithoutAModelEndsAtOnce) {
  GameObject* o = GameObject::Create("Plain");
  auto* hit = o->AddComponent<ObjHitEffect>();
  Frames(1);
  const std::size_t running = _engine->GetScheduler().RunningSequences();
  hit->Hit(Shader::Find("Flash"));
  EXPECT_EQ(_engine->GetScheduler().RunningSequences(), running);
  EXPECT_TRUE(hit->_mat.empty());
  Frames(10);
  EXPECT_TRUE(hit->_mat.empty());
}

}  // namespace
}  // namespace wf
