// A label's face reaches every cache on the way to the screen: the same text at the same size is
// another width, another run texture and other pixels condensed than in the regular bold face.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DrawListBuilder.h"
#include "platform/Log.h"
#include "platform/UiBuild.h"
#include "platform/Widgets.h"
#include "platform/render/Offscreen.h"
#include "platform/text/TextRenderer.h"
#include "tests/support/DataRootTest.h"
#include "tests/support/TestEngine.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

int CountLinesStartingWith(const std::string& i_prefix) {
  int n = 0;
  for (const std::string& line : Debug::Recent()) n += line.rfind(i_prefix, 0) == 0;
  return n;
}

class FontFaces : public test::DataRootTest {};

// Measured in either order, each face answers its own width: a cache keyed by text and size
// alone would hand the second face the first one's answer.
TEST_F(FontFaces, MeasureIsKeyedByFace) {
  for (const bool condensedFirst : {false, true}) {
    SCOPED_TRACE(condensedFirst ? "condensed first" : "bold first");
    TextRenderer text;
    ASSERT_TRUE(text.FontAvailable(FontFace::Bold));
    ASSERT_TRUE(text.FontAvailable(FontFace::CondensedBold));
    TextSize condensed, bold;
    if (condensedFirst) {
      condensed = text.Measure("TOMORROW", 17, FontFace::CondensedBold);
      bold = text.Measure("TOMORROW", 17, FontFace::Bold);
    } else {
      bold = text.Measure("TOMORROW", 17, FontFace::Bold);
      condensed = text.Measure("TOMORROW", 17, FontFace::CondensedBold);
    }
    EXPECT_LT(condensed.width, bold.width * 0.95f);
    EXPECT_GT(condensed.width, bold.width * 0.75f);
    // One family: the line box is the same, so a label's height does not depend on its face.
    EXPECT_EQ(condensed.height, bold.height);
    EXPECT_EQ(condensed.ascent, bold.ascent);
    EXPECT_EQ(text.Measure("TOMORROW", 17).width, bold.width) << "the regular face is the default";
  }
}

