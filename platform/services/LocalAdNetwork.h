// The ad network that stands in until a real network's SDK fills AdNetwork in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Object.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdObjects.h"

namespace wf {

class GameObject;

// The stand-in network. Every answer comes a frame later (Scheduler::NextFrame), and never when no
// engine runs frames, as no ad can show without one. A load fails with a message when
// ServiceSwitch::Failing() is on at the time of the request, otherwise it loads and then reports
// a paid event ("USD", 0). Ads are drawn as plain widgets over everything:
//  - a banner is a strip at the top edge, full canvas width and at most kBannerHeight canvas
//    units tall — never taller, whatever size it is asked for, because the game's canvas keeps
//    only its top strip free (the HUD bar starts below it, the board at y 132): a banner must
//    never cover the board or the keyboard. Having no creative to serve, it paints no
//    background, only a small "AD" mark at its right end, so the game's own content in the slot
//    shows through;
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
