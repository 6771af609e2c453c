#include "screens/PanelClockIcon.h"

#include "core/GameManager.h"
#include "platform/Random.h"

namespace wf {

namespace {
constexpr float kShakeTime = 10;  // seconds left when the shaking starts
constexpr float kBaseAmplitude = 2;
}  // namespace

void PanelClockIcon::Update() {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->_isGameStart || game->_isGameOver) return;
  const float remain = game->_gameTimeMax - game->_gameTime;
  if (remain > kShakeTime) return;
  GameObject* icon = _trClockIcon.Get();
  if (!icon) return;
  const float a = (kShakeTime - remain) / kShakeTime + kBaseAmplitude;
  // Left where it is when the game ends: the last shake stays.
  icon->_localPosition = {Random::Float(-a, a), Random::Float(-a, a), 0};
}

}  // namespace wf
