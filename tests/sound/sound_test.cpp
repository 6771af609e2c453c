// The sound system on the headless engine: pools and their caps, idle expiry, the music switch
// and its fades step by step on the virtual clock, volumes, the start-up catalogue and the
// shipped sound table and clips.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/InitManager.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/headless/WavInfo.h"
#include "save/SettingData.h"
#include "save/UserData.h"
#include "sound/SoundData.h"
#include "sound/SoundID.h"
#include "sound/SoundInfo.h"
#include "sound/SoundManager.h"
#include "sound/SoundObject.h"
#include "sound/SoundUtil.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using TYPE = SoundInfo::TYPE;

// The tests lean on these clip lengths. The short clip ends well inside a 20 or 30 s player
// lifetime, which leaves a living but idle player, while the two music clips outlast the few
// seconds a fade or volume test runs, so a player stops there because it was told to and not
// because its clip ran out.
constexpr const char* kShort = "Sounds/sfx_block_land";  // 0.14 s
constexpr const char* kTitle = "Sounds/bgm_title";       // 32 s
constexpr const char* kGame = "Sounds/bgm_game";         // 28.8 s
constexpr const char* kMissing = "Sounds/no_such_clip";

// Counts lines equal to the whole of i_line, not lines containing it, among those Debug::Recent()
// still holds. Tests call Debug::Clear() first when the count must belong to one step.
int CountLog(const std::string& i_line) {
  const auto lines = Debug::Recent();
  return static_cast<int>(std::count(lines.begin(), lines.end(), i_line));
}

// A player's volume over time: the level now, then every change as frames run.
struct VolumeTrace {
  struct Step {
    double time;
    float volume;
  };
  // The first step is whatever the level is at construction. A fade takes its first step inside
  // the call that starts it, so a trace made right after that call begins at the already changed
  // level: after a fade-out from 1, steps[0] is 0.7.
  explicit VolumeTrace(SoundObject* i_player) : player(i_player) { steps.push_back({Time::time(), i_player->Volume()}); }
  void Sample() {
    // The player may have been destroyed between two frames. The trace then keeps what it has
    // recorded and adds nothing.
    SoundObject* p = player.Get();
    if (!p) return;
    // Only a level that differs from the last one recorded becomes a step, so frames spent waiting
    // add nothing. The time is that of the sample, which makes step times accurate to one frame.
    if (p->Volume() != steps.back().volume) steps.push_back({Time::time(), p->Volume()});
    // The negative start value means "not stopped yet". It is overwritten once, at the first
    // sample that finds the player silent, so later samples don't move the time.
    if (stoppedAt < 0 && !p->IsPlaying()) stoppedAt = Time::time();
  }
  Ref<SoundObject> player;
  std::vector<Step> steps;
  double stoppedAt = -1;
};

class SoundTest : public test::EngineTest {
 protected:
  // The template has to be registered before a test asks for a sound: without it the manager has
  // nothing to build a player from and Play returns null, as SoundNoTemplateTest shows.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterSoundTemplates();
  }

  // A new run on a headless clock with another frame time (millisecond frames show each fade
  // wait's own length instead of whole 1/60 s frames).
  void RestartEngine(double i_frameTime) {
    // Starts a new run in the middle of a test. Pointers to players and entries of the previous
    // run must not be used after this, and the template is registered again as in SetUp.
    NewRun(7, i_frameTime);
    RegisterSoundTemplates();
  }

  // Looked up at each call instead of being kept, because RestartEngine begins another run and
  // Instance() gives null once the manager's object has been destroyed.
  SoundManager* Manager() { return SoundManager::Instance(); }
  // Fills an entry, adds it and returns the catalogue's own entry, through which tests read the
  // pool in _listObj or change the group later. The id must be new in this run: a taken id is
  // refused, which fails the expectation here, and the pointer returned would be that of the
  // earlier entry.
  SoundInfo* AddEntry(int i_id, int i_maxChannel, TYPE i_type, const char* i_path) {
    SoundInfo info;
    info._id = i_id;
    info._maxChannel = i_maxChannel;
    info._volumeType = i_type;
    info._resPath = i_path;
    EXPECT_TRUE(Manager()->AddSoundInfo(info));
    return Manager()->GetInfo(i_id);
  }
  double FrameTime() const { return _headless->FrameTime(); }
  // Frames until the clock has reached i_time (seconds since start-up).
  void RunTo(double i_time) {
    while (Time::time() + 1e-9 < i_time) Frames(1);
  }
  // The end is fixed from the clock at the call, and RunTo stops at the first frame that reaches
  // it, so the clock can pass it by less than a frame. Zero seconds runs no frame at all, which
  // the AllStop case relies on.
  void RunFor(double i_seconds) { RunTo(Time::time() + i_seconds); }
  // Frames until i_done holds, at most i_maxFrames; each frame's traces are sampled.
  bool RunUntil(const std::function<bool()>& i_done, int i_maxFrames, const std::vector<VolumeTrace*>& i_traces = {}) {
    // The condition is tested before each frame, so one that already holds runs nothing, and once
    // more for the result. It is therefore called more often than frames are run and must tolerate
    // that.
    for (int i = 0; i < i_maxFrames && !i_done(); ++i) {
      Frames(1);
      // Sampling comes before the next test of the condition, so a condition on steps.size() sees
      // the change made by the frame just run.
      for (VolumeTrace* t : i_traces) t->Sample();
    }
    return i_done();
  }
};

// ------------------------------------------------------------------------------------------
// Pools

