// Helpers the save files share.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SaveStore.h"

namespace wf {

// Stored values no game writes (a NaN, an infinity, a value past its range) make the file
// count as damaged: these answer whether a value read back is one the game could have written.
inline bool InRange(float i_value, float i_min, float i_max) {
  return std::isfinite(i_value) && i_value >= i_min && i_value <= i_max;
}
inline bool InRange(std::int32_t i_value, std::int32_t i_min, std::int32_t i_max) { return i_value >= i_min && i_value <= i_max; }

// Whether the key is one of an indexed list: a prefix followed by a decimal index written without
// leading zeros ("wx_0", "wx_12").
inline bool IsIndexedKey(const std::string& i_key, const std::vector<std::string>& i_prefixes) {
  for (const auto& p : i_prefixes) {
    if (i_key.size() <= p.size() || i_key.compare(0, p.size(), p) != 0) continue;
    const std::string digits = i_key.substr(p.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    if (digits.size() > 1 && digits[0] == '0') continue;
    return true;
  }
  return false;
}

// The entries a file really holds bound an indexed list: one past the highest index i found
// under any of the prefixes ("score_" + i …). A stored count larger than that is not believed,
// so a damaged or edited count can never make a load run long or take much memory.
inline std::int32_t IndexedEntriesBound(const SaveSettings& i_settings, const std::vector<std::string>& i_prefixes) {
  std::int32_t bound = 0;
  for (const auto& e : SaveStore::Entries(i_settings))
    for (const auto& p : i_prefixes) {
      if (e.key.size() <= p.size() || e.key.compare(0, p.size(), p) != 0) continue;
      const std::string digits = e.key.substr(p.size());
      if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      if (digits.size() > 1 && digits[0] == '0') continue;
      bound = std::max(bound, static_cast<std::int32_t>(std::stol(digits)) + 1);
    }
  return bound;
}

}  // namespace wf
