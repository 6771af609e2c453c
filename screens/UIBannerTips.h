// The game's own content in the banner slot at the top edge: short tips on playing, one at a
// time, each for a few seconds, in order and round again. It lives for the whole run, under
// whatever the ad network draws in the slot, so the strip never shows empty.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace wf {

class UIBannerTips : public Component {
 public:
  static constexpr float kTipSeconds = 8;  // long enough to read a tip twice

  Ref<Text> _textBannerTip;
  std::vector<std::string> _listTip;

  void Start() override;
  // The tip after the one shown (the first again after the last).
  void NextTip();
  int CurrentTip() const { return _curTip; }

 private:
  void ShowTip();
  void BookNext();
  int _curTip = 0;
};

}  // namespace wf
