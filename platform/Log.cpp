/*
 * Sends each line to standard error while the echo is on, to the open file while its byte limit
 * allows, and into a bounded queue in memory. All calls share one state; Drain hands out only the
 * newest lines not yet drained, while Recent and Contains look at the whole queue.
 */
#include "Log.h"

#include <cstdio>
#include <system_error>

namespace wf {
namespace {

constexpr std::string_view kFileFull = "Log File Full : later lines are left out";

struct LogState {
  std::deque<std::string> lines;
  std::size_t undrained = 0;  // how many of the newest lines Drain has not handed out
  bool echo = true;
  std::FILE* file = nullptr;
  std::size_t fileBytes = 0;  // written to the file so far
  std::size_t fileLimit = 0;

  ~LogState() {
    if (file) std::fclose(file);
  }
};

LogState& State() {
  // Made on the first call, so logging also works from other static initialisers.
  static LogState s;
  return s;
}

void WriteLine(std::FILE* i_to, std::string_view i_line) {
  std::fwrite(i_line.data(), 1, i_line.size(), i_to);
  std::fputc('\n', i_to);
}

void ToFile(LogState& io_s, std::string_view i_line) {
  if (!io_s.file) return;
  // The newline counts too. With a limit of 100 and 40 bytes written, an 18-character line fits
  // (40 + 19 + 41 for the closing line); one of 19 characters closes the file instead.
  const std::size_t bytes = i_line.size() + 1;
  // Room is always kept for the closing line, so the file never passes its bound.
  if (io_s.fileBytes + bytes + kFileFull.size() + 1 > io_s.fileLimit) {
    WriteLine(io_s.file, kFileFull);
    std::fclose(io_s.file);
    io_s.file = nullptr;
    return;
  }
  WriteLine(io_s.file, i_line);
  io_s.fileBytes += bytes;
}

}  // namespace

void Debug::Log(std::string_view i_line) {
  LogState& s = State();
  if (s.echo) WriteLine(stderr, i_line);
  ToFile(s, i_line);
  s.lines.emplace_back(i_line);
  ++s.undrained;
  if (s.lines.size() > kKeep) s.lines.pop_front();
  // Dropping the oldest line may drop an undrained one; without this clamp Drain would step back
  // past the start of the queue.
  if (s.undrained > s.lines.size()) s.undrained = s.lines.size();
}

void Debug::Notice(std::string_view i_line) {
  // Log writes to standard error itself when the echo is on, so writing here only when it is off
  // avoids a double line.
  if (!State().echo) WriteLine(stderr, i_line);
  Log(i_line);
}

std::vector<std::string> Debug::Drain() {
  LogState& s = State();
  std::vector<std::string> out(s.lines.end() - static_cast<std::ptrdiff_t>(s.undrained), s.lines.end());
  s.undrained = 0;
  return out;
}

std::vector<std::string> Debug::Recent() {
  const LogState& s = State();
  return {s.lines.begin(), s.lines.end()};
}

bool Debug::Contains(std::string_view i_line) {
  for (const auto& l : State().lines)
    if (l == i_line) return true;
  return false;
}

void Debug::SetEcho(bool i_echo) { State().echo = i_echo; }

void Debug::Clear() {
  // Lines and count go together, as Drain counts back from the end; the echo and the open file
  // stay as they are.
  State().lines.clear();
  State().undrained = 0;
}

bool Debug::OpenFile(const std::filesystem::path& i_file, std::size_t i_maxBytes) {
  CloseFile();
  std::error_code ec;
  if (i_file.has_parent_path()) std::filesystem::create_directories(i_file.parent_path(), ec);
  if (std::filesystem::exists(i_file, ec)) {
    std::filesystem::path previous = i_file;
    previous += ".1";
    std::filesystem::rename(i_file, previous, ec);
  }
  std::FILE* f = std::fopen(i_file.c_str(), "w");
  if (!f) return false;
  // Line by line, so a run that ends badly still leaves its last lines in the file.
  std::setvbuf(f, nullptr, _IOLBF, 1u << 14);
  LogState& s = State();
  s.file = f;
  s.fileBytes = 0;
  s.fileLimit = i_maxBytes;
  return true;
}

void Debug::CloseFile() {
  LogState& s = State();
  if (!s.file) return;
  std::fclose(s.file);
  s.file = nullptr;
}

}  // namespace wf
