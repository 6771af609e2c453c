// The one list of what a new run starts afresh: every owner of state that outlives a frame (a
// cache, a singleton's reference, a stand-in's switch) puts its reset on it once, under its name,
// and the engine runs the whole list as a run begins. Nothing else resets globals, so an owner on
// the list leaks nothing between runs, nor between tests (each of which is a run).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class RunState {
 public:
  // Puts a reset on the list; a name already on it keeps its first reset, so an owner may
  // register on every first use without keeping a flag of its own.
  static void Register(std::string_view i_name, std::function<void()> i_reset);
  // Runs every reset, in the order they were registered. The engine calls it as it starts.
  static void Begin();
  // The owners on the list, in order.
  static std::vector<std::string> Names();
};

}  // namespace wf
