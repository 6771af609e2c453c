// The top bar of the game screen: level and its progress, the score counting up with the best
// under it, the time left, the item gauge and the typing speed; it also opens the pause menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace wf {

class UIGameMenuBar : public Component {
 public:
  Ref<GameObject> _objPanelMenu;
  Ref<Text> _textLevel;
  Ref<Slider> _sliderLevel;
  Ref<Text> _textScore;
  std::int32_t _curScore = 0;
  std::string _bestScore;
  Ref<Text> _textTime;
  Ref<Slider> _sliderTime;
  std::vector<Ref<GameObject>> _objItemGauge;
  Ref<Image> _imageItemGauge;
  float _itemGaugeRate = 0;
  Ref<Text> _textSpeed;
  Ref<Text> _textBestCaption;  // "BEST" under the score; in practice, which letters it practises

  void Awake() override;
  void Update() override;

  // The menu button, and the back key: pauses (again, if already paused) and so shows the menu.
  void OnClickMenu();
  // A test button: one area blast at the world origin.
  void OnClickTest();
  void RestartGame();
  void OnDelegateLevelUp();
  void ResetLevelSlider();
  void OnGamePaused(bool i_isPause);

 private:
  // What the clock and the speed show now: their texts are made again only when these change,
  // not every frame.
  std::int64_t _shownClock = INT64_MIN;
  std::string _shownSpeed;       // its number (none yet)
  std::int32_t _shownLevel = 0;  // the level the label reads
  std::string _shownPractice;    // the practised letters the bar reads (none: not practice)

  // The best-score line as the bests stand now; a practice game, which has no bests, shows the
  // letters it practises there.
  void ReadBestScore();
};

}  // namespace wf