TEST_F(SoundTest, RequestsInOneFrameGetAtMostMaxChannelPlayers) {
  struct Case {
    int maxChannel;
    int requests;
  };
  const Case cases[] = {{1, 2}, {2, 3}, {4, 6}};
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE("maxChannel " + std::to_string(c.maxChannel));
    // A new id for each case gives it an empty pool and its own log lines. The long clip keeps the
    // channels busy throughout, and no frame runs between the requests, so the cap has to count
    // players started a moment ago.
    SoundInfo* info = AddEntry(++id, c.maxChannel, TYPE::SFX, kTitle);
    std::set<SoundObject*> players;
    for (int i = 0; i < c.requests; ++i) {
      SoundObject* p = Manager()->Play(id);
      if (i < c.maxChannel) {
        ASSERT_NE(p, nullptr) << "request " << i;
        EXPECT_TRUE(p->IsPlaying());
        EXPECT_EQ(p->_info, info);
        EXPECT_EQ(p->gameObject()->Parent(), Manager()->gameObject()) << "players live under the manager";
        players.insert(p);
      } else {
        EXPECT_EQ(p, nullptr) << "request " << i << ": every channel is busy";
      }
    }
    EXPECT_EQ(players.size(), static_cast<std::size_t>(c.maxChannel)) << "each channel is its own player";
    EXPECT_EQ(info->_listObj.size(), static_cast<std::size_t>(c.maxChannel));
    // The request is logged before it is known whether a channel is free: with 2 channels and 3
    // requests the line appears three times although the third returns null. The second word tells
    // whether the sound loops.
    EXPECT_EQ(CountLog("SoundPlay : " + std::to_string(id) + ", False"), c.requests) << "every request is reported";
  }
}

TEST_F(SoundTest, AnIdlePlayerIsReusedUntilItsLifetimeRunsOut) {
  SoundInfo* info = AddEntry(20, 3, TYPE::SFX, kShort);
  SoundObject* first = Manager()->Play(20);
  ASSERT_NE(first, nullptr);
  // Ten seconds is far beyond the 0.14 s clip but within the 30 s lifetime, so the player is idle
  // and still in the pool.
  RunFor(10);
  EXPECT_FALSE(first->IsPlaying()) << "the short effect has ended";
  SoundObject* again = Manager()->Play(20);
  EXPECT_EQ(again, first) << "an idle player of the pool is taken first";
  EXPECT_EQ(info->_listObj.size(), 1u);

  // Idle expiry counts from the latest start.
  const double started = Time::time();
  // The Ref turns false when the player is destroyed, while first and again are plain pointers
  // that dangle from then on. After the expiry only the Ref may be asked.
  const Ref<SoundObject> old = again;
  // The player was first started about 10 s before the restart. Were its lifetime counted from
  // that first start, it would be gone some 20 s after the second one, so being alive at 29.9 s
  // shows that a restart renews it.
  RunTo(started + 29.9);
  ASSERT_TRUE(old) << "still within its lifetime";
  RunTo(started + 30 + 2 * FrameTime());
  EXPECT_FALSE(old) << "idle for more than 30 s: destroyed";
  EXPECT_TRUE(info->_listObj.empty()) << "and out of the pool";

  SoundObject* fresh = Manager()->Play(20);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(old == fresh);
  EXPECT_EQ(info->_listObj.size(), 1u);
}

TEST_F(SoundTest, PlayersExpireAfterTheirOwnLifetime) {
  AddEntry(21, 1, TYPE::SFX, kShort);
  struct Case {
    const char* what;
    // A function and not a ready player, so that each player is made when its turn comes. Made
    // together, the later ones would have expired while the 30 s case was running.
    std::function<SoundObject*()> play;
    float lifeTime;
  };
  const Case cases[] = {
      {"pooled", [this] { return Manager()->Play(21); }, 30},
      {"by path", [this] { return Manager()->PlayWithPath(kShort); }, 20},
      {"by clip", [this] { return Manager()->PlayWithClip(AudioClip::Load(kShort)); }, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundObject* p = c.play();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->_lifeTime, c.lifeTime);
    const double started = Time::time();
    const Ref<SoundObject> ref = p;
    RunTo(started + c.lifeTime - 0.1);
    EXPECT_TRUE(ref);
    // Expiry is noticed when a frame runs, hence the two frames of slack after the exact lifetime.
    // The check 0.1 s before it closes the range from the other side.
    RunTo(started + c.lifeTime + 2 * FrameTime());
    EXPECT_FALSE(ref);
  }
}

TEST_F(SoundTest, TheAppComingBackRestartsTheIdleTime) {
  const PlatformEvent::Type events[] = {PlatformEvent::Type::Pause, PlatformEvent::Type::Resume};
  for (auto type : events) {
    SCOPED_TRACE(type == PlatformEvent::Type::Pause ? "pause" : "resume");
    SoundObject* p = Manager()->PlayWithPath(kShort);  // a 20 s lifetime
    ASSERT_NE(p, nullptr);
    const Ref<SoundObject> ref = p;
    const double started = Time::time();
    RunTo(started + 15);
    // The event comes 15 s into a 20 s lifetime. With the idle time restarted the player should go
    // at about 35 s after its start, so it is checked just after 20 s, when it would have gone
    // without the event, and again just after 35 s.
    _engine->Deliver(PlatformEvent::Of(type));
    const double noticed = Time::time();
    RunTo(started + 20 + 5 * FrameTime());
    EXPECT_TRUE(ref) << "20 s after the start, but not after the app event";
    RunTo(noticed + 20 + 2 * FrameTime());
    EXPECT_FALSE(ref);
  }
}

TEST_F(SoundTest, PlayersDestroyedElsewhereLeaveThePool) {
  SoundInfo* info = AddEntry(22, 1, TYPE::SFX, kTitle);
  SoundObject* p = Manager()->Play(22);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Manager()->Play(22), nullptr);
  p->gameObject()->Destroy();
  // The destruction takes effect as the frame runs. Until then the dying player could still be
  // counted against the single channel.
  Frames(1);
  SoundObject* fresh = Manager()->Play(22);
  ASSERT_NE(fresh, nullptr) << "the dead player no longer holds the only channel";
  EXPECT_EQ(info->_listObj.size(), 1u);
}

