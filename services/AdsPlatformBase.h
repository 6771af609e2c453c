// One ad network as the operator sees it: its game id, test mode, and the three requests.
// The base requests nothing; each network's adapter overrides them.
#pragma once

#include <string>

#include "platform/Component.h"

namespace wf {

class AdsPlatformBase : public Component {
 public:
  std::string _name;
  std::string _gameID;
  bool _isTestMode = false;

  virtual void RequestBanner(const std::string& /*i_id*/) {}
  virtual void RequestInterstitial(const std::string& /*i_id*/) {}
  virtual void RequestRewardedVideo(const std::string& /*i_id*/) {}
};

}  // namespace wf
