// The short notice of a trophy won during play: it slides down over the banner strip and the
// top bar's figures (never over the board's words nor the pause button), says which trophy with
// its picture, rings the trophy sound and slides back after a few seconds. Several won together
// show one after another; none shows once the game is over (the result panel lists them).
#pragma once

#include <cstdint>
#include <deque>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "screens/UITrophyPicture.h"

namespace wf {

class UITrophyToast : public Component {
 public:
  static constexpr float kShowSeconds = 3.0f;
  static constexpr float kSlideSeconds = 0.2f;

  Ref<GameObject> _objToast;  // the notice itself, hidden between trophies
  Ref<Text> _textName;
  Ref<Text> _textLine;
  Ref<UITrophyPicture> _picture;
  float _shownY = 0;   // the notice's local y when down
  float _hiddenY = 0;  // and when up out of sight

  void Awake() override;
  void Update() override;
  // Queues the trophy's notice (its index in Trophies::All()).
  void OnTrophy(std::int32_t i_index);
  bool IsShowing() const { return _current >= 0; }
  std::int32_t Current() const { return _current; }

 private:
  void ShowNext();
  void Hide();

  std::deque<std::int32_t> _queue;
  std::int32_t _current = -1;
  float _clock = 0;
  bool _isSubscribed = false;
};

}  // namespace wf
