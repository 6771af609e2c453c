#include "platform/services/LocalAdNetwork.h"

#include <algorithm>
#include <type_traits>

#include "platform/DrawList.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "platform/services/ServiceSwitch.h"

namespace wf {
namespace {

const char* const kLoadFailure = "No fill: the ad service is unavailable.";
const char* const kShowFailure = "The ad service is unavailable.";
const char* const kNotReady = "The ad is not ready.";

// The ads' own widgets, built through the one widget builder on a canvas of their own.
GameObject* MakeAdRoot(const std::string& i_name, int i_sortingOrder) {
  GameObject* root = ui::MakeCanvas(i_name, i_sortingOrder);
  // An ad lies over the whole app, whichever screen is open.
  root->DontDestroyOnLoad();
  return root;
}

Button* MakeAdButton(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, Vec2 i_size, const std::string& i_label,
                     Color i_color) {
  return ui::MakeButton(i_name, i_parent, i_localPos, i_size, i_label, 34, i_color);
}

void TakeDown(Ref<GameObject>& io_root) {
  if (GameObject* o = io_root.Get()) {
    // Hidden at once: a destruction only takes effect at the end of the frame.
    o->SetActive(false);
    o->Destroy();
  }
  io_root.Reset();
}

// What a load answers: decided when the request is made.
template <class Ad>
void AnswerLoad(const std::shared_ptr<Ad>& i_ad, std::function<void()> i_onLoaded) {
  const bool fail = ServiceSwitch::Failing();
  Scheduler::NextFrameOfEngine(Scheduler::WithoutEngine::Drop, [ad = i_ad, fail, onLoaded = std::move(i_onLoaded)] {
    if (fail) {
      ad->_onAdFailedToLoad.Raise(kLoadFailure);
      return;
    }
    onLoaded();
    ad->_onAdLoaded.Raise(AdEventArgs{});
    ad->_onPaidEvent.Raise("USD", 0);
  });
}

class LocalBannerView final : public BannerView, public std::enable_shared_from_this<LocalBannerView> {
 public:
  LocalBannerView(std::string i_adUnitId, AdSize i_size, std::uint64_t i_serial)
      : _adUnitId(std::move(i_adUnitId)), _size(i_size), _serial(i_serial) {}

  const std::string& AdUnitId() const override { return _adUnitId; }
  AdSize Size() const override { return _size; }

  void Load(const AdRequest& /*i_request*/) override {
    if (_destroyed) return;
    AnswerLoad<BannerView>(shared_from_this(), [self = weak_from_this()] {
      if (auto me = self.lock()) me->DrawStrip();
    });
  }

  void Destroy() override {
    _destroyed = true;
    auto& net = LocalAdNetwork::Get();
    if (net._newestBanner == _serial) TakeDown(net._bannerRoot);
  }

 private:
  void DrawStrip() {
    auto& net = LocalAdNetwork::Get();
    if (_destroyed || net._newestBanner != _serial || net._bannerRoot) return;
    GameObject* root = MakeAdRoot("AdBanner", LocalAdNetwork::kBannerSortingOrder);
    const float w = static_cast<float>(_size._width), h = static_cast<float>(_size._height);
    // A network with no creative to serve paints nothing over the slot: what the game shows
    // under it (its own strip) stays in view, with only the slot's small mark at its right end.
    GameObject* strip = ui::MakeRect("AdStrip", root, ui::FromTopLeft(kCanvasWidth / 2, h / 2), {w, h})->gameObject();
    const int fontSize = std::clamp(_size._height * 3 / 10, 1, 14);
    const float labelWidth = std::min(w, 40.0f);
    ui::MakeText("AdLabel", strip, {w / 2 - labelWidth / 2, 0, 0}, {labelWidth, h}, "AD", fontSize, Color::Hex(0x6b7590));
    net._bannerRoot = root;
  }

  std::string _adUnitId;
  AdSize _size;
  std::uint64_t _serial = 0;
  bool _destroyed = false;
};

// The full-screen ads: a backdrop over everything, a title and a close button; a rewarded ad
// adds the reward button.
template <class Base>
class LocalFullScreenAd : public Base, public std::enable_shared_from_this<LocalFullScreenAd<Base>> {
 public:
  explicit LocalFullScreenAd(std::string i_adUnitId) : _adUnitId(std::move(i_adUnitId)) {}

  const std::string& AdUnitId() const override { return _adUnitId; }
  bool IsLoaded() const override { return _loaded; }

  void Load(const AdRequest& /*i_request*/) override {
    AnswerLoad<Base>(this->shared_from_this(), [self = this->weak_from_this()] {
      if (auto me = self.lock()) me->_loaded = true;
    });
  }

