// A viewport that scrolls a taller content rectangle up and down: the mouse wheel, a drag inside
// the viewport and the arrow, page and Home/End keys move it, and the draw list shows the content
// only inside the viewport.
#pragma once

#include "Component.h"
#include "Event.h"
#include "Widgets.h"

namespace wf {

class ScrollRect : public Component {
 public:
  // The scrolled rectangle, a child of this object. At scroll position 0 its top edge sits on
  // the viewport's top edge; scrolling down by p moves it p units up.
  Ref<RectTransform> _content;
  float _scrollStep = 120;           // units per wheel line and per arrow key
  bool _inertia = true;              // a released drag coasts on and slows down
  float _decelerationRate = 0.135f;  // the part of the coasting speed left after one second
  bool _clipContent = true;          // the viewport masks what lies under it
  // Raised with the new position whenever the position changes.
  Event<float> _onValueChanged;

  // How far the content is scrolled down from its top: 0 … MaxScroll().
  float ScrollPosition() const;
  float MaxScroll() const;
  float ViewportHeight() const;
  // Moves the content to a position (clamped); raises the change event when it moved.
  void SetScrollPosition(float i_position);
  bool IsDragging() const { return _isDragging; }

  void Update() override;
  void OnDisable() override;

 private:
  float ContentTopOffset() const;  // the content's top edge above its own position
  float ViewportTop() const;       // the viewport's top edge in its own local units
  float PointerLocalY() const;     // the pointer in this object's local units

  bool _isDragging = false;
  bool _wasHeld = false;
  float _dragStartPointer = 0;
  float _dragStartScroll = 0;
  float _lastDragPointer = 0;
  float _velocity = 0;  // units per second, positive scrolling down
  float _reported = 0;  // the position last raised, to notice moves made from outside
};

}  // namespace wf
