// CacheBudget: the one rule the painter's caches of pictures keep to (scaled copies, turned
// pictures' pixels, kept coverage), each with its own figures: a cache holds at most `limit`
// bytes; an entry larger than a quarter of that is not kept (it is made again each time it is
// drawn); past the limit the least recently drawn entries go first, or, in a cache whose entries
// are never let go (the turned pictures' pixels, read once from their files), nothing more is kept;
// an entry no frame drew for `keepFrames` frames goes at the next sweep (0: never).
#pragma once

#include <cstddef>
#include <cstdint>

namespace wf {

struct CacheBudget {
  std::size_t limit = 0;
  std::uint64_t keepFrames = 0;
  std::size_t used = 0;

  constexpr bool TooLarge(std::size_t i_bytes) const { return i_bytes > limit / 4; }
  constexpr bool Fits(std::size_t i_bytes) const { return used + i_bytes <= limit; }
  constexpr bool Stale(std::uint64_t i_lastFrame, std::uint64_t i_now) const {
    return keepFrames > 0 && i_lastFrame + keepFrames < i_now;
  }
  void Take(std::size_t i_bytes) { used += i_bytes; }
  void Give(std::size_t i_bytes) { used -= i_bytes; }
};

}  // namespace wf
