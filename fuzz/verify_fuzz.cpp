// libFuzzer target: any bytes as a replay checked by --verify over a whole game (fuzz/FuzzInputs.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_data, std::size_t i_size) {
  const int broken = wf::FuzzVerifyReplay(i_data, i_size);
  if (broken != 0) {
    std::fprintf(stderr, "FuzzVerifyReplay: a promise broken on this input: %#x\n", static_cast<unsigned>(broken));
    std::abort();
  }
  return 0;
}
