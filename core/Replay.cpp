/*
 * Turns a replay into the compact bytes of its file and back, and computes the running hash of fed
 * values. Encode pushes the fields through a Writer in one fixed order and Decode pulls them
 * through a Reader in the same order, so a change to one needs its match in the other. Ticks are
 * stored as differences from the entry before, each list starting again from zero. Decode gives
 * back a replay only when the whole input passes its checks.
 */
#include "core/Replay.h"

#include "core/GameMode.h"

#include <cmath>
#include <cstring>

#include "platform/BitCast.h"

namespace wf {

namespace {

// The file, all integers little-endian:
//   magic "WFRP", u16 format version, u64 rules version, u64 seed, u64 clock bits,
//   three texts (u8 length, bytes): date, mode, player,
//   varint event count, then per event: varint tick delta, u8 input, (u8 letter for letters),
//   varint hash count, then per hash: varint tick delta, varint second, u64 hash,
//   (version 2) varint resume count, then per resume: varint tick delta, varint events, varint
//   hashes, u64 seed, u64 clock bits,
//   the result: varint tick, i32 score, i32 level, i32 letters, f32 game time, f32 accuracy.
// Nothing may follow.
class Writer {
 public:
  void U8(std::uint8_t i_v) { _out.push_back(static_cast<char>(i_v)); }
  void Fixed(std::uint64_t i_v, int i_bytes) {
    for (int k = 0; k < i_bytes; ++k) U8(static_cast<std::uint8_t>(i_v >> (8 * k)));
  }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 is written as
  // 0xAC 0x02, and a value below 128 takes one byte.
  void Var(std::uint64_t i_v) {
    while (i_v >= 0x80) {
      U8(static_cast<std::uint8_t>(i_v | 0x80));
      i_v >>= 7;
    }
    U8(static_cast<std::uint8_t>(i_v));
  }
  // Text past 64 bytes is cut here, since the reader refuses a longer one.
  void Text(const std::string& i_text) {
    const std::size_t n = std::min(i_text.size(), Replay::kMaxTextBytes);
    U8(static_cast<std::uint8_t>(n));
    _out.append(i_text, 0, n);
  }
  std::string Take() { return std::move(_out); }

 private:
  std::string _out;
};

// Holds only a view, so the bytes must outlive it. _at never passes the end, which keeps the
// subtractions in the length checks from wrapping. A failed read may already have moved _at, so
// the caller has to stop at the first false.
class Reader {
 public:
  explicit Reader(std::string_view i_in) : _in(i_in) {}
  bool U8(std::uint8_t& o_v) {
    if (_at >= _in.size()) return false;
    o_v = static_cast<std::uint8_t>(_in[_at++]);
    return true;
  }
  bool Fixed(std::uint64_t& o_v, int i_bytes) {
    if (_in.size() - _at < static_cast<std::size_t>(i_bytes)) return false;
    o_v = 0;
    for (int k = 0; k < i_bytes; ++k) o_v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(_in[_at++])) << (8 * k);
    return true;
  }
  // At most 32 bits' worth: no field of the file needs more.
  bool Var(std::uint32_t& o_v) {
    std::uint64_t v = 0;
    // Five bytes bring up to 35 bits, hence the check against UINT32_MAX; a fifth byte with its
    // top bit still set ends in failure.
    for (int shift = 0; shift < 35; shift += 7) {
      std::uint8_t b;
      if (!U8(b)) return false;
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) {
        if (v > UINT32_MAX) return false;
        o_v = static_cast<std::uint32_t>(v);
        return true;
      }
    }
    return false;
  }
  bool Text(std::string& o_text) {
    std::uint8_t n;
    if (!U8(n) || n > Replay::kMaxTextBytes || _in.size() - _at < n) return false;
    o_text.assign(_in.substr(_at, n));
    _at += n;
    return true;
  }
  bool AtEnd() const { return _at == _in.size(); }
  std::size_t Left() const { return _in.size() - _at; }

 private:
  std::string_view _in;
  std::size_t _at = 0;
};

// Tells both directions whether a letter byte follows the input byte; if they disagreed, the
// fields after it would be read from the wrong place.
bool IsLetterInput(ReplayInput i_input) { return i_input == ReplayInput::Letter || i_input == ReplayInput::LetterKeyboard; }

}  // namespace

