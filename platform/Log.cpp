#include "Log.h"

#include <cstdio>

namespace wf {
namespace {

struct LogState {
  std::deque<std::string> lines;
  std::size_t undrained = 0;  // how many of the newest lines Drain has not handed out
  bool echo = true;
};

LogState& State() {
  static LogState s;
  return s;
}

}  // namespace

void Debug::Log(std::string_view i_line) {
  LogState& s = State();
  if (s.echo) {
    std::fwrite(i_line.data(), 1, i_line.size(), stderr);
    std::fputc('\n', stderr);
  }
  s.lines.emplace_back(i_line);
  ++s.undrained;
  if (s.lines.size() > kKeep) s.lines.pop_front();
  if (s.undrained > s.lines.size()) s.undrained = s.lines.size();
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
  State().lines.clear();
  State().undrained = 0;
}

}  // namespace wf
