// The title screen, the app's home: it runs the start-up, starts the title music, asks for the
// banner, signs the player in and sends each of its buttons where it leads.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace wf {

class UITitle : public Component {
 public:
  static constexpr float kBannerDelay = 0.3f;  // lets the screen settle before the banner loads
  static constexpr float kSceneDelay = 0.4f;   // lets the click sound play out

  Ref<GameObject> _objPanelSetting;  // the settings panel
  Ref<GameObject> _objStartButton;
  Ref<Button> _buttonAppQuit;  // the desktop's way out; none where the app cannot quit itself
  Ref<Text> _textStreak;       // under DAILY: the days in a row with the day's game played

  void Start() override;

  void OnClickGameStart();
  // The day's shared board (practice once the day's game is played).
  void OnClickDaily();
  // The next title goes on to the day's board at once, as DAILY does (--daily).
  static void OpenDailyAtStart();
  // The streak line: "3 days in a row", with whether today's game is still to play.
  static std::string StreakText(int i_days, bool i_isTodayPlayed);
  void OnClickRecord();
  void OnClickRanking();
  void OnClickSetting();
  // Opens the trophies room.
  void OnClickThropy();
  // Ends the app as closing its window does (the quit notifications save what is open).
  void OnClickAppQuit();
  // The back key on the title: it brings the focus to the way out rather than quitting at once.
  void OnBackKey();
  void RequestBannser();
  void ActivateStartButton();
};

}  // namespace wf
