// The pause menu: back to the game, or out to the title keeping an unfinished game for next time.
#pragma once

#include "platform/Component.h"

namespace wf {

class UIGameMenuPanel : public Component {
 public:
  void OnClickResume();
  void OnClickGameExit();

 private:
  void ResumeGame();
};

}  // namespace wf
