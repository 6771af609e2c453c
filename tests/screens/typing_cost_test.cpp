// What a letter costs: typing measures only what the cursor needs, so the text measured for one
// letter (and for one drawn frame) stays the same however long the line has grown.
#include <cstddef>
#include <memory>
#include <string>

#include "app/scenes/TypingPanelBuild.h"
#include "core/GameManager.h"
#include "platform/UiBuild.h"
#include "screens/UIInputPanel.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// The headless backend, counting the bytes of text it is asked to measure.
class CountingBackend : public HeadlessBackend {
 public:
  TextSize MeasureText(std::string_view i_utf8, int i_fontSize, FontFace i_font = FontFace::Bold) override {
    _measured += i_utf8.size();
    return HeadlessBackend::MeasureText(i_utf8, i_fontSize, i_font);
  }
  std::size_t _measured = 0;
};

class TypingCost : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The test's own engine, on the counting backend.
    _engine.reset();
    EngineOptions o;
    o.dataDir = WORDFUSE_TEST_DATA_DIR;
    o.saveDir = _saveDir;
    o.seed = 7;
    o.seedGiven = true;
    auto backend = std::make_unique<CountingBackend>();
    _counter = backend.get();
    _engine = std::make_unique<Engine>(std::move(backend), o);
    GameManager* game = GameObject::Create("Game")->AddComponent<GameManager>();
    game->SetEnabled(false);  // the core's own start-up stays out of this
    game->_isGameStart = true;
    _panel = BuildTypingPanel(ui::MakeCanvas("Canvas"));
    Frames(1);
  }

  // Types up to i_length letters; answers the bytes measured for the last letter.
  std::size_t TypeUpTo(std::size_t i_length) {
    std::size_t last = 0;
    while (_panel->_textInput->GetText().size() < i_length) {
      const std::size_t before = _counter->_measured;
      _panel->OnClickKey(std::string(1, static_cast<char>('A' + _panel->_textInput->GetText().size() % 26)));
      last = _counter->_measured - before;
    }
    return last;
  }
  std::size_t MeasuredForAFrame() {
    const std::size_t before = _counter->_measured;
    Frames(1);
    return _counter->_measured - before;
  }

  CountingBackend* _counter = nullptr;
  UIInputPanel* _panel = nullptr;
};

TEST_F(TypingCost, ALetterAndAFrameMeasureNoMoreOnALongLineThanOnAShortOne) {
  // 100 letters already run well past the field; 5,000 and 20,000 are lines no field shows.
  const std::size_t at100 = TypeUpTo(100);
  const std::size_t frameAt100 = MeasuredForAFrame();
  ASSERT_GT(at100, 0u);
  const std::size_t at5000 = TypeUpTo(5000);
  const std::size_t frameAt5000 = MeasuredForAFrame();
  const std::size_t at20000 = TypeUpTo(20000);
  const std::size_t frameAt20000 = MeasuredForAFrame();
  EXPECT_EQ(at5000, at100);
  EXPECT_EQ(at20000, at100);
  EXPECT_EQ(frameAt5000, frameAt100);
  EXPECT_EQ(frameAt20000, frameAt100);
  // And what is measured is about what the field shows, not the line.
  EXPECT_LT(at20000, 400u);
  EXPECT_LT(frameAt20000, 2000u);
  // Taking letters back costs the same.
  const std::size_t before = _counter->_measured;
  _panel->OnClickBack();
  EXPECT_EQ(_counter->_measured - before, at100);
}

}  // namespace
}  // namespace wf
