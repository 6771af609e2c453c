/*
 * Walks one cursor, _next, through the replay's events and turns each into a call on the screen
 * object found in the scene or on the GameManager. FeedTick and FeedUpTo share that cursor, so
 * neither repeats what the other handed over; Apply alone leaves it where it is. Events must lie
 * in tick order, since both loops stop at the first later one.
 */
#include "app/ReplayFeed.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Scene.h"
#include "screens/UIGameMenuBar.h"
#include "screens/UIGameMenuPanel.h"
#include "screens/UIInputPanel.h"
#include "screens/UIPanelTutorial.h"

namespace wf {

UIInputPanel* ReplayFeed::Panel() {
  // A failed search is kept as null, so the next call searches again.
  if (UIInputPanel* kept = _panel.Get()) return kept;
  UIInputPanel* panel = FindObjectOfType<UIInputPanel>();
  _panel = panel;
  return panel;
}

void ReplayFeed::FeedTick(bool i_withApp) {
  GameManager* game = GameManager::Instance();
  if (!game || !_replay) return;
  // At tick 12, events of ticks 10 and 12 go out and one of tick 15 waits.
  while (_next < _replay->events.size() && _replay->events[_next].tick <= game->CurTick()) {
    const ReplayEvent& e = _replay->events[_next];
    // The cursor stays on the app input, holding back even later keys of the same tick.
    if (IsAppInput(e.input) && !i_withApp) break;
    ++_next;
    Apply(e);
  }
}

void ReplayFeed::FeedUpTo(std::uint32_t i_tick, std::size_t i_end) {
  // i_end is an index into events: from _next 3, an i_end of 5 hands over at most events 3 and 4.
  while (_replay && _next < i_end && _next < _replay->events.size() && _replay->events[_next].tick <= i_tick)
    Apply(_replay->events[_next++]);
}

void ReplayFeed::Apply(const ReplayEvent& i_event) {
  const auto source = [](bool i_keyboard) { return i_keyboard ? InputSource::Keyboard : InputSource::Screen; };
  switch (i_event.input) {
    case ReplayInput::Letter:
    case ReplayInput::LetterKeyboard:
      // Without a panel the input is dropped, as both loops have already moved past it.
      if (UIInputPanel* p = Panel())
        p->OnClickKey(std::string(1, i_event.letter), source(i_event.input == ReplayInput::LetterKeyboard));
      break;
    case ReplayInput::Back:
    case ReplayInput::BackKeyboard:
      if (UIInputPanel* p = Panel()) p->OnClickBack(source(i_event.input == ReplayInput::BackKeyboard));
      break;
    case ReplayInput::Enter:
    case ReplayInput::EnterKeyboard:
      if (UIInputPanel* p = Panel()) p->OnClickInput(source(i_event.input == ReplayInput::EnterKeyboard));
      break;
    case ReplayInput::TutorialClose:
      if (auto* t = FindObjectOfType<UIPanelTutorial>()) t->OnClickClose();
      break;
    case ReplayInput::Menu:
      if (auto* m = FindObjectOfType<UIGameMenuBar>()) m->OnClickMenu();
      break;
    case ReplayInput::Resume:
      if (auto* m = FindObjectOfType<UIGameMenuPanel>()) m->OnClickResume();
      break;
    case ReplayInput::AppPause:
    case ReplayInput::AppResume:
      if (GameManager* g = GameManager::Instance()) g->AppPaused(i_event.input == ReplayInput::AppPause);
      break;
    case ReplayInput::Blur:
    case ReplayInput::Focus:
      // True means focus gained, whereas AppPaused takes true for going away.
      if (GameManager* g = GameManager::Instance()) g->AppFocused(i_event.input == ReplayInput::Focus);
      break;
    case ReplayInput::Count: break;
  }
}

}  // namespace wf
