/*
 * Answers questions about one grid position and its neighbours, reaching other cells through
 * _manager, so without one the neighbour lookups find nothing. GetConnected and CheckAddCell call
 * each other to gather a colour group into the caller's list. Process asks the game for a new
 * block when an open top cell stands empty.
 */
#include "board/Cell.h"

#include <algorithm>

#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "platform/Time.h"

namespace wf {

bool Cell::IsEmpty() const { return !_block; }

void Cell::SetBlocked(bool i_blocked) {
  _isBlocked = i_blocked;
  if (GameObject* stone = _objStone.Get()) stone->SetActive(i_blocked);
}

Cell* Cell::GetBottom() const {
  if (_y == 0) return nullptr;
  const CellManager* m = _manager.Get();
  return m ? m->GetCell(_x, _y - 1) : nullptr;
}

// Diagonals count and so does the cell itself: (2,3) touches (3,4) but not (4,3).
bool Cell::IsConnected(const Cell* i_cell) const { return i_cell && ABS(_x - i_cell->_x) <= 1 && ABS(_y - i_cell->_y) <= 1; }

void Cell::GetConnected(std::vector<Cell*>& io_listConnected, BlockColor i_color) {
  _isChecked = true;
  // Only the cell that starts the fill can be missing here; CheckAddCell lists the others before
  // it recurses.
  if (std::find(io_listConnected.begin(), io_listConnected.end(), this) == io_listConnected.end())
    io_listConnected.push_back(this);
  CheckAddCell(io_listConnected, i_color, _x - 1, _y);
  CheckAddCell(io_listConnected, i_color, _x + 1, _y);
  CheckAddCell(io_listConnected, i_color, _x, _y - 1);
  CheckAddCell(io_listConnected, i_color, _x, _y + 1);
  CheckAddCell(io_listConnected, i_color, _x - 1, _y - 1);
  CheckAddCell(io_listConnected, i_color, _x + 1, _y + 1);
  CheckAddCell(io_listConnected, i_color, _x - 1, _y + 1);
  CheckAddCell(io_listConnected, i_color, _x + 1, _y - 1);
}

void Cell::CheckAddCell(std::vector<Cell*>& io_list, BlockColor i_color, int i_x, int i_y) {
  const CellManager* m = _manager.Get();
  Cell* cell = m ? m->GetCell(i_x, i_y) : nullptr;
  if (!cell || cell->IsEmpty()) return;
  if (cell->_block->_color != i_color) return;
  // The list doubles as the visited set: without this test two neighbours would recurse into each
  // other without end.
  if (std::find(io_list.begin(), io_list.end(), cell) != io_list.end()) return;
  io_list.push_back(cell);
  cell->GetConnected(io_list, i_color);
}

void Cell::Process() {
  if (!_isTop || _isBlocked || !IsEmpty()) return;
  GameManager* game = GameManager::Instance();
  if (!game) return;
  game->CreateNewBlock(this, 0, "");
  game->SortBlockOrder();
}

void Cell::InitProcess() {
  _initTime -= Time::deltaTime();
  if (_initTime <= 0 && _isBlocked)
    if (GameObject* stone = _objStone.Get()) stone->SetActive(true);
}

}  // namespace wf
