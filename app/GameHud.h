// The game screen's heads-up display: level and its progress, score, time left, item gauge, the
// start countdown, score pop-ups and messages, the pause overlay (back key) and the end-of-game
// panel with its restart button.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace wf {

class GameManager;
class UIInputPanel;

class GameHud : public Component {
 public:
  Ref<GameManager> _game;
  Ref<UIInputPanel> _panel;
  Ref<Text> _textLevel;
  Ref<Text> _textScore;
  Ref<Text> _textTime;
  Ref<Image> _imageLevelBar;
  Ref<Image> _imageItemBar;
  Ref<Image> _imageTimeBar;
  Ref<Text> _textCountdown;
  Ref<Text> _textMessage;
  Ref<GameObject> _objPause;
  Ref<GameObject> _objOver;
  Ref<Text> _textOverScore;
  Ref<Text> _textOverDetail;
  Ref<GameObject> _popupLayer;

  void Awake() override;
  void Update() override;

  void ShowMessage(const std::string& i_text, float i_seconds = 1.6f);
  void OnClickRestart();
  void OnClickResume();

 private:
  struct Popup {
    Ref<Text> text;
    float age = 0;
  };
  void AddPopup(const std::string& i_text, Vec3 i_worldPos, int i_size, Color i_color);
  float _messageLeft = 0;
  std::vector<Popup> _popups;
};

void BuildGameHud(GameObject* i_canvas, GameManager* i_game, UIInputPanel* i_panel);

}  // namespace wf
