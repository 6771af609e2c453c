/*
 * Forwards static calls to the current engine, its options or its backend; only the clipboard
 * calls check that an engine exists first.
 */
#include "Application.h"

#include "Engine.h"

namespace wf {

std::string Application::Version() { return Engine::Get().Options().version; }
bool Application::IsHeadless() { return Engine::Get().GetBackend().IsHeadless(); }
void Application::Quit() { Engine::Get().RequestQuit(); }

bool Application::SetClipboardText(const std::string& i_utf8) {
  // Without an engine, && stops before Get() and the answer is false, as for a failed copy.
  return Engine::Exists() && Engine::Get().GetBackend().SetClipboardText(i_utf8);
}

std::string Application::ClipboardText() { return Engine::Exists() ? Engine::Get().GetBackend().ClipboardText() : std::string(); }

// Decided at compile time, so it can be asked before an engine exists.
bool Application::CanQuit() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

}  // namespace wf
