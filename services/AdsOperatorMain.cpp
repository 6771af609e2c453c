/*
 * Loads the ads settings from JSON and holds the static state that links callers, the operator and
 * the adapters. A request goes through the operator to an adapter, and the adapter reports back
 * through the On... methods. A failed AdMob banner or interstitial is then requested from
 * OTHERADS. Requests do nothing until Init has created the operator, while the settings load
 * separately on the first Instance call.
 */
#include "services/AdsOperatorMain.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/RunState.h"
#include "services/AdsOperator.h"

namespace wf {

std::unique_ptr<AdsOperatorMain> AdsOperatorMain::_instance;
bool AdsOperatorMain::_isInit = false;
Ref<AdsOperator> AdsOperatorMain::_adsOperator;
std::function<void(bool)> AdsOperatorMain::_cachedRewardedCallback;

namespace {

void LogBadData(const std::string& i_what) { Debug::Log(std::string("AdsOperator Bad Data : ") + i_what); }

// A missing key counts as success and leaves io_value at its default. Only a value of another type
// fails: true is accepted, 1 is not.
bool ReadFlag(const nlohmann::json& i_json, const char* i_key, bool& io_value) {
  const auto it = i_json.find(i_key);
  if (it == i_json.end()) return true;
  if (!it->is_boolean()) return false;
  io_value = it->get<bool>();
  return true;
}

bool ReadIds(const nlohmann::json& i_json, const char* i_key, std::vector<std::string>& io_value) {
  const auto it = i_json.find(i_key);
  if (it == i_json.end()) return true;
  if (!it->is_array()) return false;
  // Collected in a local list so that a non-string element halfway through leaves io_value as it
  // was.
  std::vector<std::string> ids;
  for (const auto& e : *it) {
    if (!e.is_string()) return false;
    ids.push_back(e.get<std::string>());
  }
  io_value = std::move(ids);
  return true;
}

}  // namespace

// Every failure writes exactly one line, so the reading is done here rather than through
// Resources::LoadJson (which logs a parse failure itself).
std::unique_ptr<AdsOperatorMain> AdsOperatorMain::Load() {
  const auto file = Resources::Resolve(ResourcePath, {".json"});
  if (!file) {
    Debug::Log(std::string("AdsOperator Not Found : ") + ResourcePath);
    return nullptr;
  }
  const auto text = Resources::ReadFile(*file, 1u << 20);
  if (!text) {
    Debug::Log(std::string("AdsOperator Unreadable : ") + ResourcePath);
    return nullptr;
  }
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // test catches, instead of throwing.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    LogBadData("not JSON");
    return nullptr;
  }
  if (!json.is_object()) {
    LogBadData("not an object");
    return nullptr;
  }
  auto settings = std::make_unique<AdsOperatorMain>();
  const std::pair<const char*, bool*> flags[] = {{"_isTestMode", &settings->_isTestMode},
                                                 {"_isBannerActive", &settings->_isBannerActive}};
  // The first bad key stops the load and the half-filled settings are freed, so callers see either
  // complete settings or none. Keys that are absent keep the defaults from the class.
  for (const auto& [key, field] : flags)
    if (!ReadFlag(json, key, *field)) {
      LogBadData(key);
      return nullptr;
    }
  const std::pair<const char*, std::vector<std::string>*> lists[] = {
      {"_gameID", &settings->_gameID}, {"_admobID", &settings->_admobID}, {"_otherAdsID", &settings->_otherAdsID}};
  for (const auto& [key, field] : lists)
    if (!ReadIds(json, key, *field)) {
      LogBadData(key);
      return nullptr;
    }
  return settings;
}

AdsOperatorMain* AdsOperatorMain::Instance() {
  // A failed Load leaves _instance null, so the next call tries again and logs again.
  if (!_instance) {
    RunState::Register("AdsOperatorMain", &AdsOperatorMain::Reset);
    _instance = Load();
  }
  return _instance.get();
}

AdsOperator* AdsOperatorMain::Operator() { return _adsOperator.Get(); }

void AdsOperatorMain::Init() {
  // The guard is the flag, not the reference: if the operator object goes away, Init does not
  // build another until Reset has cleared _isInit.
  if (_isInit) return;
  RunState::Register("AdsOperatorMain", &AdsOperatorMain::Reset);
  GameObject* go = GameObject::Create("AdsOperator");
  _adsOperator = go->AddComponent<AdsOperator>();
  go->DontDestroyOnLoad();
  _isInit = true;
}

void AdsOperatorMain::RequestBanner() {
  if (AdsOperator* op = Operator()) op->RequestBanner(ADSPLATFORM::ADMOB);
}

void AdsOperatorMain::RequestInterstitial() {
  if (AdsOperator* op = Operator()) op->RequestInterstitial(ADSPLATFORM::ADMOB);
}

void AdsOperatorMain::RequestRewarded(std::function<void(bool)> i_callback) {
  AdsOperator* op = Operator();
  if (!op) return;
  // Stored before the request so that an answer arriving during the call finds it. There is one
  // slot: a second request replaces a callback that is still pending. Without an operator the
  // method returns earlier and leaves the slot alone.
  _cachedRewardedCallback = std::move(i_callback);
  op->RequestRewarded();
}

void AdsOperatorMain::OnUserEarnedReward(bool i_earned) {
  if (!Operator()) return;
  // Taken out before the call: the callback may ask for the next rewarded ad.
  auto callback = std::move(_cachedRewardedCallback);
  // A moved-from std::function is valid but its content is unspecified, so it is emptied
  // explicitly. This must come before the call, or it would wipe a callback stored by a new
  // request made inside it.
  _cachedRewardedCallback = nullptr;
  if (callback) callback(i_earned);
}

void AdsOperatorMain::OnAdClosed() {}

void AdsOperatorMain::OnBannerFailedToLoad(ADSPLATFORM i_platform) {
  // Only an AdMob failure moves on to OTHERADS. A failure reported for OTHERADS stops here, so the
  // two networks cannot keep handing a request back and forth.
  if (i_platform != ADSPLATFORM::ADMOB) return;
  if (AdsOperator* op = Operator()) op->RequestBanner(ADSPLATFORM::OTHERADS);
}

void AdsOperatorMain::OnInterstitialFailedToLoad(ADSPLATFORM i_platform) {
  if (i_platform != ADSPLATFORM::ADMOB) return;
  if (AdsOperator* op = Operator()) op->RequestInterstitial(ADSPLATFORM::OTHERADS);
}

void AdsOperatorMain::Reset() {
  _instance.reset();
  _isInit = false;
  _adsOperator.Reset();
  _cachedRewardedCallback = nullptr;
}

}  // namespace wf
