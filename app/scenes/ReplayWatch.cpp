/*
 * Plays a stored replay by running the real game again and dealing it the recorded inputs tick by
 * tick. Open reads and checks the file, hangs two callbacks on the engine and leaves part 0
 * pending; Update then starts that part, waits for its game to come up and feeds it. The engine
 * asks MoreUnseen whether to run further frames without showing them, which is how both speed and
 * jumps work. At each recorded resume Update takes a snapshot and StartPart loads the scene again
 * from it. The watch object outlives these loads, while the controls are rebuilt with every one
 * and reach it through Instance. Leave must run before another screen takes over, since the clock,
 * the callbacks and the game's watching flags are global.
 */
#include "app/scenes/ReplayWatch.h"

#include <algorithm>

#include "app/scenes/GameScene.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/BitCast.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "save/ReplayStore.h"
#include "screens/SceneChanger.h"
#include "sound/SoundUtil.h"

namespace wf {

// The current watch. Open points it at the new one, and OnDestroy compares against it to tell a
// replaced watch from the current one.
Ref<ReplayWatch> ReplayWatch::_instance;

namespace {

// The hold callback set in Open spares the root of this name, so the canvas must carry it or the
// controls would freeze along with the paused game.
constexpr const char* kControlsName = "ReplayControls";
constexpr int kControlsSortingOrder = 100;  // over the game's panels
// The progress bar, canvas pixels from the top-left.
constexpr float kBarLeft = 40;
// The bar's press handler turns the pointer's x back into a tick with kBarLeft and this width, so
// the drawn bar and that arithmetic must keep using the same values.
constexpr float kBarWidth = 640;
constexpr float kBarY = 1112;
constexpr Color kBarColor = Color::Hex(0x2a3248);
constexpr Color kFillColor = Color::Hex(0xffd36e);
constexpr Color kButtonColor = Color::Hex(0x3a4560);

std::string SpeedText(int i_speed) { return "x" + std::to_string(i_speed); }

// The controls over the watched game: their labels and the bar follow the watch, the keys 1, 2
// and 4 set the speed, Space and P pause, the arrows jump five seconds.
class UIReplayControls : public Component {
 public:
  Ref<Text> _textSpeed;
  Ref<Text> _textPause;
  Ref<Text> _textTime;
  Ref<RectTransform> _rtFill;

