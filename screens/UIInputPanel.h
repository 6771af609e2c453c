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
  Ref<GameObject> _trShake;        // the typed-line bar: it shakes when a word matches nothing
  Ref<GameObject> _objMissStrike;  // the line through a missed word
  // Seconds a missed word stays on the line, struck through and red, while the bar shakes: long
  // enough to read what went wrong, short enough not to hold up the next word.
  float _shakeTime = 0.4f;
  float _shakeWidth = 14;  // canvas units at its widest
  Color _colorMiss = Color::Hex(0xff5252);

  // A letter key: adds its text to the line while a game runs (also while paused).
  void OnClickKey(const std::string& i_str, InputSource i_source = InputSource::Screen);
  // The back key: takes the last character off the line, in every game state.
  void OnClickBack(InputSource i_source = InputSource::Screen);
  // The submit key: hands the line to the game, which selects the block showing that word,
  // then empties the line. A word that matches no block shakes the line with a soft sound.
  void OnClickInput(InputSource i_source = InputSource::Screen);
  void Update() override;
  bool IsShaking() const { return _shakeLeft > 0; }
  // Whether the line shows a missed word rather than a line being typed.
  bool IsMissShown() const { return _isMissShown; }
  // What the player has typed of the next word: the line, or nothing while it shows a miss.
  std::string TypedLine() const;
  // A new game: the line starts empty.
  void RestartGame();

 private:
  void MoveCursor();
  void Miss(const std::string& i_word);
  // Takes the missed word off the line: its time is up, or the player goes on typing.
  void EndMiss();
  float _shakeLeft = 0;
  bool _isMissShown = false;
  Vec3 _shakeHome;
};

}  // namespace wf