TEST_F(SoundTest, PlayersSurviveASceneLoad) {
  SceneManager::Register("SoundTestOther", [] { GameObject::Create("Other"); });
  AddEntry(23, 1, TYPE::BGM, kTitle);
  // Held as a Ref because the scene load is just what might destroy the player; a plain pointer
  // could not tell.
  const Ref<SoundObject> music = Manager()->PlayBGM(23);
  ASSERT_TRUE(music);
  SceneManager::LoadScene("SoundTestOther");
  Frames(3);
  EXPECT_EQ(SceneManager::ActiveScene(), "SoundTestOther");
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SoundTest, ADelayedPlayStartsAfterTheDelay) {
  AddEntry(24, 1, TYPE::SFX, kTitle);
  // The 35 s are more than the 30 s lifetime of a pooled player, so one whose idle time was
  // measured from zero would expire at once instead of waiting out its delay.
  RunFor(35);  // a new player's idle time counts from its creation, not from the start of the run
  const double asked = Time::time();
  const Ref<SoundObject> p = Manager()->Play(24, false, 0.5f);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->IsPlaying());
  // The start is pinned to within one frame either side of 0.5 s. The player is silent while it
  // waits, so these checks also show that waiting is not taken for being idle past its lifetime.
  RunTo(asked + 0.5 - FrameTime());
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->IsPlaying()) << "not before the delay";
  RunTo(asked + 0.5 + FrameTime());
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->IsPlaying());
}

// Differs from SoundTest in leaving out RegisterSoundTemplates(), which is the whole point of its
// test.
class SoundNoTemplateTest : public test::EngineTest {};

TEST_F(SoundNoTemplateTest, WithoutThePlayerTemplateNothingPlays) {
  SoundInfo info;
  info._id = 30;
  info._maxChannel = 2;
  info._resPath = kShort;
  ASSERT_TRUE(SoundManager::Instance()->AddSoundInfo(info));
  EXPECT_EQ(SoundManager::Instance()->Play(30), nullptr);
  EXPECT_EQ(SoundManager::Instance()->PlayWithPath(kShort), nullptr);
  EXPECT_EQ(SoundManager::CreateSoundObject(), nullptr);
  // A failed creation must leave no empty slot behind in the pool, where it could take up a
  // channel.
  EXPECT_TRUE(SoundManager::Instance()->GetInfo(30)->_listObj.empty());
  EXPECT_TRUE(Debug::Contains("Template Not Found : Prefabs/SoundObject"));
}

// ------------------------------------------------------------------------------------------
// Music and fades

// The switch from one music to another at several music volumes: the old one drops by 30 %
// every 0.02 s and stops once at or below 0.005; the new one starts from silence, closes 30 % of
// the gap every 0.05 s and snaps to the music volume once within 0.005 of it.
TEST_F(SoundTest, SwitchingMusicFadesOneOutAndTheOtherIn) {
  struct Case {
    float volume;
    int steps;  // fade steps either way before the stop or the snap
    const char* line;
  };
  // The step counts follow from the 0.7 factor. At volume 1, 0.7 to the 14th is 0.0068 and to the
  // 15th 0.0047, so 15 steps reach 0.005; at 0.25 the 10th leaves 0.0071 and the 11th 0.0049, so
  // 11 do. The gap of a fade-in shrinks by the same factor from the same size, which is why one
  // count serves both ways.
  const Case cases[] = {
      {1.0f, 15, "FadeIn : 1"}, {0.8f, 15, "FadeIn : 0.8"}, {0.5f, 13, "FadeIn : 0.5"}, {0.25f, 11, "FadeIn : 0.25"}};
  // At 1/60 s a wait of 0.02 s is rounded up to two frames, about 0.033 s; at 1 ms it shows almost
  // its true length. The levels must come out the same at both, since they depend on the number of
  // steps and not on the frame time.
  for (const double frameTime : {1.0 / 60, 0.001}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("frame " + std::to_string(frameTime) + " s, music volume " + std::to_string(c.volume));
      // Each case begins with an empty catalogue, so the same two ids can be added again.
      RestartEngine(frameTime);
      // Three seconds of the virtual clock expressed in frames, enough for a fade-in of 16 levels
      // 0.05 s apart even when each wait is rounded up to a whole frame.
      const int maxFrames = static_cast<int>(3 / frameTime);
      const int titleId = 41, gameId = 42;
      AddEntry(titleId, 2, TYPE::BGM, kTitle);
      AddEntry(gameId, 2, TYPE::BGM, kGame);
      // Set before the music starts, because a fade-in keeps the target it was given at its start.
      Manager()->_volumeBGM = c.volume;
      SoundObject* title = Manager()->PlayBGM(titleId);
      ASSERT_NE(title, nullptr);
      // The first music has to reach its full level before the switch; otherwise its fade-out
      // would start from somewhere below c.volume and the expected levels would not hold.
      ASSERT_TRUE(RunUntil([&] { return !title->IsFadeIn(); }, maxFrames));
      EXPECT_EQ(title->Volume(), c.volume);
      EXPECT_GE(CountLog(c.line), 1);

      // The first music logged the same fade-in line, so the log is emptied for the count of one
      // below to belong to the switch.
      Debug::Clear();
      SoundObject* game = Manager()->PlayBGM(gameId);
      ASSERT_NE(game, nullptr);
      EXPECT_NE(game, title);
      EXPECT_EQ(Manager()->_curBGM, gameId);
      EXPECT_TRUE(Debug::Contains("SoundPlay : " + std::to_string(gameId) + ", True"));
      EXPECT_EQ(CountLog(c.line), 1);
      // Both traces begin after the switch, when each player has already taken its first step: at
      // volume 1 they start at 0.7 and 0.3.
      VolumeTrace out(title), in(game);
      int frames = 0;
      ASSERT_TRUE(RunUntil(
          [&] {
            // A second fade-out request while one runs changes nothing.
            if (++frames == maxFrames / 50) Manager()->FadeOut(titleId);
            return !title->IsPlaying() && !game->IsFadeIn();
          },
          maxFrames, {&out, &in}));

      // Out: one step at once, then one per wait, as many as it takes to reach 0.005.
      ASSERT_EQ(out.steps.size(), static_cast<std::size_t>(c.steps));
      EXPECT_FLOAT_EQ(out.steps[0].volume, c.volume * 0.7f);
      EXPECT_FLOAT_EQ(out.steps[1].volume, c.volume * 0.49f);
      EXPECT_FLOAT_EQ(out.steps[2].volume, c.volume * 0.343f);
      // The expected level is built up by repeated multiplication, one factor a step, so that its
      // rounding grows along with that of a stepwise fade.
      float v = c.volume;
      for (std::size_t i = 0; i < out.steps.size(); ++i) {
        v *= 0.7f;
        EXPECT_FLOAT_EQ(out.steps[i].volume, v) << "step " << i;
        if (i > 0) {
          const double dt = out.steps[i].time - out.steps[i - 1].time;
          // A wait ends on the first frame at or after its length, so the distance between steps
          // is at least the wait and at most one frame more. The tiny margin allows for rounding
          // in the summed clock.
          EXPECT_GE(dt, 0.02 - 1e-6) << "step " << i;
          EXPECT_LE(dt, 0.02 + FrameTime() + 1e-6) << "step " << i;
        }
      }
      // Together with the next check this fixes the moment the fade ends: the last level but one
      // is still above the limit, the last is not.
      EXPECT_GT(out.steps[out.steps.size() - 2].volume, 0.005f);
      EXPECT_LE(out.steps.back().volume, 0.005f);
      const double stopWait = out.stoppedAt - out.steps.back().time;
      EXPECT_GE(stopWait, 0.02 - 1e-6) << "it stops one wait after the last step";
      EXPECT_LE(stopWait, 0.02 + FrameTime() + 1e-6);
      EXPECT_FALSE(title->IsFadeOut());

      // In: the fading steps, then the snap to the music volume.
      ASSERT_EQ(in.steps.size(), static_cast<std::size_t>(c.steps + 1));
      EXPECT_FLOAT_EQ(in.steps[0].volume, c.volume * 0.3f);
      EXPECT_FLOAT_EQ(in.steps[1].volume, c.volume * 0.51f);
      EXPECT_FLOAT_EQ(in.steps[2].volume, c.volume * 0.657f);
      v = 0;
      for (int i = 0; i < c.steps; ++i) {
        // Each step adds 30 % of what is still missing: towards 1 this gives 0.3, then 0.3 + 0.7 *
        // 0.3 = 0.51, then 0.51 + 0.49 * 0.3 = 0.657.
        v += (c.volume - v) * 0.3f;
        EXPECT_FLOAT_EQ(in.steps[static_cast<std::size_t>(i)].volume, v) << "step " << i;
      }
      EXPECT_LE(c.volume - v, 0.005f);
      // Index c.steps - 2 is the fading step before the last one. Its gap must still be over
      // 0.005, or the snap would have come a step sooner.
      EXPECT_GT(c.volume - in.steps[static_cast<std::size_t>(c.steps) - 2].volume, 0.005f);
      // Compared exactly, unlike the other levels, since the snap assigns the target and leaves no
      // rounding behind.
      EXPECT_EQ(in.steps.back().volume, c.volume) << "the last step is the target itself";
      for (std::size_t i = 1; i < in.steps.size(); ++i) {
        const double dt = in.steps[i].time - in.steps[i - 1].time;
        EXPECT_GE(dt, 0.05 - 1e-6) << "step " << i;
        EXPECT_LE(dt, 0.05 + FrameTime() + 1e-6) << "step " << i;
      }
      EXPECT_TRUE(game->IsPlaying());
    }
  }
}

