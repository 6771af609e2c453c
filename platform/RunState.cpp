/*
 * Keeps a process-wide list of named reset functions and runs them in registration order when a
 * run begins.
 */
#include "RunState.h"

#include <utility>

namespace wf {
namespace {
struct Entry {
  std::string name;
  std::function<void()> reset;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

void RunState::Register(std::string_view i_name, std::function<void()> i_reset) {
  for (const Entry& e : Entries())
    if (e.name == i_name) return;
  Entries().push_back({std::string(i_name), std::move(i_reset)});
}

void RunState::Begin() {
  // A reset may register another owner (its first use): index, never iterators.
  for (std::size_t i = 0; i < Entries().size(); ++i) {
    // Copied, because a Register call made inside the reset may reallocate the vector and move the
    // function while it is running.
    const auto reset = Entries()[i].reset;
    if (reset) reset();
  }
}

std::vector<std::string> RunState::Names() {
  std::vector<std::string> out;
  for (const Entry& e : Entries()) out.push_back(e.name);
  return out;
}

}  // namespace wf
