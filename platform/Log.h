// The debug log: the recent lines stay in memory, so tests and scripted runs can read what the
// game reported; each line also goes to standard error while the echo is on, and to the log file
// while one is open (a window run keeps its log in the save folder, off the player's terminal).
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class Debug {
 public:
  static void Log(std::string_view i_line);
  // A line the player should see even with the echo off: logged, and always on standard error.
  static void Notice(std::string_view i_line);
  // Lines written since the previous Drain(), oldest first.
  static std::vector<std::string> Drain();
  // The recent lines (at most the keep limit), oldest first.
  static std::vector<std::string> Recent();
  // True when some recent line equals i_line exactly.
  static bool Contains(std::string_view i_line);
  static void SetEcho(bool i_echo);  // standard error on or off (tests switch it off)
  static void Clear();

  // From now on every line is also appended to i_file, at most i_maxBytes of them in all (then
  // one closing line says the rest was left out). An earlier run's file is kept as "<file>.1",
  // replacing the one before it. False, with nothing changed, when the file cannot be made.
  static bool OpenFile(const std::filesystem::path& i_file, std::size_t i_maxBytes = kFileBytes);
  static void CloseFile();

  static constexpr std::size_t kFileBytes = 4u << 20;

 private:
  static constexpr std::size_t kKeep = 20000;
};

}  // namespace wf