TEST_F(SoundTest, PlayingTheCurrentMusicAgainChangesNothing) {
  AddEntry(50, 2, TYPE::BGM, kTitle);
  SoundObject* music = Manager()->PlayBGM(50);
  ASSERT_NE(music, nullptr);
  // Long enough for the fade-in to finish, about a second at volume 1, so the later check for
  // exactly 1 is not disturbed by a fade still running.
  RunFor(2);
  Debug::Clear();
  // Null here means that there was nothing to do, not that the sound failed: the id equals the
  // current music, and the call returns before a play is logged.
  EXPECT_EQ(Manager()->PlayBGM(50), nullptr);
  EXPECT_FALSE(Debug::Contains("SoundPlay : 50, True")) << "no second play is asked for";
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(music->IsFadeOut());
  EXPECT_EQ(music->Volume(), 1.0f);
  EXPECT_EQ(Manager()->GetInfo(50)->_listObj.size(), 1u);
}

TEST_F(SoundTest, SwitchingBackWhileTheOnlyPlayerFadesOutPlaysNothing) {
  // One channel each, so a player that is still audible while fading out leaves its pool with
  // nothing to hand out.
  AddEntry(51, 1, TYPE::BGM, kTitle);
  AddEntry(52, 1, TYPE::BGM, kGame);
  SoundObject* title = Manager()->PlayBGM(51);
  ASSERT_NE(title, nullptr);
  RunFor(2);
  SoundObject* game = Manager()->PlayBGM(52);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(title->IsFadeOut());

  EXPECT_EQ(Manager()->PlayBGM(51), nullptr) << "its one channel is still busy fading";
  EXPECT_EQ(Manager()->_curBGM, 51) << "yet the id is taken";
  EXPECT_TRUE(game->IsFadeOut()) << "the music it left fades too";
  RunFor(1);
  EXPECT_FALSE(title->IsPlaying());
  EXPECT_FALSE(game->IsPlaying());
  EXPECT_EQ(Manager()->PlayBGM(51), nullptr) << "already the current music";
}

TEST_F(SoundTest, AFadeOutTakesOverFromARunningFadeIn) {
  AddEntry(53, 1, TYPE::BGM, kTitle);
  AddEntry(54, 1, TYPE::BGM, kGame);
  SoundObject* title = Manager()->PlayBGM(53);
  ASSERT_NE(title, nullptr);
  Frames(7);  // two fade-in steps
  ASSERT_TRUE(title->IsFadeIn());
  // The level reached so far, below the target of 1. The fade-out must start from here; starting
  // from the target would make the music jump up before it falls.
  const float from = title->Volume();
  ASSERT_NE(Manager()->PlayBGM(54), nullptr);
  EXPECT_FALSE(title->IsFadeIn());
  VolumeTrace out(title);
  ASSERT_TRUE(RunUntil([&] { return !title->IsPlaying(); }, 600, {&out}));
  EXPECT_FLOAT_EQ(out.steps[0].volume, from * 0.7f);
  for (std::size_t i = 1; i < out.steps.size(); ++i)
    EXPECT_LT(out.steps[i].volume, out.steps[i - 1].volume) << "the level only falls, step " << i;
}

