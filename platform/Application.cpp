#include "Application.h"

#include "Engine.h"

namespace wf {

std::string Application::Version() { return Engine::Get().Options().version; }
bool Application::IsHeadless() { return Engine::Get().GetBackend().IsHeadless(); }
void Application::Quit() { Engine::Get().RequestQuit(); }

bool Application::CanQuit() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

}  // namespace wf
