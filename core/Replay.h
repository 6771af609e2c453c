// A finished game kept so that it proves its score: the seed it was dealt from, the rules it was
// played by, every input that reached the game stamped with its tick, a hash of the game's state
// every five seconds of play and the final result. Re-running the inputs from the seed must give
// the same hashes and the same result; the .wfr file holds it in a few kilobytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

// What reached the game in one tick. Letters carry their letter; every key says which keyboard
// it came from, since the records keep how a game was typed.
enum class ReplayInput : std::uint8_t {
  Letter = 0,      // on the screen's keys; the letter is in ReplayEvent::letter
  LetterKeyboard,  // on the physical keyboard
  Back,
  BackKeyboard,
  Enter,
  EnterKeyboard,
  TutorialClose,  // the how-to-play's start button
  Menu,           // the menu button or Escape: the pause menu opens
  Resume,         // the pause menu's resume
  AppPause,       // the app went to the background
  AppResume,      // and came back
  Blur,           // the window lost the keyboard focus
  Focus,          // and got it back
  Count
};

struct ReplayEvent {
  std::uint32_t tick = 0;  // the game's ticks run before it took effect
  ReplayInput input = ReplayInput::Letter;
  char letter = 0;  // 'A'..'Z' for the two letter inputs, else 0
  bool operator==(const ReplayEvent&) const = default;
};

struct ReplayHash {
  std::uint32_t tick = 0;    // taken at the end of this tick
  std::uint32_t second = 0;  // the game time it stands for: 5, 10, 15 …
  std::uint64_t hash = 0;
  bool operator==(const ReplayHash&) const = default;
};

// A game taken away (killed, closed, left for the title) and brought back from its snapshot: the
// replay so far ended at this tick with this many inputs and hashes, and the game went on from
// the snapshot the game stood at then, dealt from a seed of its own from a clock of its own. The
// ticks go on counting from the cut.
struct ReplayResume {
  std::uint32_t tick = 0;
  std::uint32_t events = 0;
  std::uint32_t hashes = 0;
  std::uint64_t seed = 0;
  std::uint64_t clockBits = 0;  // the engine clock at the resumed game's first tick
  bool operator==(const ReplayResume&) const = default;
};

struct ReplayResult {
  std::uint32_t tick = 0;  // the tick the game ended in
  std::int32_t score = 0;
  std::int32_t level = 0;
  std::int32_t letters = 0;  // characters of accepted words
  float gameTime = 0;
  float accuracy = -1;  // below 0 when unknown
  bool operator==(const ReplayResult&) const = default;
};

struct Replay {
  static constexpr char kMagic[4] = {'W', 'F', 'R', 'P'};
  // Version 2 adds the resumes; a replay without any is written as version 1, byte for byte as
  // before them.
  static constexpr std::uint16_t kFormatVersion = 2;
  // Ticks are the fixed 1/60 s game step; a replay made at any other step is not kept.
  static constexpr float kTick = 1.0f / 60;
  // A state hash every this many seconds of game time.
  static constexpr std::uint32_t kHashSeconds = 5;
  // Bounds a reader holds every file to. Four hours of ticks is longer than any game runs (the
  // time limit with every bonus, and the pauses between); 60 inputs a second through all of them
  // is more than any typist, and the hashes follow from the game time.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  static constexpr std::uint32_t kMaxTicks = 4 * 3600 * 60;
  static constexpr std::uint32_t kMaxEvents = 200000;
  static constexpr std::uint32_t kMaxHashes = 4 * 3600 / kHashSeconds;
  static constexpr std::size_t kMaxTextBytes = 64;
  // A resume takes a snapshot saved at least a tick after the one before; more than this many in
  // one game is no game anyone played.
  static constexpr std::uint32_t kMaxResumes = 4096;

  std::uint64_t rulesVersion = 0;
  std::uint64_t seed = 0;
  std::string date;  // the day the game started, YYYY-MM-DD
  std::string mode = "normal";
  std::string player;  // the signed-in player's name; empty when signed out
  // The engine clock (seconds, as a double's bits) at the game's first tick: the screens' timed
  // steps run on it, so a re-run starts its clock there too.
  std::uint64_t clockBits = 0;
  std::vector<ReplayEvent> events;
  std::vector<ReplayHash> hashes;
  std::vector<ReplayResume> resumes;
  ReplayResult result;

  bool operator==(const Replay&) const = default;

  std::string Encode() const;
  // None for anything that is not a whole, well-formed replay within the bounds above; o_why
  // (when given) says what was wrong.
  static std::optional<Replay> Decode(std::string_view i_bytes, std::string* o_why = nullptr);

  // "M:SS" of a number of seconds.
  static std::string Clock(std::uint32_t i_seconds);
};

// A 64-bit FNV-1a hash, fed field by field.
class StateHasher {
 public:
  void Bytes(const void* i_data, std::size_t i_size);
  void U32(std::uint32_t i_value) { Bytes(&i_value, sizeof i_value); }
  void I32(std::int32_t i_value) { Bytes(&i_value, sizeof i_value); }
  void F32(float i_value);
  void Text(std::string_view i_text);
  std::uint64_t Value() const { return _hash; }

 private:
  std::uint64_t _hash = 0xcbf29ce484222325ull;
};

}  // namespace wf
