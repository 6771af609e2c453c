// Builds the typing panel of the game screen: the typed-line bar with its cursor and the
// on-screen keyboard (three QWERTY rows of letter keys, the back key, the submit key).
#pragma once

#include "platform/GameObject.h"
#include "screens/UIInputPanel.h"

namespace wf {

// The typed-line bar, in top-left canvas pixels: the pop-ups of the game screen sit at its ends,
// clear of the board's words.
inline constexpr float kTypedBarLeft = 40, kTypedBarRight = 680, kTypedBarTop = 735, kTypedBarBottom = 815;

// Creates the panel, named "TypingPanel", under the canvas and answers its panel component.
// Keys are named "Key_<LETTER>", "Key_Back" and "Key_Submit"; each key's face is its child "Back".
UIInputPanel* BuildTypingPanel(GameObject* i_canvas);

}  // namespace wf
