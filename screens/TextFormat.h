// The number formats of every screen's texts, in one place: scores and character counts grouped
// by thousands, typing speeds as whole numbers, the clock's seconds with two digits, and the
// plain forms of levels, ranks and pop-ups.
#pragma once

#include <cstdint>
#include <string>

namespace wf {

class TextFormat {
 public:
  // 12345 → "12,345": digits in groups of three, no sign (scores and counts are never negative;
  // a negative value shows its digits alone).
  static std::string Grouped(std::int64_t i_value);
  // A float rounded to the nearest integer, halves away from zero, no grouping: 95.5 → "96".
  static std::string Whole(float i_value);
  // At least two digits, zeros on the left: 5 → "05".
  static std::string TwoDigit(std::int32_t i_value);
  // The shortest decimal form: 7 → "7".
  static std::string Plain(std::int64_t i_value);
  // The shortest general form with up to seven significant digits: 95.25 → "95.25",
  // 1234567.8 → "1234568", 0.5 → "0.5" (ten million and above in exponent form).
  static std::string Plain(float i_value);
};

}  // namespace wf
