// The board snapshot store, "board.dat": an unfinished game saved when the app goes to the
// background or quits, restored on the next visit to the game screen.
//
// Until the save store exists this keeps nothing: no game is ever stored, so every visit
// starts a fresh game.
#pragma once

namespace wf {

class BoardData {
 public:
  bool IsSaved() const { return _saved; }
  void LoadInfo();
  void LoadBlock();
  void Save();
  void Delete();

 private:
  bool _saved = false;
};

}  // namespace wf
