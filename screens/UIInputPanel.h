// The typing panel of the game screen: the line the player is typing, the on-screen keys that
// add to it, take from it and submit it, and the cursor that follows it. The line lives only in
// its label: every operation reads the label's text and writes it back.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Widgets.h"
#include "screens/UICursor.h"

namespace wf {

class UIInputPanel : public Component {
 public:
  Ref<Text> _textInput;   // the typed line
  Ref<Text> _textButton;  // the submit key's label
  Ref<UICursor> _cursor;

  // A letter key: adds its text to the line while a game runs (also while paused).
  void OnClickKey(const std::string& i_str);
  // The back key: takes the last character off the line, in every game state.
  void OnClickBack();
  // The submit key: hands the line to the game, which selects the block showing that word,
  // then empties the line.
  void OnClickInput();
  // A new game: the line starts empty.
  void RestartGame();

 private:
  void MoveCursor();
};

}  // namespace wf
