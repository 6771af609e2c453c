// The one size and face every block's word shows at: the largest at which the widest word the
// game can deal fits a block's face on one line. The widest few words are found once as each
// word list comes in, so a level-up measures a list once and a frame measures nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FontFace.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace wf {

class WordBlock;
class WordInfo;

struct WordFit {
  FontFace font = FontFace::Bold;
  int size = 0;  // 0: nothing to fit yet
  bool operator==(const WordFit&) const = default;
};

class BlockWordFit : public Component {
 public:
  static BlockWordFit* Instance() { return _instance.Get(); }

  // The width a word may take: the block's face less the word's outline on both sides.
  float _width = 92;
  int _maxSize = 25;  // the tallest line that fits between the face's top and bottom marks
  int _minSize = 8;
  // The regular face is kept while the widest word fits it at this size or more; below, the
  // condensed face gives taller capitals in the same width.
  int _comfortSize = 22;
  static constexpr std::size_t kWidest = 12;  // words kept per face as the widest

  void Awake() override;
  void Update() override;

  // The fit for the game's word list as it stands now (found again only when the list changed).
  WordFit Current();
  // Gives a block's word the current fit; when the fit has just changed, every block on the board
  // takes it at once, so no two blocks ever show their words at different sizes.
  void ApplyTo(WordBlock& i_block);
  // The largest fit for these words within i_width, by the rule above (a pure function of the
  // words and the faces' measures).
  static WordFit Choose(const std::vector<std::string>& i_words, float i_width, int i_maxSize, int i_minSize, int i_comfortSize);
  // The widest words found so far (of both faces), for tests and the fit.
  std::vector<std::string> Widest() const;
  WordFit Applied() const { return _applied; }

 private:
  static void Give(WordBlock& i_block, const WordFit& i_fit);
  void ApplyAll();
  void Scan(const std::vector<std::shared_ptr<WordInfo>>& i_list);

  struct Measured {
    float width = 0;
    std::string word;
  };
  static Ref<BlockWordFit> _instance;
  // What the list looked like when it was last read: its length and its first and last entries.
  std::size_t _seenCount = 0;
  const void* _seenFirst = nullptr;
  const void* _seenLast = nullptr;
  std::vector<Measured> _widest[kFontFaceCount];
  WordFit _fit;
  WordFit _applied;
};

}  // namespace wf
