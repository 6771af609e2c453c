// The trophies room: every trophy in one scrolling list, won ones in their colours with a gold
// WON badge, the others greyed with how far the player has come ("7 / 10" over a bar), a count of
// the trophies won at the top and the way back to the title.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "screens/UITrophyPicture.h"

namespace wf {

// One trophy's row.
class UITrophyItem : public Component {
 public:
  Ref<UITrophyPicture> _picture;
  Ref<Image> _imageBack;
  Ref<Text> _textName;
  Ref<Text> _textLine;
  Ref<Text> _textProgress;  // "7 / 10"; "WON" once won
  Ref<Image> _imageBarFill;
  Ref<GameObject> _objBar;    // the progress bar, for trophies with steps not yet won
  Ref<GameObject> _objBadge;  // the WON badge

  void Show(const TrophyDef& i_def, std::int32_t i_progress, bool i_isUnlocked);
  // How a trophy's progress reads: "7 / 10", "4,200 / 10,000", "0:00 / 7:00" for a time.
  static std::string ProgressText(const TrophyDef& i_def, std::int32_t i_progress);
};

class UITrophies : public Component {
 public:
  std::vector<Ref<UITrophyItem>> _items;  // one per trophy, in table order
  Ref<Text> _textSummary;                 // "7 / 20 WON"
  Ref<Image> _imageSummaryFill;

  void Start() override;
  void Refresh();
  void OnClickBack();
};

}  // namespace wf