TEST_F(SoundTest, StopAndFadeOutReachEveryPlayerOfAnEntry) {
  struct Case {
    const char* what;
    std::function<void(int)> act;
    // A fade needs time to run down, whereas AllStop has to work at once: with zero seconds no
    // frame runs before the players are checked.
    double settle;
  };
  const Case cases[] = {
      {"FadeOut", [this](int id) { Manager()->FadeOut(id); }, 1.0},
      {"AllStop", [this](int id) { Manager()->GetInfo(id)->AllStop(); }, 0.0},
  };
  int id = 55;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddEntry(++id, 3, TYPE::SFX, kTitle);
    // All three channels are filled, so an action that reached just the first player would leave
    // two sounding.
    std::vector<SoundObject*> players{Manager()->Play(id), Manager()->Play(id), Manager()->Play(id)};
    for (SoundObject* p : players) ASSERT_NE(p, nullptr);
    c.act(id);
    RunFor(c.settle);
    for (SoundObject* p : players) {
      EXPECT_FALSE(p->IsPlaying());
      EXPECT_FALSE(p->IsFadeOut());
    }
  }
}

TEST_F(SoundTest, StopBGMStopsTheMusicAndForgetsIt) {
  AddEntry(60, 2, TYPE::BGM, kTitle);
  SoundObject* music = Manager()->PlayBGM(60);
  ASSERT_NE(music, nullptr);
  Manager()->StopBGM();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(music->IsFadeIn()) << "the fade ends with the sound";
  // -1 stands for no current music. Without this reset the next PlayBGM(60) would be taken for a
  // repeat of the current music and return null.
  EXPECT_EQ(Manager()->_curBGM, -1);
  SoundObject* again = Manager()->PlayBGM(60);
  ASSERT_NE(again, nullptr) << "the same music can start again";
  EXPECT_EQ(again, music) << "on its idle player";
  EXPECT_TRUE(again->IsPlaying());
}

TEST_F(SoundTest, FadesEndWithTheirSound) {
  struct Case {
    const char* what;
    std::function<void(SoundObject*)> fade;
  };
  const Case cases[] = {
      {"fade-in",
       [](SoundObject* p) {
         // Silence first, the level from which a switch of music also fades in; the player would
         // otherwise already be at the target.
         p->SetVolume(0);
         p->FadeIn(1);
       }},
      {"fade-out", [](SoundObject* p) { p->FadeOut(); }},
  };
  int id = 61;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddEntry(++id, 1, TYPE::SFX, kTitle);
    SoundObject* p = Manager()->Play(id);
    ASSERT_NE(p, nullptr);
    c.fade(p);
    // A few frames put the stop in the middle of the fade, with steps still to come.
    Frames(4);
    Manager()->GetInfo(id)->AllStop();
    // The entry has one channel, so the stopped player is the one reused. That is the case in
    // which a fade left running would act on the new sound.
    ASSERT_EQ(Manager()->Play(id), p) << "the same player plays again";
    VolumeTrace trace(p);
    RunFor(1);
    trace.Sample();
    // The one step is the level read when the trace was made, after the restart; a second would
    // mean the volume had moved by the end of the second.
    EXPECT_EQ(trace.steps.size(), 1u) << "no old fade moves the new sound's volume";
    EXPECT_EQ(p->Volume(), 1.0f);
    EXPECT_TRUE(p->IsPlaying());
  }
}

TEST_F(SoundTest, FadesNeedAPlayingSound) {
  SoundObject* silent = SoundManager::CreateSoundObject();  // no clip, never started
  ASSERT_NE(silent, nullptr);
  silent->FadeOut();
  silent->FadeIn(1);
  EXPECT_FALSE(silent->IsFadeOut());
  EXPECT_FALSE(silent->IsFadeIn());
  EXPECT_FALSE(Debug::Contains("FadeIn : 1"));
}

// ------------------------------------------------------------------------------------------
// Volumes

TEST_F(SoundTest, PlayersTakeTheVolumeOfTheirGroup) {
  // Three different levels, so that a sound taking the volume of the wrong group is noticed.
  Manager()->_volumeSFX = 0.6f;
  Manager()->_volumeBGM = 0.4f;
  Manager()->_volumeVCE = 0.8f;
  struct Case {
    TYPE type;
    float volume;
  };
  const Case cases[] = {{TYPE::SFX, 0.6f}, {TYPE::BGM, 0.4f}, {TYPE::VCE, 0.8f}};
  int id = 70;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    AddEntry(++id, 1, c.type, kTitle);
    SoundObject* p = Manager()->Play(id, true);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->Volume(), c.volume);
    EXPECT_TRUE(p->_source->_loop);
    EXPECT_TRUE(Debug::Contains("SoundPlay : " + std::to_string(id) + ", True"));
  }
  // One-off plays: the effects or music volume times the rate.
  struct OneOff {
    bool isSFX;
    float rate;
    float volume;
  };
  // The flag picks the effects volume of 0.6 or the music volume of 0.4, and the rate scales it:
  // 0.6 * 0.5 = 0.3 and 0.4 * 2 = 0.8.
  const OneOff oneOffs[] = {{true, 1, 0.6f}, {true, 0.5f, 0.3f}, {false, 0.5f, 0.2f}, {false, 2, 0.8f}};
  for (const OneOff& o : oneOffs) {
    SoundObject* p = Manager()->PlayWithPath(kTitle, false, o.isSFX, o.rate);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->Volume(), o.volume) << o.isSFX << " " << o.rate;
    EXPECT_EQ(p->_info, nullptr) << "in no pool";
    EXPECT_EQ(p->gameObject()->Parent(), Manager()->gameObject());
    EXPECT_TRUE(p->IsPlaying());
  }
}

