/*
 * Forwards to the running engine; only the two dates check Engine::Exists() first, the clock
 * readings call Engine::Get() unconditionally.
 */
#include "Time.h"

#include "Engine.h"

namespace wf {

float Time::deltaTime() { return Engine::Get().DeltaTime(); }
double Time::time() { return Engine::Get().Now(); }
std::uint64_t Time::frameCount() { return Engine::Get().FrameCount(); }
Date Time::Today() { return Engine::Exists() ? Engine::Get().Today() : Date{}; }
Date Time::TodayUtc() { return Engine::Exists() ? Engine::Get().Today(true) : Date{}; }

}  // namespace wf