  void Update() override {
    ReplayWatch* watch = ReplayWatch::Instance();
    if (!watch || !watch->Error().empty()) return;
    for (const char c : Input::TextThisFrame()) {
      if (c == '1' || c == '2' || c == '4') watch->SetSpeed(c - '0');
      else if (c == ' ' || c == 'p' || c == 'P') watch->SetPaused(!watch->IsPaused());
    }
    // Ticks are unsigned, so a jump back from under 300 goes to 0 instead of wrapping: from 200 it
    // lands on 0, from 301 on 1. A jump on stops at the end tick.
    for (const KeyCode k : Input::KeysThisFrame()) {
      if (k == KeyCode::Left)
        watch->JumpTo(watch->Tick() > ReplayWatch::kArrowJump ? watch->Tick() - ReplayWatch::kArrowJump : 0);
      else if (k == KeyCode::Right) watch->JumpTo(std::min(watch->EndTick(), watch->Tick() + ReplayWatch::kArrowJump));
    }
    // At least 1, so that a replay ending in tick 0 does not divide by zero below. The tick is
    // capped at it to keep the fill inside the track: 1800 of 3600 ticks fills 320 of the 640
    // units.
    const std::uint32_t end = std::max<std::uint32_t>(watch->EndTick(), 1);
    const std::uint32_t tick = std::min(watch->Tick(), end);
    if (RectTransform* fill = _rtFill.Get()) fill->SetSize({kBarWidth * static_cast<float>(tick) / static_cast<float>(end), 16});
    if (Text* t = _textSpeed.Get()) t->SetText(SpeedText(watch->Speed()));
    if (Text* t = _textPause.Get()) t->SetText(watch->IsPaused() ? "PLAY" : "PAUSE");
    if (Text* t = _textTime.Get()) t->SetText(Replay::Clock(tick / 60) + " / " + Replay::Clock(watch->EndTick() / 60));
  }
};

Button* ControlButton(const std::string& i_name, GameObject* i_parent, float i_x, float i_width, const std::string& i_label) {
  Button* b = ui::MakeButton(i_name, i_parent, ui::FromTopLeft(i_x, 1200), {i_width, 84}, i_label, 32, kButtonColor,
                             "Pictures/button");
  b->gameObject()->GetComponent<Image>()->_slice = 24;
  return b;
}

void BuildControls() {
  ReplayWatch* watch = ReplayWatch::Instance();
  GameObject* canvas = ui::MakeCanvas(kControlsName, kControlsSortingOrder);
  // With no watch or an error BuildReplayScene has put no game screen underneath, so the canvas
  // needs a backdrop of its own.
  if (!watch || !watch->Error().empty()) ui::MakeImage("Background", canvas, {}, {720, 1280}, Color::Hex(0x171b29));
  // Over the whole game: no tap reaches it, and its typing panel's keys take no key.
  ui::MakeImage("ReplayBlocker", canvas, {}, {720, 1280}, Color(0, 0, 0, 0))->_raycastTarget = true;
  ui::MakeImage("ReplayBand", canvas, ui::FromTopLeft(360, 1160), {720, 240}, Color::Hex(0x171b29), "Pictures/white");

  Button* back = ControlButton("ButtonReplayBack", canvas, 100, 150, "BACK");
  auto* focus = canvas->AddComponent<FocusScope>();
  focus->_defaultButton = back;
  // The arrows belong to UIReplayControls, which jumps with them, so they must not move the focus
  // as well.
  focus->_arrowsMoveFocus = false;
  focus->_onBack.AddFor(back, [] {
    if (ReplayWatch* w = ReplayWatch::Instance()) w->Back();
  });
  back->_onClick.AddFor(back, [] {
    if (ReplayWatch* w = ReplayWatch::Instance()) w->Back();
  });

  // On failure only the back button and the reason are built; pause, speed, bar and the component
  // that updates them would have no game to follow.
  if (!watch || !watch->Error().empty()) {
    Text* error = ui::MakeText("TextReplayError", canvas, ui::FromTopLeft(360, 560), {640, 240},
                               watch ? watch->Error() : std::string("No replay to watch"), 40, Color::Hex(0xe8ecf4));
    error->_bestFit = true;
    error->_minSize = 22;
    return;
  }
  Text* label = ui::MakeText("TextReplayLabel", canvas, ui::FromTopLeft(360, 1080), {300, 40}, "REPLAY", 28, kFillColor);
  label->_outline = true;

  Button* pause = ControlButton("ButtonReplayPause", canvas, 290, 190, "PAUSE");
  pause->_onClick.AddFor(pause, [] {
    if (ReplayWatch* w = ReplayWatch::Instance()) w->SetPaused(!w->IsPaused());
  });
  Button* speed = ControlButton("ButtonReplaySpeed", canvas, 470, 130, "x1");
  speed->_onClick.AddFor(speed, [] {
    if (ReplayWatch* w = ReplayWatch::Instance()) w->CycleSpeed();
  });
  Text* time = ui::MakeText("TextReplayTime", canvas, ui::FromTopLeft(615, 1200), {150, 60}, "", 28, Color::Hex(0xe8ecf4));
  time->_bestFit = true;
  time->_minSize = 18;

  // The bar: a track, its fill from the left, and a button over both that jumps where it is hit.
  ui::MakeImage("ReplayProgressTrack", canvas, ui::FromTopLeft(kBarLeft + kBarWidth / 2, kBarY), {kBarWidth, 16}, kBarColor,
                "Pictures/white");
  Image* fill = ui::MakeImage("ReplayProgressFill", canvas, ui::FromTopLeft(kBarLeft, kBarY), {0, 16}, kFillColor,
                              "Pictures/white");
  // The pivot sits on the left edge, so widening the fill in Update extends it to the right only.
  fill->gameObject()->GetComponent<RectTransform>()->_pivot = {0, 0.5f};
  Button* bar = ui::MakeButton("ReplayProgress", canvas, ui::FromTopLeft(kBarLeft + kBarWidth / 2, kBarY), {kBarWidth, 56}, "", 0,
                               Color(0, 0, 0, 0));
  bar->_onClick.AddFor(bar, [] {
    ReplayWatch* w = ReplayWatch::Instance();
    const float x = Input::PointerPosition().x;
    // A press that came from the keyboard (the pointer elsewhere) jumps nowhere.
    if (!w || x < kBarLeft || x > kBarLeft + kBarWidth) return;
    // The pointer's share of the bar becomes the same share of the game: x 360 is 320 units into
    // the bar, so a game of 3600 ticks jumps to 1800. The range check above also keeps the value
    // from going negative before the unsigned cast.
    w->JumpTo(static_cast<std::uint32_t>(static_cast<float>(w->EndTick()) * (x - kBarLeft) / kBarWidth));
  });

  auto* controls = canvas->AddComponent<UIReplayControls>();
  controls->_textSpeed = speed->gameObject()->FindChild("Label")->GetComponent<Text>();
  controls->_textPause = pause->gameObject()->FindChild("Label")->GetComponent<Text>();
  controls->_textTime = time;
  controls->_rtFill = fill->gameObject()->GetComponent<RectTransform>();
}

void BuildReplayScene() {
  if (ReplayWatch* watch = ReplayWatch::Instance(); watch && watch->Error().empty()) BuildGameScreen();
  BuildControls();
}

}  // namespace

void ReplayWatch::RegisterScene() { SceneManager::Register("Replay", BuildReplayScene); }

void ReplayWatch::Open(const std::filesystem::path& i_file, bool i_fromRecords) {
  if (ReplayWatch* old = Instance()) old->gameObject()->Destroy();
  GameObject* holder = GameObject::Create("ReplayWatch");
  // Each part and each jump loads the "Replay" scene again, and the watch has to live through all
  // of those loads.
  holder->DontDestroyOnLoad();
  auto* watch = holder->AddComponent<ReplayWatch>();
  _instance = watch;
  watch->_isFromRecords = i_fromRecords;
  // The replay's screen is none of the scene changer's: going back to the one left is a change.
  if (SceneChanger* changer = SceneChanger::Instance()) {
    changer->_prevScene = changer->_curScene;
    changer->_curScene = SceneChanger::SCENETAG::NONE;
  }
  std::string why;
  const auto bytes = ReplayStore::ReadFile(i_file, Replay::kMaxFileBytes);
  std::optional<Replay> replay = bytes ? Replay::Decode(*bytes, &why) : std::nullopt;
  InitManager::Init();
  if (!bytes) {
    watch->_error = "This replay cannot be read";
    why = "unreadable or over 1 MB";
  } else if (!replay) {
    watch->_error = "This replay is damaged";
  } else if (replay->rulesVersion != GameManager::RulesVersion()) {
    watch->_error = "This replay was made with other rules";
    why = "other rules version";
  }
  // The scene is queued even so, because it is what shows the error. Returning here leaves the
  // engine's callbacks and clock as they were.
  if (!watch->_error.empty()) {
    Debug::Log("Replay : cannot watch " + i_file.string() + ": " + why);
    Engine::Get().QueueScene("Replay");
    return;
  }
  watch->_replay = std::move(*replay);
  // The feed points at the watch's own copy, as the decoded local ends with this function.
  watch->_feed._replay = &watch->_replay;
  Debug::Log("Replay : watching " + i_file.string());
  Engine& engine = Engine::Get();
  // Both callbacks look the watch up at each call instead of capturing it, so they answer false
  // once there is none.
  engine.SetUnseenFrames([] {
    ReplayWatch* w = Instance();
    return w && w->MoreUnseen();
  });
  // Pausing holds the roots of the loaded scene. Roots that survive loads, the watch among them,
  // and the controls keep running, or nothing could end the pause.
  engine.SetHold([](const GameObject& i_root) {
    const ReplayWatch* w = Instance();
    return w && w->IsHolding() && !i_root.SurvivesLoad() && i_root.Name() != kControlsName;
  });
  watch->_pendingPart = 0;
}

// Part 0 starts from the replay's own seed and clock, part n from resumes[n - 1]; a replay with
// two resumes thus has parts 0, 1 and 2. For any part but the first, _snapshot and _soFar must
// already hold the state at the cut.
void ReplayWatch::StartPart(std::size_t i_part) {
  _part = i_part;
  const ReplayResume* from = i_part > 0 ? &_replay.resumes[i_part - 1] : nullptr;
  _feed._next = from ? from->events : 0;
  _ticksBefore = from ? from->tick : 0;
  // The watched game keeps nothing and hears only its replay's notices.
  GameManager::SetDemoPlay(true);
  GameManager::SetWatching(true);
  GameManager::SetNextSeed(from ? from->seed : _replay.seed);
  if (from) GameManager::SetNextResume(_snapshot, _soFar);
  // The outgoing game may still be the instance until the queued scene is up; Update compares
  // against this to avoid feeding it the new part's inputs.
  _oldGame = GameManager::Instance();
  _isLoaded = false;
  // The part's first tick stands at the clock it was played at, and each tick after one step on.
  Engine& engine = Engine::Get();
  // The clock is kept as the bits of a double, so the part starts at exactly the recorded time,
  // with no rounding.
  engine.SetClock(BitCast<double>(from ? from->clockBits : _replay.clockBits), static_cast<double>(Replay::kTick));
  engine.QueueScene("Replay");
}

std::uint32_t ReplayWatch::Tick() const {
  const GameManager* game = GameManager::Instance();
  return game && _isLoaded ? game->CurTick() : _ticksBefore;
}

// A game over counts only in the last part, whose index equals the number of resumes.
bool ReplayWatch::IsEnded() const {
  const GameManager* game = GameManager::Instance();
  return _error.empty() && _isLoaded && _part == _replay.resumes.size() && game && game->_isGameOver;
}

void ReplayWatch::SetSpeed(int i_speed) {
  if (std::find(kSpeeds.begin(), kSpeeds.end(), i_speed) == kSpeeds.end()) return;
  _speed = i_speed;
  // Drops the unseen frames still owed at the old speed.
  _unseenLeft = 0;
}

void ReplayWatch::CycleSpeed() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  const auto at = std::find(kSpeeds.begin(), kSpeeds.end(), _speed);
  SetSpeed(at == kSpeeds.end() || at + 1 == kSpeeds.end() ? kSpeeds.front() : *(at + 1));
}