TEST_F(SoundTest, ResetVolumeAppliesTheGroupsToPlayingSounds) {
  SoundObject* sfx = Manager()->Play(AddEntry(80, 1, TYPE::SFX, kTitle)->_id);
  // Started with Play and not PlayBGM, so no fade is running that could change the level after
  // ResetVolume has set it.
  SoundObject* bgm = Manager()->Play(AddEntry(81, 1, TYPE::BGM, kTitle)->_id, true);
  SoundObject* vce = Manager()->Play(AddEntry(82, 1, TYPE::VCE, kTitle)->_id);
  SoundObject* idle = Manager()->Play(AddEntry(83, 1, TYPE::SFX, kShort)->_id);
  ASSERT_TRUE(sfx && bgm && vce && idle);
  // One second ends the short clip while the other three play on, which leaves one finished player
  // still in its pool.
  RunFor(1);
  ASSERT_FALSE(idle->IsPlaying());
  Manager()->_volumeSFX = 0.6f;
  Manager()->_volumeBGM = 0.4f;
  Manager()->_volumeVCE = 0.8f;
  Manager()->ResetVolume();
  EXPECT_FLOAT_EQ(sfx->Volume(), 0.6f);
  EXPECT_FLOAT_EQ(bgm->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(vce->Volume(), 0.8f);
  EXPECT_FLOAT_EQ(idle->Volume(), 1.0f) << "a finished sound is left alone";
  RunFor(1);
  EXPECT_FLOAT_EQ(bgm->Volume(), 0.4f) << "and it stays";
}

TEST_F(SoundTest, ResetVolumeDuringAFadeInLetsTheFadeFinishAtItsTarget) {
  AddEntry(84, 2, TYPE::BGM, kTitle);
  SoundObject* music = Manager()->PlayBGM(84);
  ASSERT_NE(music, nullptr);
  VolumeTrace in(music);
  ASSERT_TRUE(RunUntil([&] { return in.steps.size() == 3; }, 60, {&in}));
  ASSERT_FLOAT_EQ(music->Volume(), 0.657f);
  Manager()->_volumeBGM = 0.2f;
  Manager()->ResetVolume();
  // Sampled by hand, as no frame has run since the reset. The 0.2 becomes steps[3], and the fade's
  // next level is then steps[4].
  in.Sample();
  EXPECT_FLOAT_EQ(music->Volume(), 0.2f) << "at once";
  EXPECT_TRUE(music->IsFadeIn());
  ASSERT_TRUE(RunUntil([&] { return in.steps.size() == 5; }, 60, {&in}));
  // The fade remembers its own level instead of reading the player's: it goes on from 0.657 to
  // about 0.76, not from 0.2 to 0.44.
  EXPECT_FLOAT_EQ(in.steps[4].volume, 0.657f + (1 - 0.657f) * 0.3f) << "the fade goes on from its own level";
  ASSERT_TRUE(RunUntil([&] { return !music->IsFadeIn(); }, 600));
  EXPECT_EQ(music->Volume(), 1.0f) << "and ends at the target it was given";
}

TEST_F(SoundTest, AFadeInHeadsForItsTargetAsItIsNow) {
  struct Case {
    float target;
    float next;
  };
  // From 0.657 (three steps towards 1): a higher target is approached, a lower one taken at once.
  const Case cases[] = {{0.9f, 0.657f + (0.9f - 0.657f) * 0.3f}, {0.5f, 0.5f}};
  int id = 86;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // Marks no music as current, so PlayBGM starts the new entry without a switch away from
    // another one.
    Manager()->_curBGM = -1;
    AddEntry(++id, 1, TYPE::BGM, kTitle);
    SoundObject* music = Manager()->PlayBGM(id);
    ASSERT_NE(music, nullptr);
    VolumeTrace in(music);
    ASSERT_TRUE(RunUntil([&] { return in.steps.size() == 3; }, 60, {&in}));
    ASSERT_FLOAT_EQ(music->Volume(), 0.657f);
    // The target is changed under a running fade, which reads it afresh at the next step. Towards
    // 0.9 that step gives 0.657 + 0.243 * 0.3, about 0.73; 0.5 already lies below the level, so
    // there is no gap left to close and the fade ends there.
    music->_targetVolume = c.target;
    ASSERT_TRUE(RunUntil([&] { return in.steps.size() == 4; }, 60, {&in}));
    EXPECT_FLOAT_EQ(in.steps[3].volume, c.next);
    ASSERT_TRUE(RunUntil([&] { return !music->IsFadeIn(); }, 600));
    EXPECT_EQ(music->Volume(), c.target);
    Manager()->StopBGM();
  }
}

TEST_F(SoundTest, AnUnknownVolumeGroupIsReported) {
  // The value 7 is outside the three groups used in these tests, so the manager finds no volume
  // for it.
  SoundInfo* info = AddEntry(85, 2, static_cast<TYPE>(7), kTitle);
  Debug::Clear();
  EXPECT_EQ(Manager()->Play(85), nullptr);
  EXPECT_EQ(CountLog("Sound type is not correct!"), 1);

  // A valid group lets a player start. The group is then spoilt again while it plays, so that
  // ResetVolume meets a sounding player whose group it doesn't know; it must report that and leave
  // the level at 1.
  info->_volumeType = TYPE::SFX;
  SoundObject* p = Manager()->Play(85);
  ASSERT_NE(p, nullptr);
  info->_volumeType = static_cast<TYPE>(7);
  Manager()->_volumeSFX = 0.5f;
  Manager()->ResetVolume();
  // The log has not been cleared since the refused play, so this is one line from Play and one
  // from ResetVolume.
  EXPECT_EQ(CountLog("Sound type is not correct!"), 2);
  EXPECT_FLOAT_EQ(p->Volume(), 1.0f);
}

// ------------------------------------------------------------------------------------------
// Clips and the catalogue

