// One fuzz input for the save store: the bytes become a save file ("rec.dat") in a scratch save
// folder, which the store then reads, writes and reads again the way the game does. Shared by the
// libFuzzer target (fuzz/save_fuzz.cpp) and the replay test in the normal test binary.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wf {

// 0 when the store kept its promises on this input; otherwise a bit per broken promise (a value
// that was saved and read back differently, a saved file that is gone). Crashes are the
// sanitizers' business. Leaves the store on its scratch folder with every file closed.
int FuzzSaveFile(const std::uint8_t* i_data, std::size_t i_size);

}  // namespace wf
