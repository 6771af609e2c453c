// The bundled faces a label can be drawn in. Both are cuts of one family with the same vertical
// metrics, so a label's line height does not depend on its face; only the advances do.
#pragma once

#include <cstdint>

namespace wf {

enum class FontFace : std::uint8_t {
  Bold,           // DejaVu Sans Bold: every label unless it says otherwise
  CondensedBold,  // DejaVu Sans Condensed Bold: narrower letters, for words that must fit a small face
};

inline constexpr int kFontFaceCount = 2;

}  // namespace wf
