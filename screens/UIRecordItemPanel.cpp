/*
 * Fills a list row's widgets from one record, skipping unset widgets and setting both the shown
 * and the hidden state of each optional part, so the same row can be filled again for another
 * record.
 */
#include "screens/UIRecordItemPanel.h"

#include "screens/TextFormat.h"

namespace wf {

void UIRecordItemPanel::SetRecordItem(const RecordItem& i_item) {
  _recordItem = i_item;
  const int rank = _recordItem._rank;
  // Rank r uses sprite r - 1, so the size check keeps that index in range: with only two sprites,
  // rank 3 falls back to its plain number.
  const bool medal = rank >= 1 && rank <= 3 && static_cast<std::size_t>(rank) <= _sprRank.size();
  if (medal) {
    if (Image* image = _imageRank.Get()) image->SetSprite(_sprRank[static_cast<std::size_t>(rank - 1)]);
    if (GameObject* panel = _objRankPanel.Get()) panel->SetActive(true);
    if (Text* text = _textRank.Get()) text->gameObject()->SetActive(false);
  } else {
    if (GameObject* panel = _objRankPanel.Get()) panel->SetActive(false);
    // A row filled again for another record may have hidden its number for a medal before.
    if (Text* text = _textRank.Get()) text->gameObject()->SetActive(true);
  }
  if (GameObject* shade = _objShade.Get()) shade->SetActive(rank % 2 == 0);
  if (Button* watch = _buttonWatch.Get()) watch->gameObject()->SetActive(!_recordItem._replay.empty());
  if (Text* text = _textRank.Get()) text->SetText(TextFormat::Plain(static_cast<std::int64_t>(rank)));
  if (Text* text = _textScore.Get()) text->SetText(TextFormat::Grouped(_recordItem._score));
  if (Text* text = _textDate.Get()) text->SetText(_recordItem._date);
  if (Text* text = _textDetail.Get()) {
    const float accuracy = _recordItem._accuracy;
    // A negative accuracy means the record has none and shows as a dash; otherwise the fraction is
    // scaled, so 0.5 reads 50%.
    std::string detail = accuracy < 0 ? std::string("-") : TextFormat::Whole(accuracy * 100) + "%";
    const InputMethod method = _recordItem._inputMethod;
    detail += std::string(" ") + (method == InputMethod::Unknown ? "?" : ToString(method));
    text->SetText(detail);
  }
  if (Text* text = _textCharPerMin.Get()) text->SetText(TextFormat::Plain(_recordItem._charPerMin) + "<size=28>/m</size>");
}

}  // namespace wf
