/*
 * Keeps a pointer to the ad network in use, looked up on each Active call, and formats ad details
 * as text.
 */
#include "platform/services/AdNetwork.h"

#include "platform/RunState.h"
#include "platform/services/LocalAdNetwork.h"

namespace wf {
namespace {
AdNetwork* g_active = nullptr;
}  // namespace

std::string AdEventArgs::ToString() const {
  std::string out;
  for (const auto& [key, value] : _values) {
    // The separator goes before later pairs only: a=1 and b=2 give "a=1, b=2".
    if (!out.empty()) out += ", ";
    out += key + "=" + value;
  }
  return out;
}

AdNetwork& AdNetwork::Active() { return g_active ? *g_active : LocalAdNetwork::Get(); }

void AdNetwork::SetActive(AdNetwork* i_network) {
  // A new run starts on the local stand-in again.
  RunState::Register("AdNetwork", [] { g_active = nullptr; });
  g_active = i_network;
}

}  // namespace wf
