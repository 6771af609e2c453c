// The engine's frame clock: the frame time and the time since start-up, which the game's own
// pause does not stop (delayed calls and sequences run on it: Scheduler.h). The local date comes
// from here too, so that a run (a test, a script) can set it.
#pragma once

#include <cstdint>

namespace wf {

// A calendar day, as the records store it.
struct Date {
  int year = 1970, month = 1, day = 1;
};

// The clock every timer and animation reads.
class Time {
 public:
  static float deltaTime();           // seconds of this frame
  static double time();               // seconds since start-up, at the start of this frame
  static std::uint64_t frameCount();  // frames run so far
  // The local date, or the one the run was started with (--date); the first day of 1970 with
  // no engine running.
  static Date Today();
  // The date in UTC, where every player's day is the same one (the daily board's day); the
  // run's --date stands for it too, so a test fixes both at once.
  static Date TodayUtc();
};

}  // namespace wf