void ReplayWatch::SetPaused(bool i_paused) {
  if (i_paused == _isPaused || !_error.empty()) return;
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  _isPaused = i_paused;
  if (_isPaused) {
    // During a jump the clock must keep running to get there; MoreUnseen stops it on arrival.
    if (!_jumpTo) Hold(true);
    return;
  }
  // Held, the screens' own timed steps may have run between ticks: the game goes on from a
  // re-run to where it stood, so it plays on exactly as recorded.
  JumpTo(Tick());
}

// Passing false changes nothing: a running clock comes back through StartPart, which the re-run
// after a pause goes through.
void ReplayWatch::Hold(bool i_hold) {
  // Held, the clock stands still at the last tick's time.
  Engine& engine = Engine::Get();
  if (i_hold) engine.SetClock(engine.Now(), 0);
}

// Every jump, forward ones too, starts over at part 0, since a game can only be run onwards.
// Update picks up the pending part.
void ReplayWatch::JumpTo(std::uint32_t i_tick) {
  if (!_error.empty()) return;
  _jumpTo = std::min(i_tick, EndTick());
  _pendingPart = 0;
}

bool ReplayWatch::MoreUnseen() {
  if (!_error.empty()) return false;
  if (_jumpTo) {
    // Unseen up to the tick before the one jumped to: the seen frame runs that one (held, it
    // stands still at the tick itself).
    if (_pendingPart || !_isLoaded) return true;
    const std::uint32_t tick = Tick();
    // Playing on, a jump to 600 runs unseen to 599 and the shown frame plays 600; paused, it runs
    // to 600 itself. A jump to 0 stops at 0 rather than wrapping. The IsEnded test below ends a
    // jump whose game is over before its target.
    const std::uint32_t stop = _isPaused ? *_jumpTo : (*_jumpTo > 0 ? *_jumpTo - 1 : 0);
    if (tick < stop && !IsEnded()) return true;
    _jumpTo.reset();
    if (_isPaused) Hold(true);
    return false;
  }
  if (IsHolding() || IsEnded() || !_isLoaded) return false;
  if (_unseenLeft > 0) {
    --_unseenLeft;
    return true;
  }
  // At x4 this gives three unseen frames for every shown one, so four ticks pass per picture; at
  // x1 it stays 0.
  _unseenLeft = _speed - 1;
  return false;
}

