#include "platform/WindowSize.h"

#include <algorithm>
#include <cmath>

#include "platform/DrawList.h"

namespace wf {
namespace {

int WidthFor(int i_height) { return static_cast<int>(std::lround(static_cast<double>(i_height) * kCanvasWidth / kCanvasHeight)); }
int HeightFor(int i_width) { return static_cast<int>(std::lround(static_cast<double>(i_width) * kCanvasHeight / kCanvasWidth)); }

}  // namespace

WindowSize DefaultWindowSize(int i_usableWidth, int i_usableHeight) {
  if (i_usableWidth <= 0 || i_usableHeight <= 0) return kSmallWindow;
  WindowSize size;
  size.height = static_cast<int>(std::floor(kWindowShareOfDisplay * i_usableHeight));
  size.width = WidthFor(size.height);
  // A display wider than tall enough: the width is what limits (a narrow portrait screen).
  if (size.width > i_usableWidth) {
    size.width = i_usableWidth;
    size.height = HeightFor(size.width);
  }
  // The small window wherever it fits; only a display smaller than it gets less.
  if (size.height < kSmallWindow.height) {
    size.height = std::min(kSmallWindow.height, i_usableHeight);
    size.width = WidthFor(size.height);
    if (size.width > i_usableWidth) {
      size.width = i_usableWidth;
      size.height = HeightFor(size.width);
    }
  }
  size.width = std::max(1, size.width);
  size.height = std::max(1, size.height);
  return size;
}

}  // namespace wf
