#include <emscripten/emscripten.h>

#include "web/WebApp.h"

extern "C" void wf_js_preload_pictures(const char* i_folder);

// The page's program: the pictures are decoded first (the browser does it in the background), then
// the app starts and lives on in the page's animation frames.
int main() {
  wf_js_preload_pictures("/data/Pictures");
  return 0;
}

extern "C" int wf_js_flag(const char* i_name);

// A verifying page starts no game: the one engine a program may run is each check's own.
extern "C" EMSCRIPTEN_KEEPALIVE void wf_web_start() {
  if (wf_js_flag("verify") != 0) return;
  static wf::WebApp app;
  app.Start();
}
