/*
 * Shifts the face to a fixed offset, not by a step, so repeated presses never push it further.
 */
#include "screens/PushButton.h"

namespace wf {

void PushButton::OnClickPush() {
  if (GameObject* back = _trBack.Get()) back->_localPosition = {4, -4, 0};
  Invoke("ReserButton", kPushTime, [this] { ReserButton(); });
}

void PushButton::ReserButton() {
  if (GameObject* back = _trBack.Get()) back->_localPosition = {0, 0, 0};
}

}  // namespace wf
