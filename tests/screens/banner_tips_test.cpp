// The banner slot at the top edge: the game's own tips fill it on every screen, one strip for
// the whole run, turning every few seconds; the stand-in network's banner paints nothing over it.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/Widgets.h"
#include "platform/services/LocalAdNetwork.h"
#include "screens/UIBannerTips.h"
#include "services/AdsOperatorMain.h"
#include "tests/support/SkipTutorial.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

void Collect(GameObject* o, const std::string& i_name, std::vector<GameObject*>& o_found) {
  if (!o->IsActiveSelf() || o->IsDestroying()) return;
  if (o->Name() == i_name) o_found.push_back(o);
  for (std::size_t i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), i_name, o_found);
}

class BannerTips : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
  }
  void Open(const std::string& i_scene) {
    _engine->LoadSceneNow(i_scene);
    Frames(1);
  }
  std::vector<GameObject*> Shown(const std::string& i_name) const {
    std::vector<GameObject*> found;
    for (GameObject* r : _engine->Roots()) Collect(r, i_name, found);
    return found;
  }
  Text* Tip() const {
    const auto found = Shown("TextBannerTip");
    return found.size() == 1 ? found[0]->GetComponent<Text>() : nullptr;
  }
  GameObject* TipsRoot() const {
    for (GameObject* r : _engine->Roots())
      if (r->GetComponent<UIBannerTips>()) return r;
    return nullptr;
  }
};

TEST_F(BannerTips, EveryScreenShowsOneTipStripInTheBannerSlotForTheWholeRun) {
  GameObject* first = nullptr;
  for (const char* scene : {"Title", "Record", "Game", "Title"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    Text* tip = Tip();
    ASSERT_NE(tip, nullptr) << "one tip label shown";
    EXPECT_FALSE(tip->GetText().empty());
    GameObject* root = TipsRoot();
    if (!first) first = root;
    EXPECT_EQ(root, first) << "the same strip, kept across scene loads";
    // The whole strip lies in the slot the banner uses, across the full width.
    const Rect strip = Shown("TipStrip")[0]->GetComponent<RectTransform>()->CanvasBounds();
    EXPECT_NEAR(strip.x, 0, 0.01);
    EXPECT_NEAR(strip.y, 0, 0.01);
    EXPECT_NEAR(strip.width, 720, 0.01);
    EXPECT_NEAR(strip.height, LocalAdNetwork::kBannerHeight, 0.01);
    std::vector<RectTransform*> rects;  // the canvas root aside, which only scales its children
    Shown("TipStrip")[0]->GetComponentsInChildren<RectTransform>(rects);
    EXPECT_EQ(root->ChildCount(), 1u);
    for (const RectTransform* rt : rects) {
      const Rect r = rt->CanvasBounds();
      EXPECT_GE(r.y, -0.01);
      EXPECT_LE(r.yMax(), LocalAdNetwork::kBannerHeight + 0.01) << rt->gameObject()->Name();
    }
    // The tip fits its label as drawn.
    EXPECT_LE(tip->PreferredWidth() * static_cast<float>(tip->EffectiveSize()) / static_cast<float>(tip->_fontSize),
              tip->gameObject()->GetComponent<RectTransform>()->_size.x);
    // Over every screen's canvases, under the banner.
    EXPECT_LT(root->_sortingOrder, LocalAdNetwork::kBannerSortingOrder);
    for (GameObject* r : _engine->Roots()) {
      if (r == root || r->IsDestroying() || r->Name().rfind("Ad", 0) == 0) continue;
      EXPECT_LT(r->_sortingOrder, root->_sortingOrder) << r->Name();
    }
  }
}

TEST_F(BannerTips, TipsTurnInOrderEveryFewSecondsAndComeRound) {
  Open("Title");
  UIBannerTips* tips = TipsRoot()->GetComponent<UIBannerTips>();
  const std::size_t n = tips->_listTip.size();
  ASSERT_GE(n, 5u);
  const int perTip = static_cast<int>(UIBannerTips::kTipSeconds * 60);
  std::vector<std::string> seen{Tip()->GetText()};
  EXPECT_EQ(seen[0], tips->_listTip[0]);
  for (std::size_t i = 1; i <= n; ++i) {
    // The frames until the next tip shows: its few seconds on the 60 Hz clock, give a frame.
    int frames = 0;
    while (Tip()->GetText() == seen.back() && frames < 2 * perTip) {
      Frames(1);
      ++frames;
    }
    EXPECT_GE(frames, perTip - 1) << "tip " << i;
    EXPECT_LE(frames, perTip + 1) << "tip " << i;
    seen.push_back(Tip()->GetText());
    EXPECT_EQ(seen.back(), tips->_listTip[i % n]);
    EXPECT_GE(Tip()->EffectiveSize(), 20) << "fitted at a readable size: " << seen.back();
  }
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), n) << "every tip once, then the first again";
  // A scene load in the middle does not start them over.
  Frames(perTip);
  const std::string before = Tip()->GetText();
  Open("Record");
  EXPECT_EQ(Tip()->GetText(), before);
}

TEST_F(BannerTips, TheStandInBannerPaintsNothingOverTheTip) {
  Open("Title");
  AdsOperatorMain::Init();
  Frames(60);
  GameObject* banner = LocalAdNetwork::Get().ShownBanner();
  ASSERT_NE(banner, nullptr) << "the banner loaded";
  banner->SetActive(false);
  const std::size_t under = _engine->BuildDrawList().items.size();
  banner->SetActive(true);
  const DrawList frame = _engine->BuildDrawList();
  ASSERT_GT(frame.items.size(), under);
  const Rect tip = Tip()->gameObject()->GetComponent<RectTransform>()->CanvasBounds();
  const float tipRight = tip.x + Tip()->PreferredWidth() * static_cast<float>(Tip()->EffectiveSize()) /
                                     static_cast<float>(Tip()->_fontSize);
  // What the banner draws (the frame's last items but the focus ring) stays clear of the tip.
  for (std::size_t i = under - 1; i < frame.items.size() - 1; ++i) {
    const DrawItem& item = frame.items[i];
    SCOPED_TRACE(i);
    if (item.kind == DrawItem::Kind::Mesh) {
      for (const DrawVertex& v : item.mesh.vertices) EXPECT_FALSE(v.pos.x < tipRight && v.pos.y < tip.yMax()) << "over the tip";
    } else {
      EXPECT_GE(item.text.pos.x, tipRight) << item.text.text;
    }
  }
}

}  // namespace
}  // namespace wf
