// The running app's identity and its end.
#pragma once

#include <string>

namespace wf {

// The running app: its version, which backend it runs on, and the way to end it.
class Application {
 public:
  static std::string Version();
  static bool IsHeadless();
  static void Quit();  // ends the run after this frame, as closing the window does
};

}  // namespace wf
