#include "web/WebApp.h"

// The page's program: the app lives on in the page's animation frames after main returns.
int main() {
  static wf::WebApp app;
  app.Start();
  return 0;
}
