// The records screen: the list view's layout, one row's texts and medal, the screen's start-up
// and back button, and the recycled rows of a long list.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/App.h"
#include "app/scenes/RecordScene.h"
#include "core/InitManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScrollRect.h"
#include "platform/UiBuild.h"
#include "screens/SceneChanger.h"
#include "screens/UIRecord.h"
#include "screens/UIRecordItemPanel.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

using Key = PlatformEvent::Key;

// The speed is derived from the letters and the time, as in a real record, so callers never give
// it: 120 letters in 90 seconds make 80 a minute. Input method, accuracy and mode keep their
// defaults.
RecordItem Record(int i_rank, int i_score, int i_chars = 0, float i_time = 0, std::string i_date = "2026/1/1") {
  RecordItem r;
  r._rank = i_rank;
  r._score = i_score;
  r._charTotal = i_chars;
  r._time = i_time;
  r._charPerMin = RecordItem::Speed(i_chars, i_time);
  r._date = std::move(i_date);
  return r;
}

// Tests fill the record data first and then build a list or open the screen, because the rows are
// made from the records present at that moment.
class RecordsScreen : public test::EngineTest {
 protected:
  // The base fixture comes first because the helpers work through its engine. InitManager must
  // have run before Store, which writes into the record data it hands out.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGame();
    InitManager::Init();
  }
  // The stored records: n of them, best first, as a loaded file holds them.
  void Store(int n) {
    // A reference, so the live list is edited in place. Nothing here saves it to a file.
    auto& list = InitManager::GetRecordData()->_listRecord;
    list.clear();
    // Scores fall in tens to 10 for the last record, so each is distinct and can identify its
    // record: five records give 50, 40, 30, 20, 10. The day wraps after 28 to stay a valid
    // December date, so i = 28 is the 1st again.
    for (int i = 0; i < n; ++i) list.push_back(Record(i + 1, 10 * (n - i), 60 + i, 60, "2026/12/" + std::to_string(1 + i % 28)));
  }
  // A bare list on a canvas, without a viewport (every row is made) and with the default rows.
  UIRecord* BareList() {
    UIRecord* record = nullptr;
    GameObject* canvas = nullptr;
    {
      // The scope closes before Awaken is called below, so the template path and the content are
      // already set when the list wakes and builds its rows.
      EngineBuildScope scope;
      canvas = ui::MakeCanvas("Canvas");
      RectTransform* content = ui::MakeRect("Content", canvas, {}, {0, 0});
      // The pivot is the top left corner, so the content grows downwards and the rows' y positions
      // are negative.
      content->_pivot = {0, 1};
      record = ui::MakeRect("UIRecord", canvas, {}, {10, 10})->gameObject()->AddComponent<UIRecord>();
      record->_prefPanel = "Prefabs/RecordItem";
      record->_rtContent = content;
    }
    _engine->Awaken(canvas);
    return record;
  }
  // Each call loads the scene anew, so a test that calls it twice must go on with the newly
  // returned screen and not the earlier pointer.
  UIRecord* OpenScreen() {
    _engine->LoadSceneNow("Record");
    Frames(1);
    return FindObjectOfType<UIRecord>();
  }
  // A null row gives null instead of a crash here, but most callers use the result unchecked and
  // so need a row that exists.
  static UIRecordItemPanel* Row(const RectTransform* i_row) {
    return i_row ? i_row->gameObject()->GetComponent<UIRecordItemPanel>() : nullptr;
  }
  static UIRecordItemPanel* Row(const Ref<RectTransform>& i_row) { return Row(i_row.Get()); }
};

