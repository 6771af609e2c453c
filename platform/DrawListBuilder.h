// Walks the shown object trees and writes what they show into a draw list, in drawing order: the
// engine's drawing context, whose requests (meshes and text runs) the backend then paints. What
// it reads of each object is kept on the object as the draw list's own part (DrawListCache).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "DrawList.h"
#include "Math.h"

namespace wf {

class Backend;
class GameObject;
class Image;
class RectTransform;
class Text;

class DrawListBuilder {
 public:
  // Labels are laid out with the backend's own text measures, so a run lands where it is drawn.
  explicit DrawListBuilder(Backend& i_backend) : _backend(i_backend) {}

  // Starts a frame in io_list, which holds exactly this frame's items once End is called. Its
  // items are written over in place and items left over are kept by the builder for later
  // frames, so a frame like the last one allocates nothing. Without Begin the builder fills a
  // list of its own (see Take).
  void Begin(DrawList& io_list);
  // Appends every shown object of the trees: each tree in turn, each object before its children.
  void AddTrees(const std::vector<GameObject*>& i_roots);
  void End();
  // Ends the frame and answers its list; the builder's own list is spent afterwards.
  DrawList Take();

  // How a label is laid out, as a frame draws it: the lines it is on and the canvas box its runs
  // cover (canvas pixels, top-left corner and size; each run its measured width by its line's
  // height). An empty label is on no line and covers nothing.
  struct LabelBox {
    int lines = 0;
    Rect canvas;
  };
  LabelBox Describe(const Text& i_text);

 private:
  // The clip a scrolling viewport puts on everything under it; off outside any viewport.
  struct Clip {
    bool on = false;
    ClipRect rect;
  };
  // What every piece of one picture shares: where it is, its rectangle and how it is coloured.
  struct Paint {
    const std::string& picture;
    const Affine& matrix;
    Rect rect;  // local units
    Color color;
    bool flash = false;
  };

  void AddTree(GameObject* i_object, Clip i_clip);
  // The object's world matrix, worked out as GameObject::WorldMatrix does (the same products in
  // the same order) but from its parent's, already at hand on the way down.
  Affine WorldOf(const GameObject* i_object, const Affine& i_local) const;
  void AddImage(const Image& i_image, const RectTransform& i_rt, const Affine& i_world, Color i_tint, bool i_flash);
  void AddPlain(const Paint& i_paint);
  void AddSliced(const Paint& i_paint, float i_slice, float i_sliceSource);
  void AddHorizontalFill(const Paint& i_paint, float i_fill, bool i_fromEnd);
  void AddVerticalFill(const Paint& i_paint, float i_fill, bool i_fromEnd);
  void AddRadialFill(const Paint& i_paint, float i_fill, bool i_fromEnd);
  void AddQuad(const Paint& i_paint, Rect i_local, Rect i_uv);
  void AddText(const Text& i_text, const RectTransform* i_rt, const Affine& i_world);
  // Works out again where a label's runs go when what they depend on has changed.
  void Place(const Text& i_text, const RectTransform* i_rt);
  // The next item of the frame, as a fresh item would be but with the storage it had.
  DrawItem& NewItem();
  DrawItem& NewMesh(const Paint& i_paint);
  // Puts the viewport's clip on the items from i_first on (a label may already clip itself).
  void ClipFrom(std::size_t i_first, const ClipRect& i_clip);

  Backend& _backend;
  DrawList _own;
  DrawList* _list = &_own;
  std::size_t _count = 0;  // items of this frame so far
  bool _isBegun = false;
  std::vector<DrawItem> _listSpare;  // items a shorter frame left over, storage kept
  std::vector<float> _listAngle;     // a round fill's angles, storage kept
  // The objects AddTree is inside of, outermost first, with their world matrices.
  struct Step {
    const GameObject* object;
    Affine world;
  };
  std::vector<Step> _listPath;
};

}  // namespace wf
