/*
 * Turns a seed into a repeatable sequence held in four state words. Integers and floats both
 * derive from Next, so a call that takes more or fewer draws shifts every later result. Random
 * forwards to one shared stream, which starts at seed 1.
 */
#include "Random.h"

namespace wf {
namespace {

// k must stay within 1 to 63, since shifting by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The game's own draws: one stream for the whole run.
RandomStream& Rng() {
  static RandomStream s;
  return s;
}

}  // namespace

// xoshiro256** seeded through splitmix64: small, fast and the same everywhere.
void RandomStream::Seed(std::uint64_t i_seed) {
  // Distinct mixed words keep the state from being all zero, where Next would stick at 0.
  for (auto& v : _s) {
    i_seed += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = i_seed;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    v = z ^ (z >> 31);
  }
}

std::uint64_t RandomStream::Next() {
  const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
  // Taken before _s[1] changes below.
  const std::uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 45);
  return result;
}

int RandomStream::Int(int i_lo, int i_hi) {
  // Returns without consuming a draw.
  if (i_hi <= i_lo) return i_lo;
  // Widened first, so the full int span gives 2^32 without overflow.
  const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(i_hi) - i_lo) + 1;
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t v;
  do {
    v = Next();
  } while (v >= limit);
  return static_cast<int>(static_cast<std::int64_t>(i_lo) + static_cast<std::int64_t>(v % range));
}

// The top 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable.
float RandomStream::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

void Random::Seed(std::uint64_t i_seed) { Rng().Seed(i_seed); }
std::uint64_t Random::Next() { return Rng().Next(); }
int Random::Int(int i_lo, int i_hi) { return Rng().Int(i_lo, i_hi); }
float Random::Value() { return Rng().Value(); }
float Random::Float(float i_lo, float i_hi) { return i_lo + (i_hi - i_lo) * Value(); }

}  // namespace wf
