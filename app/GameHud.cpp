/*
 * Shows the running game's figures and its overlays. Data arrives two ways: Awake subscribes to
 * the core's events for moments such as a score, a combo or the end of the game, while Update
 * reads the level, score, times and gauges afresh each frame. The buttons and the back key only
 * call the GameManager; the pause overlay then follows its flags, whoever set them. The result
 * panel is opened by the game-over event after a delay and closed by the restart button.
 * BuildGameHud makes the widgets and hands them to the component.
 */
#include "app/GameHud.h"

#include <cmath>
#include <cstdio>

#include "platform/UiBuild.h"
#include "board/CellManager.h"
#include "core/GameManager.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "screens/UIInputPanel.h"

namespace wf {
namespace {

// Puts a comma wherever a multiple of three digits is left: for 1234567 that is before index 1
// (six left) and index 4 (three left), giving 1,234,567. The i > 0 test keeps a number such as 123
// from starting with a comma.
std::string Grouped(long long v) {
  std::string digits = std::to_string(v < 0 ? -v : v), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Rounds up, so 0:00 appears only once no time is left: 125.3 seconds become 126 and print as
// 2:06, and 0.2 prints as 0:01. Negative time is shown as 0:00.
std::string Clock(float seconds) {
  const int s = std::max(0, static_cast<int>(std::ceil(seconds)));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
  return buf;
}

}  // namespace

// Needs _game to be set already; without it nothing is subscribed, and the pop-ups and messages
// stay silent.
void GameHud::Awake() {
  GameManager* game = _game.Get();
  if (!game) return;
  game->_delScore.AddFor(this, [this](std::int32_t score, Vec3 pos) {
    std::string text = std::to_string(score);
    text.insert(0, 1, '+');  // (GCC 12 misreads "+" + string at -O2 as an overlapping copy)
    AddPopup(text, pos, 46, Color::Hex(0xfff176));
  });
  // Raised by 0.35 world units so that it sits higher than a score pop-up at the same position.
  game->_delCombo.AddFor(this, [this](std::int32_t combo, Vec3 pos) {
    AddPopup("COMBO x" + std::to_string(combo), pos + Vec3{0, 0.35f, 0}, 34, Color::Hex(0xff8a65));
  });
  game->_delShuffle.AddFor(this, [this] { ShowMessage("SHUFFLE!"); });
  game->_delLevelUp.AddFor(this, [this] {
    if (GameManager* g = _game.Get()) ShowMessage("LEVEL " + std::to_string(g->_curLevel) + "!");
  });
  game->_delGameOver.AddFor(this, [this](bool) {
    GameManager* g = _game.Get();
    if (!g) return;
    // The result texts are filled in at once, while their panel is still hidden, so they are ready
    // when it opens.
    if (Text* t = _textOverScore.Get()) t->SetText(Grouped(g->_score));
    if (Text* t = _textOverDetail.Get()) {
      // Average typing speed over the whole game: 600 letters in 120 seconds is 2 minutes and
      // gives 300. A game time of 0 gives 0 instead of a division by zero.
      const float minutes = g->_gameTime / 60.0f;
      const long speed = minutes > 0 ? std::lround(static_cast<float>(g->_totalChar) / minutes) : 0;
      t->SetText("Level " + std::to_string(g->_curLevel) + "   " + Grouped(g->_totalChar) + " letters   " + std::to_string(speed) +
                 "<size=26>/m</size>");
    }
    ShowMessage("TIME OVER", 1.5f);
    // The delay equals the message's time on screen, so the panel takes over as "TIME OVER" goes.
    // Keep the two values together.
    Invoke("ShowResult", 1.5f, [this] {
      if (GameObject* o = _objOver.Get()) o->SetActive(true);
    });
  });
  // Hangs on the event and not on the button, so the typing panel is reset whenever the core
  // announces a restart.
  game->_delGameRestart.AddFor(this, [this] {
    if (UIInputPanel* p = _panel.Get()) p->RestartGame();
  });
}

// Each widget is checked on its own, so a missing one leaves the rest working.
void GameHud::Update() {
  GameManager* game = _game.Get();
  if (!game) return;
  if (Text* t = _textLevel.Get()) t->SetText("LEVEL <size=44>" + std::to_string(game->_curLevel) + "</size>");
  if (Text* t = _textScore.Get()) t->SetText(Grouped(game->_score));
  if (Text* t = _textTime.Get()) {
    t->SetText(Clock(game->RemainTime()));
    // Clock rounds up, so the text turns red just as it first reads 0:10; at 10.3 seconds it still
    // reads 0:11 in white.
    t->_color = game->RemainTime() <= 10 ? Color::Hex(0xff5252) : Color::White();
  }
  if (Image* bar = _imageLevelBar.Get()) {
    // Progress within the current level, not from zero: with totals of 1000 before and 1500 for
    // this level, a score of 1200 fills 200 / 500 = 0.4. A level without a span shows a full bar.
    const float span = static_cast<float>(game->CurTotalScore() - game->BeforeTotalScore());
    bar->SetFillAmount(span > 0 ? static_cast<float>(game->_score - game->BeforeTotalScore()) / span : 1);
  }
  if (Image* bar = _imageItemBar.Get()) bar->SetFillAmount(game->ItemGaugeRate());
  if (Image* bar = _imageTimeBar.Get())
    bar->SetFillAmount(game->_gameTimeMax > 0 ? game->RemainTime() / game->_gameTimeMax : 0);
  if (Text* t = _textCountdown.Get()) {
    const CellManager* board = game->_cellManager.Get();
    // A board that is missing or not enabled counts as no countdown, which hides the text.
    const float left = board && board->_isEnable ? board->_initTime : 0;
    t->gameObject()->SetActive(left > 0);
    // The last second is kept for "GO!", so the numbers run one behind the time left: 3.2 gives
    // ceil(2.2) = 3, 1.5 gives 1, and from 1 down it reads "GO!".
    if (left > 0) t->SetText(left > 1 ? std::to_string(static_cast<int>(std::ceil(left - 1))) : "GO!");
  }
  // The back key pauses and resumes.
  if (Input::BackKeyDown() && game->_isGameStart && !game->_isGameOver) {
    if (game->_isGamePause)
      OnClickResume();
    else
      game->PauseGame(true);
  }
  if (GameObject* o = _objPause.Get()) o->SetActive(game->_isGamePause && !game->_isGameOver);

  // Runs only while a message is up, so the text is hidden once, in the frame where the time
  // crosses zero.
  if (_messageLeft > 0) {
    _messageLeft -= Time::deltaTime();
    if (_messageLeft <= 0)
      if (Text* t = _textMessage.Get()) t->gameObject()->SetActive(false);
  }
  // A pop-up lives 0.9 seconds, rising 60 units a second (about 54 in all) and fading evenly, to
  // half at 0.45. An entry whose text is already gone still ages, so it leaves the list as well.
  for (auto& p : _popups) {
    p.age += Time::deltaTime();
    if (Text* t = p.text.Get()) {
      t->gameObject()->_localPosition.y += 60 * Time::deltaTime();
      t->_color.a = std::max(0.0f, 1 - p.age / 0.9f);
      if (p.age >= 0.9f) t->gameObject()->Destroy();
    }
  }
  // Removed after the loop, since erasing inside it would upset the iteration. The limit must
  // match the one that destroys the text above, or texts would be left behind or dropped halfway.
  std::erase_if(_popups, [](const Popup& p) { return p.age >= 0.9f; });
}

// There is one message line: a new message replaces the current one and starts its own time, with
// nothing queued.
void GameHud::ShowMessage(const std::string& i_text, float i_seconds) {
  Text* t = _textMessage.Get();
  if (!t) return;
  t->SetText(i_text);
  t->gameObject()->SetActive(true);
  _messageLeft = i_seconds;
}

// Makes a new text for each call, so several can be in the air together. It is created at the
// layer's origin and then moved to the world position of the event; from there Update moves, fades
// and destroys it.
void GameHud::AddPopup(const std::string& i_text, Vec3 i_worldPos, int i_size, Color i_color) {
  GameObject* layer = _popupLayer.Get();
  if (!layer) return;
  Text* t = ui::MakeText("Popup", layer, {}, {400, 60}, i_text, i_size, i_color);
  t->_outline = true;
  t->_outlineWidth = 3;
  t->gameObject()->SetPosition(i_worldPos);
  _popups.push_back({t, 0});
}

void GameHud::OnClickRestart() {
  if (GameObject* o = _objOver.Get()) o->SetActive(false);
  if (GameManager* game = _game.Get()) game->RestartGame();
}

// Shared by the button and the back key. It does not touch the overlay, which Update hides once
// the game is no longer paused.
void GameHud::OnClickResume() {
  if (GameManager* game = _game.Get()) game->PauseGame(false);
}

void BuildGameHud(GameObject* i_canvas, GameManager* i_game, UIInputPanel* i_panel) {
  using namespace ui;
  GameObject* hud = MakeRect("Hud", i_canvas, {}, {720, 1280})->gameObject();
  // The top 50 canvas units are the ad banner's strip; the bar sits under it, above the board.
  MakeImage("TopBar", hud, FromTopLeft(360, 90), {712, 76}, Color::Hex(0x262e45), "Pictures/panel")->_slice = 18;
  Text* level = MakeText("Level", hud, FromTopLeft(100, 78), {180, 40}, "", 22, Color::Hex(0x90caf9));
  MakeImage("LevelBarBack", hud, FromTopLeft(100, 108), {160, 10}, Color::Hex(0x11151f));
  Image* levelBar = MakeImage("LevelBar", hud, FromTopLeft(100, 108), {160, 10}, Color::Hex(0x64b5f6));
  levelBar->_fillMethod = FillMethod::Horizontal;
  Text* score = MakeText("Score", hud, FromTopLeft(360, 82), {260, 56}, "0", 48, Color::White());
  score->_outline = true;
  MakeText("ScoreLabel", hud, FromTopLeft(360, 117), {200, 18}, "SCORE", 14, Color::Hex(0x9fa8c0));
  Text* time = MakeText("Time", hud, FromTopLeft(620, 78), {180, 44}, "5:00", 36, Color::White());
  MakeImage("TimeBarBack", hud, FromTopLeft(620, 108), {160, 10}, Color::Hex(0x11151f));
  Image* timeBar = MakeImage("TimeBar", hud, FromTopLeft(620, 108), {160, 10}, Color::Hex(0x81c784));
  timeBar->_fillMethod = FillMethod::Horizontal;
  // The item gauge: a thin bar under the top bar; an item arrives when it is full.
  MakeImage("ItemBarBack", hud, FromTopLeft(360, 129), {700, 5}, Color::Hex(0x11151f));
  Image* itemBar = MakeImage("ItemBar", hud, FromTopLeft(360, 129), {700, 5}, Color::Hex(0xffb74d));
  itemBar->_fillMethod = FillMethod::Horizontal;

  // Pop-ups, messages and the countdown show over the effects.
  GameObject* popups = MakeCanvas("PopupCanvas", 15);
  // Shares its place with the message below; Update shows it only while the board's start time
  // runs.
  Text* countdown = MakeText("Countdown", popups, FromTopLeft(360, 430), {400, 200}, "", 150, Color::Hex(0xffd54f));
  countdown->_outline = true;
  countdown->_outlineWidth = 4;
  Text* message = MakeText("Message", popups, FromTopLeft(360, 430), {700, 110}, "", 72, Color::White());
  message->_outline = true;
  message->_outlineWidth = 4;
  // Must start hidden here, because Update hides the message only when a running time ends.
  message->gameObject()->SetActive(false);

  // Overlays drawn over everything, effects included.
  GameObject* overlay = MakeCanvas("OverlayCanvas", 20);
  Image* pause = MakeImage("PauseOverlay", overlay, {}, {720, 1280}, Color(0, 0, 0, 0.6f));
  // The overlay covers the whole canvas and takes the pointer, so clicks do not fall through to
  // the game beneath.
  pause->_raycastTarget = true;
  MakeText("PauseTitle", pause->gameObject(), FromTopLeft(360, 480), {600, 100}, "PAUSED", 80);
  Button* resume = MakeButton("Resume", pause->gameObject(), FromTopLeft(360, 640), {320, 100}, "RESUME", 40, Color::Hex(0x66bb6a),
                              "Pictures/button");
  resume->gameObject()->GetComponent<Image>()->_slice = 30;
  MakeText("PauseHint", pause->gameObject(), FromTopLeft(360, 740), {600, 40}, "or press Esc", 26, Color::Hex(0xb0bec5));
  pause->gameObject()->SetActive(false);

  Image* over = MakeImage("ResultOverlay", overlay, {}, {720, 1280}, Color(0, 0, 0, 0.7f));
  over->_raycastTarget = true;
  MakeImage("ResultPanel", over->gameObject(), FromTopLeft(360, 560), {600, 520}, Color::Hex(0x2b3350), "Pictures/panel")->_slice = 30;
  MakeText("ResultTitle", over->gameObject(), FromTopLeft(360, 370), {560, 80}, "TIME OVER", 64, Color::Hex(0xffd54f));
  MakeText("ResultScoreLabel", over->gameObject(), FromTopLeft(360, 460), {400, 40}, "SCORE", 28, Color::Hex(0x9fa8c0));
  Text* overScore = MakeText("ResultScore", over->gameObject(), FromTopLeft(360, 530), {500, 100}, "0", 90);
  Text* overDetail = MakeText("ResultDetail", over->gameObject(), FromTopLeft(360, 620), {560, 50}, "", 32, Color::Hex(0xcfd8dc));
  Button* again = MakeButton("PlayAgain", over->gameObject(), FromTopLeft(360, 730), {340, 110}, "PLAY AGAIN", 42,
                             Color::Hex(0x42a5f5), "Pictures/button");
  again->gameObject()->GetComponent<Image>()->_slice = 30;
  // Update never touches this overlay, so its hidden start is set here.
  over->gameObject()->SetActive(false);

  // The fields are filled after the component is added, and Awake gives up when _game is null, so
  // Awake has to run later than these assignments.
  auto* comp = hud->AddComponent<GameHud>();
  comp->_game = i_game;
  comp->_panel = i_panel;
  comp->_textLevel = level;
  comp->_textScore = score;
  comp->_textTime = time;
  comp->_imageLevelBar = levelBar;
  comp->_imageItemBar = itemBar;
  comp->_imageTimeBar = timeBar;
  comp->_textCountdown = countdown;
  comp->_textMessage = message;
  comp->_objPause = pause->gameObject();
  comp->_objOver = over->gameObject();
  comp->_textOverScore = overScore;
  comp->_textOverDetail = overDetail;
  comp->_popupLayer = popups;
  // Connected last because both handlers need the finished component.
  resume->_onClick.AddFor(comp, [comp] { comp->OnClickResume(); });
  again->_onClick.AddFor(comp, [comp] { comp->OnClickRestart(); });
}

}  // namespace wf
