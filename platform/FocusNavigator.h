// The keyboard focus: which shown button Tab, the arrows and Enter act on, kept inside the
// topmost shown focus scope so a dialog keeps it to itself, and the ring that shows it. The
// engine hands it every key before the game sees the key.
//
// The focus moves in reading order: by the buttons' centres on the canvas, top to bottom, and
// left to right along a row (buttons whose centres lie within half a button's height of the
// row's first one share its row). Equal places keep drawing order.
#pragma once

#include <vector>

#include "Backend.h"
#include "DrawList.h"
#include "Object.h"

namespace wf {

class Button;
class FocusScope;
class GameObject;

class FocusNavigator {
 public:
  static constexpr float kRingWidth = 4;  // canvas units
  static constexpr float kRingGap = 3;    // between the button's edge and the ring
  static constexpr Color kRingColor = Color::Hex(0xffd54f);

  // Brings the focus up to date with what is shown: when the topmost scope changes the focus
  // goes to that scope's default button (or its first button); a focused button that can no
  // longer be reached loses the focus (inside a scope, the scope's default takes it back).
  void Sync(const std::vector<GameObject*>& i_roots);

  // A key before the game sees it. Answers true when the focus used the key, so the game must
  // not see it: Tab and the arrows that moved the focus, Enter that pressed the focused button,
  // Escape that ran the topmost scope's back handlers.
  bool TakeKey(const PlatformEvent& i_key, const std::vector<GameObject*>& i_roots);
  // Typed text with no scope shown: the player is typing a word, so Enter must reach the typing
  // panel instead of a button tabbed to earlier.
  void OnTextTyped(const std::vector<GameObject*>& i_roots);

  Button* Focused() const;
  // Gives the focus to a button the keyboard could reach now; any other is refused (false).
  bool FocusOn(Button* i_button, const std::vector<GameObject*>& i_roots);
  // Adds the ring around the focused button to the end of a frame. It shows whenever a button
  // holds the focus, however the focus got there: Enter presses what the ring is around, so a
  // button focused by its panel opening must be seen to be (a button that marks its own focus
  // gets none).
  void AppendRing(DrawList& io_list) const;

  // The last shown, enabled focus scope in drawing order; none: nullptr.
  static FocusScope* TopmostScope(const std::vector<GameObject*>& i_roots);
  // The scopes alive (FocusScope's constructor and destructor keep the list).
  static void ScopeMade(FocusScope* i_scope);
  static void ScopeGone(FocusScope* i_scope);
  // The buttons the focus can reach (inside the scope, or anywhere without one), in reading order.
  static std::vector<Button*> Candidates(const std::vector<GameObject*>& i_roots, const FocusScope* i_scope);
  // Whether the focus may rest on the button: shown, enabled, interactable, navigable and
  // inside the scope (if any).
  static bool IsReachable(const Button* i_button, const FocusScope* i_scope);

 private:
  Button* PickDefault(const std::vector<GameObject*>& i_roots, const FocusScope* i_scope) const;
  void Move(const std::vector<GameObject*>& i_roots, const FocusScope* i_scope, int i_step);

  Ref<Button> _curFocus;
  Ref<FocusScope> _curScope;
  bool _isScopeShown = false;  // a scope was topmost at the last sync (it may be gone since)
};

}  // namespace wf
