/*
 * Holds the pointer that Active resolves on each call, with null meaning LocalAnalytics, and names
 * the status codes.
 */
#include "platform/services/Analytics.h"

#include "platform/RunState.h"
#include "platform/services/LocalAnalytics.h"

namespace wf {
namespace {
AnalyticsClient* g_active = nullptr;
}  // namespace

AnalyticsClient::~AnalyticsClient() {
  // Destroying the active client falls back to LocalAnalytics instead of leaving a dangling
  // pointer; destroying another changes nothing.
  if (g_active == this) g_active = nullptr;
}

AnalyticsClient& AnalyticsClient::Active() { return g_active ? *g_active : LocalAnalytics::Instance(); }

void AnalyticsClient::SetActive(AnalyticsClient* i_client) {
  // A new run starts on the local stand-in again.
  RunState::Register("AnalyticsClient", [] { g_active = nullptr; });
  g_active = i_client;
}

std::string AnalyticsClient::StatusName(int i_status) const {
  switch (i_status) {
    case kAvailable: return "Available";
    case kUnavailableDisabled: return "UnavailableDisabled";
    case kUnavailableOther: return "UnavailableOther";
    // Other codes keep their number: 7 gives "Unknown(7)".
    default: return "Unknown(" + std::to_string(i_status) + ")";
  }
}

}  // namespace wf
