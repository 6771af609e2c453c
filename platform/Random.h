// The one uniform random source of the game. Seedable, portable (the same seed gives the
// same draws on every compiler and standard library).
#pragma once

#include <cstdint>

namespace wf {

// A stream of draws apart from the game's own, for what must not move the game's draws: the
// bot that plays it, whose choices a replay of the game never makes again.
class RandomStream {
 public:
  explicit RandomStream(std::uint64_t i_seed = 1) { Seed(i_seed); }
  void Seed(std::uint64_t i_seed);
  std::uint64_t Next();
  int Int(int i_lo, int i_hi);
  float Value();

 private:
  std::uint64_t _s[4] = {};
};

class Random {
 public:
  static void Seed(std::uint64_t i_seed);
  // Uniform integer in lo … hi, both included; answers lo when hi < lo.
  static int Int(int i_lo, int i_hi);
  // Uniform float in lo … hi.
  static float Float(float i_lo, float i_hi);
  // Uniform float in 0 … 1.
  static float Value();
  static std::uint64_t Next();
};

}  // namespace wf
