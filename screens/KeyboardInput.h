// The physical keyboard on the typing panel: letters type, Backspace takes one back and Enter
// submits, exactly as the on-screen keys do. The on-screen key of a typed letter shows its
// pressed look too. A physical key goes only where a tap could: while anything that stops taps
// (the pause menu, the tutorial, the result panel, an overlay or an ad) lies over its on-screen
// key, or that key is hidden or switched off, the physical key does nothing.
#pragma once

#include <map>
#include <string>

#include "platform/Component.h"
#include "platform/Input.h"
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
  void OnKeyPressed(KeyCode i_key);
  // Shows a key pressed, tapped or typed. The key pressed before it springs back at once: in
  // fast typing a key's 0.2 s overlap the next keys', and several keys down at once look stuck.
  void Push(const Ref<PushButton>& i_key);

 private:
  // Whether a tap at the centre of the on-screen key would press it now.
  static bool IsReachable(const Ref<PushButton>& i_key);
  Ref<PushButton> _pushedLast;
};

}  // namespace wf
