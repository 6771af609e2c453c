/*
 * Turns lines of text into calls on the engine and writes the results back as JSON. Run hands each
 * line to RunLine, which looks its first word up in the map that AddBuiltins fills and AddCommand
 * extends. A handler gives its results through Emit and returns a text only for an error, which
 * Run emits with the line number before ending with status 2. Commands such as tap and press run
 * one frame before they answer; click and app run none, so later effects need a frames command.
 */
#include "app/script/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/DrawListBuilder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace wf {
namespace {
// In bytes: 65536, and a line of exactly that length still passes.
constexpr std::size_t kMaxLine = 1 << 16;
// Limits frames and seconds alike, so seconds ends even if the delta time stays at zero.
constexpr long kMaxFrames = 10'000'000;

// Searches depth first, an object before its children, and the first match wins when names repeat.
// An inactive or dying object hides its whole subtree.
Button* FindShownButton(GameObject* o, const std::string& name) {
  if (!o->IsActiveSelf() || o->IsDestroying()) return nullptr;
  // A matching name without an enabled button does not end the search, which goes on among the
  // children.
  if (o->Name() == name)
    if (auto* b = o->GetComponent<Button>(); b && b->IsEnabled()) return b;
  for (std::size_t i = 0; i < o->ChildCount(); ++i)
    if (Button* b = FindShownButton(o->Child(i), name)) return b;
  return nullptr;
}

// Works as FindShownButton does, but leaves _interactable to the slide command, which can then
// tell a missing slider from a locked one.
Slider* FindShownSlider(GameObject* o, const std::string& name) {
  if (!o->IsActiveSelf() || o->IsDestroying()) return nullptr;
  if (o->Name() == name)
    if (auto* s = o->GetComponent<Slider>(); s && s->IsEnabled()) return s;
  for (std::size_t i = 0; i < o->ChildCount(); ++i)
    if (Slider* s = FindShownSlider(o->Child(i), name)) return s;
  return nullptr;
}

// Whether a whole PNG stands in the file: its signature first and its end chunk last. The
// picture library answers success before the bytes are flushed, so a full disk (or /dev/full)
// only shows here. A file that is not a regular one cannot be read back and counts as unwritten.
bool WholePngAt(const std::string& i_file) {
  static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  static constexpr char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', '\xae', 'B', '`', '\x82'};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(i_file, ec)) return false;
  const std::uintmax_t size = std::filesystem::file_size(i_file, ec);
  // Both marks must fit without overlapping: 8 + 12 makes 20 bytes, so a file of 19 is refused.
  // This also keeps the seek below from going before the file's start.
  if (ec || size < sizeof kSignature + sizeof kEnd) return false;
  std::ifstream in(i_file, std::ios::binary);
  char head[sizeof kSignature] = {}, tail[sizeof kEnd] = {};
  in.read(head, sizeof head);
  in.seekg(-static_cast<std::streamoff>(sizeof tail), std::ios::end);
  in.read(tail, sizeof tail);
  // A short read sets the fail bit, so good() covers both reads and the seek. Reading exactly to
  // the last byte sets no end-of-file flag.
  return in.good() && std::memcmp(head, kSignature, sizeof head) == 0 && std::memcmp(tail, kEnd, sizeof tail) == 0;
}

// Canvas numbers to a tenth: enough to tap at, short to read.
double Tenth(float i_value) { return std::round(static_cast<double>(i_value) * 10) / 10; }

// A float as its shortest decimal form, so 0.3f reads 0.3 and not 0.30000001192092896.
double Shortest(float i_value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, i_value);
  double out = i_value;
  // to_chars writes no terminating zero, so written.ptr marks the end. If the reading fails, out
  // keeps the plain value.
  std::from_chars(text, written.ptr, out);
  return out;
}

// One entry of the "ui" answer per object, drawing order; objects on their way out are left out.
void DescribeTree(const GameObject* o, std::string& io_path, bool i_shown, const Button* i_focused, DrawListBuilder& io_labels,
                  nlohmann::json& io_out) {
  if (o->IsDestroying()) return;
  // The whole walk shares io_path. Each level appends its name and cuts back to this length at the
  // end: from Canvas (6) to Canvas/Score and back to 6 for the next sibling.
  const std::size_t before = io_path.size();
  if (!io_path.empty()) io_path += '/';
  io_path += o->Name();
  // An active object under an inactive parent reads as not shown. Hidden objects are still listed,
  // unlike in the FindShown searches.
  const bool shown = i_shown && o->IsActiveSelf();
  nlohmann::json entry = nlohmann::json::object();
  entry["path"] = io_path;
  entry["shown"] = shown;
  // The first component of each kind fills the entry, and the flags keep a second from overwriting
  // it. One object can still show several kinds, such as an image and a button.
  bool hasText = false, hasImage = false, hasSlider = false, hasButton = false;
  for (const auto& c : o->Components()) {
    const Component* comp = c.get();
    if (const auto* rt = dynamic_cast<const RectTransform*>(comp); rt && !entry.contains("pos")) {
      const Vec2 centre = rt->CanvasCentre();
      entry["pos"] = {Tenth(centre.x), Tenth(centre.y)};
    } else if (const auto* t = dynamic_cast<const Text*>(comp); t && !hasText) {
      hasText = true;
      entry["text"] = t->_text;
      entry["size"] = t->_fontSize;
      // Laid out as drawn: a word that wraps, runs past its block or sits under an icon shows here.
      const DrawListBuilder::LabelBox laid = io_labels.Describe(*t);
      entry["lines"] = laid.lines;
      entry["box"] = {Tenth(laid.canvas.x), Tenth(laid.canvas.y), Tenth(laid.canvas.width), Tenth(laid.canvas.height)};
    } else if (const auto* img = dynamic_cast<const Image*>(comp); img && !hasImage) {
      hasImage = true;
      entry["picture"] = img->_sprite;
      entry["fill"] = Shortest(img->_fillAmount);
    } else if (const auto* s = dynamic_cast<const Slider*>(comp); s && !hasSlider) {
      hasSlider = true;
      entry["value"] = Shortest(s->Value());
      entry["min"] = Shortest(s->_minValue);
      entry["max"] = Shortest(s->_maxValue);
    } else if (const auto* b = dynamic_cast<const Button*>(comp); b && !hasButton) {
      hasButton = true;
      // Set whether or not the button is enabled, whereas click wants an enabled one.
      entry["button"] = true;
      if (b == i_focused) entry["focused"] = true;
    }
  }
  io_out.push_back(std::move(entry));
  for (std::size_t i = 0; i < o->ChildCount(); ++i) DescribeTree(o->Child(i), io_path, shown, i_focused, io_labels, io_out);
  io_path.resize(before);
}

struct NamedKey {
  const char* name;
  PlatformEvent::Key key;
  bool shift;
};
// Names are compared exactly, case included. A key added here needs its name in kPressUsage too.
constexpr NamedKey kPressKeys[] = {
    {"Backspace", PlatformEvent::Key::Backspace, false},
    {"Enter", PlatformEvent::Key::Enter, false},
    {"Escape", PlatformEvent::Key::Escape, false},
    {"Tab", PlatformEvent::Key::Tab, false},
    {"Shift+Tab", PlatformEvent::Key::Tab, true},
    {"Up", PlatformEvent::Key::Up, false},
    {"Down", PlatformEvent::Key::Down, false},
    {"Left", PlatformEvent::Key::Left, false},
    {"Right", PlatformEvent::Key::Right, false},
    {"PageUp", PlatformEvent::Key::PageUp, false},
    {"PageDown", PlatformEvent::Key::PageDown, false},
    {"Home", PlatformEvent::Key::Home, false},
    {"End", PlatformEvent::Key::End, false},
};
constexpr const char*
    kPressUsage = "press needs Backspace|Enter|Escape|Tab|Shift+Tab|Up|Down|Left|Right|PageUp|PageDown|Home|End";
}  // namespace

ScriptRunner::ScriptRunner(Engine& i_engine, std::ostream& i_out) : _engine(i_engine), _out(i_out) { AddBuiltins(); }

void ScriptRunner::AddCommand(std::string i_name, Handler i_handler) { _commands[std::move(i_name)] = std::move(i_handler); }

void ScriptRunner::Emit(const nlohmann::json& i_object) {
  // JSON escapes line breaks inside strings, so an object stays on one line. The replace handler
  // substitutes invalid UTF-8, which a script's own text may contain and on which the default
  // handler throws.
  _out << i_object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  _out.flush();
}

// Takes the whole text or fails: 12x stops at x, and a leading plus sign or a value beyond long is
// refused. After 12x, v already holds 12, so use it only when the answer is true.
bool ScriptRunner::ParseInt(const std::string& s, long& v) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, v);
  return !s.empty() && r.ec == std::errc() && r.ptr == end;
}

// strtod also reads inf, nan and overflowing numbers such as 1e999, which isfinite turns away. The
// comparison with end refuses trailing characters, as in 5px.
bool ScriptRunner::ParseFloat(const std::string& s, double& v) {
  if (s.empty() || s.size() > 40) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(v);
}

std::string ScriptRunner::RunLine(const std::string& i_text, int i_number) {
  if (i_text.size() > kMaxLine) return "line too long";
  std::string text = i_text;
  // getline leaves the carriage return of a CRLF file in place; without this, ui would be looked
  // up with that character at its end.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos || text[first] == '#') return "";
  Line line;
  line.number = i_number;
  const std::size_t cmdEnd = text.find_first_of(" \t", first);
  line.command = text.substr(first, cmdEnd == std::string::npos ? std::string::npos : cmdEnd - first);
  // Drops exactly one blank. With two blanks after keys, rest begins with a blank that is typed
  // too, while args holds the bare words.
  if (cmdEnd != std::string::npos) line.rest = text.substr(cmdEnd + 1);
  std::istringstream split(line.rest);
  for (std::string w; split >> w;) line.args.push_back(w);
  auto it = _commands.find(line.command);
  if (it == _commands.end()) return "unknown command: " + line.command;
  return it->second(line, *this);
}

int ScriptRunner::Run(std::istream& i_in) {
  std::string text;
  int number = 0;
  // _finished is tested before the read, so after app quit the runner does not wait for a line
  // that a driver may never send.
  while (!_finished && std::getline(i_in, text)) {
    ++number;
    const std::string error = RunLine(text, number);
    if (!error.empty()) {
      Emit({{"error", error}, {"line", number}});
      return 2;
    }
  }
  return 0;
}

void ScriptRunner::AddBuiltins() {
  // Copied into the handlers that use it, since they outlive this function in _commands.
  auto frameAck = [](ScriptRunner& r, const char* cmd) {
    r.Emit({{"done", cmd}, {"frame", r.GetEngine().FrameCount()}, {"time", r.GetEngine().Now()}});
  };
  AddCommand("frames", [frameAck](const Line& l, ScriptRunner& r) -> std::string {
    long n = 0;
    if (l.args.size() != 1 || !ParseInt(l.args[0], n) || n < 0 || n > kMaxFrames) return "frames needs a count";
    // A quit request ends the loop early without an error; the frame number in the answer shows
    // how far it came.
    for (long i = 0; i < n && !r.GetEngine().QuitRequested(); ++i) r.GetEngine().RunFrame();
    frameAck(r, "frames");
    return "";
  });
  AddCommand("seconds", [frameAck](const Line& l, ScriptRunner& r) -> std::string {
    double s = 0;
    if (l.args.size() != 1 || !ParseFloat(l.args[0], s) || s < 0 || s > 1e6) return "seconds needs a duration";
    double passed = 0;
    long guard = 0;
    // The margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which would
    // otherwise cost an eleventh frame for one second. The last frame may overshoot: at 0.3 a
    // frame, one second takes four frames, 1.2 in all.
    while (passed + 1e-9 < s && !r.GetEngine().QuitRequested() && guard++ < kMaxFrames) {
      r.GetEngine().RunFrame();
      passed += r.GetEngine().DeltaTime();
    }
    frameAck(r, "seconds");
    return "";
  });
  AddCommand("tap", [frameAck](const Line& l, ScriptRunner& r) -> std::string {
    double x = 0, y = 0;
    if (l.args.size() != 2 || !ParseFloat(l.args[0], x) || !ParseFloat(l.args[1], y)) return "tap needs X Y";
    if (x < 0 || x > 720 || y < 0 || y > 1280) return "tap outside the canvas";
    PlatformEvent down;
    down.type = PlatformEvent::Type::PointerDown;
    down.pos = {static_cast<float>(x), static_cast<float>(y)};
    PlatformEvent up = down;
    up.type = PlatformEvent::Type::PointerUp;
    r.GetEngine().Inject(down);
    r.GetEngine().Inject(up);
    r.GetEngine().RunFrame();
    frameAck(r, "tap");
    return "";
  });
  AddCommand("click", [](const Line& l, ScriptRunner& r) -> std::string {
    // Taken from rest, not args, so a name may contain blanks. If only blanks are there,
    // find_last_not_of answers npos, and npos + 1 wraps to 0, giving an empty name.
    const std::string name = l.rest.substr(0, l.rest.find_last_not_of(" \t") + 1);
    if (name.empty()) return "click needs a name";
    for (GameObject* root : r.GetEngine().Roots())
      if (Button* b = FindShownButton(root, name)) {
        // Pressed directly, without a pointer event, so the button's place on the canvas plays no
        // part.
        b->Press();
        r.Emit({{"done", "click"}, {"name", name}});
        return "";
      }
    return "no shown button named " + name;
  });
  AddCommand("keys", [frameAck](const Line& l, ScriptRunner& r) -> std::string {
    if (l.rest.empty()) return "keys needs text";
    PlatformEvent e;
    e.type = PlatformEvent::Type::Text;
    e.text = l.rest;
    r.GetEngine().Inject(e);
    r.GetEngine().RunFrame();
    frameAck(r, "keys");
    return "";
  });
  AddCommand("press", [frameAck](const Line& l, ScriptRunner& r) -> std::string {
    if (l.args.size() != 1) return kPressUsage;
    PlatformEvent e;
    e.type = PlatformEvent::Type::Key;
    bool known = false;
    for (const NamedKey& k : kPressKeys)
      if (l.args[0] == k.name) {
        e.key = k.key;
        e.shift = k.shift;
        known = true;
      }
    if (!known) return kPressUsage;
    r.GetEngine().Inject(e);
    r.GetEngine().RunFrame();
    frameAck(r, "press");
    return "";
  });
  AddCommand("wheel", [frameAck](const Line& l, ScriptRunner& r) -> std::string {
    double lines = 0;
    if (l.args.size() != 1 || !ParseFloat(l.args[0], lines) || std::fabs(lines) > 1e6) return "wheel needs a number of lines";
    PlatformEvent e;
    e.type = PlatformEvent::Type::Wheel;
    e.wheel = static_cast<float>(lines);
    r.GetEngine().Inject(e);
    r.GetEngine().RunFrame();
    frameAck(r, "wheel");
    return "";
  });
  AddCommand("slide", [](const Line& l, ScriptRunner& r) -> std::string {
    // Goes by args, so unlike with click the name must be a single word.
    if (l.args.size() != 2) return "slide needs NAME VALUE";
    double value = 0;
    if (!ParseFloat(l.args[1], value)) return "slide needs a number, not " + l.args[1];
    Slider* slider = nullptr;
    for (GameObject* root : r.GetEngine().Roots())
      if ((slider = FindShownSlider(root, l.args[0]))) break;
    if (!slider) return "no shown slider named " + l.args[0];
    if (!slider->_interactable) return "slider " + l.args[0] + " is not interactable";
    slider->SetValue(static_cast<float>(value));
    // Read before the frame, which may change or destroy the slider. It is the value SetValue
    // left, which need not be the one asked for.
    const float now = slider->Value();
    r.GetEngine().RunFrame();
    r.Emit({{"done", "slide"}, {"name", l.args[0]}, {"value", Shortest(now)}, {"frame", r.GetEngine().FrameCount()}});
    return "";
  });
  AddCommand("ui", [](const Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "ui takes no arguments";
    const Button* focused = r.GetEngine().FocusedButton();
    nlohmann::json list = nlohmann::json::array();
    // One path serves all roots, as DescribeTree restores its length. A root without a
    // RectTransform is left out with everything below it.
    std::string path;
    DrawListBuilder labels(r.GetEngine().GetBackend());
    for (GameObject* root : r.GetEngine().Roots())
      if (root->GetComponent<RectTransform>()) DescribeTree(root, path, true, focused, labels, list);
    r.Emit({{"ui", std::move(list)}});
    return "";
  });
  AddCommand("app", [](const Line& l, ScriptRunner& r) -> std::string {
    if (l.args.size() != 1) return "app needs pause, resume, blur, focus or quit";
    PlatformEvent e;
    if (l.args[0] == "pause") e.type = PlatformEvent::Type::Pause;
    else if (l.args[0] == "resume") e.type = PlatformEvent::Type::Resume;
    else if (l.args[0] == "blur") e.type = PlatformEvent::Type::FocusLost;  // as a window reports a switch to another
    else if (l.args[0] == "focus") e.type = PlatformEvent::Type::FocusGained;
    else if (l.args[0] == "quit") {
      // The answer goes out before Finish, after which Run reads no further line and ends with
      // status 0.
      r.GetEngine().NotifyQuit();
      r.Emit({{"done", "app"}, {"app", "quit"}});
      r.Finish();
      return "";
    } else {
      return "app needs pause, resume, blur, focus or quit";
    }
    r.GetEngine().Deliver(e);
    r.Emit({{"done", "app"}, {"app", l.args[0]}});
    return "";
  });
  AddCommand("scene", [frameAck](const Line& l, ScriptRunner& r) -> std::string {
    if (l.args.size() != 1) return "scene needs a name";
    if (!r.GetEngine().HasScene(l.args[0])) return "no scene named " + l.args[0];
    r.GetEngine().QueueScene(l.args[0]);
    r.GetEngine().RunFrame();
    frameAck(r, "scene");
    return "";
  });
  AddCommand("presents", [](const Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "presents takes no arguments";
    r.Emit({{"presents", r.GetEngine().PresentCount()}, {"frames", r.GetEngine().FrameCount()}});
    return "";
  });
  AddCommand("log", [](const Line& l, ScriptRunner& r) -> std::string {
    if (!l.args.empty()) return "log takes no arguments";
    r.Emit({{"log", Debug::Drain()}});
    return "";
  });
  AddCommand("screenshot", [](const Line& l, ScriptRunner& r) -> std::string {
    const std::string file = l.rest.substr(0, l.rest.find_last_not_of(" \t") + 1);
    if (file.empty()) return "screenshot needs a file";
    bool ok = r.GetEngine().Screenshot(file);
    if (ok && !WholePngAt(file)) {
      Debug::Log("Screenshot Failed : " + file + " (the file does not hold the whole picture)");
      ok = false;
    }
    // A failed picture is no script error: the run goes on, and the driver has to look at written.
    r.Emit({{"screenshot", file}, {"written", ok}});
    return "";
  });
}

}  // namespace wf
