#include "screens/UIBannerTips.h"

namespace wf {

void UIBannerTips::Start() {
  ShowTip();
  BookNext();
}

void UIBannerTips::NextTip() {
  if (!_listTip.empty()) _curTip = (_curTip + 1) % static_cast<int>(_listTip.size());
  ShowTip();
}

void UIBannerTips::ShowTip() {
  if (Text* t = _textBannerTip.Get()) t->SetText(_listTip.empty() ? "" : _listTip[static_cast<std::size_t>(_curTip)]);
}

// On the frame clock, so the tips turn on a paused game too.
void UIBannerTips::BookNext() {
  if (_listTip.size() < 2) return;
  Invoke("NextTip", kTipSeconds, [this] {
    NextTip();
    BookNext();
  });
}

}  // namespace wf
