// The draw list the engine refills frame after frame: whatever a list held before, refilling it
// gives exactly what a fresh build gives; a label's kept layout follows every change it depends
// on; and the engine's drawn kinds are found by kind, types derived from them included.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DrawListBuilder.h"
#include "platform/ScrollRect.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

// Builds small scenes of labels, pictures, a button and a scroll view, turns them into draw lists
// and compares the lists item by item and field by field. The reuse test takes one scene through a
// chain of changes and holds refilled lists against the items of a new DrawListBuilder. The layout
// test holds a label that was built, changed and built again against a twin given the same
// settings before its first build. Both compare through ExpectSameItems, which pairs items by
// index, so order counts as much as content. The last test looks up components by base type and
// checks the items they give.
void ExpectSameItem(const DrawItem& a, const DrawItem& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.mesh.picture, b.mesh.picture);
  ASSERT_EQ(a.mesh.vertices.size(), b.mesh.vertices.size());
  for (std::size_t i = 0; i < a.mesh.vertices.size(); ++i) {
    EXPECT_EQ(a.mesh.vertices[i].pos, b.mesh.vertices[i].pos) << "vertex " << i;
    EXPECT_EQ(a.mesh.vertices[i].uv, b.mesh.vertices[i].uv) << "vertex " << i;
  }
  EXPECT_EQ(a.mesh.indices, b.mesh.indices);
  EXPECT_EQ(a.mesh.color, b.mesh.color);
  EXPECT_EQ(a.mesh.flash, b.mesh.flash);
  EXPECT_EQ(a.redrawRate, b.redrawRate);
  EXPECT_EQ(a.text.text, b.text.text);
  EXPECT_EQ(a.text.fontSize, b.text.fontSize);
  EXPECT_EQ(a.text.scale, b.text.scale);
  EXPECT_EQ(a.text.pos, b.text.pos);
  EXPECT_EQ(a.text.color, b.text.color);
  EXPECT_EQ(a.text.outline, b.text.outline);
  EXPECT_EQ(a.text.outlineColor, b.text.outlineColor);
  EXPECT_EQ(a.text.outlineWidth, b.text.outlineWidth);
  EXPECT_EQ(a.clipped, b.clipped);
  EXPECT_EQ(a.clip, b.clip);
}

// The counts must match before items are paired, as b is indexed by a's length. A fatal failure
// inside ExpectSameItem ends only that call, so the items after a bad one are still compared and
// each reports its own index.
void ExpectSameItems(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    ExpectSameItem(a[i], b[i]);
  }
}

class DrawListReuse : public test::EngineTest {
 protected:
  // A new builder has no items from earlier builds, so its result serves as the expected value. It
  // reads the live roots, so the scene must not change between the list under test and this call.
  std::vector<DrawItem> Fresh() {
    DrawListBuilder builder(_engine->GetBackend());
    builder.AddTrees(_engine->Roots());
    return builder.Take().items;
  }
};

