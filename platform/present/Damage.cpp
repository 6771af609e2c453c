#include "platform/present/Damage.h"

#include <algorithm>

namespace wf {
namespace {

// What of i_rect lies outside i_cut, as up to four rectangles: the bands above and below it, and
// the parts left and right of it between them.
void SubtractInto(const PixelRect& i_rect, const PixelRect& i_cut, std::vector<PixelRect>& o_pieces) {
  const PixelRect in = Intersect(i_rect, i_cut);
  if (in.Empty()) {
    o_pieces.push_back(i_rect);
    return;
  }
  const int right = i_rect.Right(), bottom = i_rect.Bottom();
  if (in.y > i_rect.y) o_pieces.push_back(PixelRect{i_rect.x, i_rect.y, i_rect.w, in.y - i_rect.y});
  if (in.Bottom() < bottom) o_pieces.push_back(PixelRect{i_rect.x, in.Bottom(), i_rect.w, bottom - in.Bottom()});
  if (in.x > i_rect.x) o_pieces.push_back(PixelRect{i_rect.x, in.y, in.x - i_rect.x, in.h});
  if (in.Right() < right) o_pieces.push_back(PixelRect{in.Right(), in.y, right - in.Right(), in.h});
}

// Where an item that changed in place changed: at its old place and at its new one; for a flat
// fill alike but for its size, only where one covers and the other does not (a shrinking bar's end).
std::vector<PixelRect> ChangedPlaces(const DrawItem& i_was, const ItemBox& i_wasBox, const DrawItem& i_now,
                                     const ItemBox& i_nowBox) {
  if (!FlatAlike(i_was, i_wasBox, i_now, i_nowBox)) return {i_wasBox.box, i_nowBox.box};
  std::vector<PixelRect> pieces;
  SubtractInto(i_wasBox.at, i_nowBox.at, pieces);
  SubtractInto(i_nowBox.at, i_wasBox.at, pieces);
  return pieces;
}

// The two lists compared item by item: the boxes (inside the viewport) of every item that is not
// in both, at its old place and at its new one. o_tail: where the items alike at the end of the
// new list begin.
struct Lists {
  const DrawList& shown;
  const std::vector<ItemBox>& shownBoxes;
  const DrawList& next;
  const std::vector<ItemBox>& nextBoxes;
  const std::vector<std::uint8_t>* equal;
};

std::vector<PixelRect> ChangedBoxes(const Lists& i_lists, const PixelRect& i_viewport, std::size_t& o_tail) {
  const std::vector<DrawItem>& a = i_lists.shown.items;
  const std::vector<DrawItem>& b = i_lists.next.items;
  // What stays at the start and at the end of the list is drawn as it was; whatever lies between
  // changed, at its old place and at its new one.
  const bool known = i_lists.equal && i_lists.equal->size() == b.size();
  const auto same = [&](std::size_t i_a, std::size_t i_b) {
    if (known && i_a == i_b && (*i_lists.equal)[i_b]) return true;
    return SamePixels(a[i_a], i_lists.shownBoxes[i_a], b[i_b], i_lists.nextBoxes[i_b]);
  };
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && same(head, head)) ++head;
  std::size_t endA = a.size(), endB = b.size();
  while (endA > head && endB > head && same(endA - 1, endB - 1)) {
    --endA;
    --endB;
  }
  o_tail = endB;
  std::vector<PixelRect> changed;
  const auto add = [&](const PixelRect& i_place) {
    const PixelRect r = Intersect(i_place, i_viewport);
    if (!r.Empty()) changed.push_back(r);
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
    for (std::size_t k = 1; k <= Damage::kLookAhead && !skipA && !skipB; ++k) {
      if (j + k < endB && same(i, j + k)) skipB = k;
      else if (i + k < endA && same(i + k, j)) skipA = k;
    }
    if (!skipA && !skipB) {
      for (const PixelRect& place : ChangedPlaces(a[i], i_lists.shownBoxes[i], b[j], i_lists.nextBoxes[j])) add(place);
      ++i;
      ++j;
    }
    for (; skipA > 0; --skipA) add(i_lists.shownBoxes[i++].box);
    for (; skipB > 0; --skipB) add(i_lists.nextBoxes[j++].box);
  }
  for (; i < endA; ++i) add(i_lists.shownBoxes[i].box);
  for (; j < endB; ++j) add(i_lists.nextBoxes[j].box);
  return changed;
}

// The viewport in square tiles, marked where a change lies and no opaque cover holds the tile.
struct Tiles {
  int columns = 0, rows = 0;
  std::vector<char> marks;
  std::size_t marked = 0;

