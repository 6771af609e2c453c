#include "app/scenes/RecordScene.h"

#include <array>

#include "app/scenes/BannerTipsBuild.h"
#include "app/scenes/ReplayWatch.h"
#include "save/ReplayStore.h"
#include "sound/SoundUtil.h"
#include "platform/Scene.h"
#include "platform/ScrollRect.h"
#include "platform/UiBuild.h"
#include "screens/UIRecord.h"
#include "screens/UIRecordItemPanel.h"

namespace wf {
namespace {

using L = RecordLayout;

// The columns of a row, as the centre and width of each in row units from its left edge.
struct Column {
  float centre;
  float width;
};
constexpr Column kRankColumn{58, 100};
constexpr Column kScoreColumn{204, 168};
constexpr Column kDateColumn{384, 168};
constexpr Column kSpeedColumn{541, 138};
// The play button of a record with a replay, at the row's right end.
constexpr Column kWatchColumn{646, 60};

// The filter button at the header's right end.
constexpr float kFilterX = 626;
constexpr Vec2 kFilterSize{148, 72};
constexpr float kFilterPadding = 12;  // the button picture's rounded edge
// The stats button beside the filter; the title keeps to the room left of it.
constexpr float kStatsX = 476;
constexpr Vec2 kStatsSize{128, 72};
constexpr float kTitleX = 268, kTitleWidth = 250;

constexpr Color kTextColor = Color::Hex(0xe8ecf4);
constexpr Color kDimTextColor = Color::Hex(0x8d96ab);
constexpr Color kAccentColor = Color::Hex(0xffd36e);
constexpr Color kDetailColor = Color::Hex(0x9ccc9c);

// A column's centre in the row's own units (the row's pivot is its centre).
float RowX(const Column& i_column) { return i_column.centre - L::kRowWidth / 2; }

void RegisterRecordItem() {
  Templates::Register("Prefabs/RecordItem", [](GameObject* parent) {
    const Vec2 size{L::kRowWidth, L::kRowHeight};
    RectTransform* rt = ui::MakeRect("UIRecordItemPanel", parent, {}, size);
    GameObject* root = rt->gameObject();
    Image* shade = ui::MakeImage("ObjShade", root, {}, size, Color::Hex(0xffffff, 0.045f), "Pictures/white");
    ui::MakeImage("Divider", root, {0, -L::kRowHeight / 2 + 1, 0}, {L::kRowWidth - 24, 2}, Color::Hex(0xffffff, 0.07f),
                  "Pictures/white");

    RectTransform* medal = ui::MakeRect("ObjRankPanel", root, {RowX(kRankColumn), 0, 0}, {72, 72});
    Image* medalImage = ui::MakeImage("ImageRank", medal->gameObject(), {}, {72, 72}, Color::White(), "Pictures/medal_1");
    medal->gameObject()->SetActive(false);
    Text* rank = ui::MakeText("TextRank", root, {RowX(kRankColumn), 0, 0}, {kRankColumn.width, L::kRowHeight}, "", 40,
                              kDimTextColor);
    Text* score = ui::MakeText("TextScore", root, {RowX(kScoreColumn), 0, 0}, {kScoreColumn.width, L::kRowHeight}, "", 44,
                               kTextColor);
    score->_bestFit = true;
    score->_minSize = 24;
    // The date over the accuracy and input method, two short lines in one column.
    Text* date = ui::MakeText("TextDate", root, {RowX(kDateColumn), L::kRowHeight * 0.17f, 0},
                              {kDateColumn.width, L::kRowHeight * 0.45f}, "", 30, kDimTextColor);
    date->_bestFit = true;
    date->_minSize = 18;
    Text* detail = ui::MakeText("TextDetail", root, {RowX(kDateColumn), -L::kRowHeight * 0.22f, 0},
                                {kDateColumn.width, L::kRowHeight * 0.4f}, "", 24, kDetailColor);
    detail->_bestFit = true;
    detail->_minSize = 16;
    Text* speed = ui::MakeText("TextCharPerMin", root, {RowX(kSpeedColumn), 0, 0}, {kSpeedColumn.width, L::kRowHeight}, "", 36,
                               kTextColor);
    speed->_bestFit = true;
    speed->_minSize = 18;

    Button* watch = ui::MakeButton("ButtonWatch", root, {RowX(kWatchColumn), 0, 0}, {kWatchColumn.width, kWatchColumn.width},
                                   "\u25B6", 30, Color::Hex(0x3a4560), "Pictures/button");
    watch->gameObject()->GetComponent<Image>()->_slice = 18;

    auto* panel = root->AddComponent<UIRecordItemPanel>();
    panel->_buttonWatch = watch;
    watch->_onClick.AddFor(panel, [panel] {
      if (panel->_recordItem._replay.empty()) return;
      SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
      ReplayWatch::Open(ReplayStore::Folder() / panel->_recordItem._replay, true);
    });
    panel->_textRank = rank;
    panel->_textScore = score;
    panel->_textDate = date;
    panel->_textCharPerMin = speed;
    panel->_textDetail = detail;
    panel->_objRankPanel = medal->gameObject();
    panel->_imageRank = medalImage;
    panel->_sprRank = {"Pictures/medal_1", "Pictures/medal_2", "Pictures/medal_3"};
    panel->_objShade = shade->gameObject();
    return root;
  });
}

void BuildRecordScene() {
  using namespace ui;
  EnsureBannerTips();
  GameObject* canvas = MakeCanvas("Canvas");
  MakeImage("Background", canvas, {}, {720, 1280}, Color::Hex(0x171b29));

  // The header under the banner strip: the back button on the left, the title centred.
  Image* headerBand = MakeImage("Header", canvas, FromTopLeft(360, 110), {720, 120}, Color::Hex(0x1e2435), "Pictures/white");
  Text* title = MakeText("TextTitle", headerBand->gameObject(), {kTitleX - 360, 0, 0}, {kTitleWidth, 100}, "RECORDS", 60,
                         kAccentColor);
  title->_bestFit = true;
  title->_minSize = 40;
  title->_outline = true;
  title->_outlineColor = Color::Hex(0x5a3c00, 0.8f);
  Button* back = MakeButton("ButtonBack", canvas, FromTopLeft(76, 110), {92, 92}, "", 0, Color::Hex(0x3a4560), "Pictures/button");
  back->gameObject()->GetComponent<Image>()->_slice = 24;
  MakeImage("Icon", back->gameObject(), {}, {56, 56}, Color::White(), "Pictures/icon_back");

  // The filter: all records, or those typed one way.
  Button* filter = MakeButton("ButtonFilter", canvas, FromTopLeft(kFilterX, 110), kFilterSize, "ALL", 24, Color::Hex(0x3a4560),
                              "Pictures/button");
  filter->gameObject()->GetComponent<Image>()->_slice = 22;
  // The longest choice (KEYBOARD) shrinks to fit inside the button's rounded edges.
  if (GameObject* label = filter->gameObject()->FindChild("Label")) {
    label->GetComponent<RectTransform>()->SetSize({kFilterSize.x - 2 * kFilterPadding, kFilterSize.y});
    Text* t = label->GetComponent<Text>();
    t->_bestFit = true;
    t->_minSize = 16;
  }

  Button* stats = MakeButton("ButtonStats", canvas, FromTopLeft(kStatsX, 110), kStatsSize, "STATS", 24, Color::Hex(0x5c6bc0),
                             "Pictures/button");
  stats->gameObject()->GetComponent<Image>()->_slice = 22;

  // The column captions over the list.
  const float captionY = 196;
  const std::array<std::pair<const char*, Column>, 4> captions{
      {{"RANK", kRankColumn}, {"SCORE", kScoreColumn}, {"DATE / ACC.", kDateColumn}, {"SPEED", kSpeedColumn}}};
  for (const auto& [label, column] : captions)
    MakeText(std::string("Caption") + label, canvas, FromTopLeft(L::kListLeft + column.centre, captionY), {column.width, 40},
             label, 26, kDimTextColor);

  // The list: a frame, the viewport that masks and scrolls, the content the rows go in.
  const float listCentreY = (L::kListTop + L::kListBottom) / 2;
  RectTransform* listRoot = MakeRect("UIRecord", canvas, FromTopLeft(360, listCentreY), {L::kRowWidth, L::ListHeight()});
  MakeImage("Frame", listRoot->gameObject(), {}, {L::kRowWidth + 8, L::ListHeight() + 8}, Color::Hex(0x2a3248), "Pictures/white");
  MakeImage("ListBack", listRoot->gameObject(), {}, {L::kRowWidth, L::ListHeight()}, Color::Hex(0x1b2030), "Pictures/white");
  RectTransform* viewport = MakeRect("ScrollView", listRoot->gameObject(), {-L::kRowWidth / 2, L::ListHeight() / 2, 0},
                                     {L::kRowWidth, L::ListHeight()});
  viewport->_pivot = {0, 1};
  RectTransform* content = MakeRect("Content", viewport->gameObject(), {}, {L::kRowWidth, 0});
  content->_pivot = {0, 1};
  auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
  scroll->_content = content;
  scroll->_scrollStep = L::kRowHeight;

  // Shown by the screen while there is no record.
  RectTransform* empty = MakeRect("ObjEmpty", listRoot->gameObject(), {0, 120, 0}, {600, 200});
  // Both lines shrink to the panel's width: the filter's message is longer than the first one.
  Text* emptyText = MakeText("TextEmpty", empty->gameObject(), {0, 30, 0}, {600, 70}, "No records yet", 48, kTextColor);
  emptyText->_bestFit = true;
  emptyText->_minSize = 30;
  Text* emptyHint = MakeText("TextEmptyHint", empty->gameObject(), {0, -40, 0}, {600, 50}, "Play a game to set your first record",
                             28, kDimTextColor);
  emptyHint->_bestFit = true;
  emptyHint->_minSize = 20;

  auto* record = listRoot->gameObject()->AddComponent<UIRecord>();
  record->_prefPanel = "Prefabs/RecordItem";
  record->_rtContent = content;
  record->_panelWidth = L::kRowWidth;
  record->_panelHeight = L::kRowHeight;
  record->_objEmpty = empty->gameObject();
  record->_textEmpty = emptyText;
  record->_textEmptyHint = emptyHint;
  if (GameObject* label = filter->gameObject()->FindChild("Label")) record->_textFilter = label->GetComponent<Text>();
  back->_onClick.AddFor(record, [record] { record->OnClickBack(); });
  filter->_onClick.AddFor(record, [record] { record->OnClickFilter(); });
  stats->_onClick.AddFor(record, [record] { record->OnClickStats(); });

  // The keyboard: Enter takes the back button, the arrows scroll the list, Escape goes back.
  auto* focus = canvas->AddComponent<FocusScope>();
  focus->_defaultButton = back;
  focus->_arrowsMoveFocus = false;
  focus->_onBack.AddFor(record, [record] { record->OnClickBack(); });
}

}  // namespace

void RegisterRecordScene() {
  RegisterRecordItem();
  SceneManager::Register("Record", BuildRecordScene);
}

}  // namespace wf