TEST_F(DrawListReuse, ARefilledListIsExactlyAFreshBuild) {
  GameObject* canvas = ui::MakeCanvas("Canvas");
  // A light with a redraw-rate hint first: hidden, its slot holds a plain picture, which has none.
  Image* light = ui::MakeImage("Light", canvas, ui::FromTopLeft(360, 640), {600, 600}, Color::White(), "Pictures/light");
  light->_redrawRate = 15;
  light->gameObject()->_localRotation = 23;
  Image* plain = ui::MakeImage("Plain", canvas, ui::FromTopLeft(200, 200), {120, 80}, Color::White(), "Pictures/block_blue");
  Image* round = ui::MakeImage("Round", canvas, ui::FromTopLeft(500, 200), {100, 100}, Color(1, 0.5f, 0.5f, 1));
  round->_fillMethod = FillMethod::Radial360;
  round->SetFillAmount(0.6f);
  Text* label = ui::MakeText("Label", canvas, ui::FromTopLeft(360, 400), {300, 60}, "a<size=20>b</size>c", 32);
  label->_outline = true;
  // Eighty letters at size 28 cannot fit a width of 120, so keeping the end in view has a real
  // effect on this label.
  Text* field = ui::MakeText("Field", canvas, ui::FromTopLeft(360, 500), {120, 50}, std::string(80, 'w'), 28);
  field->_keepEndInView = true;
  Button* button = ui::MakeButton("Button", canvas, ui::FromTopLeft(360, 600), {200, 70}, "GO", 30, Color::White());
  // A viewport whose rows run past its bottom edge: some clipped, some left out.
  RectTransform* viewport = ui::MakeRect("Viewport", canvas, ui::FromTopLeft(160, 700), {400, 200});
  // With the pivot at the top left corner, the viewport reaches 200 down from its own position.
  // The content gets the same pivot, so rows are placed at negative heights below its top.
  viewport->_pivot = {0, 1};
  ScrollRect* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
  RectTransform* content = ui::MakeRect("Content", viewport->gameObject(), {}, {400, 1000});
  content->_pivot = {0, 1};
  scroll->_content = content;
  std::vector<Text*> rows;
  // Rows stand 60 apart, at -30, -90, -150, -210 and so on to -450. Against a viewport 200 high,
  // rows 0 to 2 are placed above the bottom edge and rows 3 to 7 below it.
  for (int i = 0; i < 8; ++i)
    rows.push_back(ui::MakeText("Row" + std::to_string(i), content->gameObject(),
                                {200, -30.0f - 60.0f * static_cast<float>(i), 0}, {380, 50}, "row " + std::to_string(i), 26));
  Frames(1);

  // Each step changes the scene so that the list's slots change length and kind.
  const std::vector<std::pair<const char*, std::function<void()>>> steps{
      {"as built", [] {}},
      {"fewer items", [&] { viewport->gameObject()->SetActive(false); }},
      {"more items than ever",
       [&] {
         viewport->gameObject()->SetActive(true);
         plain->_slice = 12;
       }},
      {"kinds change places",
       [&] {
         plain->_slice = 0;
         round->_fillMethod = FillMethod::None;
         label->SetText("x");
         // Only the text changes here, so the item must not keep the words or the layout it had in
         // the steps before.
         rows[0]->SetText("a longer first row");
       }},
      {"no clip, a held button, a scrolled list",
       [&] {
         scroll->_clipContent = false;
         button->SetHeld(true);
         scroll->SetScrollPosition(130);
       }},
      {"the light hidden", [&] { light->gameObject()->SetActive(false); }},
      {"nothing shown", [&] { canvas->SetActive(false); }},
      {"everything again",
       [&] {
         // What other steps changed stays changed: the label still reads "x", the button is still
         // held and the list still scrolled. This step therefore does not bring back the first
         // list, and the expected items have to come from a fresh build.
         canvas->SetActive(true);
         light->gameObject()->SetActive(true);
         scroll->_clipContent = true;
         round->_fillMethod = FillMethod::Radial360;
       }},
  };
  // Two kept lists taking turns, as a frame compared with the one before would use them.
  DrawList kept[2];
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].first);
    // Steps add up: each one starts from the scene the one before it left, so their order matters.
    steps[i].second();
    for (int twice = 0; twice < 2; ++twice) {
      // Step 0 fills kept[0] then kept[1], step 1 fills kept[1] then kept[0], and so on. Both
      // lists are filled in each step, so from step 1 on each refill starts from a list that still
      // holds the previous step's items.
      DrawList& list = kept[(i + static_cast<std::size_t>(twice)) % 2];
      _engine->BuildDrawList(list);
      ExpectSameItems(list.items, Fresh());
      // The scene sets no clear colour, so a refilled list must show the same one as a newly
      // constructed list.
      EXPECT_EQ(list.clearColor, DrawList().clearColor);
    }
    // The overload without an argument must agree with the fresh build too, after the same
    // changes.
    ExpectSameItems(_engine->BuildDrawList().items, Fresh());
  }
}

// A label's settings, copied whole onto a fresh twin that has never been laid out.
void CopyLabel(const Text& i_from, Text& o_to) {
  // A setting that one of the changes below touches must be copied here as well, or the twin would
  // differ from the label for a reason that has nothing to do with kept layouts.
  o_to._text = i_from._text;
  o_to._fontSize = i_from._fontSize;
  o_to._color = i_from._color;
  o_to._alignment = i_from._alignment;
  o_to._outline = i_from._outline;
  o_to._outlineColor = i_from._outlineColor;
  o_to._outlineWidth = i_from._outlineWidth;
  o_to._richText = i_from._richText;
  o_to._bestFit = i_from._bestFit;
  o_to._minSize = i_from._minSize;
  o_to._maxLines = i_from._maxLines;
  o_to._keepEndInView = i_from._keepEndInView;
  const GameObject* from = i_from.gameObject();
  GameObject* to = o_to.gameObject();
  // Local values are enough because both labels sit directly under canvases made the same way.
  to->_localPosition = from->_localPosition;
  to->_localRotation = from->_localRotation;
  to->_localScale = from->_localScale;
  RectTransform* rt = to->GetComponent<RectTransform>();
  rt->_size = from->GetComponent<RectTransform>()->_size;
  rt->_pivot = from->GetComponent<RectTransform>()->_pivot;
}

