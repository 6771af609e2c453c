// The bits of one trivially copyable value read as another type of the same size. std::bit_cast
// does this too, but the browser build's standard library (emscripten 3.1.6) has none.
#pragma once

#include <cstring>
#include <type_traits>

namespace wf {

template <class To, class From>
To BitCast(const From& i_from) {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs two types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>, "BitCast copies bits");
  To to;
  std::memcpy(&to, &i_from, sizeof(To));
  return to;
}

}  // namespace wf
