// The running app's identity and its end.
#pragma once

#include <string>

namespace wf {

// The running app: its version, which backend it runs on, and the way to end it.
class Application {
 public:
  static std::string Version();
  static bool IsHeadless();
  static void Quit();  // ends the run after this frame, as closing the window does
  // Whether the player can end the app from inside it: not in a browser, where a page is left
  // rather than quit (Quit there would stop the game and leave the page standing).
  static bool CanQuit();
  // Puts the text on the system clipboard (the page's clipboard in a browser); false when it
  // could not. ClipboardText answers what a headless run was given (empty elsewhere).
  static bool SetClipboardText(const std::string& i_utf8);
  static std::string ClipboardText();
};

}  // namespace wf
