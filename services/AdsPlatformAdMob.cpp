/*
 * Turns each request into an ad object from the active AdNetwork, attaches handlers to it and
 * starts loading. The object is kept in the member for its kind, replacing the one from an earlier
 * request. Handlers log the events, and those that matter to the game also call the static
 * AdsOperatorMain methods, so the adapter needs no pointer to the operator. If the network creates
 * no object, the request ends there without a report.
 */
#include "services/AdsPlatformAdMob.h"

#include <sstream>

#include "platform/Log.h"
#include "platform/Screen.h"
#include "services/AdsOperatorMain.h"

namespace wf {
namespace {

std::string PaidLine(const char* i_what, const std::string& i_currency, std::int64_t i_value) {
  return std::string(i_what) + " received a paid event. (currency: " + i_currency + ", value: " + std::to_string(i_value);
}

// Stream formatting drops trailing zeros: 10.0 becomes 10, where std::to_string would give
// 10.000000.
std::string AmountText(double i_amount) {
  std::ostringstream out;
  out << i_amount;
  return out.str();
}

}  // namespace

void AdsPlatformAdMob::Start() {
  // The completion callback is empty: nothing in this adapter waits for initialization to finish.
  AdNetwork::Active().Initialize([] {});
}

void AdsPlatformAdMob::RequestBanner(const std::string& i_id) {
  Debug::Log("RequestBanner : " + i_id);
  AdNetwork& network = AdNetwork::Active();
  // The banner size is computed from the screen width at the time of the request, so a later width
  // change takes effect only with a new request.
  _bannerView = network.CreateBanner(i_id, network.AdaptiveBannerSize(Screen::Width()), AdPosition::Top);
  if (!_bannerView) return;
  BannerView& banner = *_bannerView;
  // Handlers are tied to this adapter: an answer after it is gone reaches nobody.
  banner._onAdLoaded.AddFor(this, [](const AdEventArgs& i_args) { Debug::Log("Banner ad loaded. " + i_args.ToString()); });
  banner._onAdFailedToLoad.AddFor(this, [](const std::string& i_message) {
    Debug::Log("Banner ad failed to load with error: " + i_message);
    AdsOperatorMain::OnBannerFailedToLoad(ADSPLATFORM::ADMOB);
  });
  banner._onAdOpening.AddFor(this, [] { Debug::Log("Banner ad opening."); });
  banner._onAdClosed.AddFor(this, [] { Debug::Log("Banner ad closed."); });
  banner._onPaidEvent.AddFor(
      this, [](const std::string& i_currency, std::int64_t i_value) { Debug::Log(PaidLine("Banner ad", i_currency, i_value)); });
  // Loading starts last, once every handler is attached, so that even an answer given during this
  // call is heard. The other two requests keep the same order.
  banner.Load(network.DefaultRequest());
}

void AdsPlatformAdMob::RequestInterstitial(const std::string& i_id) {
  AdNetwork& network = AdNetwork::Active();
  _interstitial = network.CreateInterstitial(i_id);
  if (!_interstitial) return;
  InterstitialAd& ad = *_interstitial;
  // The ad that loaded is the one shown, even if a newer request has replaced it here.
  std::weak_ptr<InterstitialAd> loaded = _interstitial;
  // The handler captures a weak pointer because it is stored inside the ad itself: a shared one
  // would make the ad keep itself alive. If the ad is already gone, lock gives null and nothing is
  // shown.
  ad._onAdLoaded.AddFor(this, [loaded](const AdEventArgs& i_args) {
    Debug::Log("Interstitial ad loaded. : " + i_args.ToString());
    if (auto shown = loaded.lock()) shown->Show();
  });
  // This report makes AdsOperatorMain ask for an OTHERADS interstitial. It passes ADMOB because
  // any other value is ignored there.
  ad._onAdFailedToLoad.AddFor(this, [](const std::string& i_message) {
    Debug::Log("Interstitial ad failed to load with error: " + i_message);
    AdsOperatorMain::OnInterstitialFailedToLoad(ADSPLATFORM::ADMOB);
  });
  ad._onAdOpening.AddFor(this, [] { Debug::Log("Interstitial ad opening."); });
  ad._onAdClosed.AddFor(this, [] { Debug::Log("Interstitial ad closed."); });
  ad._onPaidEvent.AddFor(this, [](const std::string& i_currency, std::int64_t i_value) {
    Debug::Log(PaidLine("Interstitial ad", i_currency, i_value));
  });
  ad.Load(network.DefaultRequest());
}

void AdsPlatformAdMob::RequestRewardedVideo(const std::string& i_id) {
  AdNetwork& network = AdNetwork::Active();
  _rewardedAd = network.CreateRewarded(i_id);
  if (!_rewardedAd) return;
  RewardedAd& ad = *_rewardedAd;
  std::weak_ptr<RewardedAd> loaded = _rewardedAd;
  ad._onAdLoaded.AddFor(this, [loaded](const AdEventArgs&) {
    Debug::Log("HandleRewardedAdLoaded event received");
    if (auto shown = loaded.lock()) shown->Show();
  });
  // The reward callback stays pending: a later rewarded ad may still answer it.
  ad._onAdFailedToLoad.AddFor(this, [](const std::string& i_message) {
    Debug::Log("HandleRewardedAdFailedToLoad event received with message: " + i_message);
  });
  ad._onAdOpening.AddFor(this, [] { Debug::Log("HandleRewardedAdOpening event received"); });
  // The ad loaded but could not be shown, so no reward can follow. Answering false releases the
  // waiting callback.
  ad._onAdFailedToShow.AddFor(this, [](const std::string& i_message) {
    Debug::Log("HandleRewardedAdFailedToShow event received with message: " + i_message);
    AdsOperatorMain::OnUserEarnedReward(false);
  });
  // An amount of 10 with type coins logs "for 10 coins". The amount goes only to the log, and the
  // callback learns just that a reward was earned.
  ad._onUserEarnedReward.AddFor(this, [](const AdReward& i_reward) {
    Debug::Log("HandleRewardedAdRewarded event received for " + AmountText(i_reward._amount) + " " + i_reward._type);
    AdsOperatorMain::OnUserEarnedReward(true);
  });
  ad._onAdClosed.AddFor(this, [] { Debug::Log("HandleRewardedAdClosed event received"); });
  ad.Load(network.DefaultRequest());
}

}  // namespace wf
