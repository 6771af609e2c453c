// Floating-point numbers through std::from_chars and std::to_chars, which the wasm toolchain's
// C++ library (libc++ 14) has for integers only. The web build includes this header ahead of
// every source, so the game's own parsing code stays the same in every build. The C locale is
// the only one a page has, so strtod reads exactly the general format that from_chars does.
#pragma once

#include <charconv>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace wf::web {

template <class T>
std::from_chars_result FromCharsFloat(const char* i_first, const char* i_last, T& o_value) {
  // from_chars takes no blanks, no '+' and no hexadecimal prefix, where strtod would.
  const char* p = i_first;
  if (p != i_last && *p == '-') ++p;
  if (p == i_last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v' || *p == '+' || *p == '-') {
    return {i_first, std::errc::invalid_argument};
  }
  std::string text(i_first, i_last);
  if (p + 1 < i_last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(static_cast<std::size_t>(p - i_first) + 1);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  const std::size_t used = static_cast<std::size_t>(end - text.c_str());
  if (used == 0) return {i_first, std::errc::invalid_argument};
  const T narrowed = static_cast<T>(value);
  const bool overflow = errno == ERANGE || (value != 0 && (narrowed == 0 || narrowed - narrowed != 0) && value - value == 0);
  if (overflow) return {i_first + used, std::errc::result_out_of_range};
  o_value = narrowed;
  return {i_first + used, std::errc()};
}

// The shortest text that reads back as the same value, as to_chars without a format writes.
template <class T>
std::to_chars_result ToCharsFloat(char* i_first, char* i_last, T i_value) {
  char text[64];
  const int most = sizeof(T) == sizeof(float) ? 9 : 17;
  int length = 0;
  for (int digits = 1; digits <= most; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(i_value));
    if (static_cast<T>(std::strtod(text, nullptr)) == i_value || i_value != i_value) break;
  }
  if (length <= 0 || length > i_last - i_first) return {i_last, std::errc::value_too_large};
  std::memcpy(i_first, text, static_cast<std::size_t>(length));
  return {i_first + length, std::errc()};
}

}  // namespace wf::web

namespace std {

inline from_chars_result from_chars(const char* i_first, const char* i_last, float& o_value,
                                    chars_format = chars_format::general) {
  return wf::web::FromCharsFloat(i_first, i_last, o_value);
}
inline from_chars_result from_chars(const char* i_first, const char* i_last, double& o_value,
                                    chars_format = chars_format::general) {
  return wf::web::FromCharsFloat(i_first, i_last, o_value);
}

inline to_chars_result to_chars(char* i_first, char* i_last, float i_value) {
  return wf::web::ToCharsFloat(i_first, i_last, i_value);
}
inline to_chars_result to_chars(char* i_first, char* i_last, double i_value) {
  return wf::web::ToCharsFloat(i_first, i_last, i_value);
}

}  // namespace std

#endif