std::string Replay::Encode() const {
  Writer w;
  for (char c : kMagic) w.U8(static_cast<std::uint8_t>(c));
  w.Fixed(resumes.empty() ? 1 : kFormatVersion, 2);
  w.Fixed(rulesVersion, 8);
  w.Fixed(seed, 8);
  w.Fixed(clockBits, 8);
  w.Text(date);
  w.Text(mode);
  w.Text(player);
  w.Var(events.size());
  std::uint32_t tick = 0;
  for (const ReplayEvent& e : events) {
    // The difference is unsigned, so events must stand in tick order: ticks 100, 100, 130 are
    // written as 100, 0, 30. A step backwards would wrap to a huge value that Decode refuses.
    w.Var(e.tick - tick);
    tick = e.tick;
    w.U8(static_cast<std::uint8_t>(e.input));
    if (IsLetterInput(e.input)) w.U8(static_cast<std::uint8_t>(e.letter));
  }
  w.Var(hashes.size());
  tick = 0;
  for (const ReplayHash& h : hashes) {
    w.Var(h.tick - tick);
    tick = h.tick;
    w.Var(h.second);
    w.Fixed(h.hash, 8);
  }
  if (!resumes.empty()) {
    w.Var(resumes.size());
    tick = 0;
    for (const ReplayResume& c : resumes) {
      w.Var(c.tick - tick);
      tick = c.tick;
      w.Var(c.events);
      w.Var(c.hashes);
      w.Fixed(c.seed, 8);
      w.Fixed(c.clockBits, 8);
    }
  }
  w.Var(result.tick);
  w.Fixed(static_cast<std::uint32_t>(result.score), 4);
  w.Fixed(static_cast<std::uint32_t>(result.level), 4);
  w.Fixed(static_cast<std::uint32_t>(result.letters), 4);
  // Floats travel as their bit patterns, so decoding gives back exactly the value that was
  // encoded.
  w.Fixed(BitCast<std::uint32_t>(result.gameTime), 4);
  w.Fixed(BitCast<std::uint32_t>(result.accuracy), 4);
  return w.Take();
}

