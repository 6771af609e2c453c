/*
 * Finds how long a WAV clip plays from its chunk headers, without decoding any sound. Both entry
 * points wrap their source, bytes in memory or an open file, in a bounds-checked read function and
 * hand it to Parse. Parse walks the chunks and works out seconds, or gives no value and a reason,
 * which the file version logs.
 */
#include "platform/headless/WavInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

#include "platform/Log.h"

namespace wf {
namespace {

// Reads i_count bytes at i_offset into o_bytes; false when they are not all there.
using ReadAt = std::function<bool(std::uint64_t i_offset, std::size_t i_count, unsigned char* o_bytes)>;

// Builds the little-endian value byte by byte, so host byte order and alignment do not matter: 44
// AC 00 00 gives 44100. Each byte is widened first because shifting a promoted int by 24 could
// reach its sign bit.
std::uint32_t U32(const unsigned char* i_p) {
  return static_cast<std::uint32_t>(i_p[0]) | static_cast<std::uint32_t>(i_p[1]) << 8 | static_cast<std::uint32_t>(i_p[2]) << 16 |
         static_cast<std::uint32_t>(i_p[3]) << 24;
}
std::uint16_t U16(const unsigned char* i_p) { return static_cast<std::uint16_t>(i_p[0] | i_p[1] << 8); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// A real clip has a handful of chunks; a file that claims thousands is garbage.
constexpr int kMaxChunks = 4096;

// Sets o_reason only when it returns no value. A failed read of a chunk header just ends the walk,
// and the checks after the loop judge what was found.
std::optional<double> Parse(std::uint64_t i_size, const ReadAt& i_read, std::string& o_reason) {
  unsigned char header[12];
  if (i_size < 12 || !i_read(0, 12, header)) {
    o_reason = "too short";
    return std::nullopt;
  }
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
    o_reason = "not RIFF/WAVE";
    return std::nullopt;
  }

  bool haveFormat = false, haveData = false, haveFact = false;
  std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t sampleRate = 0, byteRate = 0, factFrames = 0;
  std::uint64_t dataBytes = 0;

  std::uint64_t offset = 12;
  // Requiring a whole chunk header inside the file also keeps i_size - body below from wrapping
  // under zero.
  for (int chunk = 0; chunk < kMaxChunks && offset + 8 <= i_size; ++chunk) {
    unsigned char head[8];
    if (!i_read(offset, 8, head)) break;
    const std::uint64_t size = U32(head + 4);
    const std::uint64_t body = offset + 8;
    // A chunk may claim more than the file holds, as in a clip that was cut off; only bytes really
    // there count.
    const std::uint64_t present = std::min<std::uint64_t>(size, i_size - body);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || present < 16 || !i_read(body, 16, fmt)) {
        o_reason = "short fmt chunk";
        return std::nullopt;
      }
      format = U16(fmt);
      channels = U16(fmt + 2);
      sampleRate = U32(fmt + 4);
      byteRate = U32(fmt + 8);
      blockAlign = U16(fmt + 12);
      bits = U16(fmt + 14);
      haveFormat = true;
    } else if (std::memcmp(head, "fact", 4) == 0 && present >= 4) {
      unsigned char fact[4];
      if (i_read(body, 4, fact)) {
        factFrames = U32(fact);
        haveFact = true;
      }
    } else if (std::memcmp(head, "data", 4) == 0 && !haveData) {
      // Writers that stream sometimes leave the size unset (0 or all ones): what is there counts.
      dataBytes = present;
      haveData = true;
    }
    // The walk ends here, so a fact chunk counts only if it comes before both have been found.
    if (haveFormat && haveData) break;
    // A chunk of 5 bytes at offset 12 puts the next at 12 + 8 + 5 + 1 = 26. The 64-bit sum cannot
    // wrap on a huge claimed size.
    offset = body + size + (size & 1);  // chunks are padded to an even length
  }

  if (!haveFormat) {
    o_reason = "no fmt chunk";
    return std::nullopt;
  }
  if (!haveData) {
    o_reason = "no data chunk";
    return std::nullopt;
  }
  // Both are divisors or factors of divisors below, so zero must not get past here.
  if (channels == 0 || sampleRate == 0) {
    o_reason = "bad fmt chunk";
    return std::nullopt;
  }
  if (format == kFormatPcm || format == kFormatFloat || format == kFormatExtensible) {
    if (bits == 0 || bits > 64) {
      o_reason = "bad sample size";
      return std::nullopt;
    }
    // Without a block size, bits are rounded up to whole bytes: 2 channels of 12 bits make 4 bytes
    // a frame. The integer division then drops an incomplete last frame, so 176402 bytes at 44100
    // Hz last exactly 1 second.
    const std::uint64_t frameBytes = blockAlign != 0 ? blockAlign : static_cast<std::uint64_t>(channels) * ((bits + 7u) / 8u);
    return static_cast<double>(dataBytes / frameBytes) / static_cast<double>(sampleRate);
  }
  // Compressed formats: the fact chunk counts frames; otherwise the average byte rate.
  if (haveFact) return static_cast<double>(factFrames) / static_cast<double>(sampleRate);
  if (byteRate != 0) return static_cast<double>(dataBytes) / static_cast<double>(byteRate);
  o_reason = "unknown length";
  return std::nullopt;
}

}  // namespace

std::optional<double> WavLengthFromBytes(std::string_view i_bytes, std::string* o_reason) {
  std::string reason;
  const ReadAt read = [i_bytes](std::uint64_t i_offset, std::size_t i_count, unsigned char* o_bytes) {
    // The offset is tested first so that the subtraction cannot wrap.
    if (i_offset > i_bytes.size() || i_count > i_bytes.size() - i_offset) return false;
    std::memcpy(o_bytes, i_bytes.data() + i_offset, i_count);
    return true;
  };
  std::optional<double> seconds = Parse(i_bytes.size(), read, reason);
  if (o_reason) *o_reason = reason;
  return seconds;
}

std::optional<double> WavLengthSeconds(const std::filesystem::path& i_file) {
  std::string reason;
  std::optional<double> seconds;
  std::ifstream in(i_file, std::ios::binary);
  std::error_code error;
  // With the error code passed in, a missing file is reported through it instead of by an
  // exception.
  const std::uintmax_t size = std::filesystem::file_size(i_file, error);
  if (!in || error) {
    reason = "cannot open";
  } else {
    // Only the chunk headers are read: a long clip is never loaded whole.
    const ReadAt read = [&in, size](std::uint64_t i_offset, std::size_t i_count, unsigned char* o_bytes) {
      if (i_offset > size || i_count > size - i_offset) return false;
      // An earlier short read leaves the stream in a failed state, in which later reads would fail
      // too.
      in.clear();
      in.seekg(static_cast<std::streamoff>(i_offset));
      in.read(reinterpret_cast<char*>(o_bytes), static_cast<std::streamsize>(i_count));
      return in.gcount() == static_cast<std::streamsize>(i_count);
    };
    seconds = Parse(size, read, reason);
  }
  if (!seconds) Debug::Log("Clip Load Failed : " + i_file.string() + " (" + reason + ")");
  return seconds;
}

}  // namespace wf
