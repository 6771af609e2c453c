// The one uniform random source of the game. Seedable, portable (the same seed gives the
// same draws on every compiler and standard library).
#pragma once

#include <cstdint>

namespace wf {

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
