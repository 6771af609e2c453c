/*
 * Turns numbers into short display strings; the functions share no state. Both float forms deal
 * with NaN and the infinities before any formatting.
 */
#include "screens/TextFormat.h"

#include <cmath>
#include <cstdio>

namespace wf {

std::string TextFormat::Grouped(std::int64_t i_value) {
  // The magnitude as unsigned, so the lowest int64 has digits too.
  const std::uint64_t magnitude = i_value < 0 ? static_cast<std::uint64_t>(-(i_value + 1)) + 1
                                              : static_cast<std::uint64_t>(i_value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits is still to come: for 12345, three remain
    // at i = 2, giving 12,345. The i > 0 test keeps 123456 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string TextFormat::Whole(float i_value) {
  // llround has no defined result for NaN or infinity, so these show as 0.
  if (!std::isfinite(i_value)) return "0";
  return std::to_string(std::llround(static_cast<double>(i_value)));
}

std::string TextFormat::TwoDigit(std::int32_t i_value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(i_value));
  return buf;
}

std::string TextFormat::Plain(std::int64_t i_value) { return std::to_string(i_value); }

std::string TextFormat::Plain(float i_value) {
  if (std::isnan(i_value)) return "NaN";
  if (std::isinf(i_value)) return i_value > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(i_value));
  return buf;
}

}  // namespace wf
