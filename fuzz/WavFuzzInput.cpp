#include <cmath>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzInputs.h"
#include "platform/Log.h"
#include "platform/headless/WavInfo.h"

namespace wf {
namespace {

enum Broken {
  kBadLength = 1 << 0,     // a length that is negative, not finite, or none without a reason
  kReadersDiffer = 1 << 1  // the file and the same bytes in memory measured differently
};

}  // namespace

int FuzzWav(const std::uint8_t* i_data, std::size_t i_size) {
  Debug::SetEcho(false);
  const std::string_view bytes(reinterpret_cast<const char*>(i_data), i_size);
  int broken = 0;
  std::string reason;
  const auto fromBytes = WavLengthFromBytes(bytes, &reason);
  if (fromBytes ? !std::isfinite(*fromBytes) || *fromBytes < 0 : reason.empty()) broken |= kBadLength;

  // The headless backend's own path: only the chunk headers are read from the file.
  const auto file = FuzzScratchFolder() / "clip.wav";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const auto fromFile = WavLengthSeconds(file);
  if (fromFile.has_value() != fromBytes.has_value() || (fromFile && *fromFile != *fromBytes)) broken |= kReadersDiffer;
  Debug::Clear();
  return broken;
}

}  // namespace wf
