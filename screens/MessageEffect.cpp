/*
 * Sets the label's text, doing nothing when there is no label.
 */
#include "screens/MessageEffect.h"

namespace wf {

void MessageEffect::SetMessage(const std::string& i_message) {
  if (Text* text = _textMessage.Get()) text->SetText(i_message);
}

}  // namespace wf