  void Show() override {
    if (!_loaded) {
      RefuseShow(kNotReady);
      return;
    }
    if (ServiceSwitch::Failing()) {
      RefuseShow(kShowFailure);
      return;
    }
    _loaded = false;  // one show per load
    const bool rewarded = std::is_same_v<Base, RewardedAd>;
    GameObject* root = MakeAdRoot(rewarded ? "AdRewarded" : "AdInterstitial", LocalAdNetwork::kFullScreenSortingOrder);
    Image* backdrop = ui::MakeImage("AdBackdrop", root, {}, {kCanvasWidth, kCanvasHeight}, Color::Hex(0x263238));
    backdrop->_raycastTarget = true;
    ui::MakeText("AdTitle", root, ui::FromTopLeft(360, 420), {640, 90}, "Advertisement", 64, Color::White());
    ui::MakeText("AdUnit", root, ui::FromTopLeft(360, 500), {640, 40}, _adUnitId, 24, Color::Hex(0x90a4ae));
    // The shown ad is kept alive by its own buttons (the game may have dropped it for a newer
    // one); it goes with them when the overlay is destroyed.
    auto self = this->shared_from_this();
    Button* close = MakeAdButton("AdClose", root, ui::FromTopLeft(600, 80), {200, 80}, "Close", Color::Hex(0x546e7a));
    close->_onClick.Add([self] { self->Close(false); });
    if constexpr (std::is_same_v<Base, RewardedAd>) {
      Button* reward = MakeAdButton("AdReward", root, ui::FromTopLeft(360, 760), {400, 110}, "Claim reward",
                                    Color::Hex(0x43a047));
      reward->_onClick.Add([self] { self->Close(true); });
    }
    // The keyboard stays on the ad while it shows: Enter or Escape closes it, without a reward.
    auto* scope = root->AddComponent<FocusScope>();
    scope->_defaultButton = close;
    scope->_onBack.Add([self] { self->Close(false); });
    _root = root;
    this->_onAdOpening.Raise();
  }

 private:
  void RefuseShow(const char* i_message) {
    if constexpr (std::is_same_v<Base, RewardedAd>) {
      Scheduler::NextFrameOfEngine(
          Scheduler::WithoutEngine::Drop,
          [ad = this->shared_from_this(), message = std::string(i_message)] { ad->_onAdFailedToShow.Raise(message); });
    } else {
      Debug::Log("Interstitial ad not shown : " + std::string(i_message));
    }
  }

  void Close(bool i_rewarded) {
    if (!_root) return;  // already closed (a second tap in the same frame)
    TakeDown(_root);
    if constexpr (std::is_same_v<Base, RewardedAd>) {
      if (i_rewarded) this->_onUserEarnedReward.Raise(AdReward{"Reward", 1});
    }
    this->_onAdClosed.Raise();
  }

  std::string _adUnitId;
  bool _loaded = false;
  Ref<GameObject> _root;
};

}  // namespace

LocalAdNetwork& LocalAdNetwork::Get() {
  static LocalAdNetwork network;
  return network;
}

void LocalAdNetwork::Initialize(std::function<void()> i_done) {
  Scheduler::NextFrameOfEngine(Scheduler::WithoutEngine::Drop, [done = std::move(i_done)] {
    if (done) done();
  });
}

// The canvas is fitted to the screen, so the full width in canvas units suits every screen.
AdSize LocalAdNetwork::AdaptiveBannerSize(int /*i_screenWidth*/) const { return {static_cast<int>(kCanvasWidth), kBannerHeight}; }

std::shared_ptr<BannerView> LocalAdNetwork::CreateBanner(const std::string& i_adUnitId, AdSize i_size,
                                                         AdPosition /*i_position*/) {
  // Never wider than the canvas nor taller than the strip the game keeps free at the top.
  const AdSize size{std::clamp(i_size._width, 0, static_cast<int>(kCanvasWidth)), std::clamp(i_size._height, 0, kBannerHeight)};
  TakeDown(_bannerRoot);
  return std::make_shared<LocalBannerView>(i_adUnitId, size, ++_newestBanner);
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& i_adUnitId) {
  return std::make_shared<LocalFullScreenAd<InterstitialAd>>(i_adUnitId);
}

std::shared_ptr<RewardedAd> LocalAdNetwork::CreateRewarded(const std::string& i_adUnitId) {
  return std::make_shared<LocalFullScreenAd<RewardedAd>>(i_adUnitId);
}

GameObject* LocalAdNetwork::ShownBanner() const {
  GameObject* o = _bannerRoot.Get();
  return o && o->IsActiveSelf() && !o->IsDestroying() ? o : nullptr;
}

}  // namespace wf
