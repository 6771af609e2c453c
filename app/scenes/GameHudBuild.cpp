#include "app/scenes/GameHudBuild.h"

#include "app/scenes/TypingPanelBuild.h"

#include "platform/UiBuild.h"
#include "screens/PanelClockIcon.h"
#include "screens/UIGameLevelUp.h"
#include "screens/UIGameMenuBar.h"
#include "screens/UIGameMessage.h"
#include "screens/UIItemGauge.h"
#include "screens/UIPanelCombo.h"
#include "screens/UIPanelRotate.h"
#include "screens/UIPanelScore.h"
#include "screens/UIStartCountdown.h"

namespace wf {

namespace {

// The top bar: between the 50-unit banner strip and the board (top-left canvas units, y down).
constexpr float kBarTop = 52, kBarBottom = 128;
constexpr float kBarCentreY = (kBarTop + kBarBottom) / 2;
constexpr float kUpperRowY = 74;   // labels
constexpr float kLowerRowY = 109;  // bars under them

// The score label holds two lines (the score, and the best at its fixed size 38); it is built
// at twice its drawn size and halved, so both lines fit the bar's height.
constexpr float kScoreScale = 0.5f;
constexpr int kScoreFontSize = 60;

// Where the pop-ups go: on the ends of the typed-line bar, between the board and the keys,
// where the player looks while typing and no word is. The typed word is centred on the bar, so
// its ends are free for all but the longest lines. The left end says what happens (the
// messages, the level-up); the right end counts (the start countdown, the points, the combo).
// They end above the fuse along the bar's lower edge, whose draining end is on the left.
constexpr float kPopupTop = kTypedBarTop + 5, kPopupBottom = kTypedBarBottom - 20;
constexpr float kPopupY = (kPopupTop + kPopupBottom) / 2;
constexpr float kPopupHeight = kPopupBottom - kPopupTop;
constexpr float kLeftPopupX = kTypedBarLeft + 100, kLeftPopupWidth = 188;
constexpr float kCountdownX = kTypedBarRight - 96;
constexpr float kScoreX = kTypedBarRight - 134, kComboX = kTypedBarRight - 46;
constexpr Color kPopupPlate = Color::Hex(0x1c202e, 0.94f);  // the bar's own colour: what it covers is hidden

constexpr Color kBarColor = Color::Hex(0x262e45);
constexpr Color kTrackColor = Color::Hex(0x11151f);
constexpr Color kCaptionColor = Color::Hex(0x9fa8c0);

// A display bar: a slider nobody drags, without a handle.
Slider* MakeBar(const std::string& i_name, GameObject* i_parent, float i_x, float i_width, Color i_fill) {
  Slider* s = ui::MakeSlider(i_name, i_parent, ui::FromTopLeft(i_x, kLowerRowY), {i_width, 10}, 0, 1, 0);
  s->_interactable = false;
  if (Image* track = s->gameObject()->GetComponent<Image>()) track->_color = kTrackColor;
  if (GameObject* fill = s->gameObject()->FindChild("Fill"))
    if (Image* img = fill->GetComponent<Image>()) img->_color = i_fill;
  // A bar has no handle: gone rather than hidden, so no frame spends time on it.
  if (GameObject* handle = s->gameObject()->FindChild("Handle")) handle->Destroy();
  return s;
}

Text* MakeLabel(const std::string& i_name, GameObject* i_parent, float i_x, float i_width, int i_size, Color i_color) {
  Text* t = ui::MakeText(i_name, i_parent, ui::FromTopLeft(i_x, kUpperRowY), {i_width, 36}, "", i_size, i_color);
  t->_outline = true;
  t->_outlineColor = Color::Hex(0x0b0e16, 0.8f);
  return t;
}

// A small caption beside a figure of the bar, for a newcomer to read what it counts.
Text* MakeCaption(const std::string& i_name, GameObject* i_parent, float i_x, float i_width, const std::string& i_text) {
  Text* t = ui::MakeText(i_name, i_parent, ui::FromTopLeft(i_x, kLowerRowY), {i_width, 20}, i_text, 13, kCaptionColor,
                         TextAnchor::MiddleLeft);
  return t;
}

}  // namespace

GameHudParts BuildGameTopBar(GameObject* i_canvas) {
  using namespace ui;
  Image* back = MakeImage("UIGameMenuBar", i_canvas, FromTopLeft(360, kBarCentreY), {712, kBarBottom - kBarTop}, kBarColor,
                          "Pictures/panel");
  back->_slice = 18;
  GameObject* root = back->gameObject();
  auto* bar = root->AddComponent<UIGameMenuBar>();

  // The menu button at the left end; Escape is the keyboard's menu key, so focus never goes here.
  Button* menu = MakeButton("ButtonMenu", i_canvas, FromTopLeft(38, kBarCentreY), {54, 54}, "", 10, Color::White(),
                            "Pictures/icon_menu");
  menu->_navigable = false;
  if (GameObject* label = menu->gameObject()->FindChild("Label")) label->Destroy();  // the icon says it all
  menu->_onClick.AddFor(bar, [bar] { bar->OnClickMenu(); });

  // Level and its progress.
  bar->_textLevel = MakeLabel("TextLevel", i_canvas, 128, 120, 28, Color::Hex(0x90caf9));
  MakeCaption("CaptionLevel", i_canvas, 95, 50, "LEVEL");
  bar->_sliderLevel = MakeBar("SliderLevel", i_canvas, 155, 62, Color::Hex(0x64b5f6));

  // The score with the best under it.
  Text* score = MakeText("TextScore", i_canvas, FromTopLeft(286, kBarCentreY), {190 / kScoreScale, 74 / kScoreScale}, "0",
                         kScoreFontSize, Color::White());
  score->_outline = true;
  score->_outlineWidth = 3;
  score->gameObject()->_localScale = {kScoreScale, kScoreScale, 1};
  bar->_textScore = score;
  // The small number under the score is the best score.
  bar->_textBestCaption = MakeCaption("CaptionBest", i_canvas, 222, 40, "BEST");

  // Typing speed, and the item gauge under it with an item's icon to say what fills.
  bar->_textSpeed = MakeLabel("TextSpeed", i_canvas, 446, 130, 30, Color::Hex(0xffe082));
  // A burst of typing at the start of a game reads four figures: it shrinks rather than run into
  // the clock.
  bar->_textSpeed->_bestFit = true;
  bar->_textSpeed->_minSize = 20;
  MakeCaption("CaptionItem", i_canvas, 403, 36, "ITEM");
  MakeImage("ItemGaugeIcon", i_canvas, FromTopLeft(434, kLowerRowY), {18, 18}, Color::White(), "Pictures/item_boomarea");
  Image* track = MakeImage("UIItemGauge", i_canvas, FromTopLeft(476, kLowerRowY), {60, 10}, kTrackColor);
  track->gameObject()->AddComponent<UIItemGauge>();
  Image* gauge = MakeImage("ImageItemGauge", track->gameObject(), {}, {60, 10}, Color::Hex(0xffb74d), "Pictures/white");
  gauge->_fillMethod = FillMethod::Horizontal;
  gauge->_fillAmount = 0;
  bar->_imageItemGauge = gauge;

  // Time left, with the clock that shakes through the last ten seconds.
  GameObject* clockHolder = GameObject::Create("PanelClockIcon", i_canvas);
  clockHolder->_localPosition = FromTopLeft(540, kUpperRowY);
  Image* clock = MakeImage("TrClockIcon", clockHolder, {}, {30, 30}, Color::White(), "Pictures/clock");
  clockHolder->AddComponent<PanelClockIcon>()->_trClockIcon = clock->gameObject();
  bar->_textTime = MakeLabel("TextTime", i_canvas, 606, 96, 30, Color::White());
  bar->_sliderTime = MakeBar("SliderTime", i_canvas, 590, 120, Color::Hex(0x81c784));

  // A developer's button: one area blast at the centre of the screen.
  Button* test = MakeButton("ButtonTest", i_canvas, FromTopLeft(686, kBarCentreY), {34, 34}, "", 10, Color(1, 1, 1, 0.6f),
                            "Pictures/item_boomarea");
  if (GameObject* label = test->gameObject()->FindChild("Label")) label->Destroy();
  test->_navigable = false;
  test->_onClick.AddFor(bar, [bar] { bar->OnClickTest(); });

  return {bar};
}

GamePopupParts BuildGamePopups(GameObject* i_canvas) {
  using namespace ui;
  GamePopupParts parts;

  // The board's start countdown.
  Text* countdown = MakeText("TextCountdown", i_canvas, FromTopLeft(kCountdownX, kPopupY), {150, kPopupHeight}, "", 50,
                             Color::Hex(0xffd54f, 0.95f));
  countdown->_outline = true;
  countdown->_outlineWidth = 3;
  countdown->_outlineColor = Color::Hex(0x1a1200, 0.6f);
  GameObject* countdownHolder = GameObject::Create("UIStartCountdown", i_canvas);
  countdownHolder->AddComponent<UIStartCountdown>()->_textCountdown = countdown;

  // The message line, on a plate of the bar's colour.
  const Vec2 leftSize{kLeftPopupWidth, kPopupHeight};
  Image* band = MakeImage("UIGameMessage", i_canvas, FromTopLeft(kLeftPopupX, kPopupY), leftSize, kPopupPlate);
  Text* message = MakeText("TextMessage", band->gameObject(), {}, {leftSize.x - 12, leftSize.y}, "", 34, Color(1, 1, 1, 0.95f));
  message->_bestFit = true;
  message->_minSize = 20;
  message->_outline = true;
  message->_outlineWidth = 2;
  message->_outlineColor = Color::Hex(0x0b0e16, 0.7f);
  auto* line = band->gameObject()->AddComponent<UIGameMessage>();
  line->_textMessage = message;
  parts.message = line;

  // The level-up banner grows in as it shows, over the message's place: the top bar stays in view.
  RectTransform* banner = MakeRect("UIGameLevelUp", i_canvas, FromTopLeft(kLeftPopupX, kPopupY), leftSize);
  GameObject* bannerRoot = banner->gameObject();
  bannerRoot->AddComponent<UIGameLevelUp>();
  MakeImage("Plate", bannerRoot, {}, leftSize, Color::Hex(0x5c3d99, 0.97f));
  Text* levelUp = MakeText("TextLevelUp", bannerRoot, {}, {leftSize.x - 12, leftSize.y}, "LEVEL UP!", 34, Color::Hex(0xffe082));
  levelUp->_bestFit = true;
  levelUp->_minSize = 20;
  levelUp->_outline = true;
  levelUp->_outlineWidth = 2;
  levelUp->_outlineColor = Color::Hex(0x2a1650, 0.8f);
  auto* rotate = bannerRoot->AddComponent<UIPanelRotate>();
  rotate->_trRoot = bannerRoot;
  rotate->_rot = 0;  // a banner grows in without turning
  rotate->_scaleDelay = 0;
  rotate->_scaleRate = 0.25f;
  bannerRoot->SetActive(false);
  parts.levelUp = bannerRoot;

  // The combo pop-up. Its size grows with the combo (70 + twice the combo), so it is built at
  // twice its drawn size and halved: a big combo still fits the bar's height.
  constexpr float kComboScale = 0.5f;
  const Vec2 comboSize{84 / kComboScale, kPopupHeight / kComboScale};
  RectTransform* comboRoot = MakeRect("UIPanelCombo", i_canvas, FromTopLeft(kComboX, kPopupY), comboSize);
  comboRoot->gameObject()->_localScale = {kComboScale, kComboScale, 1};
  // The glow turns: its corners stay inside the bar at every angle.
  Image* comboGlow = MakeImage("RtGlow", comboRoot->gameObject(), {}, {80, 80}, Color::Hex(0xff8a65, 0.35f), "Pictures/glow");
  Text* comboText = MakeText("TextCombo", comboRoot->gameObject(), {}, comboSize, "", 72, Color::Hex(0xff8a65));
  comboText->_bestFit = true;
  comboText->_minSize = 40;
  comboText->_outline = true;
  comboText->_outlineWidth = 4;
  comboText->_outlineColor = Color::Hex(0x2b0d00, 0.7f);
  auto* combo = comboRoot->gameObject()->AddComponent<UIPanelCombo>();
  combo->_objRoot = comboRoot->gameObject();
  combo->_rtRoot = comboRoot;
  combo->_rtGlow = comboGlow->gameObject()->GetComponent<RectTransform>();
  combo->_textCombo = comboText;
  parts.combo = combo;

  // The score pop-up, beside the combo.
  const Vec2 scoreSize{100, kPopupHeight};
  RectTransform* scoreRoot = MakeRect("UIPanelScore", i_canvas, FromTopLeft(kScoreX, kPopupY), scoreSize);
  Image* glow0 = MakeImage("RtGlow0", scoreRoot->gameObject(), {}, {44, 44}, Color::Hex(0xfff176, 0.3f), "Pictures/glow");
  Image* glow1 = MakeImage("RtGlow1", scoreRoot->gameObject(), {}, {34, 34}, Color::Hex(0xffffff, 0.18f), "Pictures/glow");
  Text* shadow = MakeText("TextScoreShadow", scoreRoot->gameObject(), {2, -2, 0}, scoreSize, "", 40, Color::Hex(0x000000, 0.45f));
  Text* scoreText = MakeText("TextScore", scoreRoot->gameObject(), {}, scoreSize, "", 40, Color::Hex(0xfff176, 0.95f));
  for (Text* t : {shadow, scoreText}) {
    t->_bestFit = true;
    t->_minSize = 24;
  }
  scoreText->_outline = true;
  scoreText->_outlineColor = Color::Hex(0x3a2a00, 0.8f);
  auto* score = scoreRoot->gameObject()->AddComponent<UIPanelScore>();
  score->_objRoot = scoreRoot->gameObject();
  score->_rtRoot = scoreRoot;
  score->_textScore = scoreText;
  score->_textScoreShadow = shadow;
  score->_rtGlow = {glow0->gameObject()->GetComponent<RectTransform>(), glow1->gameObject()->GetComponent<RectTransform>()};
  parts.score = score;

  return parts;
}

}  // namespace wf
