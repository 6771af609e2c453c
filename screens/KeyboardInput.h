// The physical keyboard on the typing panel: letters type, Backspace takes one back and Enter
// submits, exactly as the on-screen keys do. The on-screen key of a typed letter shows its
// pressed look too.
#pragma once

#include <map>
#include <string>

#include "platform/Backend.h"
#include "platform/Component.h"
#include "screens/PushButton.h"
#include "screens/UIInputPanel.h"

namespace wf {

class KeyboardInput : public Component {
 public:
  Ref<UIInputPanel> _panel;
  std::map<char, Ref<PushButton>> _keys;  // upper-case letter → its on-screen key
  Ref<PushButton> _keyBack;
  Ref<PushButton> _keySubmit;

  void Awake() override;

  void OnTextTyped(const std::string& i_text);
  void OnKeyPressed(PlatformEvent::Key i_key);

 private:
  static void Push(const Ref<PushButton>& i_key);
};

}  // namespace wf
