// A trophy's picture: a tile of the trophy's colour, its emblem on it and a short mark under the
// emblem (the goal: "10", "x5", "95%"). A trophy not yet won shows the same picture in grey.
#pragma once

#include "core/Trophies.h"
#include "platform/Component.h"
#include "platform/Widgets.h"

namespace wf {

class UITrophyPicture : public Component {
 public:
  Ref<Image> _imageTile;
  Ref<Image> _imageRim;
  Ref<Image> _imageEmblem;
  Ref<Text> _textMark;

  void Show(const TrophyDef& i_def, bool i_isUnlocked);
  // The tile's colour for a trophy, won or not.
  static Color TileColor(const TrophyDef& i_def, bool i_isUnlocked);
};

}  // namespace wf
