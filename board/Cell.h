// One grid position of the board: its column and row, the block resting in it, whether it is
// stone (outside the level's block area) and whether it is a top cell that asks for new blocks.
#pragma once

#include <vector>

#include "board/BlockColor.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace wf {

class CellManager;
class WordBlock;

class Cell : public Component {
 public:
  Ref<CellManager> _manager;
  Ref<RectTransform> _rtRoot;
  Ref<WordBlock> _block;  // reads as none once that block has been destroyed
  Ref<GameObject> _objStone;
  int _x = 0;
  int _y = 0;
  bool _isTop = false;
  bool _isBlocked = false;
  bool _isChecked = false;
  float _initTime = 0;

  bool IsEmpty() const;
  bool IsBlocked() const { return _isBlocked; }
  void SetBlocked(bool i_blocked);
  bool IsBottom() const { return _y == 0; }
  Cell* GetBottom() const;

  // Eight neighbours and the cell itself.
  bool IsConnected(const Cell* i_cell) const;
  // Flood fill of same-colour blocks, depth first.
  void GetConnected(std::vector<Cell*>& io_listConnected, BlockColor i_color);
  // Top-cell refill.
  void Process();
  // Stone reveal step.
  void InitProcess();
  // The cell's on-screen position, world units.
  Vec3 Position() const { return gameObject()->Position(); }

 private:
  void CheckAddCell(std::vector<Cell*>& io_list, BlockColor i_color, int i_x, int i_y);
  static int ABS(int i_value) { return i_value < 0 ? -i_value : i_value; }
};

}  // namespace wf