TEST_F(SoundTest, AMissingClipIsReportedByCataloguePlaysOnly) {
  AddEntry(90, 1, TYPE::SFX, kMissing);
  AddEntry(91, 1, TYPE::SFX, kShort);
  Debug::Clear();
  SoundObject* missing = Manager()->Play(90);
  // A clip that cannot be loaded still yields a player, just a silent one, so a caller must ask
  // IsPlaying() and not rely on the pointer.
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->IsPlaying());
  EXPECT_EQ(CountLog("Clip Load Failure : Sounds/no_such_clip"), 1);
  ASSERT_NE(Manager()->Play(91), nullptr);
  SoundObject* byPath = Manager()->PlayWithPath(kMissing);
  ASSERT_NE(byPath, nullptr);
  EXPECT_FALSE(byPath->IsPlaying());
  EXPECT_EQ(CountLog("Clip Load Failure : Sounds/no_such_clip"), 1) << "path plays stay quiet";
  EXPECT_EQ(CountLog("Clip Load Failure : Sounds/sfx_block_land"), 0);
}

TEST_F(SoundTest, AnIdAlreadyInTheCatalogueIsRefused) {
  AddEntry(92, 2, TYPE::SFX, kShort);
  SoundInfo second;
  second._id = 92;
  second._resPath = kTitle;
  // The first entry wins: the second is not merged in, and the path of the first stays in place.
  EXPECT_FALSE(Manager()->AddSoundInfo(second));
  EXPECT_TRUE(Debug::Contains("SoundInfo Already Added : 92"));
  EXPECT_EQ(Manager()->GetInfo(92)->_resPath, kShort);
  EXPECT_EQ(Manager()->GetInfo(93), nullptr);
  EXPECT_EQ(Manager()->Play(93), nullptr);
  // A request for an id outside the catalogue is logged like any other before it returns null.
  EXPECT_TRUE(Debug::Contains("SoundPlay : 93, False"));
}

// Points the data folder at a temporary one for a test and puts the game's back.
class SoundTableTest : public SoundTest {
 protected:
  void TearDown() override {
    // The root is shared by the whole process, so it is put back first and regardless of whether
    // the test changed it; later tests would otherwise look for their data in a deleted folder.
    Resources::SetRoot(WORDFUSE_TEST_DATA_DIR);
    // The folder name is empty when UseTable was not called, and then nothing is removed. The
    // error code keeps a failed removal from throwing during teardown.
    if (!_dir.empty()) {
      std::error_code ec;
      fs::remove_all(_dir, ec);
    }
    SoundTest::TearDown();
  }
  // Must be called before InitManager::Init(), which reads the table. The folder lies next to the
  // save folder and not inside it, and the binary mode keeps the line ends exactly as given.
  void UseTable(const std::string& i_csv) {
    _dir = _saveDir.string() + "-data";
    fs::create_directories(fs::path(_dir) / "Tables");
    std::ofstream(fs::path(_dir) / "Tables" / "SoundData.csv", std::ios::binary) << i_csv;
    Resources::SetRoot(_dir);
  }
  std::string _dir;
};

TEST_F(SoundTableTest, StartUpBuildsTheCatalogueFromTheTable) {
  UseTable(
      "id,name,maxChannel,volumeType,resPath\n"
      "1,A,2,BGM,Sounds/a\n"
      "2,B,3,bgm,Sounds/b\n"
      "3,C,1,Bgm,Sounds/c\n"
      "4,D,4,SFX,Sounds/d\n"
      "5,E,5,VCE,Sounds/e\n"
      "6,F,6,,Sounds/f\n"
      "1,A2,9,SFX,Sounds/other\n");
  // Beyond the plain rows the table has the spellings "bgm" and "Bgm", a VCE row and an empty
  // type, all of which become effects, and a seventh row that repeats id 1.
  InitManager::Init();
  struct Row {
    int id;
    int maxChannel;
    TYPE type;
    const char* path;
  };
  const Row rows[] = {{1, 2, TYPE::BGM, "Sounds/a"}, {2, 3, TYPE::SFX, "Sounds/b"}, {3, 1, TYPE::SFX, "Sounds/c"},
                      {4, 4, TYPE::SFX, "Sounds/d"}, {5, 5, TYPE::SFX, "Sounds/e"}, {6, 6, TYPE::SFX, "Sounds/f"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const SoundInfo* info = Manager()->GetInfo(r.id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->_maxChannel, r.maxChannel);
    EXPECT_EQ(info->_volumeType, r.type) << "music only for exactly \"BGM\"";
    EXPECT_EQ(info->_resPath, r.path);
    EXPECT_TRUE(info->_listObj.empty());
  }
  // Seven rows but six entries: the repeated id 1 is refused, and row 1 above still shows the
  // first row's values.
  EXPECT_EQ(Manager()->_dicSoundInfo.size(), 6u);
}

TEST_F(SoundTest, StartUpTakesTheSavedVolumes) {
  SettingData saved;
  saved.SetVolumeBGM(0.3f);
  saved.SetVolumeSFX(0.7f);
  // The volumes have to be on disk before Init(), which is where the manager gets them. No voice
  // volume is saved here, so that one is expected at 1.
  ASSERT_TRUE(saved.Save());
  InitManager::Init();
  EXPECT_FLOAT_EQ(Manager()->_volumeBGM, 0.3f);
  EXPECT_FLOAT_EQ(Manager()->_volumeSFX, 0.7f);
  EXPECT_FLOAT_EQ(Manager()->_volumeVCE, 1.0f);
  EXPECT_EQ(Manager()->_curBGM, -1);
}

// Reads a WAV file's format chunk: true for 16-bit integer PCM.
bool IsPcm16(const fs::path& i_file) {
  // A file that cannot be opened gives no bytes and fails the size check below, so it counts as
  // not PCM.
  std::ifstream in(i_file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Going through unsigned char keeps bytes of 128 and above from turning into huge values by sign
  // extension.
  auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])); };
  // WAV numbers are little-endian: the bytes 10 00 in hexadecimal read as 16. The addition binds
  // tighter than the shift, and the shift tighter than the or.
  auto u16 = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
  // The chunks start after the 12-byte header, and at least the 8 bytes of a chunk's name and size
  // must be left before they are read.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::size_t size = u32(at + 4);
    // Offset 8 is the start of the chunk's data, which opens with the format code, 1 for integer
    // PCM. The bits per sample lie 14 bytes further on, at offset 22, so 16 bytes of data must be
    // present.
    if (bytes.compare(at, 4, "fmt ") == 0 && at + 8 + 16 <= bytes.size()) return u16(at + 8) == 1 && u16(at + 22) == 16;
    // Chunks are padded to an even length that their size doesn't count: one of 5 bytes takes 8 +
    // 5 + 1 = 14 bytes. Without the pad byte the walk would lose its place after an odd chunk.
    at += 8 + size + (size & 1);
  }
  return false;
}

