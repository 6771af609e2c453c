/*
 * Runs the engine with a stepped clock, pushed events and clip timing, and draws and plays
 * nothing. BeginFrame moves the clock and PlayVoice stamps each voice with it, so whether a voice
 * still plays follows from that clock, its clip's length and its loop and stop flags. Text sizes
 * come from the page.
 */
#include "platform/web/CheckBackend.h"

#include <algorithm>
#include <limits>

#include "platform/headless/WavInfo.h"

extern "C" void wf_js_measure(const char* i_text, int i_font, int i_size, float* o_size);

namespace wf {
namespace {

constexpr std::size_t kVoicesKept = 256;

}  // namespace

CheckBackend::CheckBackend(double i_frameTime) : _frameTime(i_frameTime > 0 ? i_frameTime : 1.0 / 60) {}

void CheckBackend::Poll(std::vector<PlatformEvent>& o_events) {
  while (!_pending.empty()) {
    o_events.push_back(std::move(_pending.front()));
    _pending.pop_front();
  }
}

void CheckBackend::BeginFrame() {
  // The first frame keeps the starting time: at 1/60 from zero, frame 61 is at one second.
  if (_isFirstFrame) {
    _isFirstFrame = false;
    return;
  }
  _now += _frameTime;
}

TextSize CheckBackend::MeasureText(std::string_view i_utf8, int i_fontSize, FontFace i_font) {
  TextSize result;
  if (i_fontSize <= 0) return result;
  const std::string text(i_utf8);
  float size[3] = {};
  wf_js_measure(text.c_str(), static_cast<int>(i_font), i_fontSize, size);
  result.width = size[0];
  result.height = size[1];
  result.ascent = size[2];
  return result;
}

double CheckBackend::ClipLength(const std::string& i_clipPath) {
  auto found = _clipLengths.find(i_clipPath);
  if (found != _clipLengths.end()) return found->second;
  // An unreadable length is kept as 0, so its voices, looped ones too, never count as playing.
  const double length = WavLengthSeconds(i_clipPath).value_or(0.0);
  _clipLengths.emplace(i_clipPath, length);
  return length;
}

bool CheckBackend::Playing(const Voice& i_voice) const {
  if (i_voice.stopped || i_voice.length <= 0) return false;
  return i_voice.loop || _now < i_voice.start + i_voice.length;
}

VoiceId CheckBackend::PlayVoice(const std::string& i_clipPath, float /*i_volume*/, bool i_loop) {
  if (i_clipPath.empty()) return 0;
  // Only voices that no longer play are dropped, so the map may pass 256; a dropped id still
  // answers false.
  if (_voices.size() >= kVoicesKept) std::erase_if(_voices, [this](const auto& i_entry) { return !Playing(i_entry.second); });
  Voice voice;
  voice.start = _now;
  voice.length = ClipLength(i_clipPath);
  voice.loop = i_loop;
  // Wraps to 1, as 0 means no voice.
  _lastVoice = _lastVoice >= std::numeric_limits<VoiceId>::max() ? 1 : _lastVoice + 1;
  _voices[_lastVoice] = voice;
  return _lastVoice;
}

void CheckBackend::StopVoice(VoiceId i_voice) {
  auto found = _voices.find(i_voice);
  if (found != _voices.end()) found->second.stopped = true;
}

bool CheckBackend::IsVoicePlaying(VoiceId i_voice) {
  auto found = _voices.find(i_voice);
  return found != _voices.end() && Playing(found->second);
}

}  // namespace wf
