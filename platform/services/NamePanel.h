// The small panel that asks a new player for a display name before the first sign-in: the
// name is typed on the keyboard or on the panel's own keys, checked here for its shape and sent;
// the server's refusal (a name taken, one it will not use) is shown under the name. The same
// panel, given other options, takes one line of other text (the settings' server address).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace wf {

class Text;

class NamePanel : public Component {
 public:
  static constexpr std::size_t kMinName = 3, kMaxName = 20;
  static constexpr int kSortingOrder = 45;  // over the leaderboard

  // What the panel asks for; the defaults ask for a display name.
  struct Options {
    std::string root = "SignInPanel";
    std::string title = "CHOOSE A NAME";
    std::string hint = "Shown on the leaderboard: 3 to 20 letters or digits";
    std::string ok = "SIGN IN";
    std::string initial;
    std::vector<std::string> keyRows = {"1234567890", "QWERTYUIOP", "ASDFGHJKL-", "ZXCVBNM_"};
    std::function<bool(char)> allowed = IsNameChar;
    std::size_t max = kMaxName;
    std::string refused = "Letters, digits, spaces, - and _ only";
    // The message for a line that cannot be submitted; empty: it can.
    std::function<std::string(const std::string&)> check = NameProblem;
    int fontSize = 40;
  };

  // Builds the panel over everything; i_submit gets a line the check passed.
  static NamePanel* Open(std::function<void(const std::string& i_name)> i_submit, std::function<void()> i_cancel,
                         Options i_options);
  static NamePanel* Open(std::function<void(const std::string& i_name)> i_submit, std::function<void()> i_cancel);

  // 3 to 20 letters, digits, spaces, '-' or '_'.
  static bool IsNameShaped(const std::string& i_name);
  // A character a name may hold.
  static bool IsNameChar(char i_c);
  // What is wrong with a name's shape; empty: nothing.
  static std::string NameProblem(const std::string& i_name);

  void Awake() override;
  const std::string& Typed() const { return _typed; }
  void Type(const std::string& i_text);
  void Back();
  void Submit();
  void Cancel();
  void ShowMessage(const std::string& i_message);
  // While a name is on its way the keys do nothing.
  void SetBusy(bool i_busy);

  std::function<void(const std::string&)> _onSubmit;
  std::function<void()> _onCancel;
  Ref<Text> _line;
  Ref<Text> _message;

 private:
  void ShowLine();
  Options _options;
  std::string _typed;
  bool _busy = false;
};

}  // namespace wf
