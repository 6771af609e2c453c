// The sound libraries' own error output, kept off the player's terminal: SDL's log and, when SDL
// runs on ALSA, ALSA's error lines (which it otherwise writes straight to standard error, eight
// of them when no sound card exists) are held and handed to the debug log by the main thread.
//
// ALSA is reached only if the process has it loaded already (SDL's own dependency): nothing is
// linked or loaded for it. Lines may arrive on any thread (the device opens on a thread of its
// own). A capture keeps at most kMaxHeld lines in all (ALSA says some eighty when no card
// exists), the rest are counted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace wf {

class SoundLibraryLog {
 public:
  static constexpr std::size_t kMaxHeld = 160;
  static constexpr std::size_t kMaxLineBytes = 400;

  // Takes over both outputs (again after Restore) and starts the count of kept lines again; call
  // before the audio subsystem starts.
  static void Capture();
  // Gives both outputs back to the libraries' defaults.
  static void Restore();
  // The lines held since the last call, a count of any dropped last; cheap when there are none.
  static std::vector<std::string> Take();
  // Whether ALSA's error output is held (false: no ALSA in the process).
  static bool HoldsAlsa();

  // What a captured line reads as, for the handlers and their tests.
  static void Hold(std::string i_line);
};

}  // namespace wf
