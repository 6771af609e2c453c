/*
 * Shows trophy notices one at a time from a queue of trophy indices. The game's trophy event
 * reaches OnTrophy, which queues the index and starts it if nothing is showing; Update then runs
 * the clock, slides the notice and calls ShowNext when its time is up. The methods share _current,
 * where -1 means hidden and leaves Update nothing to do.
 */
#include "screens/UITrophyToast.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/Time.h"
#include "sound/SoundUtil.h"

namespace wf {

void UITrophyToast::Awake() {
  Hide();
  if (GameManager* game = GameManager::Instance(); game && !_isSubscribed) {
    game->_delTrophy.AddFor(this, [this](std::int32_t i) { OnTrophy(i); });
    // A new game drops the notices the game before still had waiting.
    game->_delGameRestart.AddFor(this, [this] {
      _queue.clear();
      Hide();
    });
    _isSubscribed = true;
  }
}

void UITrophyToast::OnTrophy(std::int32_t i_index) {
  // ShowNext indexes the table without a check, so an index out of range has to stop here.
  if (i_index < 0 || static_cast<std::size_t>(i_index) >= Trophies::All().size()) return;
  const GameManager* game = GameManager::Instance();
  if (game && game->_isGameOver) return;
  _queue.push_back(i_index);
  if (_current < 0) ShowNext();
}

void UITrophyToast::ShowNext() {
  if (_queue.empty()) {
    Hide();
    return;
  }
  _current = _queue.front();
  _queue.pop_front();
  _clock = 0;
  const TrophyDef& def = Trophies::All()[static_cast<std::size_t>(_current)];
  if (Text* t = _textName.Get()) t->SetText(def.name);
  if (Text* t = _textLine.Get()) t->SetText(def.line);
  if (UITrophyPicture* p = _picture.Get()) p->Show(def, true);
  if (GameObject* toast = _objToast.Get()) {
    toast->SetActive(true);
    // A notice cut short by Hide keeps its height, so the next one is put back to the hidden
    // height first.
    toast->_localPosition.y = _hiddenY;
  }
  SoundUtil::PlaySFX(SoundID::SFX_TROPHY);
}

void UITrophyToast::Hide() {
  _current = -1;
  if (GameObject* toast = _objToast.Get()) toast->SetActive(false);
}

void UITrophyToast::Update() {
  if (_current < 0) return;
  const GameManager* game = GameManager::Instance();
  // The result panel takes over at the game's end.
  if (game && game->_isGameOver) {
    _queue.clear();
    Hide();
    return;
  }
  _clock += Time::deltaTime();
  if (_clock >= kShowSeconds) {
    ShowNext();
    return;
  }
  // Down over the first fifth of a second, up over the last.
  const float in = std::clamp(_clock / kSlideSeconds, 0.0f, 1.0f);
  // At 0.1 s in is 0.5 and out is 1; at 2.9 s it is the reverse. The smaller one places the
  // notice, which rests fully down from 0.2 to 2.8 s.
  const float out = std::clamp((kShowSeconds - _clock) / kSlideSeconds, 0.0f, 1.0f);
  const float t = std::min(in, out);
  if (GameObject* toast = _objToast.Get()) toast->_localPosition.y = _hiddenY + (_shownY - _hiddenY) * t;
}

}  // namespace wf
