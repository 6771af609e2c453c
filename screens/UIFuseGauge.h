// The fuse by the typed line: while blocks are selected, a bar runs down over the level's fuse
// time (one or two blocks drop when it ends, an ignited chain clears), in the chain's colour and
// hot once the chain has ignited.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace wf {

class UIFuseGauge : public Component {
 public:
  Ref<GameObject> _objGauge;   // the whole gauge, shown while the fuse runs
  Ref<RectTransform> _rtFill;  // the running bar; its pivot is its left end
  Ref<Image> _imageFill;
  float _fullWidth = 100;
  std::array<Color, 8> _colorChain;  // by block colour (0: none)
  Color _colorIgnited = Color::Hex(0xffd740);

  void Update() override;
  // What the gauge shows now: the share of the fuse left, 0 when hidden.
  float Shown() const { return _shown; }

 private:
  float _shown = -1;
};

}  // namespace wf
