/*
 * Turns wheel, key and drag input into a scroll position and moves the content rectangle to match.
 * The position is not stored as such: ScrollPosition reads it back from the content's own y, and
 * SetScrollPosition clamps and writes it. Update starts from that reading, applies wheel and keys,
 * then the drag or the coasting after one, and writes the result once.
 */
#include "ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "Backend.h"
#include "GameObject.h"
#include "Input.h"
#include "Camera.h"
#include "Time.h"

namespace wf {

namespace {
// Coasting below this speed (units per second) stops.
constexpr float kRestSpeed = 10;
}  // namespace

// With a pivot.y of 0.5 and a height of 1000 the top edge lies 500 above the position; with a
// pivot.y of 1 it is the position.
float ScrollRect::ContentTopOffset() const {
  const RectTransform* c = _content.Get();
  return c ? (1 - c->_pivot.y) * c->_size.y : 0;
}

float ScrollRect::ViewportTop() const {
  const auto* rt = gameObject()->GetComponent<RectTransform>();
  return rt ? rt->LocalRect().yMax() : 0;
}

float ScrollRect::ViewportHeight() const {
  const auto* rt = gameObject()->GetComponent<RectTransform>();
  return rt ? rt->_size.y : 0;
}

float ScrollRect::MaxScroll() const {
  const RectTransform* c = _content.Get();
  return c ? std::max(0.0f, c->_size.y - ViewportHeight()) : 0;
}

float ScrollRect::ScrollPosition() const {
  const RectTransform* c = _content.Get();
  if (!c) return 0;
  // With a viewport top of 300 and an offset of 500, a content y of -200 gives 0 and -100 gives
  // 100.
  return c->gameObject()->_localPosition.y + ContentTopOffset() - ViewportTop();
}

void ScrollRect::SetScrollPosition(float i_position) {
  RectTransform* c = _content.Get();
  if (!c) return;
  const float p = std::clamp(i_position, 0.0f, MaxScroll());
  c->gameObject()->_localPosition.y = ViewportTop() + p - ContentTopOffset();
  // Compared with the last raised value, not the old position, so a move made from outside is
  // raised too.
  if (p != _reported) {
    _reported = p;
    _onValueChanged.Raise(p);
  }
}

// Measured in the viewport's space, as the content itself moves during a drag.
float ScrollRect::PointerLocalY() const {
  const Vec3 w = Camera::CanvasToWorld(Input::PointerPosition());
  return gameObject()->WorldMatrix().Inverse().Apply(Vec2{w.x, w.y}).y;
}

void ScrollRect::OnDisable() {
  _isDragging = false;
  _wasHeld = false;
  _velocity = 0;
}

void ScrollRect::Update() {
  if (!_content) return;
  const float dt = Time::deltaTime();
  float target = ScrollPosition();
  // A move made from outside (a list rebuilt at its top, content resized) is kept, clamped.
  target = std::clamp(target, 0.0f, MaxScroll());

  bool moved = false;
  if (const float wheel = Input::WheelThisFrame(); wheel != 0) {
    target -= wheel * _scrollStep;  // turned away from the player: towards the top
    moved = true;
  }
  for (const PlatformEvent::Key key : Input::KeysThisFrame()) {
    switch (key) {
      case PlatformEvent::Key::Down: target += _scrollStep; break;
      case PlatformEvent::Key::Up: target -= _scrollStep; break;
      case PlatformEvent::Key::PageDown: target += ViewportHeight(); break;
      case PlatformEvent::Key::PageUp: target -= ViewportHeight(); break;
      case PlatformEvent::Key::Home: target = 0; break;
      case PlatformEvent::Key::End: target = MaxScroll(); break;
      default: continue;
    }
    target = std::clamp(target, 0.0f, MaxScroll());
    moved = true;
  }
  if (moved) _velocity = 0;

  const bool held = Input::PointerHeld();
  if (held && !_wasHeld) {
    // Only a press that starts inside the viewport takes hold of the content.
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    if (rt && rt->ContainsCanvasPoint(Input::PointerPosition())) {
      _isDragging = true;
      _dragStartPointer = PointerLocalY();
      _lastDragPointer = _dragStartPointer;
      _dragStartScroll = target;
      _velocity = 0;
    }
  }
  if (_isDragging) {
    if (held) {
      // The content follows the finger: pulling it up scrolls down.
      const float y = PointerLocalY();
      // Local y grows upwards: from scroll 100, a pointer going from 50 to 80 gives 130.
      target = _dragStartScroll + (y - _dragStartPointer);
      if (dt > 0) {
        const float speed = (y - _lastDragPointer) / dt;
        _velocity = _velocity * 0.5f + speed * 0.5f;  // smoothed over the last frames
      }
      _lastDragPointer = y;
    } else {
      _isDragging = false;
      if (!_inertia) _velocity = 0;
    }
  } else if (_velocity != 0) {
    target += _velocity * dt;
    // The exponent makes the slowdown independent of the frame rate: at 0.135, a speed of 1000
    // drops to 135 in one second, whatever the number of frames.
    _velocity *= std::pow(_decelerationRate, dt);
    if (std::fabs(_velocity) < kRestSpeed || target <= 0 || target >= MaxScroll()) _velocity = 0;
  }
  _wasHeld = held;
  SetScrollPosition(target);
}

}  // namespace wf
