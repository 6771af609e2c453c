// The window a run opens without --window: portrait at 720:1280, 85 % of the display's usable
// height, the small window's 450 × 800 where the display is no larger, never past the display.
#include <gtest/gtest.h>

#include "platform/WindowSize.h"

namespace wf {
namespace {

struct WindowCase {
  const char* display;
  int usableWidth, usableHeight;
  WindowSize expected;
};

TEST(DefaultWindowSize, FollowsTheDisplay) {
  const WindowCase cases[] = {
      {"1080 lines, a panel of 40", 1920, 1040, {497, 884}},
      {"1080 lines, no panel", 1920, 1080, {516, 918}},
      {"1440 lines", 2560, 1400, {669, 1190}},
      {"4K", 3840, 2120, {1014, 1802}},
      {"1270 usable lines: the full canvas's 85 %", 1920, 1270, {607, 1079}},
      {"768 lines: the small window still fits", 1366, 728, {410, 728}},
      {"900 lines: 85 % is under 800, the small window fits", 1440, 860, {450, 800}},
      {"a portrait phone-like screen: the width limits", 400, 2000, {400, 711}},
      {"smaller than the small window both ways", 300, 500, {281, 500}},
      {"unknown", 0, 0, kSmallWindow},
      {"refused", -1, 900, kSmallWindow},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.display);
    const WindowSize size = DefaultWindowSize(c.usableWidth, c.usableHeight);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
    if (c.usableWidth > 0 && c.usableHeight > 0) {
      EXPECT_LE(size.width, c.usableWidth);
      EXPECT_LE(size.height, c.usableHeight);
      // Portrait at the canvas's ratio, to a pixel of rounding.
      EXPECT_NEAR(size.width * 1280.0 / 720.0, size.height, 1.0);
    }
  }
}

}  // namespace
}  // namespace wf
