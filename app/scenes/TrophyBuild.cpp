/*
 * Assembles the trophy widgets from images and texts, then wires the parts into a component, which
 * is what the caller gets back. The toast uses the picture builder for its left end, so a change
 * to the picture's proportions shows there too. The mark, name and line texts start empty and the
 * toast starts switched off, waiting for whoever holds the components to fill and show them.
 */
#include "app/scenes/TrophyBuild.h"

#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "screens/UITrophyPicture.h"
#include "screens/UITrophyToast.h"

namespace wf {

// Every part is sized and placed as a fraction of i_size, so the picture scales as a whole. Later
// children lie over earlier ones, which fixes the order of the calls.
UITrophyPicture* BuildTrophyPicture(const std::string& i_name, GameObject* i_parent, Vec3 i_localPos, float i_size) {
  using namespace ui;
  RectTransform* root = MakeRect(i_name, i_parent, i_localPos, {i_size, i_size});
  GameObject* o = root->gameObject();
  // A gold rim round a rounded tile of the trophy's colour, a soft light on its upper half.
  Image* rim = MakeImage("Rim", o, {}, {i_size, i_size}, Color::Hex(0xffd36e), "Pictures/key");
  rim->_slice = i_size * 0.22f;
  Image* tile = MakeImage("Tile", o, {}, {i_size * 0.88f, i_size * 0.88f}, Color::White(), "Pictures/key");
  tile->_slice = i_size * 0.2f;
  MakeImage("Shine", o, {0, i_size * 0.2f, 0}, {i_size * 0.7f, i_size * 0.3f}, Color(1, 1, 1, 0.14f), "Pictures/glow");
  Image* emblem = MakeImage("Emblem", o, {0, i_size * 0.1f, 0}, {i_size * 0.5f, i_size * 0.5f}, Color::White());
  // The cast drops the fraction: at the toast's size of 63 the font is 63 * 0.22 = 13.86, so 13.
  Text* mark = MakeText("Mark", o, {0, -i_size * 0.27f, 0}, {i_size * 0.8f, i_size * 0.28f}, "", static_cast<int>(i_size * 0.22f),
                        Color::White());
  mark->_outline = true;
  mark->_outlineColor = Color(0, 0, 0, 0.55f);
  mark->_bestFit = true;
  mark->_minSize = 8;
  auto* picture = o->AddComponent<UITrophyPicture>();
  picture->_imageRim = rim;
  picture->_imageTile = tile;
  picture->_imageEmblem = emblem;
  picture->_textMark = mark;
  return picture;
}

UITrophyToast* BuildTrophyToast(int i_sortingOrder) {
  using namespace ui;
  using L = TrophyToastLayout;
  GameObject* canvas = MakeCanvas("TrophyCanvas", i_sortingOrder);
  const float width = L::kRight - L::kLeft, height = L::kBottom - L::kTop;
  const Vec3 shown = FromTopLeft((L::kLeft + L::kRight) / 2, (L::kTop + L::kBottom) / 2);
  // An opaque fill under the panel picture's see-through middle: the bar's figures do not show
  // through the notice.
  Image* plate = MakeImage("UITrophyToast", canvas, shown, {width, height}, Color::Hex(0x2b3350), "Pictures/white");
  GameObject* toast = plate->gameObject();
  MakeImage("Frame", toast, {}, {width, height}, Color::Hex(0xffd36e), "Pictures/panel")->_slice = 18;
  const float pictureSize = height - 12;
  // The plate is 646 by 75, so the picture is 63 wide and centred at -323 + 8 + 31.5 = -283.5.
  UITrophyPicture* picture = BuildTrophyPicture("TrophyPicture", toast, {-width / 2 + 8 + pictureSize / 2, 0, 0}, pictureSize);
  // The texts run from -240, 12 clear of the picture, to 309, 14 short of the right edge.
  const float textLeft = -width / 2 + 20 + pictureSize;
  const float textWidth = width / 2 - 14 - textLeft;
  const float textX = textLeft + textWidth / 2;
  MakeText("TextCaption", toast, {textX, 23, 0}, {textWidth, 22}, "TROPHY UNLOCKED", 17, Color::Hex(0xffd36e),
           TextAnchor::MiddleLeft);
  Text* name = MakeText("TextName", toast, {textX, 1, 0}, {textWidth, 30}, "", 28, Color::White(), TextAnchor::MiddleLeft);
  name->_bestFit = true;
  name->_minSize = 18;
  Text* line = MakeText("TextLine", toast, {textX, -23, 0}, {textWidth, 22}, "", 18, Color::Hex(0xb8c0d4),
                        TextAnchor::MiddleLeft);
  line->_bestFit = true;
  line->_minSize = 12;

  // On the canvas, not the toast, so switching the toast off leaves the component's own object
  // active.
  auto* component = canvas->AddComponent<UITrophyToast>();
  component->_objToast = toast;
  component->_textName = name;
  component->_textLine = line;
  component->_picture = picture;
  component->_shownY = shown.y;
  component->_hiddenY = shown.y + height + 4;
  toast->SetActive(false);
  return component;
}

}  // namespace wf
