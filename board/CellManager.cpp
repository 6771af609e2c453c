/*
 * Builds the board's cells row by row, opens part of them for a level, and scans them for colour
 * groups. Init must set the cell size before CreateAllGrid, which uses it to size and place the
 * copies. Once enabled, Update first counts _initTime down to the game's InitTotalBlock, and from
 * the next frame on lets the cells refill. The row order of _listCell is what GetCell's index
 * relies on.
 */
#include "board/CellManager.h"

#include <cstdlib>

#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace wf {

Ref<CellManager> CellManager::_instance;

void CellManager::Awake() { _instance = this; }

void CellManager::Init() {
  const RectTransform* rt = _rtRoot.Get();
  if (!rt || _width <= 0 || _height <= 0) return;
  _cellWidth = rt->_size.x / static_cast<float>(_width);
  _cellHeight = rt->_size.y / static_cast<float>(_height);
}

void CellManager::CreateAllGrid(int i_width, int i_height) {
  // Every cell is an object and every scan walks them all: a size beyond any board is refused.
  if (i_width < 1 || i_height < 1 || i_width > kMaxSide || i_height > kMaxSide) {
    Debug::Log("CellManager : grid size out of range " + std::to_string(i_width) + " x " + std::to_string(i_height));
    i_width = _widthMax;
    i_height = _heightMax;
  }
  _width = i_width;
  _height = i_height;
  _listCell.clear();
  RectTransform* rt = _rtRoot.Get();
  if (!rt) {
    Debug::Log("CellManager : no board rectangle");
    return;
  }
  const Rect r = rt->LocalRect();
  Debug::Log("Parent : " + ToString(rt->OffsetMin()) + ", " + ToString(rt->OffsetMax()) + ", " +
             ToString(rt->AnchoredPosition()));
  Debug::Log("Total : " + ToString(rt->_size) + ", " + ToString(r));
  if (_width > 0 && _height > 0)
    Debug::Log("Cell : " + std::to_string(r.width / static_cast<float>(_width)) + ", " +
               std::to_string(r.height / static_cast<float>(_height)));
  const float W = r.width, H = r.height;
  // Centres the grid in the room of _widthMax by _heightMax cells: with W 700, cells 100 wide,
  // _widthMax 7 and _width 5, ox is 100 - 350 = -250, so the column centres run from -200 to 200.
  const float ox = _cellWidth * static_cast<float>(_widthMax - _width) * 0.5f - W * 0.5f;
  const float oy = _cellHeight * static_cast<float>(_heightMax - _height) * 0.5f - H * 0.5f;
  int k = 0;
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) {
      GameObject* copy = Instantiate(_prefCell);
      Cell* cell = copy ? copy->GetComponent<Cell>() : nullptr;
      if (!cell) {
        if (copy) copy->Destroy();
        continue;
      }
      _listCell.emplace_back(cell);
      cell->_manager = this;
      cell->_x = x;
      cell->_y = y;
      copy->SetParent(rt->gameObject(), false);
      if (RectTransform* crt = cell->_rtRoot.Get()) crt->_size = {_cellWidth - 4, _cellHeight - 4};
      copy->_localScale = Vec3::One();
      copy->_localPosition = {ox + (static_cast<float>(x) + 0.5f) * _cellWidth, oy + (static_cast<float>(y) + 0.5f) * _cellHeight,
                              0};
      // Staggered by 0.05 a cell so that InitProcess can show the stones one after another: the
      // 21st cell gets 1.0.
      cell->_initTime = static_cast<float>(k) * 0.05f;
      ++k;
    }
}

void CellManager::SetBlockArea(int i_width, int i_height) {
  // The open area is centred: 5 by 4 on a 7 by 6 board gives L 1, R 6, B 1, T 5, so columns 1 to 5
  // and rows 1 to 4 open, with row 4 as the top.
  const int L = (_widthMax - i_width) / 2;
  const int B = (_heightMax - i_height) / 2;
  const int R = _widthMax - L;
  const int T = _heightMax - B;
  for (const auto& ref : _listCell) {
    Cell* cell = ref.Get();
    if (!cell) continue;
    cell->_isTop = false;
    if (L <= cell->_x && cell->_x < R && B <= cell->_y && cell->_y < T) {
      if (cell->_isBlocked) {
        cell->SetBlocked(false);
        if (_prefEffBreakStone)
          if (GameObject* eff = Instantiate(_prefEffBreakStone, cell->Position())) eff->_localScale = {0.6f, 0.6f, 0.6f};
      }
      if (cell->_y == T - 1) cell->_isTop = true;
    } else {
      cell->SetBlocked(true);
    }
  }
}

// Null outside the grid, so callers may probe neighbours past an edge. With _width 7, (2,3) is
// index 2 + 21 = 23.
Cell* CellManager::GetCell(int i_x, int i_y) const {
  if (i_x < 0 || i_y < 0 || i_x >= _width || i_y >= _height) return nullptr;
  const std::size_t index = static_cast<std::size_t>(i_x + i_y * _width);
  return index < _listCell.size() ? _listCell[index].Get() : nullptr;
}

// True when no group reaches three blocks, an empty board included. The scan goes on after finding
// such a group because it also writes each block's _connectCount.
bool CellManager::CheckLoseGame() {
  for (const auto& ref : _listCell)
    if (Cell* c = ref.Get()) c->_isChecked = false;
  _listConnected.clear();
  bool result = true;
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) {
      Cell* cell = GetCell(x, y);
      if (!cell || cell->_isChecked || cell->IsEmpty()) continue;
      cell->GetConnected(_listConnected, cell->_block->_color);
      const int n = static_cast<int>(_listConnected.size());
      for (Cell* c : _listConnected)
        if (WordBlock* b = c->_block.Get()) b->_connectCount = n;
      if (n >= 3) result = false;
      // GetConnected takes listed cells as visited, and n must count one group alone.
      _listConnected.clear();
    }
  return result;
}

void CellManager::Update() {
  if (!_isEnable) return;
  if (_initTime > 0) {
    _initTime -= Time::deltaTime();
    if (_initTime <= 0)
      if (GameManager* game = GameManager::Instance()) game->InitTotalBlock();
    return;
  }
  // A refill may change the list; walk the cells as they stand.
  for (std::size_t i = 0; i < _listCell.size(); ++i)
    if (Cell* c = _listCell[i].Get()) c->Process();
}

}  // namespace wf
