// The conductor of the game screen: it listens to the game core and hands each event to the
// top bar, the message line, the pop-ups, the level-up banner, the tutorial and the result panel.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace wf {

class UIGameMenuBar;
class UIGameMessage;
class UIInputPanel;
class UIPanelCombo;
class UIPanelScore;

class UIGame : public Component {
 public:
  Ref<UIGameMenuBar> _menuBar;
  Ref<UIGameMessage> _gameMessage;
  Ref<UIInputPanel> _inputPanel;
  Ref<UIPanelCombo> _comboPanel;
  Ref<UIPanelScore> _scorePanel;
  Ref<GameObject> _objPanelLevelUp;
  Ref<GameObject> _objPanelGameOver;
  Ref<GameObject> _objPanelTutorial;

  void Awake() override;

  void OnDelegateTutorialStart();
  void OnDelegateGameStart();
  void OnDelegateGameRestart();
  void OnDelegateLevelUp();
  void OnDelegateGameOver(bool i_isGameWin);
  void OnDelegateShuffle();
  void OnDelegateCombo(int i_combo, Vec3 i_pos);
  void OnDelegateScore(int i_score, Vec3 i_pos);

 private:
  void OpenResultPanel();
  void SetMessage(const char* i_msg);
};

}  // namespace wf
