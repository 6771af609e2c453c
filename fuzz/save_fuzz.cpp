// libFuzzer target: any bytes as a save file, through the store's whole read and write path.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/SaveFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_data, std::size_t i_size) {
  const int broken = wf::FuzzSaveFile(i_data, i_size);
  if (broken != 0) {
    std::fprintf(stderr, "save store broke a promise on this input: %#x\n", static_cast<unsigned>(broken));
    std::abort();
  }
  return 0;
}
