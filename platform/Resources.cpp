/*
 * Turns resource names into files under one root folder and reads them whole. A name goes through
 * MapName, which yields a relative path or none, then Resolve, which probes the disk; the loaders
 * pass the file found to ReadFile. The root is shared state read at each Resolve, so SetRoot
 * affects later lookups only. A file that is not found answers none without a log line.
 */
#include "Resources.h"

#include <fstream>
#include <system_error>

#include "Log.h"

namespace fs = std::filesystem;

namespace wf {
namespace {
fs::path& RootPath() {
  static fs::path root = "data";
  return root;
}
}  // namespace

void Resources::SetRoot(fs::path i_dataDir) { RootPath() = std::move(i_dataDir); }
const fs::path& Resources::Root() { return RootPath(); }

std::optional<fs::path> Resources::MapName(std::string_view i_name) {
  std::string name(i_name);
  for (char& c : name)
    if (c == '\\') c = '/';
  // A colon can name a drive on Windows, and a NUL would end the path early in a system call.
  bool refused = name.empty() || name.front() == '/' || name.find(':') != std::string::npos ||
                 name.find('\0') != std::string::npos;
  fs::path rel;
  if (!refused) {
    std::size_t start = 0;
    // At the last part end equals name.size(), so start passes it and the loop stops.
    // "Tables//./a" gives Tables/a, as empty and "." parts are dropped.
    while (start <= name.size()) {
      const std::size_t end = std::min(name.find('/', start), name.size());
      const std::string part = name.substr(start, end - start);
      if (part == "..") refused = true;
      else if (!part.empty() && part != ".") rel /= part;
      start = end + 1;
    }
    // A name such as "./" leaves no parts and would otherwise stand for the root folder itself.
    if (rel.empty()) refused = true;
  }
  if (refused) {
    Debug::Log("Resource Name Refused : " + std::string(i_name.substr(0, 200)));
    return std::nullopt;
  }
  return rel;
}

std::optional<fs::path> Resources::Resolve(std::string_view i_name, const std::vector<std::string>& i_extensions) {
  const auto rel = MapName(i_name);
  if (!rel) return std::nullopt;
  const fs::path base = Root() / *rel;
  std::error_code ec;
  if (fs::is_regular_file(base, ec)) return base;
  for (const auto& ext : i_extensions) {
    fs::path p = base;
    // Appended rather than replaced, so "a.b" is tried as "a.b.txt".
    p += ext;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const fs::path& i_file, std::size_t i_limit) {
  std::ifstream in(i_file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string out;
  char buf[65536];
  while (in) {
    in.read(buf, sizeof buf);
    // The last, short read sets the stream's fail state, yet its bytes still count and must be
    // kept.
    const auto got = static_cast<std::size_t>(in.gcount());
    // Checked before appending, so out never exceeds i_limit; a file of exactly that size passes.
    if (out.size() + got > i_limit) {
      Debug::Log("File Too Large : " + i_file.string());
      return std::nullopt;
    }
    out.append(buf, got);
  }
  return out;
}

std::optional<std::string> Resources::LoadText(std::string_view i_name) { return LoadText(i_name, kDefaultLimit); }

std::optional<std::string> Resources::LoadText(std::string_view i_name, std::size_t i_limit) {
  const auto file = Resolve(i_name, TextExtensions());
  if (!file) return std::nullopt;
  return ReadFile(*file, i_limit);
}

const std::vector<std::string>& Resources::TextExtensions() {
  static const std::vector<std::string> kExtensions = {".txt", ".csv", ".json", ".bytes"};
  return kExtensions;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view i_name) {
  const auto file = Resolve(i_name, {".json"});
  if (!file) return std::nullopt;
  const auto text = ReadFile(*file);
  if (!text) return std::nullopt;
  // The false makes a syntax error return a discarded value instead of throwing.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    Debug::Log("Json Parse Failed : " + std::string(i_name));
    return std::nullopt;
  }
  return j;
}

std::optional<fs::path> Resources::PicturePath(std::string_view i_name) { return Resolve(i_name, {".png"}); }

std::optional<fs::path> Resources::ClipPath(std::string_view i_name) { return Resolve(i_name, {".wav", ".ogg"}); }

fs::path DefaultDataDir(const char* i_argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without /proc the link cannot be read, so the program's own argument is used, taken against
  // the current folder.
  if (ec && i_argv0) exe = fs::absolute(i_argv0, ec);
  std::vector<fs::path> candidates;
  if (!exe.empty()) {
    const fs::path dir = exe.parent_path();
    // Beside the program (a build folder), one folder up, or installed: P/games/wordfuse (or
    // P/bin/wordfuse) with its data in P/share/wordfuse.
    candidates = {dir / "data", dir.parent_path() / "data", dir.parent_path() / "share/wordfuse",
                  dir.parent_path() / "share/wordfuse/data"};
  }
#ifdef WORDFUSE_SOURCE_DATA_DIR
  candidates.emplace_back(WORDFUSE_SOURCE_DATA_DIR);
#endif
  // Order matters: the first candidate with a Fonts folder inside wins.
  for (const auto& c : candidates)
    if (fs::is_directory(c / "Fonts", ec)) return c;
  return "data";
}

}  // namespace wf
