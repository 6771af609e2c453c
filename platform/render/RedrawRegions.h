// Works out which parts of a window a new frame changes, from the frame it shows and the new one,
// so a software window redraws only those (a falling block repaints its column, not the board).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/DrawList.h"

namespace wf {

// Where one draw item can touch the output, in output pixels (empty when it shows nothing), and
// whether drawing only a part of it gives exactly that part of the whole (SDL's scaled copies do
// not: a cut copy is scaled anew and may land a pixel aside, so such an item is redrawn whole).
struct ItemBox {
  SDL_Rect box{0, 0, 0, 0};
  bool exact = true;
  // An item drawn on whole output pixels (an upright copy of a picture part, an upright fill, a
  // text run at its own size): the picture part it copies and the output pixels it lands on. Two
  // such items that differ only in where they lie by less than a pixel draw the very same pixels,
  // so a bar shrinking a hair a frame changes the window only when an edge crosses a pixel.
  bool snapped = false;
  SDL_Rect part{0, 0, 0, 0}, at{0, 0, 0, 0};
  // The picture whose part is kept scaled to the shown size for this item (none: not scaled).
  SDL_Texture* scaledFrom = nullptr;
  // Output pixels the item covers wholly, with opaque pixels (an opaque upright fill: a panel's
  // middle); whatever lies under them cannot be seen.
  SDL_Rect opaque{0, 0, 0, 0};
};

// Whether two draw items put the same pixels on the output: equal, or both snapped to the same
// pixels with everything but their exact placement alike.
bool SamePixels(const DrawItem& i_a, const ItemBox& i_boxA, const DrawItem& i_b, const ItemBox& i_boxB);

class RedrawRegions {
 public:
  // Square tiles the changes are gathered in, output pixels.
  static constexpr int kTile = 32;
  // How far ahead an item that came or went is looked for.
  static constexpr std::size_t kLookAhead = 12;
  // A change over more of the viewport than this is drawn as a whole frame.
  static constexpr float kMostOfTheFrame = 0.6f;

  // The rectangles (inside i_viewport, possibly overlapping) that differ between i_shown and
  // i_next: every item that is not in both, at its old and its new place. Empty when nothing
  // changed; the whole viewport alone when most of it did. The items before i_copied are not
  // drawn in those places but copied there whole (a still layer holds them), so one of them that
  // cannot be drawn in part neither grows a place nor keeps it from being cut.
  // i_equal, when given, says for each item of i_next whether it equals the item at the same place
  // in i_shown (as the caller has found already), so those are not compared again.
  static std::vector<SDL_Rect> Changed(const DrawList& i_shown, const std::vector<ItemBox>& i_shownBoxes, const DrawList& i_next,
                                       const std::vector<ItemBox>& i_nextBoxes, const SDL_Rect& i_viewport,
                                       std::size_t i_copied = 0, const std::vector<std::uint8_t>* i_equal = nullptr);
};

}  // namespace wf
