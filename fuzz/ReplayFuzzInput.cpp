#include <string>
#include <string_view>

#include "core/Replay.h"
#include "fuzz/FuzzInputs.h"

namespace wf {
namespace {

enum Broken {
  kPastBounds = 1 << 0,    // more events or hashes, or later ticks, than a file may hold
  kTicksBack = 1 << 1,     // an event or a hash before the one before it, or after the result
  kUnknownInput = 1 << 2,  // an input no game records, or a letter that is none
  kNotRoundTrip = 1 << 3,  // written back, it does not read as the same replay
  kReadTooLarge = 1 << 4,  // a file over the size limit was read
};

}  // namespace

int FuzzReplayFile(const std::uint8_t* i_data, std::size_t i_size) {
  const std::string_view bytes(reinterpret_cast<const char*>(i_data), i_size);
  const auto replay = Replay::Decode(bytes);
  if (!replay) return 0;
  int broken = 0;
  if (i_size > Replay::kMaxFileBytes) broken |= kReadTooLarge;
  if (replay->events.size() > Replay::kMaxEvents || replay->hashes.size() > Replay::kMaxHashes ||
      replay->result.tick > Replay::kMaxTicks)
    broken |= kPastBounds;
  std::uint32_t tick = 0;
  for (const ReplayEvent& e : replay->events) {
    if (e.tick < tick || e.tick > replay->result.tick) broken |= kTicksBack;
    tick = e.tick;
    if (e.input >= ReplayInput::Count) broken |= kUnknownInput;
    const bool letter = e.input == ReplayInput::Letter || e.input == ReplayInput::LetterKeyboard;
    if (letter != (e.letter >= 'A' && e.letter <= 'Z')) broken |= kUnknownInput;
  }
  tick = 0;
  for (const ReplayHash& h : replay->hashes) {
    if (h.tick < tick || h.tick > replay->result.tick) broken |= kTicksBack;
    tick = h.tick;
  }
  const auto again = Replay::Decode(replay->Encode());
  if (!again || !(*again == *replay)) broken |= kNotRoundTrip;
  return broken;
}

}  // namespace wf
