// The list of what a new run starts afresh, and the platform's own entries on it: a new engine
// forgets the service switch and every stand-in that was swapped for another.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/RunState.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdObjects.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceSwitch.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// The list lives as long as the process: the entries of this test record only while it runs.
std::vector<std::string>* g_ran = nullptr;
void Note(const char* i_what) {
  if (g_ran) g_ran->push_back(i_what);
}

// Beginning a run resets the engine's own part too, so it needs an engine running.
using RunStateList = test::EngineTest;

TEST_F(RunStateList, EachNameIsRegisteredOnceAndRunsInOrder) {
  std::vector<std::string> ran;
  g_ran = &ran;
  RunState::Register("test first", [] { Note("first"); });
  RunState::Register("test second", [] { Note("second"); });
  RunState::Register("test first", [] { Note("first again"); });  // the name is taken: kept out
  RunState::Begin();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  const auto names = RunState::Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "test first"), 1);

  // A reset may be an owner's first use and register another owner: it runs in the same pass.
  ran.clear();
  RunState::Register("test nesting", [] {
    Note("nesting");
    RunState::Register("test nested", [] { Note("nested"); });
  });
  RunState::Begin();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "nesting", "nested"}));
  g_ran = nullptr;
}

class QuietGameServices final : public GameServicesClient {
 public:
  void SetDebugLogging(bool) override {}
  bool IsSignedIn() const override { return false; }
  void SignIn(std::function<void(bool)>) override {}
  void ReportScore(std::int64_t, std::string, std::function<void(bool)>) override {}
  void ShowLeaderboard() override {}
  void ShowLeaderboard(const std::string&) override {}
  void CloseLeaderboard() override {}
  bool IsLeaderboardShown() const override { return false; }
};

class QuietAnalytics final : public AnalyticsClient {
 public:
  void CheckAndFixDependencies(std::function<void(int)>) override {}
  void LogEvent(const std::string&, const std::vector<Parameter>&) override {}
};

class QuietNetwork final : public AdNetwork {
 public:
  void Initialize(std::function<void()>) override {}
  AdSize AdaptiveBannerSize(int) const override { return {}; }
  std::shared_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override { return nullptr; }
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string&) override { return nullptr; }
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string&) override { return nullptr; }
};

using ANewRun = test::EngineTest;

TEST_F(ANewRun, StartsWithTheServicesWorkingAndTheLocalStandIns) {
  QuietGameServices services;
  QuietAnalytics analytics;
  QuietNetwork network;
  services.Activate();
  AnalyticsClient::SetActive(&analytics);
  AdNetwork::SetActive(&network);
  ServiceSwitch::SetFailing(true);
  ASSERT_EQ(&GameServicesClient::Active(), &services);
  ASSERT_EQ(&AnalyticsClient::Active(), &analytics);
  ASSERT_EQ(&AdNetwork::Active(), &network);

  NewRun();
  EXPECT_FALSE(ServiceSwitch::Failing());
  EXPECT_EQ(&GameServicesClient::Active(), &LocalGameServices::Instance());
  EXPECT_EQ(&AnalyticsClient::Active(), &LocalAnalytics::Instance());
  EXPECT_EQ(&AdNetwork::Active(), &LocalAdNetwork::Get());
}

TEST_F(ANewRun, SeedsTheRandomSourceAgain) {
  const std::uint64_t first = Random::Next();
  Random::Next();
  NewRun();
  EXPECT_EQ(Random::Next(), first);
}

}  // namespace
}  // namespace wf