std::optional<Replay> Replay::Decode(std::string_view i_bytes, std::string* o_why) {
  const auto fail = [&](const char* i_why) -> std::optional<Replay> {
    if (o_why) *o_why = i_why;
    return std::nullopt;
  };
  if (i_bytes.size() > kMaxFileBytes) return fail("over 1 MB");
  Reader r(i_bytes);
  for (char c : kMagic) {
    std::uint8_t b;
    if (!r.U8(b) || b != static_cast<std::uint8_t>(c)) return fail("no replay");
  }
  std::uint64_t version;
  if (!r.Fixed(version, 2)) return fail("truncated header");
  if (version != 1 && version != kFormatVersion) return fail("unknown format version");
  Replay out;
  if (!r.Fixed(out.rulesVersion, 8) || !r.Fixed(out.seed, 8) || !r.Fixed(out.clockBits, 8)) return fail("truncated header");
  const double clock = BitCast<double>(out.clockBits);
  // A negated range test, so that NaN, which fails both comparisons, is refused too.
  if (!(clock >= 0 && clock <= 1e9)) return fail("clock out of range");
  if (!r.Text(out.date) || !r.Text(out.mode) || !r.Text(out.player)) return fail("bad header text");
  if (!IsGameMode(out.mode)) return fail("unknown mode");

  std::uint32_t count;
  // Each event takes two bytes at least: a count the rest of the file cannot hold is refused
  // before anything is reserved for it.
  if (!r.Var(count) || count > kMaxEvents || count > r.Left() / 2) return fail("bad event count");
  out.events.reserve(count);
  // Wider than the stored differences: in 64 bits a delta near 2^32 cannot wrap the sum round to a
  // small tick that would pass the limit.
  std::uint64_t tick = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t delta;
    std::uint8_t input;
    if (!r.Var(delta) || !r.U8(input)) return fail("truncated events");
    tick += delta;
    if (tick > kMaxTicks) return fail("event past the last tick");
    if (input >= static_cast<std::uint8_t>(ReplayInput::Count)) return fail("unknown event");
    ReplayEvent e{static_cast<std::uint32_t>(tick), static_cast<ReplayInput>(input), 0};
    if (IsLetterInput(e.input)) {
      std::uint8_t letter;
      if (!r.U8(letter)) return fail("truncated events");
      if (letter < 'A' || letter > 'Z') return fail("unknown letter");
      e.letter = static_cast<char>(letter);
    }
    out.events.push_back(e);
  }
  // A hash takes ten bytes at least: one for the tick difference, one for the second, eight for
  // the hash.
  if (!r.Var(count) || count > kMaxHashes || count > r.Left() / 10) return fail("bad hash count");
  out.hashes.reserve(count);
  tick = 0;
  std::uint32_t second = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t delta;
    ReplayHash h;
    if (!r.Var(delta) || !r.Var(h.second) || !r.Fixed(h.hash, 8)) return fail("truncated hashes");
    tick += delta;
    if (tick > kMaxTicks) return fail("hash past the last tick");
    // Seconds must run 5, 10, 15 with no gap or repeat: after 10, both 10 and 20 are refused.
    if (h.second != second + kHashSeconds) return fail("hash out of step");
    second = h.second;
    h.tick = static_cast<std::uint32_t>(tick);
    out.hashes.push_back(h);
  }
  if (version >= 2) {
    // Each resume takes 19 bytes at least; version 2 is written only for a game with one.
    if (!r.Var(count) || count == 0 || count > kMaxResumes || count > r.Left() / 19) return fail("bad resume count");
    out.resumes.reserve(count);
    tick = 0;
    // Starts at zero, so the first resume has nothing to fall behind. The event and hash counts
    // run from the start of the game, not from the previous cut, so they may stay equal but never
    // fall.
    ReplayResume before;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t delta;
      ReplayResume c;
      if (!r.Var(delta) || !r.Var(c.events) || !r.Var(c.hashes) || !r.Fixed(c.seed, 8) || !r.Fixed(c.clockBits, 8))
        return fail("truncated resumes");
      tick += delta;
      if (tick > kMaxTicks) return fail("resume past the last tick");
      c.tick = static_cast<std::uint32_t>(tick);
      const double at = BitCast<double>(c.clockBits);
      if (!(at >= 0 && at <= 1e9)) return fail("clock out of range");
      // The cut falls between the inputs and hashes before it and those after it.
      const auto& ev = out.events;
      const auto& hs = out.hashes;
      // With a cut at tick 100, an input at tick 100 may fall on either side of it, but a hash at
      // tick 100 must count as before it, because a hash is taken at the end of its tick.
      if (c.events < before.events || c.events > ev.size() || c.hashes < before.hashes || c.hashes > hs.size() ||
          (c.events > 0 && ev[c.events - 1].tick > c.tick) || (c.events < ev.size() && ev[c.events].tick < c.tick) ||
          (c.hashes > 0 && hs[c.hashes - 1].tick > c.tick) || (c.hashes < hs.size() && hs[c.hashes].tick <= c.tick))
        return fail("resume out of step");
      out.resumes.push_back(c);
      before = c;
    }
  }
  std::uint64_t score, level, letters, gameTime, accuracy;
  if (!r.Var(out.result.tick) || !r.Fixed(score, 4) || !r.Fixed(level, 4) || !r.Fixed(letters, 4) || !r.Fixed(gameTime, 4) ||
      !r.Fixed(accuracy, 4))
    return fail("truncated result");
  if (!r.AtEnd()) return fail("bytes after the result");
  // Checking the last entry of each list is enough, because the tick differences are never
  // negative. The result may share its tick with that entry.
  if (out.result.tick > kMaxTicks || (!out.events.empty() && out.events.back().tick > out.result.tick) ||
      (!out.hashes.empty() && out.hashes.back().tick > out.result.tick) ||
      (!out.resumes.empty() && out.resumes.back().tick > out.result.tick))
    return fail("result before the last input");
  out.result.score = static_cast<std::int32_t>(static_cast<std::uint32_t>(score));
  out.result.level = static_cast<std::int32_t>(static_cast<std::uint32_t>(level));
  out.result.letters = static_cast<std::int32_t>(static_cast<std::uint32_t>(letters));
  out.result.gameTime = BitCast<float>(static_cast<std::uint32_t>(gameTime));
  out.result.accuracy = BitCast<float>(static_cast<std::uint32_t>(accuracy));
  // No game ends on a clock or an accuracy that is no number.
  if (!std::isfinite(out.result.gameTime) || out.result.gameTime < 0 || !std::isfinite(out.result.accuracy) ||
      out.result.accuracy < -1 || out.result.accuracy > 1)
    return fail("result out of range");
  return out;
}

// Minutes are not split into hours: 65 gives "1:05" and 3600 gives "60:00".
std::string Replay::Clock(std::uint32_t i_seconds) {
  const std::uint32_t s = i_seconds % 60;
  return std::to_string(i_seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

// Each byte changes the running hash, so order counts: two runs must feed the same fields in the
// same order for their hashes to be comparable.
void StateHasher::Bytes(const void* i_data, std::size_t i_size) {
  const auto* p = static_cast<const unsigned char*>(i_data);
  for (std::size_t i = 0; i < i_size; ++i) {
    _hash ^= p[i];
    _hash *= 0x100000001b3ull;
  }
}

// Hashes the bits, not the numeric value: 0.0 and -0.0 compare equal yet feed different bytes.
void StateHasher::F32(float i_value) { U32(BitCast<std::uint32_t>(i_value)); }

// The length goes in first to mark where each text ends: "ab" then "c" feeds different bytes from
// "a" then "bc".
void StateHasher::Text(std::string_view i_text) {
  U32(static_cast<std::uint32_t>(i_text.size()));
  Bytes(i_text.data(), i_text.size());
}

}  // namespace wf
