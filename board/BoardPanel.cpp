/*
 * Copies the guide's local position and height to the board once at start, keeping its width; a
 * missing rectangle changes nothing.
 */
#include "board/BoardPanel.h"

#include <cmath>

#include "platform/GameObject.h"

namespace wf {

void BoardPanel::Start() {
  RectTransform* board = _rtBoard.Get();
  const RectTransform* guide = _rtBoardGuide.Get();
  if (!board || !guide) return;
  board->gameObject()->_localPosition = guide->gameObject()->_localPosition;
  const Rect g = guide->LocalRect();
  board->_size.y = std::fabs(g.yMax() - g.y);
}

}  // namespace wf
