// The AdMob adapter: asks the ad network for banners, interstitials and rewarded ads, logs
// their events and reports failures and rewards to AdsOperatorMain. Interstitial and rewarded
// ads are shown as soon as they have loaded.
#pragma once

#include <memory>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/services/AdObjects.h"
#include "services/AdsPlatformBase.h"

namespace wf {

class AdsPlatformAdMob : public AdsPlatformBase {
 public:
  AdsPlatformAdMob() { _name = "AdMob"; }

  // The newest ad of each kind (earlier ones are dropped here but may still answer).
  std::shared_ptr<BannerView> _bannerView;
  std::shared_ptr<InterstitialAd> _interstitial;
  std::shared_ptr<RewardedAd> _rewardedAd;

  void Start() override;
  void RequestBanner(const std::string& i_id) override;
  void RequestInterstitial(const std::string& i_id) override;
  void RequestRewardedVideo(const std::string& i_id) override;
};

}  // namespace wf
