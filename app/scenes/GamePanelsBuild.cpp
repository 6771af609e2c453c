#include "app/scenes/GamePanelsBuild.h"

#include <array>
#include <string>

#include "platform/UiBuild.h"
#include "screens/ScaleAnimation.h"
#include "screens/UIGameMenuPanel.h"
#include "screens/UIGameResult.h"
#include "screens/UIPanelTutorial.h"

namespace wf {

namespace {

constexpr Color kDim = Color(0, 0, 0, 0.62f);
constexpr Color kPanelColor = Color::Hex(0x2b3350);
constexpr Color kCaptionColor = Color::Hex(0x9fa8c0);
constexpr float kButtonSlice = 30;

// A full-screen dimmer that takes the presses meant for what is under it.
GameObject* MakeOverlay(const std::string& i_name, GameObject* i_canvas) {
  Image* dim = ui::MakeImage(i_name, i_canvas, {}, {720, 1280}, kDim);
  dim->_raycastTarget = true;
  return dim->gameObject();
}

// A fill under the picture's see-through middle: nothing under a panel shows through its text.
Image* MakePanel(GameObject* i_parent, float i_centreY, Vec2 i_size) {
  ui::MakeImage("PanelFill", i_parent, ui::FromTopLeft(360, i_centreY), {i_size.x - 16, i_size.y - 16}, kPanelColor);
  Image* panel = ui::MakeImage("Panel", i_parent, ui::FromTopLeft(360, i_centreY), i_size, kPanelColor, "Pictures/panel");
  panel->_slice = 30;
  return panel;
}

Button* MakeWideButton(const std::string& i_name, GameObject* i_parent, float i_x, float i_y, float i_width,
                       const std::string& i_label, Color i_color) {
  Button* b = ui::MakeButton(i_name, i_parent, ui::FromTopLeft(i_x, i_y), {i_width, 96}, i_label, 38, i_color, "Pictures/button");
  if (Image* img = b->gameObject()->GetComponent<Image>()) img->_slice = kButtonSlice;
  return b;
}

// A small word block as the board shows it, for the tutorial's pictures.
void MakeMiniBlock(GameObject* i_parent, float i_x, float i_y, const char* i_colour, const char* i_word, bool i_selected) {
  const Vec2 size{84, 58};
  Image* face = ui::MakeImage(std::string("Block_") + i_word, i_parent, ui::FromTopLeft(i_x, i_y), size, Color::White(),
                              std::string("Pictures/block_") + i_colour);
  if (i_selected)
    ui::MakeImage("Select", face->gameObject(), {}, {size.x + 8, size.y + 8}, Color::White(),
                  std::string("Pictures/select_") + i_colour);
  Text* word = ui::MakeText("Word", face->gameObject(), {0, -1, 0}, {size.x - 8, size.y - 14}, i_word, 17);
  word->_bestFit = true;
  word->_minSize = 9;
  word->_outline = true;
  word->_outlineColor = Color(0.05f, 0.05f, 0.1f, 0.85f);
}

// The tutorial: pictures on the left, a few lines each on the right.
constexpr float kTutorialPictureX = 185;
constexpr float kTutorialTextX = 497, kTutorialTextWidth = 350;
constexpr int kTutorialFontSize = 22;

Text* MakeLine(GameObject* i_parent, float i_y, const std::string& i_text) {
  Text* t = ui::MakeText("Line", i_parent, ui::FromTopLeft(kTutorialTextX, i_y), {kTutorialTextWidth, 110}, i_text,
                         kTutorialFontSize, Color::White(), TextAnchor::MiddleLeft);
  return t;
}

// The look-ahead marks as the blocks show them, each with what it means.
void MakeMarkLegend(GameObject* i_parent, float i_top) {
  struct Mark {
    const char* picture;
    Color tint;  // as the blocks tint it
    const char* meaning;
  };
  const std::array<Mark, 4> marks{Mark{"Pictures/mark_start", Color::White(), "starts a chain"},
                                  Mark{"Pictures/mark_link", Color::Hex(0x69f0ae), "joins the chain"},
                                  Mark{"Pictures/mark_ignite", Color::Hex(0xffd740), "ignites it"},
                                  Mark{"Pictures/mark_break", Color::Hex(0xff5252), "breaks it"}};
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const float x = i % 2 == 0 ? 110 : 420;
    const float y = i_top + 48 * static_cast<float>(i / 2);
    ui::MakeImage(std::string("Mark_") + (marks[i].picture + 14), i_parent, ui::FromTopLeft(x, y), {42, 42}, marks[i].tint,
                  marks[i].picture);
    ui::MakeText("Meaning", i_parent, ui::FromTopLeft(x + 135, y), {220, 40}, marks[i].meaning, kTutorialFontSize, Color::White(),
                 TextAnchor::MiddleLeft);
  }
}

// How to play, in small pictures with a few lines each: typing, chains (diagonals too), the
// look-ahead marks, the fuse, items and the levels.
GameObject* BuildTutorial(GameObject* i_canvas) {
  using namespace ui;
  GameObject* root = MakeOverlay("UIPanelTutorial", i_canvas);
  MakePanel(root, 655, {670, 1190});
  MakeText("Title", root, FromTopLeft(360, 120), {600, 60}, "HOW TO PLAY", 44, Color::Hex(0xffd54f));

  // 1. Typing a word picks its block.
  constexpr float kRow1 = 215;
  MakeMiniBlock(root, kTutorialPictureX, kRow1 - 24, "blue", "APPLE", true);
  Text* typed = MakeText("Typed", root, FromTopLeft(kTutorialPictureX, kRow1 + 30), {200, 30}, "APPLE", 22, Color::Hex(0xb3e5fc));
  typed->_outline = true;
  MakeLine(root, kRow1, "Type a word to pick\nits block.");

  // 2. Touching words of one colour chain, corner to corner too; three ignite.
  constexpr float kRow2 = 345;
  MakeMiniBlock(root, kTutorialPictureX - 86, kRow2 - 30, "red", "SUN", false);
  MakeMiniBlock(root, kTutorialPictureX, kRow2 + 30, "red", "MAP", false);
  MakeMiniBlock(root, kTutorialPictureX + 86, kRow2 - 30, "red", "INK", false);
  MakeLine(root, kRow2, "Words of one colour that\ntouch, corners too, chain.\nThree of them ignite!");

  // 3. The look-ahead marks.
  constexpr float kRow3 = 460;
  MakeText("MarksIntro", root, FromTopLeft(360, kRow3), {600, 34},
           "As you type, marks say what a word would do:", kTutorialFontSize, Color::White());
  MakeMarkLegend(root, kRow3 + 46);

  // 4. The fuse, under the typed line; when it is out, or on an empty Enter, the chain clears.
  constexpr float kRow4 = 680;
  MakeImage("LineBar", root, FromTopLeft(kTutorialPictureX, kRow4 - 12), {230, 54}, Color::Hex(0x1c202e), "Pictures/white");
  MakeText("LineWord", root, FromTopLeft(kTutorialPictureX, kRow4 - 18), {220, 40}, "INK", 26, Color::White());
  MakeImage("FuseTrack", root, FromTopLeft(kTutorialPictureX, kRow4 + 7), {210, 7}, Color(1, 1, 1, 0.12f), "Pictures/white");
  MakeImage("FuseFill", root, FromTopLeft(kTutorialPictureX - 42, kRow4 + 7), {126, 7}, Color::Hex(0xffd740), "Pictures/white");
  Text* points = MakeText("Points", root, FromTopLeft(kTutorialPictureX + 80, kRow4 + 44), {100, 44}, "+7", 34,
                          Color::Hex(0xfff176));
  points->_outline = true;
  points->_outlineWidth = 2;
  MakeLine(root, kRow4,
           "The bar under your line\nis the fuse. When it is out,\nor on an empty Enter, the\nchain clears for points.");

  // 5. Items.
  constexpr float kRow5 = 830;
  const std::array<const char*, 3> items{"Pictures/item_boomarea", "Pictures/item_timebonus", "Pictures/item_boomcolor"};
  for (std::size_t i = 0; i < items.size(); ++i)
    MakeImage("Item" + std::to_string(i), root, FromTopLeft(kTutorialPictureX - 70 + 70 * static_cast<float>(i), kRow5), {54, 54},
              Color::White(), items[i]);
  MakeLine(root, kRow5, "Items: an area blast,\nbonus time, and a blast\nof one colour.");

  // 6. Levels open a wider board: a small board, and a wider one.
  constexpr float kRow6 = 965;
  const auto miniBoard = [&](const char* i_name, float i_left, int i_columns) {
    for (int x = 0; x < i_columns; ++x)
      for (int y = 0; y < 3; ++y)
        MakeImage(i_name, root, FromTopLeft(i_left + 19 * static_cast<float>(x), kRow6 - 19 + 19 * static_cast<float>(y)),
                  {16, 16}, Color::Hex(0x7986cb), "Pictures/white");
  };
  miniBoard("SmallBoard", kTutorialPictureX - 110, 3);
  MakeText("Arrow", root, FromTopLeft(kTutorialPictureX - 20, kRow6), {40, 40}, ">", 30, Color::Hex(0xffd54f));
  miniBoard("WideBoard", kTutorialPictureX + 14, 5);
  MakeLine(root, kRow6, "Points raise the level:\nthe board grows wider,\nthe fuse shorter.");

  Button* close = MakeWideButton("ButtonTutorialClose", root, 360, 1135, 340, "START", Color::Hex(0x66bb6a));
  auto* tutorial = root->AddComponent<UIPanelTutorial>();
  close->_onClick.AddFor(tutorial, [tutorial] { tutorial->OnClickClose(); });
  // Escape stays the game's back key here, so the scope takes none.
  root->AddComponent<FocusScope>()->_defaultButton = close;
  root->SetActive(false);
  return root;
}

GameObject* BuildPauseMenu(GameObject* i_canvas) {
  using namespace ui;
  GameObject* root = MakeOverlay("UIGameMenuPanel", i_canvas);
  MakePanel(root, 620, {520, 460});
  MakeText("Title", root, FromTopLeft(360, 470), {460, 90}, "PAUSED", 72, Color::White());
  Button* resume = MakeWideButton("ButtonResume", root, 360, 600, 340, "RESUME", Color::Hex(0x66bb6a));
  Button* exit = MakeWideButton("ButtonGameExit", root, 360, 720, 340, "EXIT", Color::Hex(0xef5350));
  auto* menu = root->AddComponent<UIGameMenuPanel>();
  resume->_onClick.AddFor(menu, [menu] { menu->OnClickResume(); });
  exit->_onClick.AddFor(menu, [menu] { menu->OnClickGameExit(); });
  root->AddComponent<FocusScope>()->_defaultButton = resume;
  root->SetActive(false);
  return root;
}

GameObject* BuildResult(GameObject* i_canvas) {
  using namespace ui;
  GameObject* root = MakeOverlay("UIGameResult", i_canvas);
  Image* light = MakeImage("TrLight", root, FromTopLeft(360, 600), {1300, 1300}, Color::Hex(0xffe9a8, 0.8f), "Pictures/light");
  // The light turns 0.4 degrees a frame; fifteen steps a second look as smooth behind the panel,
  // and a window then redraws the margins round it a quarter as often.
  light->_redrawRate = 15;
  MakePanel(root, 630, {620, 900});
  Text* level = MakeText("TextLevel", root, FromTopLeft(360, 250), {560, 80}, "", 56, Color::Hex(0xffd54f));
  // What the smaller numbers in brackets are.
  MakeText("CaptionBests", root, FromTopLeft(360, 306), {560, 28}, "(in brackets: your bests before this game)", 20,
           kCaptionColor);

  // Three lines against the bests: caption, value with the best after it, and the new-best badge.
  const std::array<const char*, 3> captions{"LETTERS", "SPEED", "SCORE"};
  const std::array<const char*, 3> names{"TextTotal", "TextSpeed", "TextScore"};
  std::array<Text*, 3> values{};
  std::array<GameObject*, 3> icons{};
  for (std::size_t i = 0; i < 3; ++i) {
    const float y = 360 + 95 * static_cast<float>(i);
    MakeText(std::string("Caption") + captions[i], root, FromTopLeft(150, y), {170, 40}, captions[i], 24, kCaptionColor,
             TextAnchor::MiddleLeft);
    values[i] = MakeText(names[i], root, FromTopLeft(420, y), {340, 64}, "", 54, Color::White(), TextAnchor::MiddleLeft);
    values[i]->_bestFit = true;
    values[i]->_minSize = 24;
    Image* badge = MakeImage("ObjNewIcon" + std::to_string(i), root, FromTopLeft(626, y), {64, 64}, Color::White(),
                             "Pictures/badge_new");
    Text* label = MakeText("Label", badge->gameObject(), {0, 1, 0}, {64, 30}, "NEW", 18, Color::White());
    label->_outline = true;
    label->_outlineColor = Color::Hex(0x7a2e00, 0.9f);
    auto* pulse = badge->gameObject()->AddComponent<ScaleAnimation>();
    pulse->_trTarget = badge->gameObject();
    icons[i] = badge->gameObject();
  }

  // How it was typed: the accuracy with the misses and Backspaces, then what the misses cost.
  MakeText("CaptionACCURACY", root, FromTopLeft(150, 645), {170, 40}, "ACCURACY", 24, kCaptionColor, TextAnchor::MiddleLeft);
  // No badge on this line: it may use the width up to the panel's edge.
  Text* accuracy = MakeText("TextAccuracy", root, FromTopLeft(450, 645), {400, 64}, "", 46, Color::White(),
                            TextAnchor::MiddleLeft);
  accuracy->_bestFit = true;
  accuracy->_minSize = 22;
  Text* typoCost = MakeText("TextTypoCost", root, FromTopLeft(360, 715), {540, 44}, "", 26, kCaptionColor);
  typoCost->_bestFit = true;
  typoCost->_minSize = 18;

  // The trophies the game won, in one line under a trophy, when it won any.
  RectTransform* trophies = MakeRect("ObjTrophies", root, FromTopLeft(360, 764), {560, 42});
  MakeImage("Band", trophies->gameObject(), {}, {560, 42}, Color::Hex(0xffd36e, 0.12f), "Pictures/white");
  MakeImage("Icon", trophies->gameObject(), {-252, 0, 0}, {38, 38}, Color::Hex(0xffd36e), "Pictures/icon_trophy");
  Text* trophyText = MakeText("TextTrophies", trophies->gameObject(), {22, 0, 0}, {500, 40}, "", 24, Color::Hex(0xffe7a8),
                              TextAnchor::MiddleLeft);
  trophyText->_bestFit = true;
  trophyText->_minSize = 19;
  trophyText->_maxLines = 2;

  // The day's board: which day and whether it counts, then the share button where RESTART
  // stands otherwise, RESTART and TITLE side by side under it.
  GameObject* daily = MakeRect("ObjDaily", root, {}, {720, 1280})->gameObject();
  Text* dailyLine = MakeText("TextDaily", daily, FromTopLeft(360, 778), {560, 40}, "", 28, Color::Hex(0xffd54f));
  dailyLine->_bestFit = true;
  dailyLine->_minSize = 18;
  Button* share = MakeWideButton("ButtonShare", daily, 360, 850, 380, "SHARE", Color::Hex(0x43b35a));

  Button* restart = MakeWideButton("ButtonRestart", root, 360, 850, 380, "RESTART", Color::Hex(0x42a5f5));
  Button* quit = MakeWideButton("ButtonQuit", root, 360, 965, 380, "TITLE", Color::Hex(0x78909c));

  auto* result = root->AddComponent<UIGameResult>();
  result->_objDaily = daily;
  result->_textDaily = dailyLine;
  result->_objShare = share->gameObject();
  if (GameObject* label = share->gameObject()->FindChild("Label")) result->_textShare = label->GetComponent<Text>();
  result->_objRestart = restart->gameObject();
  result->_objQuit = quit->gameObject();
  constexpr float kSideWidth = 270, kSideGap = 20;
  result->_restartPlace = {UIGameResult::Place{FromTopLeft(360, 850), {380, 96}},
                           UIGameResult::Place{FromTopLeft(360 - (kSideWidth + kSideGap) / 2, 965), {kSideWidth, 96}}};
  result->_quitPlace = {UIGameResult::Place{FromTopLeft(360, 965), {380, 96}},
                        UIGameResult::Place{FromTopLeft(360 + (kSideWidth + kSideGap) / 2, 965), {kSideWidth, 96}}};
  share->_onClick.AddFor(result, [result] { result->OnClickShare(); });
  result->_textTotal = values[0];
  result->_textSpeed = values[1];
  result->_textScore = values[2];
  result->_textLevel = level;
  result->_textAccuracy = accuracy;
  result->_textTypoCost = typoCost;
  result->_objTrophies = trophies->gameObject();
  result->_textTrophies = trophyText;
  result->_objNewIcon = {icons[0], icons[1], icons[2]};
  result->_trLight = light->gameObject();
  restart->_onClick.AddFor(result, [result] { result->OnClickRestart(); });
  quit->_onClick.AddFor(result, [result] { result->OnClickQuit(); });
  root->AddComponent<FocusScope>()->_defaultButton = restart;  // Enter plays again
  root->SetActive(false);
  return root;
}

}  // namespace

GamePanelParts BuildGamePanels(GameObject* i_canvas) {
  GamePanelParts parts;
  parts.result = BuildResult(i_canvas);
  parts.menu = BuildPauseMenu(i_canvas);
  parts.tutorial = BuildTutorial(i_canvas);
  return parts;
}

}  // namespace wf
