#pragma once

namespace wf {

// The tips strip in the banner slot (UIBannerTips): built once a run, by the first scene that
// asks, and kept across scene loads; later asks find it.
void EnsureBannerTips();

}  // namespace wf
