// Every block's word reads whole: at every level, with the widest words that level can deal on
// every open cell, each word is one line inside its block's face, clear of the item icon, the
// look-ahead mark and the colour's shape mark, and every block of the board shows its word at
// one size in one face, the largest that fits.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/scenes/GameScene.h"
#include "board/BlockWordFit.h"
#include "platform/Camera.h"
#include "platform/DrawListBuilder.h"
#include "platform/Engine.h"
#include "tests/support/GameBoard.h"

namespace wf {
namespace {

// Canvas pixels, y down.
struct CanvasBox {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Holds(const CanvasBox& i_inner) const {
    return i_inner.left >= left - 0.01f && i_inner.right <= right + 0.01f && i_inner.top >= top - 0.01f &&
           i_inner.bottom <= bottom + 0.01f;
  }
  bool Overlaps(const CanvasBox& i_other) const {
    return std::min(right, i_other.right) - std::max(left, i_other.left) > 0.01f &&
           std::min(bottom, i_other.bottom) - std::max(top, i_other.top) > 0.01f;
  }
};

std::ostream& operator<<(std::ostream& o, const CanvasBox& b) {
  return o << "[" << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom << "]";
}

CanvasBox BoxOf(const GameObject* i_object) {
  Vec2 c[4];
  i_object->GetComponent<RectTransform>()->CanvasCorners(c);
  CanvasBox b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec2& p : c) {
    b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

// A rectangle in an object's local units, on the canvas.
CanvasBox BoxOf(const GameObject* i_object, const Rect& i_local) {
  const Affine m = i_object->WorldMatrix();
  CanvasBox b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vec2 corner : {Vec2{i_local.x, i_local.y}, Vec2{i_local.xMax(), i_local.yMax()}}) {
    const Vec2 w = m.Apply(corner);
    const Vec2 c = Camera::WorldToCanvas({w.x, w.y, 0});
    b.left = std::min(b.left, c.x), b.right = std::max(b.right, c.x);
    b.top = std::min(b.top, c.y), b.bottom = std::max(b.bottom, c.y);
  }
  return b;
}

class BlockWord : public test::GameBoardTest {
 protected:
  void SetUp() override {
    GameBoardTest::SetUp();
    SkipCountdown();
  }

