// The trophies room: one row per trophy showing what the store holds (won ones with their badge
// and colours, locked ones greyed with "7 / 10" over a bar or LOCKED), the count won, a list
// that scrolls with the keys and the wheel, and the way back with Esc or the back button.
#include <string>

#include "app/App.h"
#include "core/InitManager.h"
#include "platform/Scene.h"
#include "platform/ScrollRect.h"
#include "save/TrophyData.h"
#include "screens/SceneChanger.h"
#include "screens/UITrophies.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using Key = PlatformEvent::Key;

class TrophiesRoom : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
  }
  void Open() {
    _engine->LoadSceneNow("Trophies");
    Frames(2);
  }
  GameObject* Find(const std::string& i_name) const {
    for (GameObject* root : _engine->Roots()) {
      if (root->Name() == i_name) return root;
      if (GameObject* o = root->FindDescendant(i_name)) return o;
    }
    return nullptr;
  }
  GameObject* Row(const char* i_id) const { return Find(std::string("Trophy_") + i_id); }
  std::string RowText(const char* i_id, const char* i_child) const {
    GameObject* row = Row(i_id);
    GameObject* o = row ? row->FindDescendant(i_child) : nullptr;
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  bool RowShows(const char* i_id, const char* i_child) const {
    GameObject* row = Row(i_id);
    GameObject* o = row ? row->FindDescendant(i_child) : nullptr;
    return o && o->IsActiveInHierarchy();
  }
  void PressKey(Key i_key) {
    PlatformEvent e = PlatformEvent::Of(PlatformEvent::Type::Key);
    e.key = i_key;
    _engine->Inject(e);
    Frames(1);
  }
};

TEST_F(TrophiesRoom, EveryTrophyHasARowShowingWhatTheStoreHolds) {
  // One won in play, steps towards others from a finished game.
  TrophyGame g;
  g.chains = 1;
  g.longestChain = 7;
  g.gameTime = 185;
  g.level = 3;
  TrophyData::Shared().DuringPlay(g);
  TrophyData::Shared().FinishGame(g, 0);
  Open();
  for (const TrophyDef& d : Trophies::All()) {
    ASSERT_NE(Row(d.id), nullptr) << d.id;
    EXPECT_EQ(RowText(d.id, "TextName"), d.name);
    EXPECT_EQ(RowText(d.id, "TextLine"), d.line);
  }
  // Won: the badge, in its own colour, no bar.
  EXPECT_TRUE(RowShows("first_chain", "ObjBadge"));
  EXPECT_FALSE(RowShows("first_chain", "ObjBar"));
  const UITrophyItem* won = Row("first_chain")->GetComponent<UITrophyItem>();
  EXPECT_EQ(won->_picture->_imageTile->_color, Color::Hex(Trophies::Find("first_chain")->color));
  // Locked with steps: how far, over a bar filled as far.
  EXPECT_FALSE(RowShows("chain_10", "ObjBadge"));
  EXPECT_TRUE(RowShows("chain_10", "ObjBar"));
  EXPECT_EQ(RowText("chain_10", "TextProgress"), "7 / 10");
  const UITrophyItem* locked = Row("chain_10")->GetComponent<UITrophyItem>();
  EXPECT_FLOAT_EQ(locked->_imageBarFill->_fillAmount, 0.7f);
  EXPECT_NE(locked->_picture->_imageTile->_color, Color::Hex(Trophies::Find("chain_10")->color)) << "greyed";
  EXPECT_EQ(RowText("overtime", "TextProgress"), "3:05 / 7:00");
  EXPECT_EQ(RowText("level_20", "TextProgress"), "3 / 20");
  EXPECT_EQ(RowText("games_100", "TextProgress"), "1 / 100");
  // Locked without steps: no bar.
  EXPECT_FALSE(RowShows("no_backspace", "ObjBar"));
  EXPECT_EQ(RowText("no_backspace", "TextProgress"), "LOCKED");
  const Text* summary = Find("TextSummary")->GetComponent<Text>();
  EXPECT_EQ(summary->GetText(), "1 / 20 WON");
}

TEST_F(TrophiesRoom, TheListScrollsWithTheKeysAndTheWheelAndEscGoesBack) {
  Open();
  ScrollRect* scroll = Find("ScrollView")->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  ASSERT_GT(scroll->MaxScroll(), 0) << "twenty rows are more than one screen";
  PressKey(Key::Down);
  const float one = scroll->ScrollPosition();
  EXPECT_GT(one, 0);
  PressKey(Key::End);
  EXPECT_FLOAT_EQ(scroll->ScrollPosition(), scroll->MaxScroll());
  // The last row is inside the viewport at the end.
  const Rect view = Find("ScrollView")->GetComponent<RectTransform>()->CanvasBounds();
  const Rect last = Row("chains_500")->GetComponent<RectTransform>()->CanvasBounds();
  EXPECT_LE(last.yMax(), view.yMax() + 0.5f);
  EXPECT_GE(last.y, view.y - 0.5f);
  PressKey(Key::Home);
  EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 0);
  PlatformEvent wheel = PlatformEvent::Pointer(PlatformEvent::Type::Wheel, {360, 700});
  wheel.wheel = -1;
  _engine->Inject(wheel);
  Frames(1);
  EXPECT_GT(scroll->ScrollPosition(), 0);

  PressKey(Key::Escape);
  Frames(40);
  EXPECT_EQ(SceneChanger::Instance()->_curScene, SceneChanger::SCENETAG::TITLE);
  EXPECT_NE(Find("UITitle"), nullptr);
}

TEST_F(TrophiesRoom, EnterPressesTheFocusedBackButton) {
  Open();
  PressKey(Key::Enter);
  Frames(40);
  EXPECT_EQ(SceneChanger::Instance()->_curScene, SceneChanger::SCENETAG::TITLE);
}

}  // namespace
}  // namespace wf
