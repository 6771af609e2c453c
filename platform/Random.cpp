#include "Random.h"

namespace wf {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and the same everywhere.
struct State {
  std::uint64_t s[4];
  State() { Seed(1); }
  void Seed(std::uint64_t seed) {
    for (auto& v : s) {
      seed += 0x9e3779b97f4a7c15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      v = z ^ (z >> 31);
    }
  }
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

State& Rng() {
  static State s;
  return s;
}

}  // namespace

void Random::Seed(std::uint64_t i_seed) { Rng().Seed(i_seed); }

void RandomStream::Seed(std::uint64_t i_seed) {
  State s;
  s.Seed(i_seed);
  for (int k = 0; k < 4; ++k) _s[k] = s.s[k];
}

std::uint64_t RandomStream::Next() {
  State s;
  for (int k = 0; k < 4; ++k) s.s[k] = _s[k];
  const std::uint64_t v = s.Next();
  for (int k = 0; k < 4; ++k) _s[k] = s.s[k];
  return v;
}

int RandomStream::Int(int i_lo, int i_hi) {
  if (i_hi <= i_lo) return i_lo;
  const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(i_hi) - i_lo) + 1;
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t v;
  do {
    v = Next();
  } while (v >= limit);
  return static_cast<int>(static_cast<std::int64_t>(i_lo) + static_cast<std::int64_t>(v % range));
}

float RandomStream::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

std::uint64_t Random::Next() { return Rng().Next(); }

int Random::Int(int i_lo, int i_hi) {
  if (i_hi <= i_lo) return i_lo;
  const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(i_hi) - i_lo) + 1;
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t v;
  do {
    v = Next();
  } while (v >= limit);
  return static_cast<int>(static_cast<std::int64_t>(i_lo) + static_cast<std::int64_t>(v % range));
}

float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Float(float i_lo, float i_hi) { return i_lo + (i_hi - i_lo) * Value(); }

}  // namespace wf
