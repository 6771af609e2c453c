#include "screens/UICursor.h"

#include <string>

#include "platform/Log.h"

namespace wf {

namespace {
constexpr float kCursorGap = 6.0f;  // canvas units between the text's right edge and the cursor
}

void UICursor::OnEventInput(Text* i_label) {
  const float width = i_label ? i_label->PreferredWidth() : 0.0f;
  if (GameObject* root = _trRoot.Get()) root->_localPosition = {width * 0.5f + kCursorGap, 0, 0};
}

void UICursor::Update() {
  _time += _timeSpeed * Time::deltaTime();
  if (_color.size() < 2) {
    if (!_reportedColors) {
      _reportedColors = true;
      Debug::Log("UICursor : needs two blink colours, has " + std::to_string(_color.size()));
    }
    return;
  }
  Image* image = _imageCursor.Get();
  if (!image) return;
  const auto phase = static_cast<long long>(_time);  // truncation: _time never goes below 0
  image->_color = phase % 2 == 0 ? _color[0] : _color[1];
}

}  // namespace wf
