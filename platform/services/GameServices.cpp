/*
 * Keeps the pointer to the active game-services client, which it does not own, and falls back to
 * the local one when it is null.
 */
#include "platform/services/GameServices.h"

#include "platform/RunState.h"
#include "platform/services/LocalGameServices.h"

namespace wf {
namespace {
GameServicesClient* g_active = nullptr;
}  // namespace

GameServicesClient::~GameServicesClient() {
  // Clears the pointer with its client, so Active does not return a destroyed object.
  if (g_active == this) g_active = nullptr;
}

GameServicesClient& GameServicesClient::Active() { return g_active ? *g_active : LocalGameServices::Instance(); }

void GameServicesClient::Activate() {
  // A new run starts on the local stand-in again.
  RunState::Register("GameServicesClient", [] { g_active = nullptr; });
  g_active = this;
}

void GameServicesClient::UnlockAchievement(const std::string&, std::function<void(bool)> i_done) {
  if (i_done) i_done(false);
}

}  // namespace wf
