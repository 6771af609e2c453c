/*
 * Each frame it polls the game's fuse fraction, shows or hides the gauge, and resizes and colours
 * the bar only when the fraction has changed.
 */
#include "screens/UIFuseGauge.h"

#include "core/GameManager.h"

namespace wf {

void UIFuseGauge::Update() {
  const GameManager* game = GameManager::Instance();
  const float fraction = game ? game->FuseFraction() : 0;
  if (GameObject* gauge = _objGauge.Get()) gauge->SetActive(fraction > 0);
  if (fraction == _shown) return;
  _shown = fraction;
  // Without a game the fraction is 0, so game is non-null below this line.
  if (fraction <= 0) return;
  if (RectTransform* fill = _rtFill.Get()) fill->SetSize({_fullWidth * fraction, fill->_size.y});
  if (Image* image = _imageFill.Get()) {
    const auto k = static_cast<std::size_t>(game->_selColor);
    image->_color = game->_isIgnition ? _colorIgnited : k < _colorChain.size() ? _colorChain[k] : Color::White();
  }
}

}  // namespace wf
