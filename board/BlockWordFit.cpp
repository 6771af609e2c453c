/*
 * Picks one font size and face for the words of all blocks and hands it to their texts. Current
 * compares the game's word list with what was last seen; on a change, Scan refreshes the widest
 * words per face and Choose turns them into a fit. _fit is the latest result and _applied the one
 * last given to the board, and a difference between the two makes Update or ApplyTo call ApplyAll.
 */
#include "board/BlockWordFit.h"

#include <algorithm>

#include "board/Cell.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "core/WordInfo.h"

namespace wf {
namespace {

// Words are ranked by their width at one size; the ranking barely moves with the size (hinting
// shifts a pixel here and there), so the widest few at this size hold the widest at any size.
constexpr int kRankSize = 20;

bool AllFit(const std::vector<std::string>& i_words, int i_size, FontFace i_font, float i_width) {
  for (const std::string& w : i_words)
    if (Text::MeasureWidth(w, i_size, i_font) > i_width) return false;
  return true;
}

// The largest size from i_max down to i_min at which every word fits; 0 when none does.
int LargestFit(const std::vector<std::string>& i_words, FontFace i_font, float i_width, int i_max, int i_min) {
  // Going down from the top makes the first size that fits the largest; 0 can mean failure because
  // Choose never passes a minimum below 1.
  for (int size = i_max; size >= i_min; --size)
    if (AllFit(i_words, size, i_font, i_width)) return size;
  return 0;
}

}  // namespace

Ref<BlockWordFit> BlockWordFit::_instance;

void BlockWordFit::Awake() { _instance = this; }

void BlockWordFit::Update() {
  if (!(Current() == _applied)) ApplyAll();
}

// With sizes from 25 down to 8 and a comfort size of 22, bold fitting at 23 gives bold 23; bold at
// 18 and condensed at 21 gives condensed 21; a tie at 18 stays bold.
WordFit BlockWordFit::Choose(const std::vector<std::string>& i_words, float i_width, int i_maxSize, int i_minSize,
                             int i_comfortSize) {
  WordFit fit;
  if (i_words.empty() || i_maxSize < 1) return fit;
  const int minSize = std::max(1, std::min(i_minSize, i_maxSize));
  const int bold = LargestFit(i_words, FontFace::Bold, i_width, i_maxSize, minSize);
  if (bold >= i_comfortSize) return WordFit{FontFace::Bold, bold};
  const int condensed = LargestFit(i_words, FontFace::CondensedBold, i_width, i_maxSize, minSize);
  if (condensed > bold) return WordFit{FontFace::CondensedBold, condensed};
  // Not even the condensed face fits at the smallest size: the smallest, condensed, is the
  // least overflow.
  if (bold == 0) return WordFit{FontFace::CondensedBold, minSize};
  return WordFit{FontFace::Bold, bold};
}

void BlockWordFit::Scan(const std::vector<WordRef>& i_list) {
  // A list that only got longer keeps its old first and last entries in place, so 130 words after
  // 100 seen means measuring entries 100 to 129. Otherwise the kept words may no longer be in the
  // list, and all of it is read again.
  const bool grown = _seenCount > 0 && i_list.size() > _seenCount && i_list.front().get() == _seenFirst &&
                     i_list[_seenCount - 1].get() == _seenLast;
  std::size_t from = _seenCount;
  if (!grown) {
    from = 0;
    for (auto& widest : _widest) widest.clear();
  }
  for (std::size_t i = from; i < i_list.size(); ++i) {
    const std::string& word = i_list[i] ? i_list[i]->_word : std::string();
    if (word.empty()) continue;
    for (int f = 0; f < kFontFaceCount; ++f) {
      std::vector<Measured>& widest = _widest[f];
      // A repeated word must not take a second of the kWidest places.
      if (std::any_of(widest.begin(), widest.end(), [&](const Measured& m) { return m.word == word; })) continue;
      const float width = Text::MeasureWidth(word, kRankSize, static_cast<FontFace>(f));
      if (widest.size() == kWidest && width <= widest.back().width) continue;
      // The kept words run from widest to narrowest; an equal width goes in after those already
      // there.
      const auto at = std::upper_bound(widest.begin(), widest.end(), width,
                                       [](float w, const Measured& m) { return w > m.width; });
      widest.insert(at, Measured{width, word});
      if (widest.size() > kWidest) widest.pop_back();
    }
  }
  _seenCount = i_list.size();
  _seenFirst = i_list.empty() ? nullptr : i_list.front().get();
  _seenLast = i_list.empty() ? nullptr : i_list.back().get();
}

std::vector<std::string> BlockWordFit::Widest() const {
  std::vector<std::string> words;
  for (const auto& widest : _widest)
    for (const Measured& m : widest)
      if (std::find(words.begin(), words.end(), m.word) == words.end()) words.push_back(m.word);
  return words;
}

WordFit BlockWordFit::Current() {
  const GameManager* game = GameManager::Instance();
  if (!game) return _fit;
  const std::vector<WordRef>& list = game->_listWord;
  const void* first = list.empty() ? nullptr : list.front().get();
  const void* last = list.empty() ? nullptr : list.back().get();
  if (list.size() == _seenCount && first == _seenFirst && last == _seenLast && _fit.size > 0) return _fit;
  Scan(list);
  const WordFit fit = Choose(Widest(), _width, _maxSize, _minSize, _comfortSize);
  // An empty list gives size 0, and the previous fit then stays in force.
  if (fit.size > 0) _fit = fit;
  return _fit;
}

void BlockWordFit::Give(WordBlock& i_block, const WordFit& i_fit) {
  Text* text = i_block._textWord.Get();
  if (!text || i_fit.size <= 0) return;
  text->_fontSize = i_fit.size;
  text->_font = i_fit.font;
  text->_bestFit = false;
  text->_maxLines = 1;
}

void BlockWordFit::ApplyTo(WordBlock& i_block) {
  const WordFit fit = Current();
  if (!(fit == _applied)) ApplyAll();
  // ApplyAll reaches only the blocks in the game's list, so this block is given the fit itself as
  // well.
  Give(i_block, fit);
}

void BlockWordFit::ApplyAll() {
  _applied = _fit;
  if (const GameManager* game = GameManager::Instance())
    for (const Ref<WordBlock>& ref : game->_listBlock)
      if (WordBlock* block = ref.Get()) Give(*block, _fit);
}

}  // namespace wf