TEST_F(RecordsScreen, ContentIsHalfARowTallerThanItsRowsWhichStackDownFromTheTop) {
  struct Case {
    int records;
    float height;
    std::vector<float> rowY;
  };
  // With rows 300 high the content is (n + 0.5) * 300: 150 for none, 1050 for three. Row i has its
  // centre at -(i + 0.5) * 300, hence -150, -450, -750, and x = 150 is the middle of the 300
  // width.
  const Case cases[] = {{0, 150, {}}, {3, 1050, {-150, -450, -750}}};
  for (const Case& c : cases) {
    Store(c.records);
    UIRecord* list = BareList();
    const RectTransform* content = list->_rtContent.Get();
    EXPECT_FLOAT_EQ(content->_size.y, c.height) << c.records;
    EXPECT_FLOAT_EQ(content->_size.x, 300);
    EXPECT_EQ(content->gameObject()->_localPosition, Vec3(0, 0, 0));
    ASSERT_EQ(list->_listRT.size(), c.rowY.size()) << c.records;
    EXPECT_EQ(content->gameObject()->ChildCount(), c.rowY.size());
    for (std::size_t i = 0; i < c.rowY.size(); ++i) {
      const RectTransform* row = list->_listRT[i].Get();
      EXPECT_EQ(row->gameObject()->_localPosition, Vec3(150, c.rowY[i], 0));
      EXPECT_EQ(row->_size, Vec2(300, 300));
      EXPECT_EQ(row->gameObject()->_localScale, Vec3::One());
      EXPECT_EQ(Row(list->_listRT[i])->_recordItem._rank, static_cast<int>(i) + 1);
    }
    // The list's parent is the canvas, so this removes the whole tree, and the frame lets that
    // settle before the next case builds its own.
    list->gameObject()->Parent()->Destroy();
    Frames(1);
  }
}

TEST_F(RecordsScreen, RowShowsMedalsForTheFirstThreeAndTheRankNumberAfter) {
  // Five records put rows on both sides of the limit: rank 3 is the last with a medal, rank 4 the
  // first with a number.
  Store(5);
  UIRecord* list = BareList();
  ASSERT_EQ(list->_listRT.size(), 5u);
  for (int rank = 1; rank <= 5; ++rank) {
    const UIRecordItemPanel* row = Row(list->_listRT[static_cast<std::size_t>(rank - 1)]);
    const bool medal = rank <= 3;
    EXPECT_EQ(row->_objRankPanel->IsActiveSelf(), medal) << rank;
    EXPECT_EQ(row->_textRank->gameObject()->IsActiveSelf(), !medal) << rank;
    EXPECT_EQ(row->_textRank->GetText(), std::to_string(rank));  // set also when hidden
    if (medal) {
      EXPECT_EQ(row->_imageRank->_sprite, "Pictures/medal_" + std::to_string(rank));
    }
  }
  // A row used for a medal and then for rank 4 shows its number again.
  UIRecordItemPanel* first = Row(list->_listRT[0]);
  // Row 0 held rank 1, so its medal is on and its number off. Setting a record must therefore
  // switch both objects each way, not only turn one on, or a recycled row would keep the old
  // medal.
  first->SetRecordItem(Record(4, 1));
  EXPECT_FALSE(first->_objRankPanel->IsActiveSelf());
  EXPECT_TRUE(first->_textRank->gameObject()->IsActiveSelf());
}

TEST_F(RecordsScreen, RowTextsUseTheRecordsFormats) {
  Store(1);
  UIRecordItemPanel* row = Row(BareList()->_listRT.at(0));
  struct Case {
    RecordItem record;
    const char* score;
    const char* speed;
  };
  // The speeds are letters * 60 / seconds: 120 in 90 gives 80, and 100 in 70 gives 85.71429, shown
  // with its decimals. A time of zero must give 0 and not a division by zero.
  const Case cases[] = {{Record(4, 1234567, 120, 90, "2025/12/31"), "1,234,567", "80<size=28>/m</size>"},
                        {Record(5, 999, 100, 70, "2026/1/1"), "999", "85.71429<size=28>/m</size>"},
                        {Record(6, 0, 40, 0, ""), "0", "0<size=28>/m</size>"}};
  for (const Case& c : cases) {
    row->SetRecordItem(c.record);
    EXPECT_EQ(row->_textScore->GetText(), c.score);
    EXPECT_EQ(row->_textCharPerMin->GetText(), c.speed);
    EXPECT_EQ(row->_textDate->GetText(), c.record._date);
    EXPECT_EQ(row->_recordItem._score, c.record._score);
  }
}

