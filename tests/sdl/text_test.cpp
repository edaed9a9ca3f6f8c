// Text: drawn inside the box it measures, in every script the game shows,
// through cached runs that a repeated frame does not render again.

#include "image_fixture.h"
#include "platform/log.h"

namespace platform {
namespace {

constexpr Color kWhite{255, 255, 255, 255};

class TextTest : public ImageTest {
 protected:
  void SetUp() override { make(320, 120); }

  // Pixels that are not the background, inside and outside a box.
  std::pair<int, int> inkInAndOut(const Rect& box) {
    int in = 0, out = 0;
    count([&](int x, int y, Color c) {
      if (c == kBlack) return false;
      (box.contains({x + 0.5f, y + 0.5f}) ? in : out) += 1;
      return true;
    });
    return {in, out};
  }
};

TEST_F(TextTest, DrawsInsideItsMeasuredBoxOnly) {
  SKIP_WITHOUT_FONTS();
  struct Case {
    const char* text;
    TextStyle style;
  };
  const Case cases[] = {
      {"Hello, Sudoku!", {28, FontFace::Regular, ""}}, {"Grille 42 — Niveau", {24, FontFace::Bold, ""}},
      {"Жизнь ∞ 9", {30, FontFace::Regular, ""}},      {"数独をする 123", {26, FontFace::Regular, "JP"}},
      {"Mixed 数独 text", {22, FontFace::Bold, ""}},
  };
  for (const Case& c : cases) {
    begin();
    Vec2 origin{20.4f, 30.6f};
    float width = r().measure(c.text, c.style);
    float height = r().lineHeight(c.style);
    r().text(c.text, origin, c.style, kWhite);
    auto [in, out] = inkInAndOut({std::round(origin.x), std::round(origin.y), width, height});
    EXPECT_GT(in, 100) << c.text;
    EXPECT_EQ(out, 0) << c.text;
    EXPECT_GT(width, c.style.size) << c.text;
    EXPECT_GT(height, c.style.size) << c.text;
  }
}

// Characters missing from the first font come from the other one, so they
// get real glyphs rather than the missing-glyph box.
TEST_F(TextTest, MissingCharactersFallBackToTheOtherFont) {
  SKIP_WITHOUT_FONTS();
  const TextStyle en{30, FontFace::Regular, ""}, jp{30, FontFace::Regular, "JP"};
  for (const char* text : {"∞", "Ж", "数独"}) {
    begin();
    r().text(text, {10, 10}, en, kWhite);
    EXPECT_GT(count([](int, int, Color c) { return c != kBlack; }), 20) << text;
    EXPECT_GT(r().measure(text, en), 10) << text;
    EXPECT_GT(r().measure(text, jp), 10) << text;
  }
  // Japanese in an English style is drawn by the Japanese font: same width.
  EXPECT_FLOAT_EQ(r().measure("数独", en), r().measure("数独", jp));
  // And the two ideographs are told apart, not drawn as two equal boxes.
  begin();
  r().text("数", {10, 10}, en, kWhite);
  int first = count([](int, int, Color c) { return c != kBlack; });
  begin();
  r().text("独", {10, 10}, en, kWhite);
  EXPECT_NE(count([](int, int, Color c) { return c != kBlack; }), first);
}

TEST_F(TextTest, ColourAndOpacityTintTheRun) {
  SKIP_WITHOUT_FONTS();
  begin();
  r().text("█", {10, 10}, styleOf(60), {255, 128, 0, 255});
  r().text("█", {100, 10}, styleOf(60), {255, 255, 255, 64});
  r().endFrame();
  int mx = 10 + static_cast<int>(r().measure("█", styleOf(60)) / 2);
  Color full = image->pixel(mx, 40), faint = image->pixel(mx + 90, 40);
  EXPECT_EQ(full, (Color{255, 128, 0, 255}));
  EXPECT_NEAR(faint.r, 64, 1);
  EXPECT_NEAR(faint.g, 64, 1);
}

TEST_F(TextTest, ARepeatedFrameRendersNoNewText) {
  SKIP_WITHOUT_FONTS();
  // Measuring renders nothing.
  r().measure("Only measured", styleOf(24));
  r().lineHeight(TextStyle{24, FontFace::Bold, "JP"});
  EXPECT_EQ(r().textCache().texturesMade(), 0u);

  auto frame = [&](Color tint) {
    begin();
    r().text("Niveau 3", {10, 10}, styleOf(24), tint);
    r().text("Temps 1:02:03", {10, 40}, styleOf(24, FontFace::Bold), tint);
    r().text("ヒント 数独", {10, 70}, TextStyle{24, FontFace::Regular, "JP"}, tint);
    r().endFrame();
  };
  frame(kWhite);
  std::size_t made = r().textCache().texturesMade(), runs = r().textCache().size();
  EXPECT_GT(made, 0u);
  frame(kWhite);
  frame({255, 0, 0, 80});  // a fade or a colour change is a tint, not a new run
  EXPECT_EQ(r().textCache().texturesMade(), made);
  EXPECT_EQ(r().textCache().size(), runs);
}

TEST_F(TextTest, NoFontsMeansApproximateWidthsAndNoCrash) {
  LogCapture log;
  SdlFonts fonts({"/nonexistent/fonts"});
  const TextStyle style = styleOf(20);
  EXPECT_GT(fonts.measure("Hello", style), 20);
  EXPECT_GT(fonts.measure("数独", TextStyle{20, FontFace::Bold, "JP"}), 20);
  EXPECT_GT(fonts.lineHeight(style), 20);
  int lines = log.lines();
  EXPECT_GT(lines, 0);
  EXPECT_TRUE(log.contains("DejaVuSans.ttf"));
  fonts.measure("Again", style);
  fonts.measure("数独", TextStyle{20, FontFace::Bold, "JP"});
  EXPECT_EQ(log.lines(), lines);  // told once
  EXPECT_TRUE(fonts.layout("Hello", style).empty());

  auto shared = std::make_shared<SdlFonts>(std::vector<std::string>{"/nonexistent/fonts"});
  auto target = OffscreenTarget::create(64, 64, shared);
  ASSERT_NE(target, nullptr);
  target->renderer().beginFrame(64, 64, kBlack);
  target->renderer().text("Hello", {0, 0}, style, kWhite);
  target->renderer().endFrame();
  EXPECT_EQ(target->pixel(5, 10), kBlack);
}

TEST_F(TextTest, OwnFontFolderComesFirst) {
  ::setenv("WENDRIP_FONT_DIR", "/opt/own-fonts", 1);
  auto folders = SdlFonts::standardFolders();
  ::unsetenv("WENDRIP_FONT_DIR");
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.front(), "/opt/own-fonts");
}

TEST_F(TextTest, UndrawableSizesAndBadBytesAreHarmless) {
  SKIP_WITHOUT_FONTS();
  begin();
  for (float size : {0.0f, -3.0f, std::nanf("")}) {
    EXPECT_EQ(r().measure("abc", styleOf(size)), 0) << size;
    r().text("abc", {10, 10}, styleOf(size), kWhite);
  }
  EXPECT_EQ(count([](int, int, Color c) { return c != kBlack; }), 0);
  begin();
  const std::string broken = "ab\xff\xfe\xc3";  // cut and invalid UTF-8
  EXPECT_GT(r().measure(broken, styleOf(20)), 0);
  r().text(broken, {10, 10}, styleOf(20), kWhite);
  EXPECT_GT(count([](int, int, Color c) { return c != kBlack; }), 0);
}

}  // namespace
}  // namespace platform
