/*
 * Asks the running engine's backend for each value, so nothing is cached here.
 */
#include "Screen.h"

#include "Engine.h"

namespace wf {

int Screen::Width() { return Engine::Get().GetBackend().ScreenWidth(); }
int Screen::Height() { return Engine::Get().GetBackend().ScreenHeight(); }
float Screen::Dpi() { return Engine::Get().GetBackend().Dpi(); }

}  // namespace wf
