// The ad network the game's ads adapters talk to: the small surface an ads SDK offers
// (initialise, banner views, interstitial and rewarded ads, and their events), so that a real
// network's SDK can fill it in later behind the same calls. Until then LocalAdNetwork stands in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Event.h"
#include "Object.h"

namespace wf {

class GameObject;

// A banner's size in canvas units.
struct AdSize {
  int _width = 0;
  int _height = 0;
  bool operator==(const AdSize&) const = default;
};

// Where a banner view sits. Only the top edge: the game's canvas keeps its top strip free for it.
enum class AdPosition { Top };

// What a load asks for. The default request asks for any ad.
struct AdRequest {
  std::vector<std::string> _keywords;
};

// Details a network reports with a loaded ad (a response id, the serving network, …).
struct AdEventArgs {
  std::vector<std::pair<std::string, std::string>> _values;
  // "key=value" pairs joined by ", "; empty when there are none.
  std::string ToString() const;
};

struct AdReward {
  std::string _type;
  double _amount = 0;
};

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

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // Calls i_done once the network is ready.
  virtual void Initialize(std::function<void()> i_done) = 0;
  // The banner size the network picks for a screen this wide (pixels).
  virtual AdSize AdaptiveBannerSize(int i_screenWidth) const = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& i_adUnitId, AdSize i_size, AdPosition i_position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& i_adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& i_adUnitId) = 0;
  virtual AdRequest DefaultRequest() const { return {}; }

  // The network in use: the local stand-in unless another one was set.
  static AdNetwork& Active();
  // Uses i_network (not owned; it must outlive its use); none goes back to the local stand-in.
  static void SetActive(AdNetwork* i_network);
};

// The stand-in network. Every answer comes a frame later (Scheduler::NextFrame), and never when no
// engine runs frames, as no ad can show without one. A load fails with a message when
// ServiceSwitch::Failing() is on at the time of the request, otherwise it loads and then reports
// a paid event ("USD", 0). Ads are drawn as plain widgets over everything:
//  - a banner is a strip at the top edge, full canvas width and at most kBannerHeight canvas
//    units tall — never taller, whatever size it is asked for, because the game's canvas keeps
//    only its top strip free (the HUD bar starts below it, the board at y 132): a banner must
//    never cover the board or the keyboard;
//  - an interstitial or rewarded ad covers the whole screen with a backdrop that catches every
//    press, until the player closes it (button "AdClose"; a rewarded ad also has "AdReward").
// Each CreateBanner makes a new view, and the earlier views stay alive for whoever still holds
// them, as an SDK's do. So that only one strip is ever drawn, a new view retires the earlier
// ones: their strips are destroyed and they draw no more (their loads still answer).
class LocalAdNetwork final : public AdNetwork {
 public:
  static constexpr int kBannerHeight = 50;
  // Above every game canvas; full-screen ads above banners.
  static constexpr int kBannerSortingOrder = 30000;
  static constexpr int kFullScreenSortingOrder = 31000;

  static LocalAdNetwork& Get();

  void Initialize(std::function<void()> i_done) override;
  AdSize AdaptiveBannerSize(int i_screenWidth) const override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& i_adUnitId, AdSize i_size, AdPosition i_position) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& i_adUnitId) override;
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& i_adUnitId) override;

  // The banner strip's root object while one is drawn, none otherwise.
  GameObject* ShownBanner() const;

  // Bookkeeping of the local banner views.
  std::uint64_t _newestBanner = 0;  // serial of the newest banner view
  Ref<GameObject> _bannerRoot;      // the one strip drawn
};

}  // namespace wf
