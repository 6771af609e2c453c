#include "screens/UICursor.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/Time.h"

namespace wf {

namespace {
constexpr float kCursorGap = 6.0f;  // canvas units between the text's right edge and the cursor
}

void UICursor::OnEventInput(Text* i_label) {
  float width = 0;
  if (i_label) {
    const auto* rt = i_label->gameObject()->GetComponent<RectTransform>();
    if (i_label->_keepEndInView && rt) {
      // A line wider than its field shows its end at the field's right edge, and the cursor
      // stays there; only as much of the line is measured as fills the field.
      width = std::min(i_label->PreferredWidthWithin(rt->_size.x), rt->_size.x);
    } else {
      width = i_label->PreferredWidth();
    }
  }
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
