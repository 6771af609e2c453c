#include "board/EffectSprite.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace wf {

// An effect made during a frame's timed steps (a block's delayed clearing) is drawn in that
// frame, before it starts: its picture must already show its first look then. Built as it is,
// the picture is sized in canvas units inside a world-space effect, a hundred times too big,
// and would cover the whole screen with its middle for one frame.
void EffectSprite::Awake() { TakeLook(); }

void EffectSprite::Start() {
  TakeLook();
  Apply();
}

void EffectSprite::TakeLook() {
  if (_isLookTaken) return;
  Image* img = _image.Get();
  if (!img) return;  // wired after it was made: the look is taken when it starts
  _isLookTaken = true;
  _alpha = img->_color.a;
  _age = 0;
  Apply();
}

void EffectSprite::Update() {
  _age += Time::deltaTime();
  if (GameObject* o = _image ? _image->gameObject() : nullptr) o->_localRotation += _spin * Time::deltaTime();
  Apply();
}

void EffectSprite::Apply() {
  Image* img = _image.Get();
  if (!img) return;
  const float t = _life > 0 ? std::clamp(_age / _life, 0.0f, 1.0f) : 1.0f;
  const float s = _scaleFrom + (_scaleTo - _scaleFrom) * (1 - (1 - t) * (1 - t));
  GameObject* o = img->gameObject();
  o->_localScale = {s * 0.01f, s * 0.01f, 1};  // the picture is sized in canvas units
  img->_color.a = _alpha * (1 - t);
}

}  // namespace wf
