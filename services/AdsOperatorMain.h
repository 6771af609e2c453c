// The ads settings (the "AdsOperator" resource) and the game's entry points for ads: start-up
// creates the operator object once, screens ask for banners, interstitials and rewarded ads
// here, and the ad networks' adapters report back here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "services/AdsTypes.h"

namespace wf {

class AdsOperator;

class AdsOperatorMain {
 public:
  static constexpr const char* ResourcePath = "AdsOperator";

  // The settings, loaded on first use (and again while they are missing). A missing resource
  // or one of the wrong shape answers none, with one debug-log line.
  static AdsOperatorMain* Instance();
  // The operator component once Init has created it, none before (or once it is gone).
  static AdsOperator* Operator();
  // Creates the run-long "AdsOperator" object, once.
  static void Init();

  static void RequestBanner();
  static void RequestInterstitial();
  // i_callback learns whether the player earned the reward; it is kept until the answer comes.
  static void RequestRewarded(std::function<void(bool)> i_callback);

  // Adapters' reports.
  static void OnUserEarnedReward(bool i_earned);
  static void OnAdClosed();
  static void OnBannerFailedToLoad(ADSPLATFORM i_platform);
  static void OnInterstitialFailedToLoad(ADSPLATFORM i_platform);

  bool _isTestMode = false;
  bool _isBannerActive = true;
  std::vector<std::string> _gameID;      // one per ad network, in network order
  std::vector<std::string> _admobID;     // banner, interstitial, rewarded
  std::vector<std::string> _otherAdsID;  // banner, interstitial, rewarded

  static std::unique_ptr<AdsOperatorMain> _instance;
  static bool _isInit;
  static Ref<AdsOperator> _adsOperator;
  static std::function<void(bool)> _cachedRewardedCallback;

 private:
  static std::unique_ptr<AdsOperatorMain> Load();
  // Forgets the settings, the operator and a pending callback: a new run starts without them.
  static void Reset();
};

}  // namespace wf
