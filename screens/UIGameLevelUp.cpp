/*
 * Each time the banner is enabled, it schedules its own switching off.
 */
#include "screens/UIGameLevelUp.h"

#include "platform/GameObject.h"

namespace wf {

namespace {
constexpr float kBannerLife = 2;
}  // namespace

void UIGameLevelUp::OnEnable() {
  Invoke("HidePanel", kBannerLife, [this] { gameObject()->SetActive(false); });
}

}  // namespace wf
