// libFuzzer target: any bytes as a replay file (fuzz/FuzzInputs.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_data, std::size_t i_size) {
  const int broken = wf::FuzzReplayFile(i_data, i_size);
  if (broken != 0) {
    std::fprintf(stderr, "FuzzReplayFile: a promise broken on this input: %#x\n", static_cast<unsigned>(broken));
    std::abort();
  }
  return 0;
}
