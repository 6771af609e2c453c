// The word on a block stays readable: the longest word of every shipped word list shows at no
// less than a size whose capitals stand 18 canvas pixels high, on one line or two, wholly
// inside the block's face.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "tests/support/GameBoard.h"

namespace wf {
namespace {

// Capitals of the bundled bold face stand 0.73 of the size high: 23 gives 17 canvas pixels,
// close to the 20 of a short word at the block's full size (a shrunk long word read 12).
constexpr float kReadableSize = 23;

struct ListWord {
  std::string list;
  std::string word;
};

// The longest word of each shipped list (of equal lengths, the widest), and the two words the
// fault was seen with.
std::vector<ListWord> Words(Backend& i_backend) {
  std::vector<ListWord> words{{"short", "TAP"}, {"seen shrunk", "OWNING"}};
  std::vector<std::filesystem::path> lists;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(WORDFUSE_TEST_DATA_DIR) / "Tables"))
    if (entry.path().filename().string().rfind("wordlist_", 0) == 0) lists.push_back(entry.path());
  std::sort(lists.begin(), lists.end());
  for (const auto& path : lists) {
    std::ifstream in(path);
    std::string line, best;
    while (std::getline(in, line)) {
      line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == ' ' || c == '\t'; }), line.end());
      if (line.size() > best.size() ||
          (line.size() == best.size() && i_backend.MeasureText(line, 28).width > i_backend.MeasureText(best, 28).width))
        best = line;
    }
    words.push_back({path.filename().string(), best});
  }
  return words;
}

struct CanvasBox {
  float left, top, right, bottom;
  bool Holds(const CanvasBox& i_inner) const {
    return i_inner.left >= left - 0.5f && i_inner.right <= right + 0.5f && i_inner.top >= top - 0.5f &&
           i_inner.bottom <= bottom + 0.5f;
  }
};

class BlockWord : public test::GameBoardTest {
 protected:
  void SetUp() override {
    GameBoardTest::SetUp();
    EmptyBoard();
  }
  static CanvasBox BoxOf(const GameObject* i_object) {
    Vec2 c[4];
    i_object->GetComponent<RectTransform>()->CanvasCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
  }
};

TEST_F(BlockWord, TheLongestWordOfEveryListShowsReadableInsideTheBlock) {
  const std::vector<ListWord> words = Words(_engine->GetBackend());
  ASSERT_GE(words.size(), 6u) << "the shipped lists were not found";
  std::vector<WordBlock*> blocks;
  for (std::size_t i = 0; i < words.size(); ++i)
    blocks.push_back(Place(1 + static_cast<int>(i % 5), 1 + static_cast<int>(i / 5), BlockColor::Red, words[i].word));
  Frames(90);  // grown in to full size

  const DrawList frame = _engine->BuildDrawList();
  for (std::size_t i = 0; i < words.size(); ++i) {
    SCOPED_TRACE(words[i].list + ": " + words[i].word);
    ASSERT_NE(blocks[i], nullptr);
    const CanvasBox face = BoxOf(blocks[i]->_imageBack->gameObject());
    std::string shown;
    int lines = 0;
    for (const DrawItem& item : frame.items) {
      if (item.kind != DrawItem::Kind::Text) continue;
      const TextSize size = _engine->GetBackend().MeasureText(item.text.text, item.text.fontSize);
      const CanvasBox run{item.text.pos.x, item.text.pos.y, item.text.pos.x + size.width * item.text.scale,
                          item.text.pos.y + size.height * item.text.scale};
      const float cx = (run.left + run.right) / 2, cy = (run.top + run.bottom) / 2;
      if (cx < face.left || cx > face.right || cy < face.top || cy > face.bottom) continue;
      ++lines;
      shown += item.text.text;
      EXPECT_GE(static_cast<float>(item.text.fontSize) * item.text.scale, kReadableSize - 0.01f) << "'" << item.text.text << "'";
      EXPECT_TRUE(face.Holds(run)) << "'" << item.text.text << "' runs outside the block";
    }
    EXPECT_EQ(shown, words[i].word) << "the whole word reads in order";
    EXPECT_LE(lines, 2);
    // The label still holds the word as dealt: the block's test button submits it.
    EXPECT_EQ(blocks[i]->_textWord->GetText(), words[i].word);
  }
}

}  // namespace
}  // namespace wf
