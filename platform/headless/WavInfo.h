// How long a WAV clip plays, read from its RIFF header alone: the headless backend runs
// sounds on its virtual clock and needs their lengths without an audio device.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wf {

// Seconds of sound in a WAV file; none (and one debug-log line) when the file cannot be read
// or is not a WAV file we understand. A data chunk cut short by the end of the file counts
// only the bytes that are there.
std::optional<double> WavLengthSeconds(const std::filesystem::path& i_file);

// The same for a file's bytes already in memory, without logging; o_reason says what was
// wrong when the answer is none.
std::optional<double> WavLengthFromBytes(std::string_view i_bytes, std::string* o_reason = nullptr);

}  // namespace wf
