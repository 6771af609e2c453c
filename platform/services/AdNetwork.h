// The ad network the game's ads adapters talk to: the small surface an ads SDK offers
// (initialise, banner views, interstitial and rewarded ads, and their events), so that a real
// network's SDK can fill it in later behind the same calls. Until then LocalAdNetwork stands in.
// The ads it makes are in AdObjects.h; the small values they pass around are here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wf {

class BannerView;
class InterstitialAd;
class RewardedAd;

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

// What a rewarded ad grants once the player has watched it.
struct AdReward {
  std::string _type;
  double _amount = 0;
};

// The network the game asks for ads: the one in use is Active().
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

}  // namespace wf