  // The words the game can deal now, widest first at the given size and face, measured here one
  // by one (not taken from the fit's own short list).
  std::vector<std::string> WidestDealable(int i_count, const WordFit& i_fit) {
    std::unordered_set<std::string> seen;
    std::vector<std::pair<float, std::string>> measured;
    for (const WordRef& w : _game->_listWord)
      if (w && !w->_word.empty() && seen.insert(w->_word).second)
        measured.push_back({_engine->GetBackend().MeasureText(w->_word, i_fit.size, i_fit.font).width, w->_word});
    std::sort(measured.begin(), measured.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (int i = 0; i < i_count && i < static_cast<int>(measured.size()); ++i) out.push_back(measured[i].second);
    return out;
  }

  std::vector<Cell*> OpenCells() const {
    std::vector<Cell*> open;
    for (const Ref<Cell>& c : _board->_listCell)
      if (c && !c->IsBlocked()) open.push_back(c.Get());
    return open;
  }

  // Fills every open cell with the widest dealable words, each block carrying an item and a
  // look-ahead mark at its largest (a whole word typed), grown to full size.
  std::vector<WordBlock*> FillWithWidest() {
    EmptyBoard();
    Hold(true);
    const std::vector<Cell*> open = OpenCells();
    BlockWordFit* fit = BlockWordFit::Instance();
    EXPECT_NE(fit, nullptr);
    const std::vector<std::string> words = WidestDealable(static_cast<int>(open.size()), fit ? fit->Current() : WordFit{});
    std::vector<WordBlock*> blocks;
    for (std::size_t i = 0; i < open.size() && i < words.size(); ++i) {
      WordBlock* b = Place(open[i]->_x, open[i]->_y, static_cast<BlockColor>(1 + i % 7), words[i],
                           static_cast<ItemType>(1 + i % 3));
      if (b) blocks.push_back(b);
    }
    for (int i = 0; i < 90; ++i) {
      for (WordBlock* b : blocks) b->Process(0);
      Frames(1);
    }
    // Shown after the blocks have started (a start hides the mark), and drawn without a frame
    // between (the typing panel's marks follow the typed line, empty here).
    for (WordBlock* b : blocks) {
      b->ShowMark(ChainStep::None, false);
      b->ShowMark(ChainStep::Start, true);
    }
    return blocks;
  }
};

TEST_F(BlockWord, AtEveryLevelTheWidestWordsReadWholeOnOneLineAtOneSize) {
  const BlockLayout layout = BlockLayout::For({GameLayout::CellWidth() - 4, GameLayout::CellHeight() - 4});
  std::map<int, WordFit> fitOfLevel;
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    while (_game->_curLevel < level) _game->GameLevelUp();
    ASSERT_EQ(_game->_curLevel, level);
    const std::vector<WordBlock*> blocks = FillWithWidest();
    ASSERT_EQ(blocks.size(), OpenCells().size()) << "every open cell holds a block";
    const WordFit fit = BlockWordFit::Instance()->Current();
    fitOfLevel[level] = fit;

    // The largest fit: one size more does not fit the widest word; the regular face is given up
    // only where it would be small.
    const std::vector<std::string> widest = WidestDealable(1, fit);
    ASSERT_FALSE(widest.empty());
    Backend& backend = _engine->GetBackend();
    const float band = layout.word.width - 4;  // the outline, both sides
    EXPECT_LE(backend.MeasureText(widest[0], fit.size, fit.font).width, band) << widest[0];
    if (fit.size < BlockLayout::kMaxWordSize) {
      EXPECT_GT(backend.MeasureText(WidestDealable(1, WordFit{fit.font, fit.size + 1})[0], fit.size + 1, fit.font).width, band);
    }
    if (fit.font == FontFace::CondensedBold) {
      EXPECT_GT(backend.MeasureText(WidestDealable(1, WordFit{FontFace::Bold, 22})[0], 22, FontFace::Bold).width, band);
    }

    const DrawList frame = _engine->BuildDrawList();
    DrawListBuilder labels(backend);
    for (WordBlock* b : blocks) {
      const std::string word = b->_textWord->GetText();
      SCOPED_TRACE(word);
      const GameObject* faceObject = b->_imageBack->gameObject();
      const CanvasBox face = BoxOf(faceObject);
      const CanvasBox item = BoxOf(b->_imageItem->gameObject());
      const CanvasBox mark = BoxOf(b->_imageMark->gameObject());
      const CanvasBox shape = BoxOf(faceObject, layout.shape);
      ASSERT_TRUE(b->_imageItem->gameObject()->IsActiveInHierarchy());
      ASSERT_TRUE(b->_imageMark->gameObject()->IsActiveInHierarchy());
      int runs = 0;
      std::string shown;
      for (const DrawItem& d : frame.items) {
        if (d.kind != DrawItem::Kind::Text) continue;
        const TextSize size = backend.MeasureText(d.text.text, d.text.fontSize, d.text.font);
        const CanvasBox run{d.text.pos.x, d.text.pos.y, d.text.pos.x + size.width * d.text.scale,
                            d.text.pos.y + size.height * d.text.scale};
        const float cx = (run.left + run.right) / 2, cy = (run.top + run.bottom) / 2;
        if (cx < face.left || cx > face.right || cy < face.top || cy > face.bottom) continue;
        ++runs;
        shown += d.text.text;
        EXPECT_EQ(d.text.fontSize, fit.size);
        EXPECT_EQ(d.text.font, fit.font);
        EXPECT_TRUE(face.Holds(run)) << run << " runs past the face " << face;
        EXPECT_FALSE(run.Overlaps(item)) << run << " lies under the item icon " << item;
        EXPECT_FALSE(run.Overlaps(mark)) << run << " lies under the look-ahead mark " << mark;
        EXPECT_FALSE(run.Overlaps(shape)) << run << " lies under the colour's shape mark " << shape;
      }
      EXPECT_EQ(runs, 1) << "one line, never broken";
      EXPECT_EQ(shown, word);
      EXPECT_EQ(labels.Describe(*b->_textWord.Get()).lines, 1);
    }
  }
  // Longer words come in as the levels go up: the size never grows within a game.
  for (int level = 2; level <= 20; ++level) EXPECT_LE(fitOfLevel[level].size, fitOfLevel[level - 1].size) << level;
}

// A level that opens a list of longer words: every block already on the board takes the new
// size in the frame the list comes in, and a restart gives the short words their size back.
TEST_F(BlockWord, EveryBlockOnTheBoardTakesTheNewSizeWhenTheListChanges) {
  while (_game->_curLevel < 3) _game->GameLevelUp();
  const std::vector<WordBlock*> before = FillWithWidest();
  ASSERT_FALSE(before.empty());
  const int shortSize = before[0]->_textWord->_fontSize;
  Hold(false);
  _game->GameLevelUp();  // level 4 opens the five-letter words
  Frames(1);
  const WordFit fit = BlockWordFit::Instance()->Current();
  EXPECT_LT(fit.size, shortSize);
  int live = 0;
  for (const Ref<WordBlock>& ref : _game->_listBlock) {
    const WordBlock* b = ref.Get();
    if (!b) continue;
    ++live;
    EXPECT_EQ(b->_textWord->_fontSize, fit.size) << b->_textWord->GetText();
    EXPECT_EQ(b->_textWord->_font, fit.font) << b->_textWord->GetText();
  }
  EXPECT_GT(live, 0);
  // A new block made now is dealt at the same size.
  _board->_isEnable = true;
  _game->DeleteAllBlock();
  Frames(2);
  ASSERT_FALSE(_game->_listBlock.empty());
  for (const Ref<WordBlock>& ref : _game->_listBlock)
    if (const WordBlock* b = ref.Get()) {
      EXPECT_EQ(b->_textWord->_fontSize, fit.size);
    }

  _game->RestartGame();
  Frames(1);
  EXPECT_EQ(BlockWordFit::Instance()->Current().size, shortSize) << "the base list alone again";

  // A game resumed at level 12 opens the lists of the levels before it: the blocks of its board
  // show the eight-letter words' size.
  _game->ResumeLevel(12);
  _board->_initTime = 0.001f;
  Frames(2);
  ASSERT_FALSE(_game->_listBlock.empty());
  const WordFit resumed = BlockWordFit::Instance()->Current();
  EXPECT_LT(resumed.size, fit.size);
  EXPECT_EQ(resumed.font, FontFace::CondensedBold);
  for (const Ref<WordBlock>& ref : _game->_listBlock)
    if (const WordBlock* b = ref.Get()) {
      EXPECT_EQ(b->_textWord->_fontSize, resumed.size) << b->_textWord->GetText();
    }
}

// The fit's rule on its own: the regular face while the widest word fits it at a comfortable
// size, else the condensed face at its largest; nothing to fit, no size.
TEST_F(BlockWord, TheFitPrefersTheRegularFaceWhereItIsComfortable) {
  EXPECT_EQ(BlockWordFit::Choose({}, 92, 25, 8, 22).size, 0);
  const WordFit shortWords = BlockWordFit::Choose({"WHOM", "CAT"}, 92, 25, 8, 22);
  EXPECT_EQ(shortWords.font, FontFace::Bold);
  EXPECT_GE(shortWords.size, 22);
  const WordFit longWords = BlockWordFit::Choose({"TOMORROW", "UNCOMMON", "MOMENTUM"}, 92, 25, 8, 22);
  EXPECT_EQ(longWords.font, FontFace::CondensedBold);
  Backend& backend = _engine->GetBackend();
  EXPECT_LE(backend.MeasureText("UNCOMMON", longWords.size, FontFace::CondensedBold).width, 92);
  EXPECT_GT(backend.MeasureText("UNCOMMON", longWords.size + 1, FontFace::CondensedBold).width, 92);
  // With any size comfortable, the regular face is kept, and is smaller.
  const WordFit regular = BlockWordFit::Choose({"TOMORROW", "UNCOMMON", "MOMENTUM"}, 92, 25, 8, 1);
  EXPECT_EQ(regular.font, FontFace::Bold);
  EXPECT_LT(regular.size, longWords.size);
}

}  // namespace
}  // namespace wf
