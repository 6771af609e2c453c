/*
 * Builds the trophies screen: a header, a summary bar and a scrolling list with one row for each
 * entry of Trophies::All(). BuildRow lays out a row and returns its UITrophyItem with the handles
 * to its parts; BuildTrophiesScene collects these in UITrophies in list order. Names, lines and
 * progress figures start empty, so what is settled here is layout and wiring only. Rows, viewport
 * and content share the measures in TrophiesLayout, which keeps the scroll range in step with
 * where the rows are placed.
 */
#include "app/scenes/TrophiesScene.h"

#include <string>

#include "app/scenes/BannerTipsBuild.h"
#include "app/scenes/TrophyBuild.h"
#include "core/Trophies.h"
#include "platform/Scene.h"
#include "platform/ScrollRect.h"
#include "platform/UiBuild.h"
#include "screens/UITrophies.h"

namespace wf {
namespace {

using L = TrophiesLayout;

constexpr Color kBackground = Color::Hex(0x171b29);
constexpr Color kAccent = Color::Hex(0xffd36e);
constexpr Color kDim = Color::Hex(0x8d96ab);
constexpr Color kTrack = Color::Hex(0x11151f);
// The row's text column starts after the picture, so a larger picture narrows the name, the line
// and the progress bar as well.
constexpr float kPictureSize = 108;

// The index picks the trophy's id for the object's name and also sets the row's height in the
// list, so it must be a valid index into Trophies::All().
UITrophyItem* BuildRow(GameObject* i_content, std::size_t i_index) {
  using namespace ui;
  // The content's pivot is its top edge, so rows go down into negative y. Row 0 is centred half a
  // row below the top, and each next one a row and a gap lower.
  const float y = -(L::kRowHeight + L::kRowGap) * static_cast<float>(i_index) - L::kRowHeight / 2;
  RectTransform* rt = MakeRect("Trophy_" + std::string(Trophies::All()[i_index].id), i_content, {L::kRowWidth / 2, y, 0},
                               {L::kRowWidth, L::kRowHeight});
  GameObject* row = rt->gameObject();
  Image* back = MakeImage("Back", row, {}, {L::kRowWidth, L::kRowHeight}, Color::White(), "Pictures/button");
  back->_slice = 26;
  const float left = -L::kRowWidth / 2;
  UITrophyPicture* picture = BuildTrophyPicture("Picture", row, {left + 16 + kPictureSize / 2, 0, 0}, kPictureSize);

  // The 32 is 16 before the picture and 16 after it. The column then runs to 24 short of the row's
  // right edge.
  const float textLeft = left + 32 + kPictureSize;
  const float textWidth = L::kRowWidth / 2 - 24 - textLeft;
  const float textX = textLeft + textWidth / 2;
  // Giving up 120 of width and moving the centre 60 left keeps the name's left edge in line with
  // the text below. The name ends 144 from the row's right edge, which leaves 18 free before the
  // badge.
  Text* name = MakeText("TextName", row, {textX - 60, 34, 0}, {textWidth - 120, 44}, "", 34, Color::White(),
                        TextAnchor::MiddleLeft);
  name->_bestFit = true;
  name->_minSize = 20;
  Text* line = MakeText("TextLine", row, {textX, -4, 0}, {textWidth, 34}, "", 23, kDim, TextAnchor::MiddleLeft);
  line->_bestFit = true;
  line->_minSize = 15;

  // Progress: a bar under the line with the figures at its right end.
  RectTransform* bar = MakeRect("ObjBar", row, {textX - 80, -42, 0}, {textWidth - 160, 16});
  MakeImage("Track", bar->gameObject(), {}, {textWidth - 160, 16}, kTrack, "Pictures/slider_track");
  Image* fill = MakeImage("Fill", bar->gameObject(), {}, {textWidth - 160, 16}, Color::Hex(0x5aa8e0), "Pictures/slider_fill");
  fill->_fillMethod = FillMethod::Horizontal;
  // A child of the row, not of the bar, so the figures do not disappear when the bar is hidden.
  Text* progress = MakeText("TextProgress", row, {textLeft + textWidth - 75, -42, 0}, {150, 30}, "", 24, Color::Hex(0xc8cfde),
                            TextAnchor::MiddleRight);
  progress->_bestFit = true;
  progress->_minSize = 14;

  // The WON badge in the upper right corner.
  Image* badge = MakeImage("ObjBadge", row, {L::kRowWidth / 2 - 70, 36, 0}, {112, 40}, kAccent, "Pictures/button");
  badge->_slice = 16;
  Text* won = MakeText("Label", badge->gameObject(), {0, 2, 0}, {100, 34}, "WON", 24, Color::Hex(0x4a3000));
  won->_bestFit = true;

  auto* item = row->AddComponent<UITrophyItem>();
  item->_picture = picture;
  item->_imageBack = back;
  item->_textName = name;
  item->_textLine = line;
  item->_textProgress = progress;
  item->_imageBarFill = fill;
  item->_objBar = bar->gameObject();
  item->_objBadge = badge->gameObject();
  return item;
}

void BuildTrophiesScene() {
  using namespace ui;
  EnsureBannerTips();
  GameObject* canvas = MakeCanvas("Canvas");
  MakeImage("Background", canvas, {}, {720, 1280}, kBackground);
  MakeImage("Glow", canvas, FromTopLeft(360, 200), {900, 420}, Color(1, 0.8f, 0.35f, 0.22f), "Pictures/glow");

  // The header under the banner strip: the back button on the left, the title centred.
  Image* headerBand = MakeImage("Header", canvas, FromTopLeft(360, 110), {720, 120}, Color::Hex(0x1e2435), "Pictures/white");
  Text* title = MakeText("TextTitle", headerBand->gameObject(), {}, {440, 100}, "TROPHIES", 60, kAccent);
  title->_outline = true;
  title->_outlineColor = Color::Hex(0x5a3c00, 0.8f);
  Button* back = MakeButton("ButtonBack", canvas, FromTopLeft(76, 110), {92, 92}, "", 0, Color::Hex(0x3a4560), "Pictures/button");
  back->gameObject()->GetComponent<Image>()->_slice = 24;
  MakeImage("Icon", back->gameObject(), {}, {56, 56}, Color::White(), "Pictures/icon_back");

  // How many are won, over a bar of the whole.
  Text* summary = MakeText("TextSummary", canvas, FromTopLeft(360, 204), {600, 50}, "", 40, Color::White());
  MakeImage("SummaryTrack", canvas, FromTopLeft(360, 246), {560, 18}, kTrack, "Pictures/slider_track");
  // Four units smaller than the track on each side, so the track shows as a border even when the
  // fill is full.
  Image* summaryFill = MakeImage("SummaryFill", canvas, FromTopLeft(360, 246), {552, 10}, kAccent, "Pictures/white");
  summaryFill->_fillMethod = FillMethod::Horizontal;

  // The list: the viewport that masks and scrolls, the content the rows go in.
  const float listCentreY = (L::kListTop + L::kListBottom) / 2;
  RectTransform* listRoot = MakeRect("UITrophies", canvas, FromTopLeft(360, listCentreY), {L::kRowWidth, L::ListHeight()});
  // With the pivot moved to the top left below, this position is the list root's top-left corner.
  // Both belong together: with a centred pivot the viewport would sit half its size away from the
  // list.
  RectTransform* viewport = MakeRect("ScrollView", listRoot->gameObject(), {-L::kRowWidth / 2, L::ListHeight() / 2, 0},
                                     {L::kRowWidth, L::ListHeight()});
  viewport->_pivot = {0, 1};
  const std::size_t count = Trophies::All().size();
  // There is no gap after the last row, so one is taken off: three rows need three heights and two
  // gaps. Without this the list would scroll past its end by one gap.
  const float contentHeight = (L::kRowHeight + L::kRowGap) * static_cast<float>(count) - L::kRowGap;
  RectTransform* content = MakeRect("Content", viewport->gameObject(), {}, {L::kRowWidth, contentHeight});
  // The same top-left pivot as the viewport, so at position zero the first row lies at the top of
  // the visible area.
  content->_pivot = {0, 1};
  auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
  scroll->_content = content;
  // One step moves the list by exactly one row and its gap.
  scroll->_scrollStep = L::kRowHeight + L::kRowGap;

  auto* room = listRoot->gameObject()->AddComponent<UITrophies>();
  // Item i stands for trophy i of Trophies::All(), the same index BuildRow used for its place and
  // name.
  for (std::size_t i = 0; i < count; ++i) room->_items.emplace_back(BuildRow(content->gameObject(), i));
  room->_textSummary = summary;
  room->_imageSummaryFill = summaryFill;
  back->_onClick.AddFor(room, [room] { room->OnClickBack(); });

  // The keyboard: Enter takes the back button, the arrows and page keys scroll, Escape goes back.
  auto* focus = canvas->AddComponent<FocusScope>();
  focus->_defaultButton = back;
  // Up and Down would otherwise move the focus between buttons instead of the list.
  focus->_arrowsMoveFocus = false;
  focus->_onBack.AddFor(room, [room] { room->OnClickBack(); });
}

}  // namespace

void RegisterTrophiesScene() { SceneManager::Register("Trophies", BuildTrophiesScene); }

}  // namespace wf
