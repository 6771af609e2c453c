#include "platform/render/RedrawRegions.h"

#include <algorithm>

namespace wf {
namespace {

bool Empty(const SDL_Rect& i_rect) { return i_rect.w <= 0 || i_rect.h <= 0; }

bool Meets(const SDL_Rect& i_a, const SDL_Rect& i_b) {
  return !Empty(i_a) && !Empty(i_b) && i_a.x < i_b.x + i_b.w && i_b.x < i_a.x + i_a.w && i_a.y < i_b.y + i_b.h &&
         i_b.y < i_a.y + i_a.h;
}

bool Holds(const SDL_Rect& i_outer, const SDL_Rect& i_inner) {
  return i_inner.x >= i_outer.x && i_inner.y >= i_outer.y && i_inner.x + i_inner.w <= i_outer.x + i_outer.w &&
         i_inner.y + i_inner.h <= i_outer.y + i_outer.h;
}

SDL_Rect Union(const SDL_Rect& i_a, const SDL_Rect& i_b) {
  const int left = std::min(i_a.x, i_b.x), top = std::min(i_a.y, i_b.y);
  const int right = std::max(i_a.x + i_a.w, i_b.x + i_b.w), bottom = std::max(i_a.y + i_a.h, i_b.y + i_b.h);
  return SDL_Rect{left, top, right - left, bottom - top};
}

SDL_Rect Inside(const SDL_Rect& i_rect, const SDL_Rect& i_bounds) {
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&i_rect, &i_bounds, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

// What of i_rect lies outside i_cut, as up to four rectangles: the bands above and below it, and
// the parts left and right of it between them.
void SubtractInto(const SDL_Rect& i_rect, const SDL_Rect& i_cut, std::vector<SDL_Rect>& o_pieces) {
  SDL_Rect in{0, 0, 0, 0};
  if (!SDL_IntersectRect(&i_rect, &i_cut, &in)) {
    o_pieces.push_back(i_rect);
    return;
  }
  const int right = i_rect.x + i_rect.w, bottom = i_rect.y + i_rect.h;
  if (in.y > i_rect.y) o_pieces.push_back(SDL_Rect{i_rect.x, i_rect.y, i_rect.w, in.y - i_rect.y});
  if (in.y + in.h < bottom) o_pieces.push_back(SDL_Rect{i_rect.x, in.y + in.h, i_rect.w, bottom - (in.y + in.h)});
  if (in.x > i_rect.x) o_pieces.push_back(SDL_Rect{i_rect.x, in.y, in.x - i_rect.x, in.h});
  if (in.x + in.w < right) o_pieces.push_back(SDL_Rect{in.x + in.w, in.y, right - (in.x + in.w), in.h});
}

long long Area(const SDL_Rect& i_rect) { return Empty(i_rect) ? 0 : static_cast<long long>(i_rect.w) * i_rect.h; }

}  // namespace

bool SamePixels(const DrawItem& i_a, const ItemBox& i_boxA, const DrawItem& i_b, const ItemBox& i_boxB) {
  if (i_a == i_b) return true;
  if (!i_boxA.snapped || !i_boxB.snapped || i_a.kind != i_b.kind || i_a.clipped != i_b.clipped ||
      (i_a.clipped && !(i_a.clip == i_b.clip)))
    return false;
  if (!SDL_RectEquals(&i_boxA.part, &i_boxB.part) || !SDL_RectEquals(&i_boxA.at, &i_boxB.at)) return false;
  if (i_a.kind == DrawItem::Kind::Mesh) {
    const DrawMesh &a = i_a.mesh, &b = i_b.mesh;
    return a.picture == b.picture && a.color == b.color && a.flash == b.flash && a.indices == b.indices;
  }
  const DrawText &a = i_a.text, &b = i_b.text;
  return a.text == b.text && a.fontSize == b.fontSize && a.font == b.font && a.scale == b.scale && a.color == b.color && a.outline == b.outline &&
         a.outlineColor == b.outlineColor && a.outlineWidth == b.outlineWidth;
}

std::vector<SDL_Rect> RedrawRegions::Changed(const DrawList& i_shown, const std::vector<ItemBox>& i_shownBoxes,
                                             const DrawList& i_next, const std::vector<ItemBox>& i_nextBoxes,
                                             const SDL_Rect& i_viewport, std::size_t i_copied,
                                             const std::vector<std::uint8_t>* i_equal) {
  if (Empty(i_viewport)) return {};
  const std::vector<DrawItem>& a = i_shown.items;
  const std::vector<DrawItem>& b = i_next.items;
  if (i_shown.clearColor != i_next.clearColor || i_shownBoxes.size() != a.size() || i_nextBoxes.size() != b.size())
    return {i_viewport};

  // What stays at the start and at the end of the list is drawn as it was; whatever lies between
  // changed, at its old place and at its new one.
  const bool known = i_equal && i_equal->size() == b.size();
  const auto same = [&](std::size_t i_a, std::size_t i_b) {
    if (known && i_a == i_b && (*i_equal)[i_b]) return true;
    return SamePixels(a[i_a], i_shownBoxes[i_a], b[i_b], i_nextBoxes[i_b]);
  };
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && same(head, head)) ++head;
  std::size_t endA = a.size(), endB = b.size();
  while (endA > head && endB > head && same(endA - 1, endB - 1)) {
    --endA;
    --endB;
  }
  std::vector<SDL_Rect> changed;
  const auto add = [&](const ItemBox& i_box) {
    const SDL_Rect r = Inside(i_box.box, i_viewport);
    if (!Empty(r)) changed.push_back(r);
  };
  // Item by item between, so one item changing is one place; an item that came or went (a block
  // made or cleared) is found by looking a few items ahead, so the rest still pair up.
  std::size_t i = head, j = head;
  while (i < endA && j < endB) {
    if (same(i, j)) {
      ++i;
      ++j;
      continue;
    }
    std::size_t skipA = 0, skipB = 0;
    for (std::size_t k = 1; k <= kLookAhead && !skipA && !skipB; ++k) {
      if (j + k < endB && same(i, j + k)) skipB = k;
      else if (i + k < endA && same(i + k, j)) skipA = k;
    }
    if (!skipA && !skipB) {
      add(i_shownBoxes[i++]);
      add(i_nextBoxes[j++]);
    }
    for (; skipA > 0; --skipA) add(i_shownBoxes[i++]);
    for (; skipB > 0; --skipB) add(i_nextBoxes[j++]);
  }
  for (; i < endA; ++i) add(i_shownBoxes[i]);
  for (; j < endB; ++j) add(i_nextBoxes[j]);
  if (changed.empty()) return {};

