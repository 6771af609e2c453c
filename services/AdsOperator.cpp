/*
 * Sends each ad request to the adapter at a fixed position in _listPlatform, together with a unit
 * id looked up in the settings. ADMOB goes to position 0 and OTHERADS to position 1, and the game
 * ids in the settings are matched to adapters by the same index. Start must run first because it
 * fills the list. Until then a request ends in PlatformAt with a log line.
 */
#include "services/AdsOperator.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "services/AdsOperatorMain.h"
#include "services/AdsPlatformAdMob.h"

namespace wf {

void AdsOperator::Start() {
  _listPlatform.emplace_back(gameObject()->AddComponent<AdsPlatformAdMob>());
  // Runs before the loop below, so an adapter added here would get its test mode and game id too.
  // Both steps come before the settings check, so the list is filled even when the settings are
  // missing.
  AddPlatform();

  AdsOperatorMain* settings = AdsOperatorMain::Instance();
  if (!settings) return;
  for (std::size_t i = 0; i < _listPlatform.size(); ++i) {
    AdsPlatformBase* platform = _listPlatform[i].Get();
    if (!platform) continue;
    platform->_isTestMode = settings->_isTestMode;
    // With one game id and two adapters, i = 1 fails this test: the second adapter's id is cleared
    // and position 1 is logged.
    if (i < settings->_gameID.size()) {
      platform->_gameID = settings->_gameID[i];
    } else {
      platform->_gameID.clear();
      Debug::Log("No game id at position " + std::to_string(i));
    }
  }
  if (settings->_isBannerActive) Invoke("RequestBannerStart", 0.5f, [this] { RequestBannerStart(); });
}

std::string AdsOperator::UnitID(ADSPLATFORM i_platform, ADSUNIT i_unit) {
  const AdsOperatorMain* settings = AdsOperatorMain::Instance();
  if (!settings) return "";  // Instance has said why
  const bool admob = i_platform == ADSPLATFORM::ADMOB;
  const std::vector<std::string>& ids = admob ? settings->_admobID : settings->_otherAdsID;
  // The enum value is the index: REWARDED is 2, so a list of two ids gives the log line and an
  // empty id.
  const auto at = static_cast<std::size_t>(i_unit);
  if (at < ids.size()) return ids[at];
  Debug::Log("No ad unit id at position " + std::to_string(at) + " of " + (admob ? "_admobID" : "_otherAdsID"));
  return "";
}

std::string AdsOperator::AdmobID_Banner() const { return UnitID(ADSPLATFORM::ADMOB, ADSUNIT::BANNER); }
std::string AdsOperator::AdmobID_Interstitial() const { return UnitID(ADSPLATFORM::ADMOB, ADSUNIT::INTERSTITIAL); }
std::string AdsOperator::AdmobID_Rewarded() const { return UnitID(ADSPLATFORM::ADMOB, ADSUNIT::REWARDED); }
std::string AdsOperator::OtherAdsID_Banner() const { return UnitID(ADSPLATFORM::OTHERADS, ADSUNIT::BANNER); }
std::string AdsOperator::OtherAdsID_Interstitial() const { return UnitID(ADSPLATFORM::OTHERADS, ADSUNIT::INTERSTITIAL); }
std::string AdsOperator::OtherAdsID_Rewarded() const { return UnitID(ADSPLATFORM::OTHERADS, ADSUNIT::REWARDED); }

AdsPlatformBase* AdsOperator::GetCurPlatform() const { return _listPlatform.empty() ? nullptr : _listPlatform[0].Get(); }

AdsPlatformBase* AdsOperator::PlatformAt(std::size_t i_position) const {
  if (i_position < _listPlatform.size())
    if (AdsPlatformBase* p = _listPlatform[i_position].Get()) return p;
  Debug::Log("No ad network at position " + std::to_string(i_position));
  return nullptr;
}

void AdsOperator::RequestBanner(ADSPLATFORM i_platform) {
  switch (i_platform) {
    case ADSPLATFORM::ADMOB:
      // The id is looked up only once the adapter is found, so a missing adapter logs one line,
      // not two. An empty id is still passed on.
      if (AdsPlatformBase* p = PlatformAt(0)) p->RequestBanner(AdmobID_Banner());
      break;
    case ADSPLATFORM::OTHERADS:
      if (AdsPlatformBase* p = PlatformAt(1)) p->RequestBanner(OtherAdsID_Banner());
      break;
    default: break;
  }
}

void AdsOperator::RequestInterstitial(ADSPLATFORM i_platform) {
  switch (i_platform) {
    case ADSPLATFORM::ADMOB:
      if (AdsPlatformBase* p = PlatformAt(0)) p->RequestInterstitial(AdmobID_Interstitial());
      break;
    case ADSPLATFORM::OTHERADS:
      if (AdsPlatformBase* p = PlatformAt(1)) p->RequestInterstitial(OtherAdsID_Interstitial());
      break;
    default: break;
  }
}

void AdsOperator::RequestRewarded() {
  if (AdsPlatformBase* p = PlatformAt(0)) p->RequestRewardedVideo(AdmobID_Rewarded());
}

void AdsOperator::RequestBannerStart() { AdsOperatorMain::RequestBanner(); }

void AdsOperator::AddPlatform() {}

}  // namespace wf
