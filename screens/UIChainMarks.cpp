#include "screens/UIChainMarks.h"

#include "board/Cell.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "save/SettingData.h"

namespace wf {

void UIChainMarks::Update() {
  const GameManager* game = GameManager::Instance();
  Text* line = _textInput.Get();
  const SettingData* settings = InitManager::GetSettingData();
  const bool on = !settings || settings->ChainMarks();
  const UIInputPanel* panel = _panel.Get();
  const bool missShown = panel && panel->IsMissShown();
  const std::string typed = line && on && game && !missShown ? line->GetText() : std::string();
  bool matching = false;
  if (game)
    for (const auto& ref : game->_listBlock) {
      WordBlock* block = ref.Get();
      if (!block) continue;
      ChainStep step = ChainStep::None;
      bool exact = false;
      if (!typed.empty() && block->_word && block->_word->_word.starts_with(typed)) {
        step = game->StepFor(block);
        exact = block->_word->_word.size() == typed.size();
      }
      matching = matching || step != ChainStep::None;
      block->ShowMark(step, exact);
    }
  _isLineMatching = matching;
  // A line no block begins with cannot match: it says so before it is submitted. An empty line
  // (or the marks turned off) keeps its colour.
  if (missShown) return;  // the panel tints its missed word itself
  if (line) line->_color = typed.empty() || matching || !game->IsTakingWords() ? _colorLine : _colorNoMatch;
}

}  // namespace wf
