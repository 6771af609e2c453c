/*
 * Creates the process's scratch folder on the first call, returns the same path afterwards and
 * removes the folder at exit.
 */
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "fuzz/FuzzInputs.h"

namespace fs = std::filesystem;

namespace wf {

const fs::path& FuzzScratchFolder() {
  // Never destroyed: the clean-up at exit still needs it.
  static const fs::path* const dir = [] {
    const char* base = std::getenv("WF_FUZZ_DIR");
    const fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
    auto* d = new fs::path(root / ("wf_fuzz_" + std::to_string(::getpid())));
    std::error_code ec;
    fs::create_directories(*d, ec);
    // Registered once, inside the initialiser; by exit the pointer is set, so the call only
    // returns it.
    std::atexit([] {
      std::error_code e;
      fs::remove_all(FuzzScratchFolder(), e);
    });
    return d;
  }();
  return *dir;
}

}  // namespace wf
