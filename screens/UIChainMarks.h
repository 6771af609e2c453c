// The chain look-ahead: while the player types, every block whose word begins with the typed
// line shows what submitting it would do (start, link, ignite or break the chain), and the line
// itself turns to its warning colour when no block on the board can take it. A setting turns it
// all off.
#pragma once

#include "platform/Component.h"
#include "platform/Widgets.h"
#include "screens/UIInputPanel.h"

namespace wf {

class UIChainMarks : public Component {
 public:
  Ref<Text> _textInput;
  Ref<UIInputPanel> _panel;  // a missed word on its line is no line being typed
  Color _colorLine = Color::White();
  Color _colorNoMatch = Color::Hex(0xff8a80);

  void Update() override;
  // Whether the typed line can pick a block now (false while it is empty).
  bool IsLineMatching() const { return _isLineMatching; }

 private:
  bool _isLineMatching = false;
};

}  // namespace wf
