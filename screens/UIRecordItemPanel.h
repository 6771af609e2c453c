// One row of the records list: a record's rank (a medal for the first three), score, date, typing
// speed, accuracy and how it was typed, and a play button when its replay is kept.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "save/RecordData.h"

namespace wf {

class UIRecordItemPanel : public Component {
 public:
  RecordItem _recordItem;
  Ref<Text> _textRank;
  Ref<Text> _textScore;
  Ref<Text> _textDate;
  Ref<Text> _textCharPerMin;
  Ref<Text> _textDetail;          // accuracy and input method, under the date
  Ref<GameObject> _objRankPanel;  // the medal, for ranks 1 to 3
  Ref<Image> _imageRank;
  std::vector<std::string> _sprRank;  // medal pictures: rank 1, 2, 3
  Ref<GameObject> _objShade;          // the darker band of every second row
  Ref<Button> _buttonWatch;           // plays the record's replay; shown when it has one

  void SetRecordItem(const RecordItem& i_item);
};

}  // namespace wf
