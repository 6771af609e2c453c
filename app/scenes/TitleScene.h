// "Title": the app's home screen — the logo, the start button, the records, ranking, settings
// and trophy buttons — and the settings panel it opens.
#pragma once

namespace wf {

void RegisterTitleScene();

}  // namespace wf
