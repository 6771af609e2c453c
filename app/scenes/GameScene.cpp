#include "app/scenes/GameScene.h"

#include "app/scenes/BannerTipsBuild.h"
#include "app/script/GameCommands.h"
#include "app/scenes/GameHudBuild.h"
#include "app/scenes/GamePanelsBuild.h"
#include "app/scenes/TrophyBuild.h"
#include "app/scenes/TypingPanelBuild.h"
#include "board/BlockWordFit.h"
#include "board/BoardPanel.h"
#include "board/CellManager.h"
#include "board/EffectBase.h"
#include "board/EffectSprite.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "platform/Scene.h"
#include "platform/UiBuild.h"
#include "screens/UIGame.h"
#include "screens/UIGameMenuBar.h"
#include "screens/UIGameMessage.h"
#include "screens/UIPanelCombo.h"
#include "screens/UIPanelScore.h"

namespace wf {
namespace {

constexpr int kEffectSortingOrder = 10;
constexpr int kPopupSortingOrder = 15;   // over the effects
constexpr int kTrophySortingOrder = 18;  // over the pop-ups, under the panels
constexpr int kPanelSortingOrder = 20;   // over everything

// A one-shot effect at a world position: a picture that grows and fades, then goes.
void RegisterEffect(const char* i_name, const char* i_picture, float i_size, float i_life, Color i_color, float i_spin = 0,
                    float i_from = 0.6f, float i_to = 1.4f) {
  Templates::Register(i_name, [=](GameObject* parent) {
    GameObject* root = GameObject::Create(i_name, parent);
    root->_sortingOrder = kEffectSortingOrder;
    GameObject* scale = GameObject::Create("Scale", root);
    Image* img = ui::MakeImage("Sprite", scale, {}, {i_size, i_size}, i_color, i_picture);
    auto* base = root->AddComponent<EffectBase>();
    base->_trRoot = scale;
    base->_lifeTimeMax = i_life;
    auto* anim = img->gameObject()->AddComponent<EffectSprite>();
    anim->_image = img;
    anim->_life = i_life;
    anim->_spin = i_spin;
    anim->_scaleFrom = i_from;
    anim->_scaleTo = i_to;
    return root;
  });
}

void RegisterTemplates() {
  const float cw = GameLayout::CellWidth(), ch = GameLayout::CellHeight();

  Templates::Register("Prefabs/Cell", [=](GameObject* parent) {
    // The cell's slot picture sits on the cell's own object: a board of cells is many objects,
    // and every component costs each frame.
    Image* slot = ui::MakeImage("Cell", parent, {}, {cw - 4, ch - 4}, Color(1, 1, 1, 0.9f), "Pictures/cell");
    GameObject* root = slot->gameObject();
    RectTransform* rt = root->GetComponent<RectTransform>();
    Image* stone = ui::MakeImage("Stone", root, {}, {cw - 2, ch - 2}, Color::White(), "Pictures/stone");
    stone->gameObject()->SetActive(false);  // a cell is open until the level's area says otherwise
    auto* cell = root->AddComponent<Cell>();
    cell->_rtRoot = rt;
    cell->_objStone = stone->gameObject();
    return root;
  });

  Templates::Register("Prefabs/WordBlock", [=](GameObject* parent) {
    const Vec2 size{cw - 4, ch - 4};
    RectTransform* rt = ui::MakeRect("WordBlock", parent, {}, size);
    GameObject* root = rt->gameObject();
    Image* face = ui::MakeImage("Back", root, {}, size, Color::White(), "Pictures/block_red");
    Image* select = ui::MakeImage("Select", face->gameObject(), {}, {size.x + 8, size.y + 8}, Color::White(),
                                  "Pictures/select_red");
    // The face in three bands: the colour's shape mark (top-left, in the face picture) and the
    // look-ahead mark (top-right) above the word, the item icon below it, so neither ever lies
    // over a letter. The word's band holds one line at the largest size the word fit gives.
    const BlockLayout layout = BlockLayout::For(size);
    Image* item = ui::MakeImage("Item", face->gameObject(),
                                {layout.item.x + layout.item.width / 2, layout.item.y + layout.item.height / 2, 0},
                                {layout.item.width, layout.item.height}, Color::White(), "Pictures/item_boomarea");
    // One line, never broken: the word fit (board/BlockWordFit) sets the size and face that the
    // widest dealable word fits across the band at, the same for every block on the board.
    Text* word = ui::MakeText("Word", face->gameObject(), {0, layout.word.y + layout.word.height / 2, 0},
                              {layout.word.width, layout.word.height}, "", BlockLayout::kMaxWordSize);
    word->_maxLines = 1;
    word->_outline = true;
    word->_outlineWidth = 2;
    word->_outlineColor = Color(0.05f, 0.05f, 0.1f, 0.85f);
    // The look-ahead mark hangs a little past the face's top-right corner (over the gap between
    // blocks, short of the neighbours' marks), on a dark disc of its own so it reads on every colour.
    Image* mark = ui::MakeImage("ImageMark", face->gameObject(),
                                {layout.mark.x + layout.mark.width / 2, layout.mark.y + layout.mark.height / 2, 0},
                                {layout.mark.width, layout.mark.height}, Color::White(), "Pictures/mark_start");
    Image* twinkle = ui::MakeImage("Twinkle", face->gameObject(), {}, {size.x + 14, size.y + 14}, Color(1, 0.95f, 0.6f, 0.55f),
                                   "Pictures/eff_select");
    twinkle->gameObject()->SetActive(false);
    // The template looks as a block does when it starts (half size, not selected, no mark), so
    // the frame a block is made in, before its start, shows it so too.
    root->_localScale = {0.5f, 0.5f, 0.5f};
    select->gameObject()->SetActive(false);
    mark->gameObject()->SetActive(false);
    auto* block = root->AddComponent<WordBlock>();
    block->_rtRoot = rt;
    block->_trBack = face->gameObject();
    block->_objSelect = select->gameObject();
    block->_objEffTwinkle = twinkle->gameObject();
    block->_imageBack = face;
    block->_imageSelect = select;
    block->_textWord = word;
    block->_outlineWord = word;
    block->_imageItem = item;
    block->_imageMark = mark;
    block->_sprMark = {"Pictures/mark_start", "Pictures/mark_link", "Pictures/mark_ignite", "Pictures/mark_break"};
    // Start plain, link green, ignite gold, break red; the shapes differ too, for colour-blind eyes.
    block->_colorMark = {Color::White(), Color::Hex(0x69f0ae), Color::Hex(0xffd740), Color::Hex(0xff5252)};
    block->_prefEffDie = "Prefabs/EffDie";
    block->_prefEffSelect = "Prefabs/EffSelect";
    return root;
  });

  RegisterEffect("Prefabs/EffSelect", "Pictures/eff_select", 120, 0.35f, Color(1, 1, 1, 0.9f), 0, 0.8f, 1.3f);
  RegisterEffect("Prefabs/EffDie", "Pictures/eff_die", 150, 0.45f, Color::White(), 90);
  RegisterEffect("Prefabs/EffBoomArea", "Pictures/eff_boomarea", 330, 0.6f, Color::White(), 0, 0.3f, 1.1f);
  RegisterEffect("Prefabs/EffTimeBonus", "Pictures/eff_timebonus", 200, 0.8f, Color::White(), 0, 0.5f, 1.5f);
  RegisterEffect("Prefabs/EffBoomColor", "Pictures/eff_boomcolor", 150, 0.6f, Color::White(), 180);
  RegisterEffect("Prefabs/EffBreakStone", "Pictures/eff_breakstone", 130, 0.5f, Color::White(), 0, 0.8f, 1.5f);
}

void BuildGameScene() {
  EnsureBannerTips();
  GameObject* canvas = ui::MakeCanvas("Canvas");
  ui::MakeImage("Background", canvas, {}, {720, 1280}, Color::Hex(0x171b29));

  // The board: a guide rectangle the layout places, the board rectangle fitted to it, the
  // blocks' layer over the cells.
  const Vec3 boardCentre = ui::FromTopLeft(360, GameLayout::kBoardTop + GameLayout::kBoardHeight / 2);
  ui::MakeImage("BoardFrame", canvas, boardCentre, {GameLayout::kBoardWidth + 12, GameLayout::kBoardHeight + 12},
                Color::Hex(0x232a3d), "Pictures/panel")
      ->_slice = 24;
  RectTransform* guide = ui::MakeRect("BoardGuide", canvas, boardCentre, {GameLayout::kBoardWidth, GameLayout::kBoardHeight});
  RectTransform* board = ui::MakeRect("Board", canvas, {}, {GameLayout::kBoardWidth, GameLayout::kBoardHeight});
  RectTransform* blocks = ui::MakeRect("Blocks", canvas, boardCentre, {GameLayout::kBoardWidth, GameLayout::kBoardHeight});

  auto* fit = board->gameObject()->AddComponent<BoardPanel>();
  fit->_rtBoard = board;
  fit->_rtBoardGuide = guide;

  GameObject* managers = GameObject::Create("Managers");
  auto* cells = managers->AddComponent<CellManager>();
  cells->_prefCell = "Prefabs/Cell";
  cells->_rtRoot = board;
  cells->_widthMax = GameLayout::kColumns;
  cells->_heightMax = GameLayout::kRows;
  cells->_width = GameLayout::kColumns;
  cells->_height = GameLayout::kRows;
  cells->_prefEffBreakStone = "Prefabs/EffBreakStone";

  auto* game = managers->AddComponent<GameManager>();
  auto* wordFit = managers->AddComponent<BlockWordFit>();
  const BlockLayout blockLayout = BlockLayout::For({GameLayout::CellWidth() - 4, GameLayout::CellHeight() - 4});
  wordFit->_width = blockLayout.word.width - 4;  // the outline, both sides
  wordFit->_maxSize = BlockLayout::kMaxWordSize;
  game->_cellManager = cells;
  game->_prefBlock = "Prefabs/WordBlock";
  game->_rtRoot = blocks;
  game->_prefEffect = {Template("Prefabs/EffBoomArea"), Template("Prefabs/EffTimeBonus"), Template("Prefabs/EffBoomColor")};
  managers->AddComponent<GameEventLog>()->_game = game;

  UIInputPanel* panel = BuildTypingPanel(canvas);

  // The heads-up display comes after the core, so its components find the core when they are
  // created and have subscribed before the core starts its first game.
  GameObject* hudCanvas = ui::MakeCanvas("HudCanvas");
  const GameHudParts hud = BuildGameTopBar(hudCanvas);
  const GamePopupParts popups = BuildGamePopups(ui::MakeCanvas("PopupCanvas", kPopupSortingOrder));
  BuildTrophyToast(kTrophySortingOrder);
  const GamePanelParts panels = BuildGamePanels(ui::MakeCanvas("PanelCanvas", kPanelSortingOrder));
  hud.menuBar->_objPanelMenu = panels.menu;

  auto* conductor = GameObject::Create("UIGame", hudCanvas)->AddComponent<UIGame>();
  conductor->_menuBar = hud.menuBar;
  conductor->_gameMessage = popups.message;
  conductor->_inputPanel = panel;
  conductor->_comboPanel = popups.combo;
  conductor->_scorePanel = popups.score;
  conductor->_objPanelLevelUp = popups.levelUp;
  conductor->_objPanelGameOver = panels.result;
  conductor->_objPanelTutorial = panels.tutorial;
}

}  // namespace

void BuildGameScreen() { BuildGameScene(); }

void RegisterGameScene() {
  RegisterTemplates();
  SceneManager::Register("Game", BuildGameScene);
}

}  // namespace wf
