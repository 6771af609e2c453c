// The ads a network hands out: the events every ad raises and the three kinds of ad (banner view,
// interstitial, rewarded). Small related interfaces, so they share one header.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Event.h"
#include "platform/services/AdNetwork.h"

namespace wf {

// The events every kind of ad raises. Handlers may be tied to an owner (Event::AddFor), so an
// answer arriving after the owner is gone reaches nobody.
class AdEvents {
 public:
  Event<const AdEventArgs&> _onAdLoaded;
  Event<const std::string&> _onAdFailedToLoad;  // the error message
  Event<> _onAdOpening;
  Event<> _onAdClosed;
  Event<const std::string&, std::int64_t> _onPaidEvent;  // currency code, value (micros)
};

// A banner view: created at a screen edge with a size, drawn while an ad is loaded.
class BannerView : public AdEvents {
 public:
  virtual ~BannerView() = default;
  virtual const std::string& AdUnitId() const = 0;
  virtual AdSize Size() const = 0;  // the size actually drawn
  virtual void Load(const AdRequest& i_request) = 0;
  // Takes the banner off the screen for good.
  virtual void Destroy() = 0;
};

// A full-screen ad shown between screens.
class InterstitialAd : public AdEvents {
 public:
  virtual ~InterstitialAd() = default;
  virtual const std::string& AdUnitId() const = 0;
  virtual void Load(const AdRequest& i_request) = 0;
  virtual bool IsLoaded() const = 0;
  // Covers the screen until the player closes it; once per load.
  virtual void Show() = 0;
};

// A full-screen ad the player watches for a reward.
class RewardedAd : public AdEvents {
 public:
  virtual ~RewardedAd() = default;
  virtual const std::string& AdUnitId() const = 0;
  virtual void Load(const AdRequest& i_request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

  Event<const std::string&> _onAdFailedToShow;  // the error message
  Event<const AdReward&> _onUserEarnedReward;
};

}  // namespace wf
