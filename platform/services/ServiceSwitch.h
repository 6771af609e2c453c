// A switch the platform's stand-in service clients (game services, ads, analytics) consult:
// while it is on, every request they answer fails, so failure paths can be seen in a run.
#pragma once

#include "platform/RunState.h"

namespace wf {

class ServiceSwitch {
 public:
  static bool Failing() { return Flag(); }
  static void SetFailing(bool i_failing) { Flag() = i_failing; }

 private:
  // A new run starts with the services working.
  static bool& Flag() {
    static bool failing = [] {
      RunState::Register("ServiceSwitch", [] { Flag() = false; });
      return false;
    }();
    return failing;
  }
};

}  // namespace wf
