#include "app/scenes/TitleScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/scenes/BannerTipsBuild.h"
#include "app/scenes/SavesNotKept.h"
#include "app/script/ServerCommands.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/UiBuild.h"
#include "platform/services/HttpGameServices.h"
#include "screens/UITitle.h"
#include "screens/UITitleSetting.h"

namespace wf {
namespace {

constexpr Color kBackground = Color::Hex(0x171b29);
constexpr Color kInk = Color::Hex(0xe8ecf5);
constexpr Color kDim = Color::Hex(0x8e98b3);
constexpr Color kGold = Color::Hex(0xffd54f);
constexpr Color kOutline = Color(0.05f, 0.05f, 0.1f, 0.9f);
constexpr Color kPlateFill = Color::Hex(0x262d3b);

// The logo: the name spelt on word blocks in two rows, each block a little tilted, on a plate.
constexpr float kLogoBlock = 132, kLogoGap = 14;
constexpr float kLogoRow1 = 250, kLogoRow2 = 400;  // block centres, canvas y
constexpr int kLogoFontSize = 96;
constexpr std::array<const char*, 8> kLogoColours{"red", "orange", "yellow", "green", "blue", "purple", "red", "orange"};
constexpr std::array<float, 8> kLogoTilt{-5, 3, -2, 4, 4, -3, 2, -4};

constexpr float kTaglineY = 545;
constexpr float kStartY = 690;
constexpr Vec2 kStartSize{460, 140};

// Under START, a row of the other ways to play and to look back: the day's board (its label
// carries the streak of days in a row), practice and the stats.
constexpr float kModeRowY = 830;
constexpr Vec2 kModeButton{206, 90};
constexpr float kModeStep = 220;

// The row of round icon buttons, each with its caption under it.
constexpr float kIconY = 960;
constexpr float kIconSize = 128;
constexpr float kIconStep = 170;
constexpr float kCaptionGap = 92;  // from the icon's centre to its caption's

// The desktop's QUIT, small and quiet under the icon row, with the keys' hint below it.
constexpr float kQuitY = 1142;
constexpr Vec2 kQuitSize{220, 76};
constexpr float kHintY = 1200, kHintWithQuitY = 1234;

// The settings panel (canvas y of each part).
constexpr float kPanelTop = 200, kPanelBottom = 1150;
constexpr float kPanelWidth = 620;
constexpr float kPanelTitleY = 280;
constexpr std::array<float, 2> kRowY{440, 580};
constexpr float kRowHeight = 124;
constexpr float kIconX = 140;
constexpr float kSliderLeft = 220, kSliderRight = 600;
constexpr float kMarksY = 715;
constexpr float kVersionY = 786, kServerY = 830;
constexpr float kResetY = 915, kCloseY = 1030;
constexpr Vec2 kPanelButton{420, 100};
constexpr Vec2 kSwitchButton{460, 84};
constexpr float kPanelHintY = 1112;

Text* Label(const std::string& i_name, GameObject* i_parent, Vec3 i_pos, Vec2 i_size, const std::string& i_text, int i_fontSize,
            Color i_color = kInk, TextAnchor i_align = TextAnchor::MiddleCenter) {
  Text* t = ui::MakeText(i_name, i_parent, i_pos, i_size, i_text, i_fontSize, i_color, i_align);
  t->_outline = true;
  t->_outlineColor = kOutline;
  return t;
}

// A button on the nine-slice button picture, its label outlined.
Button* MakeBigButton(const std::string& i_name, GameObject* i_parent, Vec3 i_pos, Vec2 i_size, const std::string& i_label,
                      int i_fontSize, Color i_color) {
  // Under the face, a fill of its colour: a renderer that leaves a hairline between the
  // picture's nine slices shows the button's colour there, not the screen behind.
  const float slice = std::min(30.0f, i_size.y * 0.3f);
  ui::MakeImage(i_name + "Fill", i_parent, {i_pos.x, i_pos.y + i_size.y * 0.08f, 0}, {i_size.x - slice, i_size.y * 0.7f}, i_color,
                "Pictures/white");
  Button* b = ui::MakeButton(i_name, i_parent, i_pos, i_size, i_label, i_fontSize, i_color, "Pictures/button");
  Image* face = b->gameObject()->GetComponent<Image>();
  face->_slice = slice;
  if (GameObject* label = b->gameObject()->FindChild("Label")) {
    Text* t = label->GetComponent<Text>();
    t->_outline = true;
    t->_outlineColor = kOutline;
    t->_outlineWidth = 3;
  }
  return b;
}

// A plate on the panel picture, over an opaque fill: the picture's middle lets the screen
// behind show through.
Image* MakePlate(const std::string& i_name, GameObject* i_parent, Vec3 i_pos, Vec2 i_size) {
  ui::MakeImage(i_name + "Fill", i_parent, i_pos, {i_size.x - 12, i_size.y - 12}, kPlateFill, "Pictures/white");
  Image* plate = ui::MakeImage(i_name, i_parent, i_pos, i_size, Color::White(), "Pictures/panel");
  plate->_slice = 28;
  return plate;
}

void BuildLogo(GameObject* i_canvas) {
  const float plateHeight = kLogoRow2 - kLogoRow1 + kLogoBlock + 70;
  MakePlate("LogoPlate", i_canvas, ui::FromTopLeft(360, (kLogoRow1 + kLogoRow2) / 2),
            {4 * kLogoBlock + 3 * kLogoGap + 80, plateHeight});
  const std::string name = "WORDFUSE";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const float row = i < 4 ? kLogoRow1 : kLogoRow2;
    const float col = static_cast<float>(i % 4);
    const float x = 360 + (col - 1.5f) * (kLogoBlock + kLogoGap);
    Image* block = ui::MakeImage(std::string("Logo") + name[i], i_canvas, ui::FromTopLeft(x, row), {kLogoBlock, kLogoBlock},
                                 Color::White(), std::string("Pictures/block_") + kLogoColours[i]);
    block->gameObject()->_localRotation = kLogoTilt[i];
    Text* letter = Label("Letter", block->gameObject(), {0, 4, 0}, {kLogoBlock, kLogoBlock}, std::string(1, name[i]),
                         kLogoFontSize, Color::White());
    letter->_outlineWidth = 4;
  }
}

// A round icon button with its caption; the picture sits on a coloured disc.
Button* MakeIconButton(const std::string& i_name, GameObject* i_canvas, float i_x, const std::string& i_icon,
                       const std::string& i_caption, Color i_disc) {
  Button* b = MakeBigButton(i_name, i_canvas, ui::FromTopLeft(i_x, kIconY), {kIconSize, kIconSize}, "", 0, i_disc);
  ui::MakeImage("Icon", b->gameObject(), {}, {kIconSize - 44, kIconSize - 44}, Color::White(), "Pictures/" + i_icon);
  Label("Caption", i_canvas, ui::FromTopLeft(i_x, kIconY + kCaptionGap), {kIconStep, 40}, i_caption, 26, kDim);
  return b;
}

Vec3 PanelPoint(float i_x, float i_y) { return ui::FromTopLeft(i_x, i_y); }

UITitleSetting* BuildSettingPanel(GameObject* i_canvas) {
  // The dim backdrop over the whole canvas is the panel's root: it takes the presses that miss
  // the panel, so nothing under it reacts.
  Image* backdrop = ui::MakeImage("UITitleSetting", i_canvas, {}, {720, 1280}, Color(0, 0, 0, 0.65f), "Pictures/white");
  backdrop->_raycastTarget = true;
  GameObject* root = backdrop->gameObject();

  MakePlate("SettingPlate", root, PanelPoint(360, (kPanelTop + kPanelBottom) / 2), {kPanelWidth, kPanelBottom - kPanelTop});
  Label("TitleSettings", root, PanelPoint(360, kPanelTitleY), {kPanelWidth, 80}, "SETTINGS", 56, kGold)->_outlineWidth = 3;
  ui::MakeImage("TitleRule", root, PanelPoint(360, kPanelTitleY + 50), {kPanelWidth - 120, 3}, Color::Hex(0x3a4360),
                "Pictures/white");

  auto* setting = root->AddComponent<UITitleSetting>();
  setting->_sprBGM = {"Pictures/icon_bgm", "Pictures/icon_bgm_off"};
  setting->_sprSFX = {"Pictures/icon_sfx", "Pictures/icon_sfx_off"};

  const std::array<const char*, 2> sliderNames{"SliderBGM", "SliderSFX"};
  const std::array<const char*, 2> captions{"MUSIC", "EFFECTS"};
  const std::array<std::string, 2> icons{setting->_sprBGM[0], setting->_sprSFX[0]};
  for (std::size_t i = 0; i < 2; ++i) {
    const float y = kRowY[i];
    // The row is a keyboard stop of its own, under the slider (which takes the presses on it);
    // it shows its focus as the lit band below, not as a ring.
    Button* rowButton = ui::MakeRect(std::string("ButtonRow") + (i == 0 ? "Music" : "Effects"), root, PanelPoint(360, y),
                                     {kPanelWidth - 40, kRowHeight})
                            ->gameObject()
                            ->AddComponent<Button>();
    rowButton->_showsRing = false;
    setting->_buttonRow[i] = rowButton;
    // The mark of the row the arrow keys move: a lit band behind it.
    Image* focus = ui::MakeImage("ObjRowFocus" + std::to_string(i), root, PanelPoint(360, y), {kPanelWidth - 40, kRowHeight},
                                 Color(1, 0.84f, 0.31f, 0.13f), "Pictures/white");
    ui::MakeImage("FocusBar", focus->gameObject(), {-(kPanelWidth - 40) / 2 + 4, 0, 0}, {8, kRowHeight}, kGold, "Pictures/white");
    setting->_objRowFocus[i] = focus->gameObject();

    Image* disc = ui::MakeImage("IconDisc" + std::to_string(i), root, PanelPoint(kIconX, y), {92, 92}, Color::White(),
                                "Pictures/panel");
    disc->_slice = 22;
    Image* icon = ui::MakeImage("ImageIcon" + std::to_string(i), root, PanelPoint(kIconX, y), {68, 68}, Color::White(), icons[i]);
    setting->_imageIcon[i] = icon;

    const float sliderX = (kSliderLeft + kSliderRight) / 2;
    Label("Caption" + std::to_string(i), root, PanelPoint(sliderX, y - 30), {kSliderRight - kSliderLeft, 36}, captions[i], 26,
          kDim, TextAnchor::MiddleLeft);
    // Full volume until the panel first shows and takes the sound manager's volumes.
    Slider* slider = ui::MakeSlider(sliderNames[i], root, PanelPoint(sliderX, y + 18), {kSliderRight - kSliderLeft, 22}, 0, 1, 1);
    GameObject* so = slider->gameObject();
    so->GetComponent<Image>()->SetSprite("Pictures/slider_track");
    so->GetComponent<Image>()->_slice = 10;
    if (GameObject* fill = so->FindChild("Fill")) {
      Image* f = fill->GetComponent<Image>();
      f->SetSprite("Pictures/slider_fill");
      f->_slice = 10;
      f->_color = Color::Hex(0x4fc3f7);
    }
    if (GameObject* handle = so->FindChild("Handle")) {
      handle->GetComponent<Image>()->SetSprite("Pictures/slider_handle");
      handle->GetComponent<RectTransform>()->SetSize({46, 46});
    }
    setting->_sliderVolume[i] = slider;
  }
  Slider* bgm = setting->_sliderVolume[0].Get();
  Slider* sfx = setting->_sliderVolume[1].Get();
  bgm->_onValueChanged.AddFor(setting, [setting, bgm](float) { setting->OnSliderChangeBGM(bgm); });
  sfx->_onValueChanged.AddFor(setting, [setting, sfx](float) { setting->OnSliderChangeSFX(sfx); });

  Button* marks = MakeBigButton("ButtonChainMarks", root, PanelPoint(360, kMarksY), kSwitchButton, "CHAIN MARKS: ON", 30,
                                Color::Hex(0x5c6bc0));
  marks->_onClick.AddFor(setting, [setting] { setting->OnClickChainMarks(); });
  if (GameObject* label = marks->gameObject()->FindChild("Label")) setting->_textChainMarks = label->GetComponent<Text>();

  Label("VersionCaption", root, PanelPoint(360 - 130, kVersionY), {240, 40}, "Version", 28, kDim, TextAnchor::MiddleLeft);
  setting->_textVersion = Label("TextVersion", root, PanelPoint(360 + 130, kVersionY), {240, 40}, "", 28, kInk,
                                TextAnchor::MiddleRight);

  // Where the leaderboard lives: --server's address (or the settings' own), else this device.
  const HttpGameServices* online = OnlineServices();
  Label("ServerCaption", root, PanelPoint(360 - 130, kServerY), {240, 40}, "Server", 28, kDim, TextAnchor::MiddleLeft);
  Button* server = ui::MakeButton("ButtonServer", root, PanelPoint(360 + 60, kServerY), {380, 40},
                                  online ? online->Url() : "none (this device only)", 24, Color::Hex(0x2a3350));
  Text* serverText = server->gameObject()->FindChild("Label")->GetComponent<Text>();
  serverText->_richText = false;
  server->_onClick.AddFor(setting, [text = Ref<Text>(serverText)] {
    OpenServerAddressPanel([text](const std::string& i_saved) {
      if (Text* t = text.Get()) t->SetText(i_saved.empty() ? "none from the next start" : i_saved + " (next start)");
    });
  });

  Button* reset = MakeBigButton("ButtonResetRecord", root, PanelPoint(360, kResetY), kPanelButton, "RESET BESTS", 36,
                                Color::Hex(0xe05a4f));
  reset->_onClick.AddFor(setting, [setting] { setting->OnClickResetRecord(); });
  Button* close = MakeBigButton("ButtonSettingClose", root, PanelPoint(360, kCloseY), kPanelButton, "CLOSE", 40,
                                Color::Hex(0x3f8fe0));
  close->_onClick.AddFor(setting, [setting] { setting->OnClickClose(); });

  ui::MakeText("KeysHint", root, PanelPoint(360, kPanelHintY), {kPanelWidth - 40, 34}, "Up/Down: move   Left/Right: volume", 24,
               kDim);

  // The panel keeps the keys while it is up: it opens on the music row, so Left and Right move
  // the music at once; Up, Down and Tab go over the volume rows and the buttons, Escape closes.
  auto* scope = root->AddComponent<FocusScope>();
  scope->_defaultButton = setting->_buttonRow[0].Get();
  scope->_sideArrowsMoveFocus = false;
  scope->_onBack.AddFor(setting, [setting] { setting->OnClickClose(); });

  root->SetActive(false);
  return setting;
}

void BuildTitleScene() {
  EnsureBannerTips();
  GameObject* canvas = ui::MakeCanvas("Canvas");
  ui::MakeImage("Background", canvas, {}, {720, 1280}, kBackground);
  // A glow behind the logo and the start button lifts them off the dark.
  ui::MakeImage("Glow", canvas, ui::FromTopLeft(360, 325), {900, 640}, Color(0.45f, 0.55f, 1, 0.4f), "Pictures/glow");

  BuildLogo(canvas);
  Label("Tagline", canvas, ui::FromTopLeft(360, kTaglineY), {680, 50}, "Type the words, chain the colours!", 34, kInk);
  AddSavesNotKeptLine(canvas);

  GameObject* titleObject = GameObject::Create("UITitle", canvas);
  auto* title = titleObject->AddComponent<UITitle>();

  Button* start = MakeBigButton("ButtonGameStart", canvas, ui::FromTopLeft(360, kStartY), kStartSize, "START", 72,
                                Color::Hex(0x43b35a));
  start->_onClick.AddFor(title, [title] { title->OnClickGameStart(); });
  title->_objStartButton = start->gameObject();

  Button* daily = MakeBigButton("ButtonDaily", canvas, ui::FromTopLeft(360 - kModeStep, kModeRowY), kModeButton, "DAILY", 34,
                                Color::Hex(0xe08a2e));
  daily->_onClick.AddFor(title, [title] { title->OnClickDaily(); });
  if (GameObject* label = daily->gameObject()->FindChild("Label")) label->_localPosition = {0, 14, 0};
  Text* streak = Label("TextStreak", daily->gameObject(), {0, -22, 0}, {kModeButton.x - 24, 28}, "", 20, kInk);
  streak->_bestFit = true;
  streak->_minSize = 12;
  title->_textStreak = streak;
  Button* practice = MakeBigButton("ButtonPractice", canvas, ui::FromTopLeft(360, kModeRowY), kModeButton, "PRACTICE", 30,
                                   Color::Hex(0x26a69a));
  practice->_onClick.AddFor(title, [title] { title->OnClickPractice(); });
  Button* statsButton = MakeBigButton("ButtonStats", canvas, ui::FromTopLeft(360 + kModeStep, kModeRowY), kModeButton, "STATS",
                                      30, Color::Hex(0x5c6bc0));
  statsButton->_onClick.AddFor(title, [title] { title->OnClickStats(); });

  struct IconButton {
    const char* name;
    const char* icon;
    const char* caption;
    Color disc;
    void (UITitle::*click)();
  };
  const std::array<IconButton, 4> icons{{
      {"ButtonRecord", "icon_record", "RECORDS", Color::Hex(0xf0a43a), &UITitle::OnClickRecord},
      {"ButtonRanking", "icon_ranking", "RANKING", Color::Hex(0x9b6ee0), &UITitle::OnClickRanking},
      {"ButtonSetting", "icon_setting", "SETTINGS", Color::Hex(0x3f8fe0), &UITitle::OnClickSetting},
      {"ButtonThropy", "icon_trophy", "TROPHIES", Color::Hex(0xe05a4f), &UITitle::OnClickThropy},
  }};
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const float x = 360 + (static_cast<float>(i) - 1.5f) * kIconStep;
    Button* b = MakeIconButton(icons[i].name, canvas, x, icons[i].icon, icons[i].caption, icons[i].disc);
    b->_onClick.AddFor(title, [title, click = icons[i].click] { (title->*click)(); });
  }

  // A browser's page is left, not quit: only the desktop has the button.
  Button* quit = nullptr;
  if (Application::CanQuit()) {
    quit = MakeBigButton("ButtonAppQuit", canvas, ui::FromTopLeft(360, kQuitY), kQuitSize, "QUIT", 34, Color::Hex(0x4a5370));
    quit->_onClick.AddFor(title, [title] { title->OnClickAppQuit(); });
    title->_buttonAppQuit = quit;
  }

  ui::MakeText("KeysHint", canvas, ui::FromTopLeft(360, quit ? kHintWithQuitY : kHintY), {680, 36}, "Tab: move   Enter: press",
               24, kDim);

  auto* scope = canvas->AddComponent<FocusScope>();
  scope->_defaultButton = start;
  if (quit) scope->_onBack.AddFor(title, [title] { title->OnBackKey(); });

  title->_objPanelSetting = BuildSettingPanel(canvas)->gameObject();
}

}  // namespace

void RegisterTitleScene() { SceneManager::Register("Title", BuildTitleScene); }

}  // namespace wf