  // What the unchanged items after every change cover with opaque pixels hides the changes under
  // it (a turning light behind a panel): tiles wholly inside such an item are not drawn again.
  std::vector<SDL_Rect> covers;
  for (std::size_t k = endB; k < b.size(); ++k)
    if (!Empty(i_nextBoxes[k].opaque)) covers.push_back(i_nextBoxes[k].opaque);

  // Gathered in tiles, so many small changes close together make a few rectangles.
  const int columns = (i_viewport.w + kTile - 1) / kTile, rows = (i_viewport.h + kTile - 1) / kTile;
  std::vector<char> tiles(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
  std::size_t marked = 0;
  for (const SDL_Rect& r : changed) {
    const int x0 = (r.x - i_viewport.x) / kTile, x1 = (r.x + r.w - 1 - i_viewport.x) / kTile;
    const int y0 = (r.y - i_viewport.y) / kTile, y1 = (r.y + r.h - 1 - i_viewport.y) / kTile;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        char& t = tiles[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)];
        if (t) continue;
        const SDL_Rect tile = Inside(SDL_Rect{i_viewport.x + x * kTile, i_viewport.y + y * kTile, kTile, kTile}, i_viewport);
        if (std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& c) { return Holds(c, tile); })) continue;
        ++marked;
        t = 1;
      }
  }
  if (static_cast<float>(marked) > kMostOfTheFrame * static_cast<float>(tiles.size())) return {i_viewport};

  // Runs of marked tiles in each row; a run with the same ends as one in the row above extends it.
  struct Span {
    int x0, x1, y0, y1;
  };
  std::vector<Span> open, done, next;
  for (int y = 0; y < rows; ++y) {
    next.clear();
    for (int x = 0; x < columns;) {
      if (!tiles[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < columns &&
             tiles[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(end + 1)])
        ++end;
      auto above = std::find_if(open.begin(), open.end(), [&](const Span& s) { return s.x0 == x && s.x1 == end; });
      if (above != open.end()) {
        above->y1 = y;
        next.push_back(*above);
        open.erase(above);
      } else {
        next.push_back(Span{x, end, y, y});
      }
      x = end + 1;
    }
    done.insert(done.end(), open.begin(), open.end());
    open.swap(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  std::vector<SDL_Rect> regions;
  regions.reserve(done.size());
  for (const Span& s : done) {
    const SDL_Rect r{i_viewport.x + s.x0 * kTile, i_viewport.y + s.y0 * kTile, (s.x1 - s.x0 + 1) * kTile,
                     (s.y1 - s.y0 + 1) * kTile};
    regions.push_back(Inside(r, i_viewport));
  }

  // An item that cannot be drawn in part exactly is drawn whole: its region grows to hold it
  // (and anything else of the kind it then reaches).
  for (SDL_Rect& region : regions) {
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t k = std::min(i_copied, i_nextBoxes.size()); k < i_nextBoxes.size(); ++k) {
        const ItemBox& item = i_nextBoxes[k];
        if (item.exact || !Meets(item.box, region)) continue;
        const SDL_Rect whole = Inside(item.box, i_viewport);
        if (Holds(region, whole)) continue;
        region = Union(region, whole);
        grew = true;
      }
    }
  }
  // A region an opaque item after every change covers in part is cut to what shows round it (the
  // tiles stop at their edges; a panel's margins are narrower than a tile). Not where something
  // drawn whole reaches: it must be drawn in one piece.
  if (!covers.empty()) {
    std::vector<SDL_Rect> cut;
    for (const SDL_Rect& region : regions) {
      const auto painted = i_nextBoxes.begin() + static_cast<std::ptrdiff_t>(std::min(i_copied, i_nextBoxes.size()));
      const bool whole = std::any_of(painted, i_nextBoxes.end(),
                                     [&](const ItemBox& item) { return !item.exact && Meets(item.box, region); });
      std::vector<SDL_Rect> pieces{region};
      for (const SDL_Rect& c : covers) {
        if (whole) break;
        std::vector<SDL_Rect> left;
        for (const SDL_Rect& p : pieces) SubtractInto(p, c, left);
        pieces.swap(left);
      }
      cut.insert(cut.end(), pieces.begin(), pieces.end());
    }
    regions.swap(cut);
    if (regions.empty()) return {};
  }
  long long area = 0;
  for (const SDL_Rect& r : regions) area += Area(r);
  if (static_cast<float>(area) > kMostOfTheFrame * static_cast<float>(Area(i_viewport))) return {i_viewport};
  return regions;
}

}  // namespace wf
