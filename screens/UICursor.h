// The blinking cursor of the typed line: it sits just right of the centred text and swaps
// between two colours twice a second on the engine's frame clock (the game's pause does not
// stop it).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

namespace wf {

class UICursor : public Component {
 public:
  Ref<GameObject> _trRoot;  // the cursor's object, moved along the line
  Ref<Image> _imageCursor;  // the bar that blinks
  std::int32_t _fontWidth = 10;
  float _timeSpeed = 2.0f;    // blink phases per second
  float _time = 0;            // phases run so far; only grows
  std::vector<Color> _color;  // the two blink colours

  // Places the cursor just right of the label's text, which is centred on the cursor's parent
  // origin: half the text's width plus a small gap. A label that keeps its end in view counts
  // as no wider than its rectangle: the cursor then stands by the rectangle's right edge.
  void OnEventInput(Text* i_label);

  void Update() override;

 private:
  bool _reportedColors = false;  // the missing-colours line is written once
};

}  // namespace wf
