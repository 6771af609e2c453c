// The board: a fixed grid of cells over the board rectangle. It opens each level's block area
// (the other cells are stone), finds cells, scans for same-colour groups, counts down the start
// of a game and lets empty top cells ask for new blocks.
#pragma once

#include <vector>

#include "board/Cell.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace wf {

class CellManager : public Component {
 public:
  static CellManager* Instance() { return _instance.Get(); }
  static constexpr int kMaxSide = 64;  // cells on one side of the largest grid that is built

  Template _prefCell;
  Ref<RectTransform> _rtRoot;
  int _widthMax = 7;
  int _heightMax = 6;
  int _width = 9;
  int _height = 7;
  float _cellWidth = 0;
  float _cellHeight = 0;
  bool _isEnable = false;
  float _initTime = 5;
  std::vector<Ref<Cell>> _listCell;
  Template _prefEffBreakStone;

  void Awake() override;
  void Update() override;

  void Init();
  void CreateAllGrid(int i_width, int i_height);
  void SetBlockArea(int i_width, int i_height);
  Cell* GetCell(int i_x, int i_y) const;
  bool CheckLoseGame();

 private:
  static Ref<CellManager> _instance;
  std::vector<Cell*> _listConnected;
};

}  // namespace wf
