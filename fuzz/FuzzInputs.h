// One fuzz input for each of the game's readers, beside the save store's (SaveFuzzInput.h): the
// word-list reader, the data tables, the JSON settings, the script runner, the WAV reader, the
// replay reader and the replay check over a whole game. Each
// is shared by its libFuzzer target (fuzz/*_fuzz.cpp) and the replay test in the normal test
// binary, which runs the seeds and every input that once broke a reader.
//
// Each answers 0 when the reader kept its promises on the input, otherwise a bit per broken
// promise; crashes, leaks and undefined behaviour are the sanitizers' business. None leaves
// anything behind: the data folder, the log and the run's caches are as they were before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace wf {

// The bytes as a word-list file, read into an empty list and then again into the filled one.
int FuzzWordList(const std::uint8_t* i_data, std::size_t i_size);

// The bytes as a data table (CSV or JSON), read as the level table, the sound table and a table
// of loose rows.
int FuzzDataTable(const std::uint8_t* i_data, std::size_t i_size);

// The bytes as each JSON settings file of the data folder: "GameConfig", "AdsOperator" and
// "GameServices", read by their owners.
int FuzzJsonData(const std::uint8_t* i_data, std::size_t i_size);

// The bytes as a script, run line by line over a headless game on the shipped data, from the
// first scene as the app opens it. Lines asking for many frames are left out (kMaxScriptFrames),
// and so are screenshots (they write where the line says).
int FuzzScript(const std::uint8_t* i_data, std::size_t i_size);
inline constexpr long kMaxScriptFrames = 120;  // per input, over all its lines
inline constexpr int kMaxScriptLines = 64;

// The bytes as a WAV clip, measured from memory and from a file.
int FuzzWav(const std::uint8_t* i_data, std::size_t i_size);

// The bytes as a replay file (.wfr), read by the reader --verify uses: refused, or read into a
// replay within every bound that writes back to one reading the same.
int FuzzReplayFile(const std::uint8_t* i_data, std::size_t i_size);

// The bytes as a replay checked the way --verify checks it, re-run over a whole game on the
// shipped data (twice: the verdicts must agree): a verdict that is whole (valid with no reason,
// or one of --verify's reasons), nothing left running or on disk. A replay whose game ends past
// the budget is left out, so every input runs a bounded number of frames.
int FuzzVerifyReplay(const std::uint8_t* i_data, std::size_t i_size);
inline constexpr std::uint32_t kMaxVerifyTicks = 10 * 60 * 60;  // ten minutes of game ticks

// The folder each target works in: one per process, under $WF_FUZZ_DIR or the temporary folder,
// removed at exit.
const std::filesystem::path& FuzzScratchFolder();

}  // namespace wf