  char& At(int i_x, int i_y) {
    return marks[static_cast<std::size_t>(i_y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(i_x)];
  }
};

Tiles MarkTiles(const std::vector<PixelRect>& i_changed, const std::vector<PixelRect>& i_covers, const PixelRect& i_viewport) {
  constexpr int kTile = Damage::kTile;
  Tiles tiles;
  tiles.columns = (i_viewport.w + kTile - 1) / kTile;
  tiles.rows = (i_viewport.h + kTile - 1) / kTile;
  tiles.marks.assign(static_cast<std::size_t>(tiles.columns) * static_cast<std::size_t>(tiles.rows), 0);
  for (const PixelRect& r : i_changed) {
    const int x0 = (r.x - i_viewport.x) / kTile, x1 = (r.x + r.w - 1 - i_viewport.x) / kTile;
    const int y0 = (r.y - i_viewport.y) / kTile, y1 = (r.y + r.h - 1 - i_viewport.y) / kTile;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        char& t = tiles.At(x, y);
        if (t) continue;
        const PixelRect tile = Intersect(PixelRect{i_viewport.x + x * kTile, i_viewport.y + y * kTile, kTile, kTile}, i_viewport);
        if (std::any_of(i_covers.begin(), i_covers.end(), [&](const PixelRect& c) { return Holds(c, tile); })) continue;
        ++tiles.marked;
        t = 1;
      }
  }
  return tiles;
}

// Runs of marked tiles in each row; a run with the same ends as one in the row above extends it.
std::vector<PixelRect> JoinTiles(Tiles& io_tiles, const PixelRect& i_viewport) {
  constexpr int kTile = Damage::kTile;
  struct Span {
    int x0, x1, y0, y1;
  };
  std::vector<Span> open, done, next;
  for (int y = 0; y < io_tiles.rows; ++y) {
    next.clear();
    for (int x = 0; x < io_tiles.columns;) {
      if (!io_tiles.At(x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < io_tiles.columns && io_tiles.At(end + 1, y)) ++end;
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
  std::vector<PixelRect> regions;
  regions.reserve(done.size());
  for (const Span& s : done) {
    const PixelRect r{i_viewport.x + s.x0 * kTile, i_viewport.y + s.y0 * kTile, (s.x1 - s.x0 + 1) * kTile,
                      (s.y1 - s.y0 + 1) * kTile};
    regions.push_back(Intersect(r, i_viewport));
  }
  return regions;
}

// An item that cannot be drawn in part exactly is drawn whole: its region grows to hold it (and
// anything else of the kind it then reaches).
void GrowToInexact(std::vector<PixelRect>& io_regions, const std::vector<ItemBox>& i_nextBoxes, std::size_t i_copied,
                   const PixelRect& i_viewport) {
  for (PixelRect& region : io_regions) {
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t k = std::min(i_copied, i_nextBoxes.size()); k < i_nextBoxes.size(); ++k) {
        const ItemBox& item = i_nextBoxes[k];
        if (item.exact || !Meets(item.box, region)) continue;
        const PixelRect whole = Intersect(item.box, i_viewport);
        if (Holds(region, whole)) continue;
        region = Union(region, whole);
        grew = true;
      }
    }
  }
}

// A region an opaque item after every change covers in part is cut to what shows round it (the
// tiles stop at their edges; a panel's margins are narrower than a tile). Not where something
// drawn whole reaches: it must be drawn in one piece.
void CutByCovers(std::vector<PixelRect>& io_regions, const std::vector<PixelRect>& i_covers,
                 const std::vector<ItemBox>& i_nextBoxes, std::size_t i_copied) {
  std::vector<PixelRect> cut;
  for (const PixelRect& region : io_regions) {
    const auto painted = i_nextBoxes.begin() + static_cast<std::ptrdiff_t>(std::min(i_copied, i_nextBoxes.size()));
    const bool whole = std::any_of(painted, i_nextBoxes.end(),
                                   [&](const ItemBox& item) { return !item.exact && Meets(item.box, region); });
    std::vector<PixelRect> pieces{region};
    for (const PixelRect& c : i_covers) {
      if (whole) break;
      std::vector<PixelRect> left;
      for (const PixelRect& p : pieces) SubtractInto(p, c, left);
      pieces.swap(left);
    }
    cut.insert(cut.end(), pieces.begin(), pieces.end());
  }
  io_regions.swap(cut);
}

}  // namespace

bool FlatAlike(const DrawItem& i_a, const ItemBox& i_boxA, const DrawItem& i_b, const ItemBox& i_boxB) {
  if (!i_boxA.flat || !i_boxB.flat || i_boxA.flatColour != i_boxB.flatColour || i_a.kind != DrawItem::Kind::Mesh ||
      i_b.kind != DrawItem::Kind::Mesh || i_a.clipped != i_b.clipped || (i_a.clipped && !(i_a.clip == i_b.clip)))
    return false;
  const DrawMesh &a = i_a.mesh, &b = i_b.mesh;
  return a.picture == b.picture && a.color == b.color && !a.flash && !b.flash;
}

bool SamePixels(const DrawItem& i_a, const ItemBox& i_boxA, const DrawItem& i_b, const ItemBox& i_boxB) {
  if (i_a == i_b) return true;
  if (!i_boxA.snapped || !i_boxB.snapped || i_a.kind != i_b.kind || i_a.clipped != i_b.clipped ||
      (i_a.clipped && !(i_a.clip == i_b.clip)))
    return false;
  if (!(i_boxA.part == i_boxB.part) || !(i_boxA.at == i_boxB.at)) return false;
  if (i_a.kind == DrawItem::Kind::Mesh) {
    const DrawMesh &a = i_a.mesh, &b = i_b.mesh;
    return a.picture == b.picture && a.color == b.color && a.flash == b.flash && a.indices == b.indices;
  }
  const DrawText &a = i_a.text, &b = i_b.text;
  return a.text == b.text && a.fontSize == b.fontSize && a.font == b.font && a.scale == b.scale && a.color == b.color &&
         a.outline == b.outline && a.outlineColor == b.outlineColor && a.outlineWidth == b.outlineWidth;
}

std::vector<PixelRect> Damage::Regions(const DrawList& i_shown, const std::vector<ItemBox>& i_shownBoxes, const DrawList& i_next,
                                       const std::vector<ItemBox>& i_nextBoxes, const PixelRect& i_viewport, std::size_t i_copied,
                                       const std::vector<std::uint8_t>* i_equal) {
  if (i_viewport.Empty()) return {};
  if (i_shown.clearColor != i_next.clearColor || i_shownBoxes.size() != i_shown.items.size() ||
      i_nextBoxes.size() != i_next.items.size())
    return {i_viewport};
  std::size_t tail = 0;
  const std::vector<PixelRect> changed = ChangedBoxes(Lists{i_shown, i_shownBoxes, i_next, i_nextBoxes, i_equal}, i_viewport,
                                                      tail);
  if (changed.empty()) return {};

  // What the unchanged items after every change cover with opaque pixels hides the changes under
  // it (a turning light behind a panel): tiles wholly inside such an item are not drawn again.
  std::vector<PixelRect> covers;
  for (std::size_t k = tail; k < i_nextBoxes.size(); ++k)
    if (!i_nextBoxes[k].opaque.Empty()) covers.push_back(i_nextBoxes[k].opaque);

  // Gathered in tiles, so many small changes close together make a few rectangles.
  Tiles tiles = MarkTiles(changed, covers, i_viewport);
  if (static_cast<float>(tiles.marked) > kMostOfTheFrame * static_cast<float>(tiles.marks.size())) return {i_viewport};
  std::vector<PixelRect> regions = JoinTiles(tiles, i_viewport);
  GrowToInexact(regions, i_nextBoxes, i_copied, i_viewport);
  if (!covers.empty()) {
    CutByCovers(regions, covers, i_nextBoxes, i_copied);
    if (regions.empty()) return {};
  }
  long long area = 0;
  for (const PixelRect& r : regions) area += r.Area();
  if (static_cast<float>(area) > kMostOfTheFrame * static_cast<float>(i_viewport.Area())) return {i_viewport};
  return regions;
}

void Damage::Compare(const DrawList& i_frame, const DrawList* i_onScreen) {
  // Each item compared once with the one at its place on screen; every pass after reads that.
  _equal.assign(i_frame.items.size(), 0);
  if (i_onScreen)
    for (std::size_t i = 0; i < std::min(i_frame.items.size(), i_onScreen->items.size()); ++i)
      _equal[i] = i_frame.items[i] == i_onScreen->items[i];
}

bool Damage::SameAsShown(const DrawList& i_frame, const CanvasViewport& i_viewport, const DrawList& i_onScreen,
                         ItemMeasure& io_measure) {
  if (!SameView(i_viewport) || i_frame.items.size() != i_onScreen.items.size() || _shownBoxes.size() != i_onScreen.items.size() ||
      i_frame.clearColor != i_onScreen.clearColor)
    return false;
  _moved.clear();
  for (std::size_t i = 0; i < i_frame.items.size(); ++i) {
    if (_equal[i]) continue;
    const ItemBox box = io_measure.Measure(i_frame.items[i], i, i_viewport);
    if (!SamePixels(i_onScreen.items[i], _shownBoxes[i], i_frame.items[i], box)) return false;
    _moved.push_back({i, box});
  }
  for (const Moved& m : _moved) {
    _shownBoxes[m.item] = m.box;
    io_measure.Adopt(m.item);
  }
  return true;
}

bool Damage::Measure(const DrawList& i_frame, const CanvasViewport& i_viewport, const DrawList& i_onScreen,
                     ItemMeasure& io_measure) {
  _nextBoxes.clear();
  _nextBoxes.reserve(i_frame.items.size());
  _comparable = SameView(i_viewport);
  // An item that is what it was in the frame on screen, at the same place in the list, lies
  // where it lay: its box is taken over, if what it draws from is still kept.
  const bool reuse = _comparable && _shownBoxes.size() == i_onScreen.items.size();
  for (std::size_t i = 0; i < i_frame.items.size(); ++i) {
    const DrawItem& item = i_frame.items[i];
    if (reuse && i < _shownBoxes.size() && _equal[i] && io_measure.StillHolds(item, i, _shownBoxes[i]))
      _nextBoxes.push_back(_shownBoxes[i]);
    else _nextBoxes.push_back(io_measure.Measure(item, i, i_viewport));
  }
  return _comparable;
}

std::size_t Damage::StillHead(const DrawList& i_frame, const DrawList& i_onScreen) const {
  std::size_t head = 0;
  if (!_comparable || i_frame.clearColor != i_onScreen.clearColor) return head;
  while (head < i_frame.items.size() && head < i_onScreen.items.size() && head < _shownBoxes.size() &&
         Unchanged(i_frame, i_onScreen, head, head + 1, _nextBoxes.size()))
    ++head;
  return head;
}

std::vector<PixelRect> Damage::Regions(const DrawList& i_frame, const DrawList& i_onScreen, const CanvasViewport& i_viewport,
                                       std::size_t i_copied) const {
  return Regions(i_onScreen, _shownBoxes, i_frame, _nextBoxes, i_viewport.rect, i_copied, &_equal);
}

bool Damage::Unchanged(const DrawList& i_frame, const DrawList& i_onScreen, std::size_t i_item, std::size_t i_from,
                       std::size_t i_to) const {
  if (_equal[i_item] || SamePixels(i_onScreen.items[i_item], _shownBoxes[i_item], i_frame.items[i_item], _nextBoxes[i_item]))
    return true;
  return CoveredAfter(_shownBoxes[i_item].box, i_from, i_to) && CoveredAfter(_nextBoxes[i_item].box, i_from, i_to);
}

bool Damage::CoveredAfter(const PixelRect& i_rect, std::size_t i_from, std::size_t i_to) const {
  for (std::size_t j = i_from; j < std::min(i_to, _nextBoxes.size()); ++j) {
    const PixelRect& cover = _nextBoxes[j].opaque;
    if (!cover.Empty() && Holds(cover, i_rect)) return true;
  }
  return false;
}

void Damage::Shown(bool i_valid, const CanvasViewport& i_viewport) {
  _shownValid = i_valid;
  if (!i_valid) return;
  _shownBoxes.swap(_nextBoxes);
  _shownViewport = i_viewport;
}

}  // namespace wf
