#include "fuzz/SaveFuzzInput.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <variant>

#include "platform/Log.h"
#include "platform/SaveStore.h"

namespace fs = std::filesystem;

namespace wf {
namespace {

// One scratch folder per process, under $WF_FUZZ_DIR or the temporary folder, removed at exit.
const fs::path& ScratchFolder() {
  static const fs::path dir = [] {
    const char* base = std::getenv("WF_FUZZ_DIR");
    const fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
    return root / ("wf_save_fuzz_" + std::to_string(::getpid()));
  }();
  static const bool cleanup = [] {
    std::atexit([] {
      SaveStore::CloseAll();
      std::error_code ec;
      fs::remove_all(ScratchFolder(), ec);
    });
    return true;
  }();
  (void)cleanup;
  return dir;
}

void WriteBytes(const fs::path& i_file, const std::uint8_t* i_data, std::size_t i_size) {
  std::ofstream out(i_file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(i_data), static_cast<std::streamsize>(i_size));
}

// Reads every value of every entry, so a bad decode shows up under the sanitizers.
std::size_t Touch(const std::vector<SaveStore::Entry>& i_entries) {
  std::size_t sum = 0;
  for (const auto& e : i_entries) {
    sum += e.key.size();
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) sum += v.size();
          else if constexpr (std::is_same_v<T, float>) sum += v > 0.5f ? 1u : 0u;
          else sum += static_cast<std::size_t>(v != 0);
        },
        e.value);
  }
  return sum;
}

enum Broken {
  kValueLost = 1 << 0,         // a save answered true, and the value read back differs
  kFileLost = 1 << 1,          // a save answered true, and the file is gone
  kSaveFailedTwice = 1 << 2,   // a save failed, and so did the same save right after it
  kRestoreUnreadable = 1 << 3  // RestoreBackup answered true, and the file is not there
};

// A save of the record list's first record, the way RecordData writes it.
bool SaveRecord(const SaveSettings& i_s) {
  SaveStore::Transaction tx(i_s);
  SaveStore::Save("count", std::int32_t{1}, i_s);
  SaveStore::Save("score_0", std::int32_t{4200}, i_s);
  SaveStore::Save("charTotal_0", std::int32_t{310}, i_s);
  SaveStore::Save("time_0", 61.5f, i_s);
  SaveStore::Save("date_0", "2024/5/17", i_s);
  return tx.Commit();
}

bool RecordIsBack(const SaveSettings& i_s) {
  return SaveStore::Load("count", std::int32_t{-1}, i_s) == 1 && SaveStore::Load("score_0", std::int32_t{-1}, i_s) == 4200 &&
         SaveStore::Load("charTotal_0", std::int32_t{-1}, i_s) == 310 && SaveStore::Load("time_0", -1.0f, i_s) == 61.5f &&
         SaveStore::LoadString("date_0", "", i_s) == "2024/5/17";
}

}  // namespace

int FuzzSaveFile(const std::uint8_t* i_data, std::size_t i_size) {
  Debug::SetEcho(false);
  const fs::path& dir = ScratchFolder();
  SaveStore::CloseAll();
  SaveStore::SetFolder(dir);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  WriteBytes(dir / "rec.dat", i_data, i_size);

  const SaveSettings s{"rec.dat"};
  int broken = 0;
  volatile std::size_t sink = 0;

  // Reading, as the game does at start: the file, every entry, a few keys one by one.
  sink = sink + SaveStore::FileExists(s);
  sink = sink + Touch(SaveStore::Entries(s));
  const std::int32_t count = SaveStore::Load("count", std::int32_t{0}, s);
  sink = sink + static_cast<std::size_t>(count != 0);
  sink = sink + static_cast<std::size_t>(SaveStore::Load("score_0", std::int32_t{0}, s));
  sink = sink + (SaveStore::Load("time_0", 0.0f, s) > 1.0f);
  sink = sink + SaveStore::LoadString("date_0", "", s).size();
  sink = sink + SaveStore::Load("saved", false, s);
  sink = sink + SaveStore::KeyExists("count", s) + SaveStore::KeyExists("no such key", s);

  // A single save and a transaction: both must work, at the latest on the second try (a file
  // found damaged while writing moves aside, and the retry writes a new one).
  bool saved = SaveStore::Save("charCount", std::int32_t{77}, s);
  if (!saved) saved = SaveStore::Save("charCount", std::int32_t{77}, s);
  if (!saved) broken |= kSaveFailedTwice;
  if (saved && SaveStore::Load("charCount", std::int32_t{-1}, s) != 77) broken |= kValueLost;
  bool recorded = SaveRecord(s);
  if (!recorded) recorded = SaveRecord(s);
  if (!recorded) broken |= kSaveFailedTwice;

  // A later run sees what was saved.
  SaveStore::CloseAll();
  if ((saved || recorded) && !SaveStore::FileExists(s)) broken |= kFileLost;
  if (saved && recorded && SaveStore::Load("charCount", std::int32_t{-1}, s) != 77) broken |= kValueLost;
  if (recorded && !RecordIsBack(s)) broken |= kValueLost;

  // The same bytes as the backup copy.
  SaveStore::CloseAll();
  WriteBytes(dir / "rec.dat.bak", i_data, i_size);
  if (SaveStore::RestoreBackup("rec.dat")) {
    if (!SaveStore::FileExists(s)) broken |= kRestoreUnreadable;
    sink = sink + Touch(SaveStore::Entries(s));
    if (!SaveRecord(s) && !SaveRecord(s)) broken |= kSaveFailedTwice;
    else if (!RecordIsBack(s)) broken |= kValueLost;
  }

  SaveStore::CloseAll();
  Debug::Clear();
  return broken;
}

}  // namespace wf
