// The run-long ads object: holds the ad networks' adapters in order (position 0 is AdMob),
// hands each request to the right adapter with the right ad unit id, and asks for the first
// banner shortly after it starts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "services/AdsPlatformBase.h"
#include "services/AdsTypes.h"

namespace wf {

class AdsOperator : public Component {
 public:
  std::vector<Ref<AdsPlatformBase>> _listPlatform;

  void Start() override;

  // Ad unit ids from the settings; a missing one answers "" (with one debug-log line).
  std::string AdmobID_Banner() const;
  std::string AdmobID_Interstitial() const;
  std::string AdmobID_Rewarded() const;
  std::string OtherAdsID_Banner() const;
  std::string OtherAdsID_Interstitial() const;
  std::string OtherAdsID_Rewarded() const;

  // The adapter at position 0, none before Start.
  AdsPlatformBase* GetCurPlatform() const;

  void RequestBanner(ADSPLATFORM i_platform);
  void RequestInterstitial(ADSPLATFORM i_platform);
  void RequestRewarded();

 private:
  void RequestBannerStart();
  // Where further networks' adapters would be attached; AdMob is the only one so far.
  void AddPlatform();
  // The adapter at i_position, or none with one debug-log line.
  AdsPlatformBase* PlatformAt(std::size_t i_position) const;
  static std::string UnitID(ADSPLATFORM i_platform, ADSUNIT i_unit);
};

}  // namespace wf