// "12/m": the small "/m" starts where the digits end, also when best fit shrinks the label, and
// shrinks with it — including at the fitted size that equals its own.
TEST_F(RecordsScreen, SpeedRunsSitSideBySideAtEveryFittedSize) {
  Backend& backend = _engine->GetBackend();
  for (int fitted : {40, 28, 20}) {
    // The tag's size 28 belongs to a label of size 40 and scales with it: fitted 40 keeps 28,
    // fitted 28 gives 19.6, rounded to 20, and fitted 20 gives 14.
    const int slash = std::max(1, static_cast<int>(std::lround(28.0f * static_cast<float>(fitted) / 40.0f)));
    const float width = backend.MeasureText("12", fitted).width + backend.MeasureText("/m", slash).width;
    GameObject* canvas = ui::MakeCanvas("Canvas");
    // The box is as wide as both runs at the wanted size plus half a unit of slack, so that best
    // fit settles on exactly that size. The assertion below confirms it before any position is
    // compared.
    Text* label = ui::MakeText("Speed", canvas, {}, {width + 0.5f, 100}, "12<size=28>/m</size>", 40);
    label->_bestFit = true;
    label->_minSize = 10;
    ASSERT_EQ(label->EffectiveSize(), fitted);
    const DrawList frame = _engine->BuildDrawList();
    // One draw item for each run of one size, the digits first. The indexing below depends on this
    // count.
    ASSERT_EQ(frame.items.size(), 2u);
    const DrawText& digits = frame.items[0].text;
    const DrawText& small = frame.items[1].text;
    EXPECT_EQ(digits.fontSize, fitted);
    EXPECT_EQ(small.fontSize, slash) << fitted;
    EXPECT_NEAR(small.pos.x, digits.pos.x + backend.MeasureText("12", fitted).width, 0.01) << fitted;
    // One baseline: the smaller run sits lower by the difference of the ascents.
    EXPECT_NEAR(small.pos.y - digits.pos.y, backend.MeasureText("", fitted).ascent - backend.MeasureText("", slash).ascent, 0.01);
    canvas->Destroy();
    Frames(1);
  }
}

TEST_F(RecordsScreen, AnIndexWithoutARecordLeavesTheRowAsTheTemplateMadeIt) {
  Store(2);
  UIRecord* list = BareList();
  RectTransform* fresh = list->CreateNewPanel();
  ASSERT_NE(fresh, nullptr);
  // Two records have the indices 0 and 1, so 2 is one past the end and -1 is below the start. Both
  // must return without touching the row, which still has rank 0, empty texts and no medal.
  list->OnAddItem(2, fresh);
  list->OnAddItem(-1, fresh);
  const UIRecordItemPanel* row = fresh->gameObject()->GetComponent<UIRecordItemPanel>();
  EXPECT_EQ(row->_recordItem._rank, 0);
  EXPECT_EQ(row->_textScore->GetText(), "");
  EXPECT_EQ(row->_textRank->GetText(), "");
  EXPECT_TRUE(row->_textRank->gameObject()->IsActiveSelf());
  EXPECT_FALSE(row->_objRankPanel->IsActiveSelf());
}

TEST_F(RecordsScreen, ScreenStartsUpBuildsItsListAndShowsTheEmptyMessageOnlyWithoutRecords) {
  // Throws away what was logged before, so that the positions found below belong to this start-up
  // alone. No record is stored yet, which the empty message further down relies on.
  Debug::Drain();
  UIRecord* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->gameObject()->Name(), "UIRecord");
  const auto log = Debug::Drain();
  // A line that is not in the log gives the log's size. The chain of comparisons thus fails if any
  // of the three lines is missing, and the last one covers "UIRecord 3" itself.
  const auto at = [&](const char* line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
  EXPECT_LT(at("UIRecord 1"), at("UIRecord 2"));
  EXPECT_LT(at("UIRecord 2"), at("UIRecord 3"));
  EXPECT_LT(at("UIRecord 3"), static_cast<long>(log.size()));
  EXPECT_TRUE(screen->_listRT.empty());
  EXPECT_TRUE(screen->_objEmpty->IsActiveSelf());

  Store(3);
  screen = OpenScreen();
  EXPECT_EQ(screen->_listRT.size(), 3u);
  EXPECT_FALSE(screen->_objEmpty->IsActiveSelf());
  // The fixed names a script clicks and the row's parts.
  const GameObject* row = screen->_listRT[0]->gameObject();
  EXPECT_EQ(row->Name(), "UIRecordItemPanel");
  // Scripts and the row's code find these objects by name, so renaming one in the template breaks
  // them.
  for (const char* name : {"TextRank", "TextScore", "TextDate", "TextCharPerMin", "ObjRankPanel", "ImageRank"})
    EXPECT_NE(row->FindDescendant(name), nullptr) << name;
}

