/*
 * Builds the stats screen in one pass on a 720 by 1280 canvas and registers that builder under the
 * name "Stats". The UIStats component is created near the start, because the parts made after it
 * store themselves in its fields and send their clicks to its methods. Texts for figures start
 * empty: this code settles places, sizes and wiring, and UIStats holds the handles through which
 * they can be filled. The chart buttons, heat keys and totals are tied to UIStats by array index,
 * so their order is part of the contract.
 */
#include "app/scenes/StatsScene.h"

#include <array>
#include <string>
#include <string_view>

#include "app/scenes/BannerTipsBuild.h"
#include "platform/Chart.h"
#include "platform/Scene.h"
#include "platform/UiBuild.h"
#include "screens/UIStats.h"

namespace wf {
namespace {

constexpr Color kBackground = Color::Hex(0x171b29);
constexpr Color kPanel = Color::Hex(0x1e2435);
constexpr Color kText = Color::Hex(0xe8ecf4);
constexpr Color kDim = Color::Hex(0x8d96ab);
constexpr Color kAccent = Color::Hex(0xffd36e);
constexpr Color kButton = Color::Hex(0x3a4560);

// Canvas y of each part, top to bottom.
constexpr float kHeaderY = 110;
constexpr float kTabsY = 208;
// The chart's backing and the chart itself both take their box from these two: 320 high, centred
// on y 406.
constexpr float kChartTop = 246, kChartBottom = 566;
constexpr float kNoteY = 588;
constexpr float kHeatCaptionY = 632;
// Three rows end at 660 + 2 * 72 + 64 = 868, clear of the detail text, whose 34-high box starts at
// 883.
constexpr float kKeyTop = 660;  // the first key row's top
// Keys repeat every 70 units across and 72 down. The top row ends at 13 + 9 * 70 + 64 = 707,
// leaving the same 13 on the right as on the left, so a wider key or gap soon pushes P off the
// canvas.
constexpr float kKeyWidth = 64, kKeyHeight = 64, kKeyGap = 6, kRowGap = 8;
constexpr float kDetailY = 900;
constexpr float kListsCaptionY = 944;
constexpr float kListsTop = 966, kListsBottom = 1168;
constexpr float kTotalsY = 1222;

// The on-screen keyboard's rows, each from the same left edge as the typing panel's.
constexpr std::array<std::string_view, 3> kRows{"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Indexed by the same row number as kRows, so a row added or moved there needs its left edge
// changed here too.
constexpr std::array<float, 3> kRowLeft{13, 48, 121};

// The label box is narrowed by 10 on each side to keep words off the button's rounded picture
// edge, and best fit shrinks long wording down to size 14. Callers that change the label later,
// such as the filter and range buttons, rely on this.
Button* MakeFlatButton(const std::string& i_name, GameObject* i_parent, Vec3 i_pos, Vec2 i_size, const std::string& i_label,
                       int i_fontSize) {
  Button* b = ui::MakeButton(i_name, i_parent, i_pos, i_size, i_label, i_fontSize, kButton, "Pictures/button");
  b->gameObject()->GetComponent<Image>()->_slice = 20;
  if (GameObject* label = b->gameObject()->FindChild("Label")) {
    label->GetComponent<RectTransform>()->SetSize({i_size.x - 20, i_size.y});
    Text* t = label->GetComponent<Text>();
    t->_bestFit = true;
    t->_minSize = 14;
  }
  return b;
}

// MakeText is given a box's centre, so the edge is moved by half the width: right-aligned at 700
// with width 480, the centre is 460 and the box runs from 220 to 700. Any alignment other than
// MiddleRight treats i_x as the left edge.
Text* Caption(const std::string& i_name, GameObject* i_parent, float i_x, float i_y, float i_width, const std::string& i_text,
              TextAnchor i_align = TextAnchor::MiddleLeft) {
  // i_x is the caption's left edge, or its right edge when it is right-aligned.
  const float centre = i_align == TextAnchor::MiddleRight ? i_x - i_width / 2 : i_x + i_width / 2;
  return ui::MakeText(i_name, i_parent, ui::FromTopLeft(centre, i_y), {i_width, 30}, i_text, 22, kDim, i_align);
}

void BuildStatsScene() {
  using namespace ui;
  EnsureBannerTips();
  GameObject* canvas = MakeCanvas("Canvas");
  MakeImage("Background", canvas, {}, {720, 1280}, kBackground);
  auto* stats = GameObject::Create("UIStats", canvas)->AddComponent<UIStats>();

  // The header: back on the left, the title, the filter on the right as on the records screen.
  Image* header = MakeImage("Header", canvas, FromTopLeft(360, kHeaderY), {720, 120}, kPanel, "Pictures/white");
  Text* title = MakeText("TextTitle", header->gameObject(), {}, {360, 100}, "STATS", 60, kAccent);
  title->_outline = true;
  title->_outlineColor = Color::Hex(0x5a3c00, 0.8f);
  Button* back = MakeButton("ButtonBack", canvas, FromTopLeft(76, kHeaderY), {92, 92}, "", 0, kButton, "Pictures/button");
  back->gameObject()->GetComponent<Image>()->_slice = 24;
  MakeImage("Icon", back->gameObject(), {}, {56, 56}, Color::White(), "Pictures/icon_back");
  back->_onClick.AddFor(stats, [stats] { stats->OnClickBack(); });
  Button* filter = MakeFlatButton("ButtonFilter", canvas, FromTopLeft(626, kHeaderY), {148, 72}, "ALL", 24);
  filter->_onClick.AddFor(stats, [stats] { stats->OnClickFilter(); });
  // UIStats keeps the label, not the button, since the wording is what changes with the choice.
  // With no "Label" child the field is left as it was.
  if (GameObject* label = filter->gameObject()->FindChild("Label")) stats->_textFilter = label->GetComponent<Text>();

  // The chart's choices: what it shows, and over how many games.
  const std::array<std::pair<const char*, const char*>, 3> metrics{
      {{"ButtonChartScore", "SCORE"}, {"ButtonChartSpeed", "SPEED"}, {"ButtonChartAccuracy", "ACCURACY"}}};
  // The position in the list is the number OnClickMetric receives and the slot in _imageMetric, so
  // reordering the entries changes what each button means to UIStats.
  for (std::size_t i = 0; i < metrics.size(); ++i) {
    // Centres fall at 96, 246 and 396; the last button ends at 466, well short of the range
    // button, which starts at 552.
    Button* b = MakeFlatButton(metrics[i].first, canvas, FromTopLeft(96 + 150 * static_cast<float>(i), kTabsY), {140, 54},
                               metrics[i].second, 24);
    b->_onClick.AddFor(stats, [stats, i] { stats->OnClickMetric(static_cast<int>(i)); });
    stats->_imageMetric[i] = b->gameObject()->GetComponent<Image>();
  }
  Button* range = MakeFlatButton("ButtonChartRange", canvas, FromTopLeft(626, kTabsY), {148, 54}, "LAST 50", 24);
  range->_onClick.AddFor(stats, [stats] { stats->OnClickRange(); });
  if (GameObject* label = range->gameObject()->FindChild("Label")) stats->_textRange = label->GetComponent<Text>();

  const float chartHeight = kChartBottom - kChartTop;
  MakeImage("ChartBack", canvas, FromTopLeft(360, (kChartTop + kChartBottom) / 2), {696, chartHeight}, Color::Hex(0x1b2030),
            "Pictures/white");
  // The chart gets an object of its own with the same box as the backing, made after it so that
  // the lines lie over the fill.
  RectTransform* chartRect = MakeRect("Chart", canvas, FromTopLeft(360, (kChartTop + kChartBottom) / 2), {696, chartHeight});
  auto* chart = chartRect->gameObject()->AddComponent<Chart>();
  chart->_pointSprite = "Pictures/slider_handle";
  chart->_marginTop = 26;
  stats->_chart = chart;
  Text* note = MakeText("TextChartNote", canvas, FromTopLeft(360, kNoteY), {696, 30}, "", 22, kDim);
  note->_bestFit = true;
  note->_minSize = 14;
  stats->_textChartNote = note;

  // The heatmap: the keyboard's keys, tinted by their mean time, each with its miss bar.
  Caption("CaptionHeatmap", canvas, 20, kHeatCaptionY, 400, "LETTER TIMES");
  stats->_textHeatLegend = Caption("TextHeatLegend", canvas, 700, kHeatCaptionY, 480, "", TextAnchor::MiddleRight);
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    for (std::size_t k = 0; k < kRows[row].size(); ++k) {
      const char c = kRows[row][k];
      // Keys are made in keyboard order but stored in alphabet order: Q is made first and goes to
      // slot 16. The rows hold each letter from A to Z once, so slots 0 to 25 all get filled;
      // dropping a letter would leave its slot unset.
      const auto letter = static_cast<std::size_t>(c - 'A');
      // The left edge plus half a key gives the centre FromTopLeft is passed: W, at row 0 and k 1,
      // lands on 13 + 70 + 32 = 115.
      const float x = kRowLeft[row] + static_cast<float>(k) * (kKeyWidth + kKeyGap) + kKeyWidth / 2;
      const float y = kKeyTop + static_cast<float>(row) * (kKeyHeight + kRowGap) + kKeyHeight / 2;
      // The mark of the key whose numbers show: a gold edge round it, under the key.
      Image* ring = MakeImage(std::string("KeySelected_") + c, canvas, FromTopLeft(x, y), {kKeyWidth + 10, kKeyHeight + 10},
                              kAccent, "Pictures/white");
      // Hidden until a key is chosen. The ring reaches 5 units past its key on each side, within
      // the 6-unit gap, so it never touches the next key in the row.
      ring->gameObject()->SetActive(false);
      Button* key = MakeButton(std::string("ButtonHeatKey_") + c, canvas, FromTopLeft(x, y), {kKeyWidth, kKeyHeight}, "", 0,
                               Color::Hex(0x4a5370), "Pictures/key");
      key->gameObject()->GetComponent<Image>()->_slice = 14;
      GameObject* ko = key->gameObject();
      MakeText("Letter", ko, {0, 4, 0}, {kKeyWidth, kKeyHeight - 16}, std::string(1, c), 34, Color::Hex(0x1b2030));
      // The miss bar along the key's foot: its share of the letter's words missed at it.
      Image* missBack = MakeImage("MissBack", ko, {0, -kKeyHeight / 2 + 9, 0}, {kKeyWidth - 16, 7}, Color(0, 0, 0, 0.35f),
                                  "Pictures/white");
      Image* miss = MakeImage("Miss", missBack->gameObject(), {}, {kKeyWidth - 16, 7}, Color::Hex(0xb0141e), "Pictures/white");
      // With a horizontal fill the bar can show part of its 48 units while its rectangle stays the
      // same size as the dark strip behind it.
      miss->_fillMethod = FillMethod::Horizontal;
      stats->_imageKey[letter] = key->gameObject()->GetComponent<Image>();
      stats->_imageMiss[letter] = miss;
      stats->_objKeySelected[letter] = ring->gameObject();
      // The letter is captured by value, as the loop variable is gone by the time a key is
      // pressed. The number passed on is the same alphabet slot used for the arrays above.
      key->_onClick.AddFor(stats, [stats, letter] { stats->OnClickKey(static_cast<int>(letter)); });
    }
  }
  Text* detail = MakeText("TextKeyDetail", canvas, FromTopLeft(360, kDetailY), {696, 34}, "", 24, kText);
  detail->_bestFit = true;
  detail->_minSize = 14;
  stats->_textKeyDetail = detail;

  // Beside each other: the slowest letters and the most-missed words.
  const float listsHeight = kListsBottom - kListsTop;
  // Eight units taller than the list area, so it runs from 962 to 1172 and leaves a small rim
  // above and below the texts.
  MakeImage("ListsBack", canvas, FromTopLeft(360, (kListsTop + kListsBottom) / 2), {696, listsHeight + 8}, Color::Hex(0x1b2030),
            "Pictures/white");
  Caption("CaptionSlowest", canvas, 24, kListsCaptionY, 300, "SLOWEST LETTERS");
  Caption("CaptionMissed", canvas, 270, kListsCaptionY, 430, "MOST-MISSED WORDS");
  Text* slowest = MakeText("TextSlowest", canvas, FromTopLeft(130, (kListsTop + kListsBottom) / 2), {220, listsHeight - 12}, "",
                           26, kText, TextAnchor::UpperLeft);
  stats->_textSlowest = slowest;
  // Ten words in two columns of five.
  for (std::size_t i = 0; i < 2; ++i) {
    Text* missed = MakeText("TextMissed" + std::to_string(i + 1), canvas,
                            FromTopLeft(270 + 110 + 220 * static_cast<float>(i), (kListsTop + kListsBottom) / 2),
                            {216, listsHeight - 12}, "", 26, kText, TextAnchor::UpperLeft);
    missed->_bestFit = true;
    missed->_minSize = 16;
    stats->_textMissed[i] = missed;
  }
  // The rule at 252 stands between the slowest letters, whose box ends at 240, and the first word
  // column, which starts at 272.
  MakeImage("ListsRule", canvas, FromTopLeft(252, (kListsTop + kListsBottom) / 2), {2, listsHeight - 16}, Color(1, 1, 1, 0.1f),
            "Pictures/white");

  // The totals in a row of tiles.
  const std::array<const char*, 6> totals{"GAMES", "HOURS", "LETTERS", "BEST CHAIN", "TOP LEVEL", "STREAK"};
  // The tile's position is also its slot in _textTotals, so a caption moved in the list must move
  // together with the figure UIStats writes there.
  for (std::size_t i = 0; i < totals.size(); ++i) {
    // Tiles are 110 wide with a 6-unit gap: centres run from 70 to 650, and the row spans 15 to
    // 705.
    const float x = 12 + 58 + 116 * static_cast<float>(i);
    MakeImage(std::string("Tile") + totals[i], canvas, FromTopLeft(x, kTotalsY), {110, 84}, kPanel, "Pictures/white");
    Text* value = MakeText(std::string("TextTotal") + std::to_string(i), canvas, FromTopLeft(x, kTotalsY - 12), {104, 44}, "", 32,
                           kAccent);
    value->_bestFit = true;
    value->_minSize = 16;
    Text* cap = MakeText(std::string("Caption") + std::to_string(i), canvas, FromTopLeft(x, kTotalsY + 24), {104, 26}, totals[i],
                         17, kDim);
    cap->_bestFit = true;
    cap->_minSize = 12;
    stats->_textTotals[i] = value;
  }

  // The keyboard: Tab and the arrows go over the buttons and keys, Escape goes back.
  auto* focus = canvas->AddComponent<FocusScope>();
  focus->_defaultButton = back;
  focus->_onBack.AddFor(stats, [stats] { stats->OnClickBack(); });
}

}  // namespace

// Only hands the builder over; no object of the screen is made by this call.
void RegisterStatsScene() { SceneManager::Register("Stats", BuildStatsScene); }

}  // namespace wf