void ReplayWatch::Update() {
  if (!_error.empty()) return;
  if (_pendingPart) {
    const std::size_t part = *_pendingPart;
    _pendingPart.reset();
    StartPart(part);
    return;
  }
  GameManager* game = GameManager::Instance();
  // Nothing is fed until a game other than the previous part's exists, so the first input meets
  // the right one.
  if (!_isLoaded) {
    if (!game || game == _oldGame.Get()) return;
    _isLoaded = true;
  }
  if (IsHolding() || !game) return;
  if (_part < _replay.resumes.size() && game->CurTick() == _replay.resumes[_part].tick) {
    // The cut: the next part goes on from the snapshot this re-run stands at, as --verify's does.
    _feed.FeedUpTo(game->CurTick(), _replay.resumes[_part].events);
    GameSnapshot taken = game->TakeSnapshot();
    // A snapshot that marks its blocks as stored takes them over from the one before, so this must
    // come before _snapshot is overwritten.
    if (taken.blocksStored) taken.blocks = std::move(_snapshot.blocks);
    _snapshot = std::move(taken);
    _soFar = game->ReplaySoFar();
    StartPart(_part + 1);
    return;
  }
  _feed.FeedTick(true);
}

void ReplayWatch::Back() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  // Copied before the object is destroyed. Leave comes ahead of the scene change, so the next
  // screen gets the normal clock and no hold.
  const bool toRecords = _isFromRecords;
  Leave();
  gameObject()->Destroy();
  if (SceneChanger* changer = SceneChanger::Instance())
    changer->ChangeScene(toRecords ? SceneChanger::SCENETAG::RECORD : SceneChanger::SCENETAG::TITLE, 0.2f);
  else Engine::Get().QueueScene(toRecords ? "Record" : "Title");
}

// Undoes what Open and StartPart set globally. It can run twice, from Back and again from
// OnDestroy, and the second run just sets the same values. At shutdown the engine may already be
// gone.
void ReplayWatch::Leave() {
  if (!Engine::Exists()) return;
  Engine& engine = Engine::Get();
  engine.SetUnseenFrames(nullptr);
  engine.SetHold(nullptr);
  engine.SetClock(std::nullopt);
  GameManager::SetDemoPlay(false);
  GameManager::SetWatching(false);
}

void ReplayWatch::OnDestroy() {
  // A watch that Open has replaced must not clear the callbacks and clock its successor may have
  // set by then.
  if (_instance.Get() == this) Leave();
}

}  // namespace wf
