// The ads subsystem's shared names: the ad networks the game can use, the kinds of ad unit, and
// a named ad unit id.
#pragma once

#include <cstdint>
#include <string>

namespace wf {

enum class ADSPLATFORM : std::int32_t { ADMOB = 0, OTHERADS = 1 };

enum class ADSUNIT : std::int32_t { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2 };

struct AdsID {
  std::string _name;
  std::string _id;
  bool operator==(const AdsID&) const = default;
};

}  // namespace wf