TEST_F(DrawListReuse, ALabelIsLaidOutAgainWhenAnythingItsLayoutDependsOnChanges) {
  const std::string longWord = "UNBELIEVABLENESS";
  // Each change is applied to a new label reading "HELLO", so entries do not build on each other
  // and the best fit ones set their text again. "WORLD" has the same five letters' length, which
  // catches a layout kept on length alone.
  const std::vector<std::pair<const char*, std::function<void(Text&)>>> changes{
      {"the text, same length", [](Text& t) { t.SetText("WORLD"); }},
      {"size markup", [](Text& t) { t.SetText("<size=20>a</size>bc"); }},
      {"markup read no more",
       [](Text& t) {
         // The same string as in the entry above, so the flag alone sets the two cases apart.
         t.SetText("<size=20>a</size>bc");
         t._richText = false;
       }},
      {"two lines", [](Text& t) { t.SetText("ONE\nTWO"); }},
      {"the font size", [](Text& t) { t._fontSize = 44; }},
      {"the alignment", [](Text& t) { t._alignment = TextAnchor::UpperRight; }},
      {"the rectangle's size",
       [](Text& t) {
         t.gameObject()->GetComponent<RectTransform>()->_size = {400, 90};
       }},
      {"the rectangle's pivot",
       [](Text& t) {
         t.gameObject()->GetComponent<RectTransform>()->_pivot = {0, 1};
       }},
      {"best fit",
       [&](Text& t) {
         t.SetText(longWord);
         t._bestFit = true;
       }},
      {"best fit's smallest size",
       [&](Text& t) {
         t.SetText(longWord);
         t._bestFit = true;
         t._minSize = 22;
       }},
      {"best fit on two lines",
       [&](Text& t) {
         // Thirty-two letters over two lines give sixteen a line, as many as the single word has,
         // and the rectangle is made twice as high to hold them.
         t.SetText(longWord + longWord);
         t._bestFit = true;
         t._minSize = 24;
         t._maxLines = 2;
         t.gameObject()->GetComponent<RectTransform>()->_size = {200, 120};
       }},
      {"the end kept in view",
       [&](Text& t) {
         t.SetText(longWord + longWord);
         t._keepEndInView = true;
       }},
      {"the place, the scale and the colours",
       [](Text& t) {
         t.gameObject()->_localPosition = ui::FromTopLeft(300, 900);
         t.gameObject()->_localScale = {1.5f, 1.5f, 1};
         t._color = Color(1, 0, 0, 1);
         t._outline = true;
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    GameObject* canvas = ui::MakeCanvas("Canvas");
    Text* label = ui::MakeText("Label", canvas, ui::FromTopLeft(360, 640), {200, 60}, "HELLO", 32);
    ASSERT_FALSE(_engine->BuildDrawList().items.empty());  // laid out once, kept
    change(*label);
    // Copied into a vector of its own, so the comparison below does not depend on what the next
    // build does with the engine's list.
    const std::vector<DrawItem> changed = _engine->BuildDrawList().items;
    // Hidden before the twin is built; otherwise the second list would hold both labels and the
    // counts would differ.
    canvas->SetActive(false);
    GameObject* twinCanvas = ui::MakeCanvas("Twin");
    // The size, text and font size given here are placeholders. CopyLabel replaces them before any
    // list is built, so the twin's first layout already uses the label's settings.
    Text* twin = ui::MakeText("Label", twinCanvas, {}, {100, 100}, "", 10);
    CopyLabel(*label, *twin);
    ExpectSameItems(changed, _engine->BuildDrawList().items);
    // Canvases pile up over the loop, so the twin is hidden too and the next round's list starts
    // with its own label alone.
    twinCanvas->SetActive(false);
  }
}

class TintedImage : public Image {};

// Counts its own updates, to show that being found as a Text does not cost a derived type its
// override.
class Caption : public Text {
 public:
  int _updates = 0;
  void Update() override { ++_updates; }
};

TEST_F(DrawListReuse, TypesDerivedFromTheEngineKindsAreFoundAndDrawnAsThem) {
  GameObject* canvas = ui::MakeCanvas("Canvas");
  RectTransform* rt = ui::MakeRect("Badge", canvas, ui::FromTopLeft(360, 640), {200, 80});
  GameObject* badge = rt->gameObject();
  auto* tinted = badge->AddComponent<TintedImage>();
  tinted->_color = Color(0, 1, 0, 1);
  auto* caption = badge->AddComponent<Caption>();
  caption->SetText("NEW");
  EXPECT_EQ(badge->GetComponent<RectTransform>(), rt);
  // Asking for the base type gives back the derived component itself, and asking for a type the
  // object lacks gives null.
  EXPECT_EQ(badge->GetComponent<Image>(), tinted);
  EXPECT_EQ(badge->GetComponent<Text>(), caption);
  EXPECT_EQ(badge->GetComponent<Button>(), nullptr);
  EXPECT_EQ(badge->GetComponent<TintedImage>(), tinted);
  std::vector<Text*> texts;
  canvas->GetComponentsInChildren<Text>(texts);
  EXPECT_EQ(texts, std::vector<Text*>{caption});
  Frames(2);
  EXPECT_EQ(caption->_updates, 2) << "a derived type's own Update runs";
  const DrawList& list = _engine->BuildDrawList();
  // The items are indexed next, so a wrong count has to stop the test. Both components sit on one
  // object and give one item each, the picture first and the caption second.
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].kind, DrawItem::Kind::Mesh);
  EXPECT_EQ(list.items[0].mesh.color, Color(0, 1, 0, 1));
  EXPECT_EQ(list.items[1].kind, DrawItem::Kind::Text);
  EXPECT_EQ(list.items[1].text.text, "NEW");
}

}  // namespace
}  // namespace wf