TEST_F(RecordsScreen, BackButtonAndTheBackKeyReturnToTheTitle) {
  for (bool backKey : {false, true}) {
    Store(2);
    OpenScreen();
    SceneChanger* changer = SceneChanger::Instance();
    // OpenScreen loads the scene through the engine and not through the changer, so the tag is set
    // by hand. The second round needs it too, since the first one ended on TITLE.
    changer->_curScene = SceneChanger::SCENETAG::RECORD;
    GameObject* canvas = nullptr;
    for (GameObject* r : _engine->Roots())
      if (r->FindDescendant("ButtonBack")) canvas = r;
    ASSERT_NE(canvas, nullptr);
    Button* back = canvas->FindDescendant("ButtonBack")->GetComponent<Button>();
    auto* focus = canvas->GetComponent<FocusScope>();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->_defaultButton.Get(), back);
    EXPECT_FALSE(focus->_arrowsMoveFocus);
    if (backKey) {
      // Raises the scope's back event directly; no key event is injected, so the mapping from key
      // to event is not covered here.
      focus->_onBack.Raise();
    } else {
      back->Press();
    }
    Frames(12);  // 0.2 s: still waiting
    EXPECT_EQ(changer->_curScene, SceneChanger::SCENETAG::RECORD) << backKey;
    // 32 frames in all since the press, a little over half a second, by which time the change must
    // have happened.
    Frames(20);
    EXPECT_EQ(changer->_curScene, SceneChanger::SCENETAG::TITLE) << backKey;
  }
}

TEST_F(RecordsScreen, ALongListMakesRowsOnlyForTheViewAndRefillsThemAsItScrolls) {
  Store(10000);
  UIRecord* screen = OpenScreen();
  const RectTransform* content = screen->_rtContent.Get();
  // Ten thousand rows and the half row of space below them: the content has its full height
  // although few rows exist, so scrolling covers the whole list.
  EXPECT_FLOAT_EQ(content->_size.y, 10000.5f * RecordLayout::kRowHeight);
  // At most the lines in view, one cut at each edge, and the margins.
  const std::size_t most = static_cast<std::size_t>(RecordLayout::ListHeight() / RecordLayout::kRowHeight) + 2 +
                           2 * UIInfoListView::kMarginLines;
  EXPECT_LE(content->gameObject()->ChildCount(), most);
  auto* scroll = content->gameObject()->Parent()->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);

  // Every line in view has a live row in its place, showing its own record.
  auto checkCover = [&](const char* i_where) {
    const float top = scroll->ScrollPosition();
    const int first = static_cast<int>(top / RecordLayout::kRowHeight);
    const int last = std::min(9999, static_cast<int>((top + scroll->ViewportHeight()) / RecordLayout::kRowHeight));
    const auto& shown = screen->ShownIndices();
    // The two lists run in parallel: entry k of ShownIndices is the record shown by row k of
    // _listRT, so the position found in one indexes the other.
    ASSERT_EQ(shown.size(), screen->_listRT.size());
    for (int i = first; i <= last; ++i) {
      const auto it = std::find(shown.begin(), shown.end(), i);
      ASSERT_NE(it, shown.end()) << i_where << ": line " << i;
      const RectTransform* row = screen->_listRT[static_cast<std::size_t>(it - shown.begin())].Get();
      EXPECT_TRUE(row->gameObject()->IsActiveSelf());
      EXPECT_EQ(row->gameObject()->_localPosition, screen->GetPanelPosition(i));
      EXPECT_EQ(Row(row)->_recordItem._rank, i + 1) << i_where;
    }
  };
  checkCover("top");
  PlatformEvent key = PlatformEvent::Of(PlatformEvent::Type::Key);
  key.key = Key::End;
  _engine->Inject(key);
  Frames(1);
  EXPECT_FLOAT_EQ(scroll->ScrollPosition(), scroll->MaxScroll());
  checkCover("end");
  EXPECT_EQ(screen->ShownIndices().back(), 9999);
  EXPECT_EQ(Row(screen->_listRT.back())->_textRank->GetText(), "10000");
  // A drag back a little, and the rows follow.
  _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerDown, {360, 600}));
  Frames(1);
  _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerMove, {360, 1000}));
  Frames(1);
  _engine->Inject(PlatformEvent::Pointer(PlatformEvent::Type::PointerUp, {360, 1000}));
  Frames(1);
  checkCover("dragged");
  key.key = Key::PageUp;
  _engine->Inject(key);
  Frames(1);
  checkCover("page up");
  // The same bound as at the start: after all the scrolling, rows must have been reused and not
  // added.
  EXPECT_LE(content->gameObject()->ChildCount(), most);
}

