#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <limits>

#include "platform/headless/WavInfo.h"
#include "platform/render/Offscreen.h"

namespace wf {
namespace {

// Finished voices are forgotten once this many are kept, so a long scripted run stays small.
constexpr std::size_t kVoicesKept = 4096;

}  // namespace

HeadlessBackend::HeadlessBackend(double i_frameTime) : _frameTime(i_frameTime > 0 ? i_frameTime : 1.0 / 60) {}

void HeadlessBackend::Push(PlatformEvent i_event) { _pending.push_back(std::move(i_event)); }

void HeadlessBackend::Poll(std::vector<PlatformEvent>& o_events) {
  while (!_pending.empty()) {
    o_events.push_back(std::move(_pending.front()));
    _pending.pop_front();
  }
}

void HeadlessBackend::BeginFrame() {
  if (_firstFrame) {
    _firstFrame = false;
    return;
  }
  _now += _frameTime;
}

void HeadlessBackend::Present(const DrawList& i_frame) { _lastFrame = i_frame; }

bool HeadlessBackend::Screenshot(const std::string& i_file) { return RenderToPng(_lastFrame, _text, i_file); }

TextSize HeadlessBackend::MeasureText(std::string_view i_utf8, int i_fontSize, FontFace i_font) {
  return _text.Measure(i_utf8, i_fontSize, i_font);
}

double HeadlessBackend::ClipLength(const std::string& i_clipPath) {
  auto found = _clipLengths.find(i_clipPath);
  if (found != _clipLengths.end()) return found->second;
  // Remembered either way, so an unreadable clip logs once however often it is played.
  const double length = WavLengthSeconds(i_clipPath).value_or(0.0);
  _clipLengths.emplace(i_clipPath, length);
  return length;
}

bool HeadlessBackend::Playing(const Voice& i_voice) const {
  // A clip that could not be read has no length and never plays, looped or not.
  if (i_voice.stopped || i_voice.length <= 0) return false;
  return i_voice.loop || _now < i_voice.start + i_voice.length;
}

VoiceId HeadlessBackend::PlayVoice(const std::string& i_clipPath, float i_volume, bool i_loop) {
  if (i_clipPath.empty()) return 0;
  if (_voices.size() >= kVoicesKept) {
    std::erase_if(_voices, [this](const auto& i_entry) { return !Playing(i_entry.second); });
  }
  Voice voice;
  voice.start = _now;
  voice.length = ClipLength(i_clipPath);
  voice.loop = i_loop;
  voice.volume = i_volume;  // kept as given: tests see exactly what the engine asked for
  _lastVoice = _lastVoice >= std::numeric_limits<VoiceId>::max() ? 1 : _lastVoice + 1;
  _voices[_lastVoice] = voice;
  return _lastVoice;
}

void HeadlessBackend::StopVoice(VoiceId i_voice) {
  auto found = _voices.find(i_voice);
  if (found != _voices.end()) found->second.stopped = true;
}

void HeadlessBackend::SetVoiceVolume(VoiceId i_voice, float i_volume) {
  auto found = _voices.find(i_voice);
  if (found != _voices.end()) found->second.volume = i_volume;
}

bool HeadlessBackend::IsVoicePlaying(VoiceId i_voice) {
  auto found = _voices.find(i_voice);
  return found != _voices.end() && Playing(found->second);
}

float HeadlessBackend::VoiceVolume(VoiceId i_voice) const {
  auto found = _voices.find(i_voice);
  return found != _voices.end() ? found->second.volume : 0.0f;
}

double HeadlessBackend::VoiceLength(VoiceId i_voice) const {
  auto found = _voices.find(i_voice);
  return found != _voices.end() ? found->second.length : 0.0;
}

}  // namespace wf
