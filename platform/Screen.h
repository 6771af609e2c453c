// The screen the game runs on.
#pragma once

namespace wf {

// The screen's size in pixels and its density, for layouts that depend on the device.
class Screen {
 public:
  static int Width();   // pixels
  static int Height();  // pixels
  static float Dpi();
};

}  // namespace wf
