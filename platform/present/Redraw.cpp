#include "platform/present/Redraw.h"

namespace wf {

RedrawFrame Redraw::Plan(const DrawList& i_frame, const CanvasViewport& i_viewport, const DrawList* i_onScreen,
                         ItemMeasure& io_measure, StorePixels* i_pixels) {
  RedrawFrame plan;
  _damage.Compare(i_frame, i_onScreen);
  // Only items that land on the very pixels they had changed (a bar shrinking by a hair): the
  // output shows this frame already. Not a frame for the painter's caches either: what is on
  // screen keeps its pictures and text.
  if (i_onScreen && _damage.SameAsShown(i_frame, i_viewport, *i_onScreen, io_measure)) {
    plan.shown = true;
    return plan;
  }
  io_measure.NewFrame();
  const bool viewportOk = !i_viewport.rect.Empty();
  plan.kept = i_onScreen && viewportOk;
  std::size_t head = 0;  // items at the head of the list drawing what they drew on screen
  bool sameView = false;
  if (plan.kept) {
    sameView = _damage.Measure(i_frame, i_viewport, *i_onScreen, io_measure);
    head = _damage.StillHead(i_frame, *i_onScreen);
  }
  // The backing store: kept while this frame leaves its items alike; made when recent frames all
  // left enough alike at their head (a whole frame drawn, the store copied halfway through).
  StorePixels* pixels = plan.kept && i_pixels && i_pixels->Keepable() ? i_pixels : nullptr;
  _store.Check(pixels && pixels->Fits(), head, i_onScreen, i_frame, _damage);
  // The dirty regions, now that it is known what the backing store keeps (its items are copied
  // from it, not drawn).
  plan.regions.assign(1, i_viewport.rect);
  if (sameView) plan.regions = _damage.Regions(i_frame, *i_onScreen, i_viewport, _store.Items());
  bool whole = plan.regions.size() == 1 && plan.regions[0] == i_viewport.rect;
  plan.build = _store.ToBuild(pixels, head);
  if (plan.build > 0) {
    whole = true;
    plan.regions.assign(1, i_viewport.rect);
  }
  plan.copied = _store.Items();
  plan.draw = whole ? RedrawFrame::Draw::Whole : plan.regions.empty() ? RedrawFrame::Draw::Nothing : RedrawFrame::Draw::Regions;
  if (plan.draw == RedrawFrame::Draw::Regions) plan.boxes = &_damage.NextBoxes();
  return plan;
}

void Redraw::Drawn(const RedrawFrame& i_plan, const CanvasViewport& i_viewport, bool i_built) {
  if (i_plan.shown) return;
  if (i_plan.build > 0 && i_built) _store.Built(i_plan.build);
  _damage.Shown(i_plan.kept, i_viewport);
}

}  // namespace wf
