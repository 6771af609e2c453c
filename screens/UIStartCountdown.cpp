#include "screens/UIStartCountdown.h"

#include <cmath>

#include "board/CellManager.h"
#include "platform/GameObject.h"
#include "screens/TextFormat.h"

namespace wf {

void UIStartCountdown::Update() {
  Text* text = _textCountdown.Get();
  if (!text) return;
  const CellManager* board = CellManager::Instance();
  const float left = board && board->_isEnable ? board->_initTime : 0;
  text->gameObject()->SetActive(left > 0);
  if (left <= 0) return;
  // The last second of the countdown is the "GO!": the blocks arrive as it ends.
  text->SetText(left > 1 ? TextFormat::Plain(static_cast<std::int64_t>(std::ceil(left - 1))) : "GO!");
}

}  // namespace wf