TEST_F(SoundTest, TheShippedTableHasAPlayableClipForEverySound) {
  struct Sound {
    SoundID id;
    bool music;
  };
  const Sound sounds[] = {
      {SoundID::BGM_TITLE, true},           {SoundID::BGM_GAME, true},          {SoundID::SFX_BTN_CLICK, false},
      {SoundID::SFX_KEY_CLICK, false},      {SoundID::SFX_BLOCK_SELECT, false}, {SoundID::SFX_BLOCK_UNSELECT, false},
      {SoundID::SFX_BLOCK_IGNITION, false}, {SoundID::SFX_BLOCK_CRUSH, false},  {SoundID::SFX_BLOCK_CREATE, false},
      {SoundID::SFX_BLOCK_LAND, false},     {SoundID::SFX_LEVELUP, false},      {SoundID::SFX_SHUFFLE, false},
      {SoundID::SFX_ITEM_BOOM, false},      {SoundID::SFX_ITEM_CLOCK, false},   {SoundID::SFX_ITEM_COLOR, false},
      {SoundID::SFX_MISS, false},           {SoundID::SFX_TROPHY, false},
  };
  InitManager::Init();
  EXPECT_FALSE(Debug::Contains("Table Load Failed : Tables/SoundData"));
  const auto rows = InitManager::Data()->GetRows<SoundData>();
  // The counts catch a row without a place in this list, while the loop below catches a listed
  // sound without a row. A new sound therefore needs an entry both here and in the table.
  EXPECT_EQ(rows.size(), std::size(sounds)) << "one row per sound id";
  EXPECT_EQ(Manager()->_dicSoundInfo.size(), std::size(sounds));
  for (const Sound& s : sounds) {
    const int id = static_cast<int>(s.id);
    SCOPED_TRACE(id);
    const SoundData* row = InitManager::Data()->GetRow<SoundData>(id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->volumeType(), s.music ? "BGM" : "SFX");
    EXPECT_GE(row->maxChannel(), s.music ? 2 : 1) << "music needs a channel for the fade-out and one for the fade-in";
    // rfind with position 0 can match just at the start, so this asks whether the path begins with
    // "Sounds/".
    EXPECT_EQ(row->resPath().rfind("Sounds/", 0), 0u);
    const SoundInfo* info = Manager()->GetInfo(id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->_volumeType, s.music ? TYPE::BGM : TYPE::SFX);

    const auto file = Resources::ClipPath(row->resPath());
    ASSERT_TRUE(file.has_value()) << row->resPath();
    EXPECT_EQ(file->extension(), ".wav");
    EXPECT_TRUE(IsPcm16(*file)) << *file;
    const auto length = WavLengthSeconds(*file);
    ASSERT_TRUE(length.has_value());
    if (s.music) {
      EXPECT_GE(*length, 24.0);
      EXPECT_LE(*length, 40.0);
    } else {
      EXPECT_GT(*length, 0.0);
      EXPECT_LT(*length, 2.0) << "effects are short";
    }
    SoundObject* p = Manager()->Play(id);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsPlaying()) << "the headless backend reads its length";
  }
  // Checked after all sounds have been played, because a clip is loaded when its sound is played
  // and a failure shows up in the log no earlier.
  for (const auto& line : Debug::Recent()) EXPECT_EQ(line.rfind("Clip Load Failure", 0), std::string::npos) << line;
}

// ------------------------------------------------------------------------------------------
// The shortcuts the screens use

TEST_F(SoundTest, SoundUtilPlaysThroughTheManager) {
  // The shortcuts take ids of the shipped catalogue, so the start-up has to fill it first.
  InitManager::Init();
  struct Case {
    std::function<void()> call;
    const char* line;
    int id;
    bool music;
  };
  const Case cases[] = {
      {[] { SoundUtil::PlaySFX(SoundID::SFX_BLOCK_LAND); }, "SoundPlay : 205, False", 205, false},
      {[] { SoundUtil::PlayClick(); }, "SoundPlay : 100, False", 100, false},
      {[] { SoundUtil::PlayBGM(SoundID::BGM_GAME); }, "SoundPlay : 2, True", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Debug::Clear();
    c.call();
    EXPECT_EQ(CountLog(c.line), 1);
    const SoundInfo* info = Manager()->GetInfo(c.id);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->_listObj.size(), 1u);
    SoundObject* p = info->_listObj.front().Get();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsPlaying());
    // Music begins with a fade-in and effects at their full level, which tells whether a shortcut
    // went through PlayBGM or Play.
    EXPECT_EQ(p->IsFadeIn(), c.music);
  }
  EXPECT_EQ(Manager()->_curBGM, 2);
}

TEST_F(SoundTest, SoundUtilDoesNothingOnceTheManagerIsGone) {
  InitManager::Init();
  Manager()->gameObject()->Destroy();
  // The manager's object is destroyed as this frame runs. From then on Instance() gives null, and
  // the shortcuts have to cope with that without logging a play or crashing.
  Frames(1);
  Debug::Clear();
  SoundUtil::PlaySFX(SoundID::SFX_BLOCK_LAND);
  SoundUtil::PlayBGM(SoundID::BGM_TITLE);
  SoundUtil::PlayClick();
  for (const auto& line : Debug::Recent()) EXPECT_EQ(line.rfind("SoundPlay", 0), std::string::npos) << line;
  EXPECT_EQ(SoundManager::Instance(), nullptr);
}

}  // namespace
}  // namespace wf
