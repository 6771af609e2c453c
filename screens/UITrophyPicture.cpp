/*
 * Colours and fills a trophy's tile, rim, emblem and mark for its won or locked state; Show takes
 * the tile's colour from TileColor and skips a widget whose reference gives null.
 */
#include "screens/UITrophyPicture.h"

namespace wf {

Color UITrophyPicture::TileColor(const TrophyDef& i_def, bool i_isUnlocked) {
  const Color c = Color::Hex(i_def.color);
  if (i_isUnlocked) return c;
  // Locked: the colour's brightness only, darkened, so the room reads which are still to win.
  const float grey = 0.16f + 0.25f * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
  // Pure white comes out as grey 0.41 and black as 0.16, so a locked tile stays dark; the extra
  // 0.03 tints it slightly blue.
  return Color(grey, grey, grey + 0.03f, 1);
}

void UITrophyPicture::Show(const TrophyDef& i_def, bool i_isUnlocked) {
  if (Image* tile = _imageTile.Get()) tile->_color = TileColor(i_def, i_isUnlocked);
  if (Image* rim = _imageRim.Get()) rim->_color = i_isUnlocked ? Color::Hex(0xffd36e) : Color::Hex(0x555d70);
  if (Image* emblem = _imageEmblem.Get()) {
    emblem->SetSprite(std::string("Pictures/") + i_def.emblem);
    emblem->_color = i_isUnlocked ? Color::White() : Color(0.5f, 0.52f, 0.58f, 0.5f);
  }
  if (Text* mark = _textMark.Get()) {
    mark->SetText(i_def.mark);
    mark->_color = i_isUnlocked ? Color::White() : Color::Hex(0x9aa3b5);
  }
}

}  // namespace wf