TEST_F(RecordsScreen, DrawingCostDoesNotGrowWithRecordsOutOfView) {
  auto items = [&](int n) {
    Store(n);
    OpenScreen();
    return _engine->BuildDrawList().items.size();
  };
  // Ten records fill the view; ten thousand show the same ten rows.
  const std::size_t ten = items(10);
  EXPECT_EQ(items(10000), ten);
  // Guards the comparison above, which would also hold if no rows were drawn at all.
  EXPECT_GT(ten, items(0));
}

}  // namespace
}  // namespace wf

namespace wf {
namespace {

// The records of one input method, the day's board's counted games, or all of them, behind the
// filter button; each row says its accuracy and method, unknown for records from before they were
// kept.
TEST_F(RecordsScreen, TheFilterShowsAllRecordsOrThoseOfOneInputMethodAndRowsSayHowTheyWereTyped) {
  Store(5);
  auto& list = InitManager::GetRecordData()->_listRecord;
  // Entry i belongs to the record with score 50 - 10 * i, so keyboard is 50 and 30, screen 40,
  // unknown 20 and mixed 10.
  const std::array<InputMethod, 5> methods{InputMethod::Keyboard, InputMethod::Screen, InputMethod::Keyboard,
                                           InputMethod::Unknown, InputMethod::Mixed};
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i]._inputMethod = methods[i];
    // An accuracy of -1 marks one that was never measured, and the row then shows "-" where 0.9
    // shows "90%".
    list[i]._accuracy = methods[i] == InputMethod::Unknown ? -1 : 0.9f;
  }
  // Two of the day's counted games and a practice one, which the daily filter leaves out.
  list[1]._mode = "daily";
  list[3]._mode = "daily";
  list[4]._mode = "practice";
  UIRecord* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->_textFilter.Get(), nullptr);
  EXPECT_EQ(screen->_textFilter->GetText(), "ALL");
  EXPECT_EQ(screen->_listRT.size(), 5u);
  EXPECT_EQ(Row(screen->_listRT[0])->_textDetail->GetText(), "90% keyboard");
  EXPECT_EQ(Row(screen->_listRT[3])->_textDetail->GetText(), "- ?");

  struct Step {
    const char* label;
    std::vector<int> scores;  // the rows' records, by score (Store gives 50, 40, 30, 20, 10)
  };
  // One press for each step, in the button's own order, and the fifth comes back to ALL. The
  // record of unknown method, 20, appears only under DAILY and ALL; the practice game, 10, is
  // missing from DAILY but still counts under MIXED.
  const std::vector<Step> steps = {
      {"KEYBOARD", {50, 30}}, {"SCREEN", {40}}, {"MIXED", {10}}, {"DAILY", {40, 20}}, {"ALL", {50, 40, 30, 20, 10}}};
  Button* filter = nullptr;
  for (GameObject* root : _engine->Roots())
    if (GameObject* o = root->FindDescendant("ButtonFilter")) filter = o->GetComponent<Button>();
  ASSERT_NE(filter, nullptr);
  for (const Step& step : steps) {
    filter->Press();
    Frames(1);
    EXPECT_EQ(screen->_textFilter->GetText(), step.label);
    std::vector<int> shown;
    for (const auto& row : screen->_listRT) shown.push_back(Row(row)->_recordItem._score);
    EXPECT_EQ(shown, step.scores) << step.label;
    EXPECT_EQ(screen->_objEmpty->IsActiveSelf(), step.scores.empty());
  }
  // A method with no record shows the empty message, saying why.
  for (auto& r : list) r._inputMethod = InputMethod::Screen;
  // SetFilter rebuilds the list at once, so the message can be read without running a frame.
  screen->SetFilter(InputMethod::Keyboard);
  EXPECT_TRUE(screen->_objEmpty->IsActiveSelf());
  EXPECT_EQ(screen->_textEmpty->GetText(), "No records typed this way");
}

}  // namespace
}  // namespace wf

