// The typing panel of the game screen: the line the player is typing, the on-screen keys that
// add to it, take from it and submit it, and the cursor that follows it. The line lives only in
// its label: every operation reads the label's text and writes it back.
#pragma once

#include <string>

#include "core/TypingStats.h"
#include "platform/Component.h"
#include "platform/Widgets.h"
#include "screens/UICursor.h"

namespace wf {

class UIInputPanel : public Component {
 public:
  Ref<Text> _textInput;   // the typed line
  Ref<Text> _textButton;  // the submit key's label
  Ref<UICursor> _cursor;
  Ref<GameObject> _trShake;  // the typed-line bar: it shakes when a word matches nothing
  float _shakeTime = 0.32f;  // seconds a shake lasts
  float _shakeWidth = 14;    // canvas units at its widest

  // A letter key: adds its text to the line while a game runs (also while paused).
  void OnClickKey(const std::string& i_str, InputSource i_source = InputSource::Screen);
  // The back key: takes the last character off the line, in every game state.
  void OnClickBack(InputSource i_source = InputSource::Screen);
  // The submit key: hands the line to the game, which selects the block showing that word,
  // then empties the line. A word that matches no block shakes the line with a soft sound.
  void OnClickInput(InputSource i_source = InputSource::Screen);
  void Update() override;
  bool IsShaking() const { return _shakeLeft > 0; }
  // A new game: the line starts empty.
  void RestartGame();

 private:
  void MoveCursor();
  void Miss();
  float _shakeLeft = 0;
  Vec3 _shakeHome;
};

}  // namespace wf
