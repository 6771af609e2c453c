// Resources by name from the game's data folder: text, JSON data objects, pictures, audio clips.
// A name is a path inside the data folder without its extension; both "/" and "\" separate
// folders ("Tables\wordlist_eng3"). A name that would leave the data folder (absolute, "..")
// is refused with one debug-log line and answers none.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace wf {

class Resources {
 public:
  static void SetRoot(std::filesystem::path i_dataDir);
  static const std::filesystem::path& Root();

  // The file for a resource name, trying the name as given and then each extension in turn.
  static std::optional<std::filesystem::path> Resolve(std::string_view i_name, const std::vector<std::string>& i_extensions);

  static std::optional<std::string> LoadText(std::string_view i_name);  // .txt, .csv, .json
  // The same, refusing (with one debug-log line) a file of more than i_limit bytes.
  static std::optional<std::string> LoadText(std::string_view i_name, std::size_t i_limit);
  static std::optional<nlohmann::json> LoadJson(std::string_view i_name);            // .json
  static std::optional<std::filesystem::path> PicturePath(std::string_view i_name);  // .png
  static std::optional<std::filesystem::path> ClipPath(std::string_view i_name);     // .wav, .ogg

  // The mapping itself: the relative path for a name, or none when the name is refused.
  static std::optional<std::filesystem::path> MapName(std::string_view i_name);

  // Reads a whole file, at most i_limit bytes (outside input is bounded).
  static constexpr std::size_t kDefaultLimit = 64u << 20;
  static std::optional<std::string> ReadFile(const std::filesystem::path& i_file, std::size_t i_limit = kDefaultLimit);
  // The extensions LoadText tries.
  static const std::vector<std::string>& TextExtensions();
};

// The data folder next to the executable, or the source tree's one for builds that are run
// in place; the command line can override it.
std::filesystem::path DefaultDataDir(const char* i_argv0);

}  // namespace wf