namespace wf {
namespace {

// The width a label takes as drawn (after best fit), in canvas units.
float DrawnWidth(const Text* i_text) {
  // PreferredWidth is measured at the label's set font size, so it is scaled by the size really
  // used: 200 units at size 40 become 140 when best fit draws at 28.
  return i_text->PreferredWidth() * static_cast<float>(i_text->EffectiveSize()) / static_cast<float>(i_text->_fontSize);
}

float CanvasWidth(const GameObject* i_object) { return i_object->GetComponent<RectTransform>()->CanvasBounds().width; }

TEST_F(RecordsScreen, TheFilterLabelFitsItsButtonAtEveryChoice) {
  Store(2);
  UIRecord* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  GameObject* button = screen->_textFilter->gameObject()->Parent();
  ASSERT_EQ(button->Name(), "ButtonFilter");
  // Inside the picture's rounded edges: at least 8 units clear on each side.
  const float room = CanvasWidth(button) - 16;
  // The first four values index the input methods; 4 stands for the daily filter, which has a
  // setter of its own.
  for (const int m : {0, 1, 2, 3, 4}) {
    if (m == 4) screen->SetDailyFilter();
    else screen->SetFilter(std::array{InputMethod::Keyboard, InputMethod::Screen, InputMethod::Mixed, InputMethod::Unknown}[m]);
    SCOPED_TRACE(screen->_textFilter->GetText());
    EXPECT_LE(DrawnWidth(screen->_textFilter.Get()), room);
    // Best fit could meet the width check by shrinking the text until nobody can read it, so the
    // size has a lower limit as well.
    EXPECT_GE(screen->_textFilter->EffectiveSize(), 16) << "still readable";
  }
}

TEST_F(RecordsScreen, TheEmptyMessageFitsThePanelAndItsHintSuitsWhyTheListIsEmpty) {
  struct Case {
    const char* what;
    int records;  // stored, all typed on the screen's keys
    InputMethod filter;
    const char* message;
    const char* hint;
    bool daily = false;  // the daily filter rather than the method's
  };
  // With nothing stored the message and hint are the same whichever filter is set. Only when
  // records exist but the filter hides them do the texts depend on the filter.
  const Case cases[] = {
      {"no record at all", 0, InputMethod::Unknown, "No records yet", "Play a game to set your first record"},
      {"no record at all, filtered", 0, InputMethod::Keyboard, "No records yet", "Play a game to set your first record"},
      {"records typed another way", 3, InputMethod::Keyboard, "No records typed this way",
       "Press the filter to see your other records"},
      {"no daily game", 3, InputMethod::Unknown, "No daily games yet", "Press DAILY on the title to play the day's board", true},
      {"no record at all, daily", 0, InputMethod::Unknown, "No records yet", "Play a game to set your first record", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(c.records);
    // All records get the screen method and keep their default mode, so neither the keyboard
    // filter nor the daily one finds any of the three.
    for (auto& r : InitManager::GetRecordData()->_listRecord) r._inputMethod = InputMethod::Screen;
    UIRecord* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    if (c.daily) screen->SetDailyFilter();
    else screen->SetFilter(c.filter);
    ASSERT_TRUE(screen->_objEmpty->IsActiveSelf());
    ASSERT_NE(screen->_textEmptyHint.Get(), nullptr);
    EXPECT_EQ(screen->_textEmpty->GetText(), c.message);
    EXPECT_EQ(screen->_textEmptyHint->GetText(), c.hint);
    // Both lines lie inside the list's frame, clear of its edges.
    const float room = CanvasWidth(screen->gameObject()) - 40;
    for (const Text* t : {screen->_textEmpty.Get(), screen->_textEmptyHint.Get()}) {
      SCOPED_TRACE(t->GetText());
      EXPECT_LE(DrawnWidth(t), room);
      // The label's own box may be narrower than the frame, so a line must fit both.
      EXPECT_LE(DrawnWidth(t), CanvasWidth(t->gameObject()));
    }
  }
}

}  // namespace
}  // namespace wf
