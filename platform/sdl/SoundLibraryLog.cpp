/*
 * Collects what SDL and ALSA print about sound into one bounded, mutex-guarded store. Capture
 * installs a handler in each library; the handlers format a line and pass it to Hold, possibly on
 * another thread, and Take empties the store for the caller. Restore undoes Capture, and
 * g_captured makes a repeated call of either do nothing.
 */
#include "platform/sdl/SoundLibraryLog.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace wf {
namespace {

// ALSA's handler type and setter, declared as alsa/error.h does, so no ALSA header is needed.
using AlsaErrorHandler = void (*)(const char* i_file, int i_line, const char* i_function, int i_err, const char* i_fmt, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler i_handler);

struct Held {
  std::mutex lock;
  std::vector<std::string> lines;
  // Take does not lower this: once kMaxHeld lines were kept, later ones are only counted, even
  // from an emptied store, until the next Capture.
  std::size_t kept = 0;  // since the capture began
  std::size_t dropped = 0;
  std::atomic<bool> any{false};
};

// Built on first use, which C++ makes thread-safe, so a handler may be the first to ask.
Held& Store() {
  static Held held;
  return held;
}

void* g_alsa = nullptr;
AlsaSetHandler g_setAlsaHandler = nullptr;
bool g_captured = false;
SDL_LogOutputFunction g_sdlDefault = nullptr;
void* g_sdlDefaultData = nullptr;

// As ALSA's own handler words it: "ALSA lib file:line:(function) message[: error]".
void OnAlsaError(const char* i_file, int i_line, const char* i_function, int i_err, const char* i_fmt, ...) {
  char message[SoundLibraryLog::kMaxLineBytes];
  va_list args;
  va_start(args, i_fmt);
  // Cuts a longer message to fit and ends it with a zero; Hold bounds the line again once the
  // prefix and error text are added.
  std::vsnprintf(message, sizeof message, i_fmt ? i_fmt : "", args);
  va_end(args);
  std::string line = std::string("ALSA lib ") + (i_file ? i_file : "?") + ":" + std::to_string(i_line) + ":(" +
                     (i_function ? i_function : "?") + ") " + message;
  // ALSA passes its error codes negated.
  if (i_err) line += std::string(": ") + std::strerror(i_err < 0 ? -i_err : i_err);
  SoundLibraryLog::Hold(std::move(line));
}

void OnSdlLog(void* /*i_data*/, int /*i_category*/, SDL_LogPriority /*i_priority*/, const char* i_message) {
  SoundLibraryLog::Hold(std::string("SDL : ") + (i_message ? i_message : ""));
}

}  // namespace

void SoundLibraryLog::Hold(std::string i_line) {
  if (i_line.size() > kMaxLineBytes) i_line.resize(kMaxLineBytes);
  Held& held = Store();
  const std::lock_guard<std::mutex> guard(held.lock);
  if (held.kept < kMaxHeld) {
    held.lines.push_back(std::move(i_line));
    ++held.kept;
  } else {
    ++held.dropped;
  }
  held.any.store(true);
}

std::vector<std::string> SoundLibraryLog::Take() {
  Held& held = Store();
  // Skips the lock when nothing came in; the flag changes only under the lock.
  if (!held.any.load()) return {};
  const std::lock_guard<std::mutex> guard(held.lock);
  std::vector<std::string> out;
  out.swap(held.lines);
  if (held.dropped > 0) out.push_back("(sound library lines dropped: " + std::to_string(held.dropped) + ")");
  held.dropped = 0;
  held.any.store(false);
  return out;
}

void SoundLibraryLog::Capture() {
  if (g_captured) return;
  g_captured = true;
  {
    Held& held = Store();
    const std::lock_guard<std::mutex> guard(held.lock);
    held.kept = 0;
  }
  SDL_LogGetOutputFunction(&g_sdlDefault, &g_sdlDefaultData);
  SDL_LogSetOutputFunction(OnSdlLog, nullptr);
  // Only a library already in the process: SDL's ALSA driver brings it, nothing else loads it.
  g_alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  // Without ALSA the setter stays null, and HoldsAlsa answers false.
  if (g_alsa) g_setAlsaHandler = reinterpret_cast<AlsaSetHandler>(dlsym(g_alsa, "snd_lib_error_set_handler"));
  if (g_setAlsaHandler) g_setAlsaHandler(OnAlsaError);
}

void SoundLibraryLog::Restore() {
  if (!g_captured) return;
  g_captured = false;
  SDL_LogSetOutputFunction(g_sdlDefault, g_sdlDefaultData);
  if (g_setAlsaHandler) g_setAlsaHandler(nullptr);  // ALSA's default: standard error
  // Cleared so that the next Capture looks the setter up afresh.
  g_setAlsaHandler = nullptr;
  // Gives back the reference that dlopen took in Capture.
  if (g_alsa) dlclose(g_alsa);
  g_alsa = nullptr;
}

bool SoundLibraryLog::HoldsAlsa() { return g_captured && g_setAlsaHandler; }

}  // namespace wf
