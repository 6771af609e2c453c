/*
 * Runs one word block from its appearance to its removal: its look, its fall from cell to cell,
 * and its death with the effect of its item. Process moves it a step at a time and hands the cell
 * over on landing. Die only schedules ExecDie, which takes the block out of the game and its cell
 * and then uses the item; an area item calls Die on the neighbours, so one death can set off
 * others.
 */
#include "board/WordBlock.h"

#include "board/BlockWordFit.h"
#include "board/Cell.h"
#include "board/CellManager.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "sound/SoundUtil.h"

namespace wf {

// Process grows the block from this half size: with a target scale of 1 the next calls give 0.6,
// then 0.68.
void WordBlock::Start() {
  _curScale = 0.5f;
  gameObject()->_localScale = {0.5f, 0.5f, 0.5f};
  if (GameObject* sel = _objSelect.Get()) sel->SetActive(false);
  // An item given before this runs keeps its picture on.
  if (_itemType == ItemType::None)
    if (Image* item = _imageItem.Get()) item->gameObject()->SetActive(false);
  if (GameObject* test = _objTestButton.Get()) test->SetActive(false);
  if (Image* mark = _imageMark.Get()) mark->gameObject()->SetActive(false);
  SoundUtil::PlaySFX(SoundID::SFX_BLOCK_CREATE);
}

void WordBlock::SetWord(WordRef i_word) {
  _word = std::move(i_word);
  // A null word shows as empty text.
  const std::string shown = _word ? _word->_word : std::string();
  if (Text* t = _textWord.Get()) t->SetText(shown);
  // Every block's word at the one size the dealable words fit.
  if (BlockWordFit* fit = BlockWordFit::Instance()) fit->ApplyTo(*this);
  Debug::Log("SetWord : " + shown + ", test : " + (_textWord ? _textWord->GetText() : std::string()));
}

void WordBlock::SetColor(BlockColor i_color) {
  _color = i_color;
  // Sprites start at the first real colour: Red, 1, takes sprite 0, while None becomes -1 and ends
  // in the log line, as does any colour when there is no config.
  const int i = static_cast<int>(i_color) - 1;
  const GameConfig* config = GameConfig::Instance();
  const int count = config ? static_cast<int>(config->sprBlock().size()) : 0;
  if (i >= 0 && i < count) {
    if (Image* back = _imageBack.Get()) back->SetSprite(config->sprBlock()[static_cast<std::size_t>(i)]);
    if (Image* sel = _imageSelect.Get(); sel && static_cast<std::size_t>(i) < config->sprSelect().size())
      sel->SetSprite(config->sprSelect()[static_cast<std::size_t>(i)]);
  } else {
    Debug::Log("Error : " + std::to_string(i) + ", " + std::to_string(count));
  }
}

void WordBlock::SetItem(ItemType i_itemType) {
  _itemType = i_itemType;
  if (i_itemType == ItemType::None) return;
  Image* item = _imageItem.Get();
  if (!item) return;
  const GameConfig* config = GameConfig::Instance();
  const auto k = static_cast<std::size_t>(static_cast<int>(i_itemType) - 1);
  if (config && k < config->sprItem().size()) item->SetSprite(config->sprItem()[k]);
  item->gameObject()->SetActive(true);
}

void WordBlock::Select() {
  if (_isSelected) return;
  _isSelected = true;
  if (GameObject* sel = _objSelect.Get()) sel->SetActive(true);
  CreateEffect(_prefEffSelect);
}

void WordBlock::UnSelect() {
  _isSelected = false;
  _targetScale = 1;
  if (GameObject* sel = _objSelect.Get()) sel->SetActive(false);
  if (GameObject* tw = _objEffTwinkle.Get()) tw->SetActive(false);
  SoundUtil::PlaySFX(SoundID::SFX_BLOCK_UNSELECT);
}

void WordBlock::Ignition() {
  if (_isIgnition) return;
  _isIgnition = true;
  _targetScale = 1;
  if (Text* outline = _outlineWord.Get()) outline->_outlineColor = Color(1, 1, 0, 0.7529412f);
  if (GameObject* sel = _objSelect.Get()) sel->SetActive(true);
  if (!_isSelected) CreateEffect(_prefEffSelect);
  if (GameObject* tw = _objEffTwinkle.Get()) tw->SetActive(true);
  SoundUtil::PlaySFX(SoundID::SFX_BLOCK_IGNITION);
}

void WordBlock::ResetStatus() {
  _isSelected = false;
  _isIgnition = false;
  if (GameObject* sel = _objSelect.Get()) sel->SetActive(false);
}

// Returns the first touching block in list order, passing over those destroyed or without a cell;
// null when none touches or this block has no cell.
WordBlock* WordBlock::IsConnected(const std::vector<Ref<WordBlock>>& i_listMatch) const {
  const Cell* mine = _cell.Get();
  for (const auto& ref : i_listMatch) {
    WordBlock* b = ref.Get();
    if (!b || !b->_cell) continue;
    if (mine && b->_cell->IsConnected(mine)) return b;
  }
  return nullptr;
}

// Returns -1 once the block is dead, otherwise 0.
int WordBlock::Process(float i_deltaTime) {
  if (_isDie) return -1;
  _curScale += (_targetScale - _curScale) * 0.2f;
  _curScaleY += (1 - _curScaleY) * 0.2f;
  _vecScale.y = _curScaleY;
  gameObject()->_localScale = {_vecScale.x * _curScale, _curScaleY * _curScale, _vecScale.z * _curScale};
  if (_isIgnition)
    if (GameObject* back = _trBack.Get()) back->_localPosition = {Random::Float(-2, 2), Random::Float(-2, 2), 0};

  if (!_targetCell) {
    Cell* cell = _cell.Get();
    Cell* below = cell && !cell->IsBottom() ? cell->GetBottom() : nullptr;
    // The fall starts on the next call. _speed is left alone here, so a block dropping through
    // several cells keeps its speed from one to the next and loses it only when nothing below is
    // free or moving is switched off.
    if (below && below->IsEmpty() && !below->_isBlocked) {
      _targetCell = below;
      return 0;
    }
    _speed = 0;
    return 0;
  }
  GameManager* game = GameManager::Instance();
  // The target is kept while moves are off, so the fall resumes from rest.
  if (game && !game->_isMoveEnable) {
    _speed = 0;
    return 0;
  }
  const GameConfig* config = GameConfig::Instance();
  const float accel = config ? config->blockFallSpeed() : 10.0f;
  Vec3 pos = gameObject()->Position();
  // Moves by the old speed before adding to it: at acceleration 10 and steps of 0.1 from rest, the
  // calls move 0, 0.1 and 0.2.
  pos.y -= _speed * i_deltaTime;
  gameObject()->SetPosition(pos);
  _speed += accel * i_deltaTime;
  Cell* target = _targetCell.Get();
  const Vec3 targetPos = target->Position();
  if (pos.y > targetPos.y) return 0;
  gameObject()->SetPosition(targetPos);
  // Until this landing the block still counts in the cell it left; that cell is cleared only if no
  // other block has taken it meanwhile.
  if (Cell* old = _cell.Get(); old && old->_block.Get() == this) old->_block.Reset();
  _cell = target;
  target->_block = this;
  _targetCell.Reset();
  // Squashes the block on landing; the height factor springs back to 0.44 on the next call.
  _curScaleY = 0.3f;
  SoundUtil::PlaySFX(SoundID::SFX_BLOCK_LAND);
  return 0;
}

void WordBlock::Die(float i_delay) {
  if (_isDie) return;
  // _isDie stays false until ExecDie runs, so the block goes on moving in Process during the
  // delay.
  _isDieStart = true;
  Invoke("ExecDie", i_delay, [this] { ExecDie(); });
}

void WordBlock::ExecDie() {
  // Set first, so that if the item's effect comes back to this block, Die returns at once.
  _isDie = true;
  if (GameManager* game = GameManager::Instance()) game->DieBlock(this);
  if (Cell* cell = _cell.Get()) cell->_block.Reset();
  CreateEffect(_prefEffDie);
  UseItem();
  SoundUtil::PlaySFX(SoundID::SFX_BLOCK_CRUSH);
  // Comes last, since the effects and the item need the block's position and cell.
  gameObject()->Destroy();
}

void WordBlock::UseItem() {
  GameManager* game = GameManager::Instance();
  if (game) game->OnItemUsed(_itemType);
  switch (_itemType) {
    case ItemType::None: break;
    case ItemType::BoomArea: {
      const Cell* cell = _cell.Get();
      if (cell) {
        // The cell no longer holds this block, but _cell still gives its place. A neighbour's own
        // item goes off when it dies in turn.
        const int x = cell->_x, y = cell->_y;
        KillCellBlock(x - 1, y - 1, 0);
        KillCellBlock(x - 1, y, 0);
        KillCellBlock(x - 1, y + 1, 0);
        KillCellBlock(x, y - 1, 0);
        KillCellBlock(x, y + 1, 0);
        KillCellBlock(x + 1, y - 1, 0);
        KillCellBlock(x + 1, y, 0);
        KillCellBlock(x + 1, y + 1, 0);
      }
      SoundUtil::PlaySFX(SoundID::SFX_ITEM_BOOM);
      if (game && game->_prefEffect[0]) Instantiate(game->_prefEffect[0], Position());
      break;
    }
    case ItemType::TimeBonus: {
      const GameConfig* config = GameConfig::Instance();
      if (game) game->_gameTimeMax += config ? config->itemBpnusTime() : 10.0f;
      SoundUtil::PlaySFX(SoundID::SFX_ITEM_CLOCK);
      if (game && game->_prefEffect[1]) Instantiate(game->_prefEffect[1], Position());
      break;
    }
    case ItemType::BoomColor:
      if (game) game->KillBlockByColor(_color);
      SoundUtil::PlaySFX(SoundID::SFX_ITEM_COLOR);
      break;
  }
}

void WordBlock::KillCellBlock(int i_x, int i_y, float i_delay) {
  const CellManager* board = CellManager::Instance();
  Cell* cell = board ? board->GetCell(i_x, i_y) : nullptr;
  // A position without a cell, stone and an empty cell are passed over.
  if (cell && !cell->_isBlocked)
    if (WordBlock* b = cell->_block.Get()) b->Die(i_delay);
}

void WordBlock::CreateEffect(const Template& i_prefEffect) {
  if (!i_prefEffect) return;
  Instantiate(i_prefEffect, Position());
}

void WordBlock::ShowMark(ChainStep i_step, bool i_isExact) {
  // None has a single form, so that clearing the mark twice counts as no change below.
  if (i_step == ChainStep::None) i_isExact = false;
  if (i_step == _markStep && i_isExact == _isMarkExact) return;
  _markStep = i_step;
  _isMarkExact = i_isExact;
  Image* mark = _imageMark.Get();
  if (!mark) return;
  if (i_step == ChainStep::None) {
    mark->gameObject()->SetActive(false);
    return;
  }
  const auto k = static_cast<std::size_t>(static_cast<int>(i_step) - 1);
  mark->SetSprite(_sprMark[k]);
  // A prefix is a hint of what may come: smaller and fainter than the word typed whole.
  Color c = _colorMark[k];
  c.a *= i_isExact ? 1.0f : 0.75f;
  mark->_color = c;
  const float scale = i_isExact ? 1.0f : 0.88f;
  mark->gameObject()->_localScale = {scale, scale, 1};
  mark->gameObject()->SetActive(true);
}

void WordBlock::OnClickTestSelect() {
  if (GameManager* game = GameManager::Instance()) game->FindMatchedBlock(_textWord ? _textWord->GetText() : std::string());
}

}  // namespace wf
