#include "save/SocialManager.h"

#include "platform/Log.h"

namespace wf {

void SocialManager::ReportScore(std::int32_t /*i_score*/, const std::string& /*i_board*/) { Debug::Log("Failed to report score"); }

}  // namespace wf
