/*
 * Builds the panel that takes one line of text and passes it to a callback once it passes a check.
 * Open lays out the widgets and stores the callbacks, the starting text and the options on the
 * component. On-screen keys and keyboard events then meet in Type and Back, which change the line
 * and redraw it. Submit runs the check and either shows its message or calls the submit callback.
 * Neither Submit nor Cancel closes the panel or sets the busy state; that is left to the
 * callbacks' owner.
 */
#include "platform/services/NamePanel.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"

namespace wf {
namespace {

constexpr float kKey = 60, kKeyGap = 4;
const Color kMuted = Color::Hex(0x9aa4b5);
const Color kError = Color::Hex(0xff6e6e);

}  // namespace

// Plain ASCII ranges keep the answer independent of the locale, and each byte of a multi-byte
// UTF-8 character is refused.
bool NamePanel::IsNameChar(char i_c) {
  return (i_c >= 'a' && i_c <= 'z') || (i_c >= 'A' && i_c <= 'Z') || (i_c >= '0' && i_c <= '9') || i_c == ' ' || i_c == '-' ||
         i_c == '_';
}

bool NamePanel::IsNameShaped(const std::string& i_name) {
  // The size test comes first, so front() and back() are never reached on an empty string.
  return i_name.size() >= kMinName && i_name.size() <= kMaxName && std::all_of(i_name.begin(), i_name.end(), IsNameChar) &&
         i_name.front() != ' ' && i_name.back() != ' ';
}

std::string NamePanel::NameProblem(const std::string& i_name) {
  if (i_name.size() < kMinName) return "At least 3 characters";
  // Type, with the default options, already keeps out foreign characters and a 21st one, so an
  // outer space is what remains to report for a typed name.
  if (!IsNameShaped(i_name)) return "No space at the start or the end";
  return "";
}

NamePanel* NamePanel::Open(std::function<void(const std::string&)> i_submit, std::function<void()> i_cancel) {
  return Open(std::move(i_submit), std::move(i_cancel), Options());
}

NamePanel* NamePanel::Open(std::function<void(const std::string&)> i_submit, std::function<void()> i_cancel, Options i_options) {
  GameObject* root = nullptr;
  NamePanel* panel = nullptr;
  {
    EngineBuildScope building;
    root = ui::MakeCanvas(i_options.root, kSortingOrder);
    // The backdrop takes every press: nothing under the panel reacts while it shows.
    ui::MakeImage("Backdrop", root, {}, {720, 1280}, Color(0, 0, 0, 0.75f))->_raycastTarget = true;
    ui::MakeImage("Panel", root, {0, 0, 0}, {680, 760}, Color::Hex(0x232a36));
    ui::MakeText("Title", root, {0, 320, 0}, {620, 60}, i_options.title, 44);
    ui::MakeText("Hint", root, {0, 266, 0}, {620, 36}, i_options.hint, 22, kMuted);
    ui::MakeImage("Field", root, {0, 196, 0}, {600, 76}, Color::Hex(0x11151c));
    Text* line = ui::MakeText("Name", root, {0, 196, 0}, {580, 76}, "", i_options.fontSize);
    line->_richText = false;
    Text* message = ui::MakeText("Message", root, {0, 132, 0}, {620, 40}, "", 22, kError);
    message->_richText = false;
    panel = root->AddComponent<NamePanel>();
    panel->_onSubmit = std::move(i_submit);
    panel->_onCancel = std::move(i_cancel);
    panel->_line = line;
    panel->_message = message;
    panel->_typed = i_options.initial;

    GameObject* keys = ui::MakeRect("Keys", root, {0, -30, 0}, {660, 4 * (kKey + kKeyGap)})->gameObject();
    // Keys sit 64 apart, so four rows have their centres at 96, 32, -32 and -96; the start value
    // assumes four rows.
    float y = 1.5f * (kKey + kKeyGap);
    for (const std::string& row : i_options.keyRows) {
      const auto n = static_cast<float>(row.size());
      // Centres each row on its own length: ten keys run from -288 to 288, eight from -224 to 224.
      float x = -(n - 1) / 2 * (kKey + kKeyGap);
      for (const char c : row) {
        const std::string key(1, c);
        Button* b = ui::MakeButton(std::string("Key_") + key, keys, {x, y, 0}, {kKey, kKey}, key, 28, Color::Hex(0x3a4456));
        // The panel's keys are for pointing; the keyboard types on its own keys.
        b->_navigable = false;
        b->_onClick.Add([panel, key] { panel->Type(key); });
        x += kKey + kKeyGap;
      }
      y -= kKey + kKeyGap;
    }
    Button* space = ui::MakeButton("Key_Space", root, {-80, -200, 0}, {300, kKey}, "SPACE", 26, Color::Hex(0x3a4456));
    space->_navigable = false;
    space->_onClick.Add([panel] { panel->Type(" "); });
    Button* back = ui::MakeButton("Key_Back", root, {170, -200, 0}, {170, kKey}, "DELETE", 26, Color::Hex(0x3a4456));
    back->_navigable = false;
    back->_onClick.Add([panel] { panel->Back(); });

    Button* ok = ui::MakeButton("ButtonSignInOk", root, {130, -310, 0}, {240, 84}, i_options.ok, 32, Color::Hex(0x66bb6a));
    ok->_onClick.Add([panel] { panel->Submit(); });
    Button* cancel = ui::MakeButton("ButtonSignInCancel", root, {-130, -310, 0}, {240, 84}, "CANCEL", 32, Color::Hex(0x4fc3f7));
    cancel->_onClick.Add([panel] { panel->Cancel(); });
    auto* scope = root->AddComponent<FocusScope>();
    scope->_defaultButton = ok;
    scope->_onBack.Add([panel] { panel->Cancel(); });
  }
  // Moved only now, because the widgets above still read the title, key rows and labels from
  // i_options.
  panel->_options = std::move(i_options);
  Engine::Get().Awaken(root);
  panel->ShowLine();
  return panel;
}

void NamePanel::Awake() {
  Input::TextTyped().AddFor(this, [this](const std::string& i_text) { Type(i_text); });
  Input::KeyPressed().AddFor(this, [this](KeyCode i_key) {
    if (i_key == KeyCode::Backspace) Back();
  });
}

// Works byte by byte and keeps what it can: "ab#c" adds "abc" and shows the refusal. With 19 of 20
// characters typed, "xy" adds x, then stops at y with the length message. An unset allowed
// function refuses everything.
void NamePanel::Type(const std::string& i_text) {
  if (_busy) return;
  bool refused = false;
  for (const char c : i_text) {
    if (!_options.allowed || !_options.allowed(c)) {
      refused = true;
      continue;
    }
    if (_typed.size() >= _options.max) {
      ShowMessage("At most " + std::to_string(_options.max) + " characters");
      ShowLine();
      return;
    }
    _typed += c;
  }
  ShowMessage(refused ? _options.refused : "");
  ShowLine();
}

void NamePanel::Back() {
  if (_busy || _typed.empty()) return;
  _typed.pop_back();
  ShowMessage("");
  ShowLine();
}

void NamePanel::Submit() {
  if (_busy) return;
  // An unset check lets any line through, even an empty one.
  if (const std::string problem = _options.check ? _options.check(_typed) : ""; !problem.empty()) {
    ShowMessage(problem);
    return;
  }
  ShowMessage("");
  if (_onSubmit) _onSubmit(_typed);
}

// Not held back by _busy, so a player can still cancel while a name is on its way.
void NamePanel::Cancel() {
  if (_onCancel) _onCancel();
}

void NamePanel::ShowMessage(const std::string& i_message) {
  if (Text* t = _message.Get()) {
    t->SetText(i_message);
    // Set each time, since SetBusy leaves the text in the muted colour.
    t->_color = kError;
  }
}

// Turning busy off only frees the keys; the waiting text stays until the next ShowMessage.
void NamePanel::SetBusy(bool i_busy) {
  _busy = i_busy;
  if (i_busy)
    if (Text* t = _message.Get()) {
      t->SetText("Signing in…");
      t->_color = kMuted;
    }
}

// The caret is added for display only and never enters _typed, so it is neither checked nor
// submitted.
void NamePanel::ShowLine() {
  // A caret stands where the next letter goes.
  if (Text* t = _line.Get()) t->SetText(_typed + "|");
}

}  // namespace wf
