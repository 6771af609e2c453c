/*
 * Fills the trophy list from the table of trophies and the player's saved progress. Refresh walks
 * the table, hands each wired row its definition, progress and won flag, and counts the won ones
 * for the summary's text and bar. The table's index ties these together: definition, saved state
 * and row i belong to one trophy. A widget reference that gives null is skipped, so a partly wired
 * row still shows the rest.
 */
#include "screens/UITrophies.h"

#include <string_view>

#include "save/TrophyData.h"
#include "screens/SceneChanger.h"
#include "screens/TextFormat.h"
#include "sound/SoundUtil.h"

namespace wf {

namespace {
constexpr float kClickDelay = 0.4f;  // the click sound plays out first
constexpr Color kNameColor = Color::Hex(0xf2f4fa);
constexpr Color kLockedNameColor = Color::Hex(0x9aa3b5);
constexpr Color kLineColor = Color::Hex(0xa9b2c6);
constexpr Color kLockedLineColor = Color::Hex(0x6f788c);
}  // namespace

// Only the trophy with the id "overtime" is read as seconds: 65 of 420 gives "1:05 / 7:00", with a
// zero put before seconds below ten. Minutes are not carried into hours.
std::string UITrophyItem::ProgressText(const TrophyDef& i_def, std::int32_t i_progress) {
  if (std::string_view(i_def.id) == "overtime") {
    const auto clock = [](std::int32_t s) {
      return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
    };
    return clock(i_progress) + " / " + clock(i_def.goal);
  }
  return TextFormat::Grouped(i_progress) + " / " + TextFormat::Grouped(i_def.goal);
}

void UITrophyItem::Show(const TrophyDef& i_def, std::int32_t i_progress, bool i_isUnlocked) {
  if (UITrophyPicture* p = _picture.Get()) p->Show(i_def, i_isUnlocked);
  if (Image* back = _imageBack.Get()) back->_color = i_isUnlocked ? Color::Hex(0x2c3550) : Color::Hex(0x1f2436);
  if (Text* t = _textName.Get()) {
    t->SetText(i_def.name);
    t->_color = i_isUnlocked ? kNameColor : kLockedNameColor;
  }
  if (Text* t = _textLine.Get()) {
    t->SetText(i_def.line);
    t->_color = i_isUnlocked ? kLineColor : kLockedLineColor;
  }
  if (GameObject* badge = _objBadge.Get()) badge->SetActive(i_isUnlocked);
  // A trophy without steps shows no bar: it is won or not.
  const bool bar = !i_isUnlocked && i_def.goal > 1;
  if (GameObject* o = _objBar.Get()) o->SetActive(bar);
  // Set even while the bar is hidden; the goal test keeps a zero goal from dividing. 7 of 10 fills
  // 0.7.
  if (Image* fill = _imageBarFill.Get())
    fill->_fillAmount = i_def.goal > 0 ? static_cast<float>(i_progress) / static_cast<float>(i_def.goal) : 0;
  if (Text* t = _textProgress.Get()) {
    // A won row's text is emptied, a locked one with steps gets its count, and a locked one
    // without steps reads LOCKED.
    t->SetText(i_isUnlocked ? std::string() : bar ? ProgressText(i_def, i_progress) : std::string("LOCKED"));
  }
}

void UITrophies::Start() { Refresh(); }

void UITrophies::Refresh() {
  const TrophyData& data = TrophyData::Shared();
  const auto defs = Trophies::All();
  std::int32_t won = 0;
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const bool unlocked = data.IsUnlocked(i);
    won += unlocked ? 1 : 0;
    // The win is counted before this test, so the summary covers the whole table even with fewer
    // rows than trophies.
    if (i < _items.size())
      if (UITrophyItem* item = _items[i].Get()) item->Show(defs[i], data.ProgressOf(i), unlocked);
  }
  if (Text* t = _textSummary.Get())
    t->SetText(TextFormat::Grouped(won) + " / " + TextFormat::Grouped(static_cast<std::int64_t>(defs.size())) + " WON");
  if (Image* fill = _imageSummaryFill.Get()) fill->_fillAmount = static_cast<float>(won) / static_cast<float>(defs.size());
}

void UITrophies::OnClickBack() {
  SoundUtil::PlaySFX(SoundID::SFX_BTN_CLICK);
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::TITLE, kClickDelay);
}

}  // namespace wf