TEST_F(FontFaces, RunTexturesAreKeyedByFace) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    TextRenderer text;
    TextRenderer::Token boldToken, condensedToken;
    const TextRenderer::Run bold = text.RunTexture(renderer, "MOMENTUM", 17, 0, false, &boldToken, FontFace::Bold);
    const TextRenderer::Run condensed = text.RunTexture(renderer, "MOMENTUM", 17, 0, false, &condensedToken,
                                                        FontFace::CondensedBold);
    ASSERT_NE(bold.texture, nullptr);
    ASSERT_NE(condensed.texture, nullptr);
    EXPECT_NE(bold.texture, condensed.texture);
    EXPECT_NE(boldToken.entry, condensedToken.entry);
    EXPECT_EQ(condensed.width, static_cast<int>(text.Measure("MOMENTUM", 17, FontFace::CondensedBold).width));
    EXPECT_LT(condensed.width, bold.width);
    EXPECT_EQ(text.CachedTextures(), 2u);
    // Found again, each face answers its own run.
    EXPECT_EQ(text.RunTexture(renderer, "MOMENTUM", 17, 0, false, nullptr, FontFace::CondensedBold).texture, condensed.texture);
    EXPECT_EQ(text.RunTexture(renderer, "MOMENTUM", 17, 0).texture, bold.texture);
    // The outline font of one face is not the other's.
    const TextRenderer::Run outline = text.RunTexture(renderer, "MOMENTUM", 17, 2, false, nullptr, FontFace::CondensedBold);
    EXPECT_EQ(outline.width, condensed.width + 4);
    text.ReleaseTextures(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST_F(FontFaces, AMissingCondensedFaceFallsBackToTheRegularOneWithOneLine) {
  const fs::path missing = fs::path(::testing::TempDir()) / "wf_no_condensed_face.ttf";
  fs::remove(missing);
  TextRenderer text({}, missing);
  EXPECT_FALSE(text.FontAvailable(FontFace::CondensedBold));
  EXPECT_EQ(text.Measure("WORD", 20, FontFace::CondensedBold).width, text.Measure("WORD", 20, FontFace::Bold).width);
  (void)text.Measure("AGAIN", 20, FontFace::CondensedBold);
  EXPECT_EQ(CountLinesStartingWith("Font Load Failed : " + missing.string()), 1);
}

// Columns of the canvas where any pixel is lit.
int LitColumns(SDL_Surface* i_surface) {
  int lit = 0;
  for (int x = 0; x < i_surface->w; ++x)
    for (int y = 0; y < i_surface->h; ++y)
      if (PixelAt(i_surface, x, y).r > 128) {
        ++lit;
        break;
      }
  return lit;
}

class FaceLabels : public test::EngineTest {
 protected:
  Text* MakeLabel(const std::string& i_text) {
    Text* t = ui::MakeText("Label", ui::MakeCanvas("Canvas"), {}, {400, 60}, i_text, 17);
    return t;
  }
  std::vector<DrawText> Runs() {
    DrawListBuilder builder(_engine->GetBackend());
    builder.AddTrees(_engine->Roots());
    std::vector<DrawText> runs;
    for (const DrawItem& item : builder.Take().items)
      if (item.kind == DrawItem::Kind::Text) runs.push_back(item.text);
    return runs;
  }
};

// The face goes from the label into the draw list, a changed face is placed anew (centred by its
// own width), and the painter draws the narrower face narrower.
TEST_F(FaceLabels, TheLabelsFaceReachesTheDrawListAndThePainter) {
  Text* label = MakeLabel("TOMORROW");
  const std::vector<DrawText> bold = Runs();
  ASSERT_EQ(bold.size(), 1u);
  EXPECT_EQ(bold[0].font, FontFace::Bold);
  label->_font = FontFace::CondensedBold;
  const std::vector<DrawText> condensed = Runs();
  ASSERT_EQ(condensed.size(), 1u);
  EXPECT_EQ(condensed[0].font, FontFace::CondensedBold);
  EXPECT_GT(condensed[0].pos.x, bold[0].pos.x + 2) << "centred by the condensed width, not the bold one's";
  EXPECT_FLOAT_EQ(label->PreferredWidth(), _engine->GetBackend().MeasureText("TOMORROW", 17, FontFace::CondensedBold).width);

  TextRenderer text;
  auto frameOf = [](const DrawText& i_run) {
    DrawList frame;
    frame.clearColor = Color(0, 0, 0, 1);
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = i_run;
    item.text.color = Color::White();
    frame.items.push_back(item);
    return frame;
  };
  const SurfacePtr boldPixels = RenderToSurface(frameOf(bold[0]), text);
  const SurfacePtr condensedPixels = RenderToSurface(frameOf(condensed[0]), text);
  ASSERT_TRUE(boldPixels && condensedPixels);
  const int boldWidth = LitColumns(boldPixels.get()), condensedWidth = LitColumns(condensedPixels.get());
  EXPECT_GT(boldWidth, 0);
  EXPECT_LT(condensedWidth, boldWidth - 4);
}

// Best fit shrinks by the label's own face: a condensed word fits at a larger size.
TEST_F(FaceLabels, BestFitMeasuresInTheLabelsFace) {
  Text* label = MakeLabel("MOMENTUM");
  label->gameObject()->GetComponent<RectTransform>()->_size = {92, 40};
  label->_fontSize = 28;
  label->_bestFit = true;
  label->_minSize = 8;
  const int bold = label->EffectiveSize();
  label->_font = FontFace::CondensedBold;
  const int condensed = label->EffectiveSize();
  EXPECT_GT(condensed, bold);
  EXPECT_LE(_engine->GetBackend().MeasureText("MOMENTUM", condensed, FontFace::CondensedBold).width, 92);
  EXPECT_GT(_engine->GetBackend().MeasureText("MOMENTUM", condensed + 1, FontFace::CondensedBold).width, 92);
}

}  // namespace
}  // namespace wf
