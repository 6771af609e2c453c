// The replays folder of the save folder ("replays/"): one .wfr file a kept game, written whole
// or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Replay.h"

namespace wf {

class ReplayStore {
 public:
  static constexpr const char* kFolder = "replays";

  static std::filesystem::path Folder();
  // Writes the replay under the next free number ("00000042.wfr") through a temporary file that
  // is synced and then renamed into place; the file's name, empty when it could not be written.
  static std::string Write(const Replay& i_replay);
  // Removes a replay the records no longer keep; a name that is not a replay's is left alone.
  static void Remove(const std::string& i_name);
  // Whether the text is a name Write gives: only such names are ever joined to the folder.
  static bool IsReplayName(const std::string& i_name);
  // Writes the bytes to the file through a temporary file beside it that is synced and then
  // renamed into place, the folder synced after: the file holds them whole or keeps what it held.
  static bool WriteWhole(const std::filesystem::path& i_file, const std::string& i_bytes);
  // The bytes of a file, none when it is missing, unreadable or larger than i_limit.
  static std::optional<std::string> ReadFile(const std::filesystem::path& i_path, std::size_t i_limit);
};

}  // namespace wf
