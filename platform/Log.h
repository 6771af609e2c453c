// The debug log: every line goes to standard error and the recent lines stay in memory,
// so tests and scripted runs can read what the game reported.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class Debug {
 public:
  static void Log(std::string_view i_line);
  // Lines written since the previous Drain(), oldest first.
  static std::vector<std::string> Drain();
  // The recent lines (at most the keep limit), oldest first.
  static std::vector<std::string> Recent();
  // True when some recent line equals i_line exactly.
  static bool Contains(std::string_view i_line);
  static void SetEcho(bool i_echo);  // standard error on or off (tests switch it off)
  static void Clear();

 private:
  static constexpr std::size_t kKeep = 20000;
};

}  // namespace wf
