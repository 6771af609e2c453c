// Hit-testing: what a press at a canvas point meets, with a widget lying over a button.
#include <functional>
#include <string>

#include "platform/HitTest.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// Each row of one table builds a fresh canvas with a centred button, lets the row's function put
// something over it, and then hit-tests a single point. The outcome is read from the three fields
// of the HitTest result, and the engine's own ButtonAt must give the same button. No frame is run
// between building and asking, so the answer rests on the widgets' state at that moment.
class HitTesting : public test::EngineTest {};

TEST_F(HitTesting, TheLastWidgetInDrawingOrderDecidesWhatThePressMeets) {
  // Under expects the button itself, Slider a non-null _slider, Blocked only _isBlocked; Nothing
  // leaves all three unset.
  enum class Meets { Under, Slider, Blocked, Nothing };
  struct Case {
    std::string name;
    std::function<void(GameObject* i_canvas)> over;  // built after the button, so drawn over it
    Vec2 at;
    Meets meets;
  };
  // Half of the 720 by 1280 backdrops below. The 200 by 100 widgets reach x 260 to 460 and y 590
  // to 690 around it, so {20, 1200} misses them.
  const Vec2 centre{360, 640};
  const Case cases[] = {
      {"nothing over it", [](GameObject*) {}, centre, Meets::Under},
      {"a point beside everything", [](GameObject*) {}, {20, 1200}, Meets::Nothing},
      {"a slider",
       [](GameObject* c) {
         ui::MakeSlider("s", c, {}, {200, 100}, 0, 1, 0.5f);
       },
       centre, Meets::Slider},
      {"a switched-off slider",
       [](GameObject* c) {
         // Switched off, it still takes the press: the button beneath must not get it.
         ui::MakeSlider("s", c, {}, {200, 100}, 0, 1, 0.5f)->_interactable = false;
       },
       centre, Meets::Blocked},
      {"a switched-off button",
       [](GameObject* c) {
         ui::MakeButton("b", c, {}, {200, 100}, "", 30, Color::White())->_interactable = false;
       },
       centre, Meets::Blocked},
      {"a backdrop",
       [](GameObject* c) {
         ui::MakeImage("i", c, {}, {720, 1280}, Color::White())->_raycastTarget = true;
       },
       centre, Meets::Blocked},
      {"a picture that catches nothing",
       [](GameObject* c) {
         ui::MakeImage("i", c, {}, {720, 1280}, Color::White());
       },
       centre, Meets::Under},
      {"a hidden backdrop",
       [](GameObject* c) {
         Image* i = ui::MakeImage("i", c, {}, {720, 1280}, Color::White());
         i->_raycastTarget = true;
         // Hiding the object and, in the next row, disabling only the Image must each let the
         // press through.
         i->gameObject()->SetActive(false);
       },
       centre, Meets::Under},
      {"a backdrop whose picture is off",
       [](GameObject* c) {
         Image* i = ui::MakeImage("i", c, {}, {720, 1280}, Color::White());
         i->_raycastTarget = true;
         i->SetEnabled(false);
       },
       centre, Meets::Under},
      {"a backdrop that is going",
       [](GameObject* c) {
         Image* i = ui::MakeImage("i", c, {}, {720, 1280}, Color::White());
         i->_raycastTarget = true;
         // Being marked for destruction is enough; the press passes through without waiting for a
         // later frame.
         i->gameObject()->Destroy();
       },
       centre, Meets::Under},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the previous row's canvas out of the roots being searched.
    NewRun();
    GameObject* canvas = ui::MakeCanvas("Canvas");
    Button* under = ui::MakeButton("under", canvas, {}, {200, 100}, "", 30, Color::White());
    c.over(canvas);
    const HitTest hit = HitTest::At(_engine->Roots(), c.at);
    // Null is expected in every other row, so a blocked press may not report the covered button as
    // well.
    EXPECT_EQ(hit._button, c.meets == Meets::Under ? under : nullptr);
    EXPECT_EQ(hit._slider != nullptr, c.meets == Meets::Slider);
    EXPECT_EQ(hit._isBlocked, c.meets == Meets::Blocked);
    EXPECT_EQ(_engine->ButtonAt(c.at), hit._button) << "the engine asks the same";
  }
}

}  // namespace
}  // namespace wf
