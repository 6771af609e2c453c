// The size a window opens at when none is asked for: portrait at the canvas's 720:1280, as tall
// as the display comfortably allows (85 % of its usable height, clear of panels and the title
// bar), never wider than the display, and 450 × 800 where the display is no larger than that.
#pragma once

namespace wf {

struct WindowSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const WindowSize&) const = default;
};

inline constexpr WindowSize kSmallWindow{450, 800};
inline constexpr double kWindowShareOfDisplay = 0.85;

// i_usableWidth × i_usableHeight: the display's usable area in window coordinates (0 or less:
// unknown, which gives the small window).
WindowSize DefaultWindowSize(int i_usableWidth, int i_usableHeight);

}  // namespace wf
