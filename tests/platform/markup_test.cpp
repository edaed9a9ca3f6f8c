#include "platform/markup.h"

#include <gtest/gtest.h>

#include "platform/text_layout.h"

using platform::Color;
using platform::TextRun;

TEST(Markup, ColourTagsInAnyCaseNestAndLeaveOtherTextAlone) {
  const Color red{255, 0, 0, 255}, blue{0, 0, 255, 255}, half{0x11, 0x22, 0x33, 0x80};
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"7", {{"7", std::nullopt}}},
      {"<color=red>7</Color>", {{"7", red}}},
      {"<COLOR=Red>7</color>", {{"7", red}}},
      {"2 <color=red>7</color> 9", {{"2 ", std::nullopt}, {"7", red}, {" 9", std::nullopt}}},
      {"<color=#0000FF>a<color=red>b</color>c</color>", {{"a", blue}, {"b", red}, {"c", blue}}},
      {"<color=\"#11223380\">x</color>", {{"x", half}}},
      {"<color=nonsense>x</color>", {{"<color=nonsense>x", std::nullopt}}},
      {"a < b > c", {{"a < b > c", std::nullopt}}},
      {"</color>tail", {{"tail", std::nullopt}}},
      {"<color=red>open", {{"open", red}}},
      {"<b>bold</b>", {{"<b>bold</b>", std::nullopt}}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::parseMarkup(c.text), c.runs) << c.text;
  EXPECT_EQ(platform::stripMarkup("<color=red>1</color>2"), "12");
}

TEST(TextLayout, WrapsWordsAndCjkAlignsAndShrinks) {
  platform::ApproximateTextMeasurer m;  // 0.56 em per Latin letter, 1 em per CJK one
  platform::TextBox box;
  box.width = 100;
  box.height = 200;
  box.fontPixels = 10;
  box.hAlign = platform::HAlign::Left;
  box.vAlign = platform::VAlign::Top;
  auto block = platform::layoutText("aaaa bbbb cccc dddddddd", {0, 0, 0, 255}, box, m);
  ASSERT_EQ(block.lines.size(), 2u);
  EXPECT_EQ(block.lines[0].runs[0].text, "aaaa bbbb cccc");
  EXPECT_EQ(block.lines[1].runs[0].text, "dddddddd");
  EXPECT_EQ(block.lines[1].y, block.lineHeight);

  // CJK breaks between characters.
  box.width = 35;
  auto cjk = platform::layoutText("数独数独数独", {0, 0, 0, 255}, box, m);
  EXPECT_EQ(cjk.lines.size(), 2u);

  // Closing marks stay with the character before them, opening brackets
  // with the one after: no line starts with "。" nor ends with "「".
  box.width = 30;
  for (const char* text : {"数独数。独", "数独「数独」", "数独数ー、独", "数独ab。独"}) {
    auto marks = platform::layoutText(text, {0, 0, 0, 255}, box, m);
    ASSERT_GE(marks.lines.size(), 2u) << text;
    for (const auto& line : marks.lines) {
      ASSERT_FALSE(line.runs.empty()) << text;
      const std::string& first = line.runs.front().text;
      const std::string& last = line.runs.back().text;
      EXPECT_NE(first.rfind("。", 0), 0u) << text;
      EXPECT_NE(first.rfind("、", 0), 0u) << text;
      EXPECT_NE(first.rfind("ー", 0), 0u) << text;
      EXPECT_NE(first.rfind("」", 0), 0u) << text;
      EXPECT_FALSE(last.size() >= 3 && last.compare(last.size() - 3, 3, "「") == 0) << text;
    }
  }
  box.width = 35;

  // Colour runs survive wrapping; right alignment moves them to the edge.
  box.width = 100;
  box.hAlign = platform::HAlign::Right;
  auto coloured = platform::layoutText("1 <color=red>2</color>", {0, 0, 0, 255}, box, m);
  ASSERT_EQ(coloured.lines.size(), 1u);
  ASSERT_EQ(coloured.lines[0].runs.size(), 2u);
  EXPECT_EQ(coloured.lines[0].runs[1].color, (Color{255, 0, 0, 255}));
  EXPECT_FLOAT_EQ(coloured.lines[0].runs[1].x + 5.6f, 100.0f);

  // Too long for the box: shrinks down to the minimum size, no further.
  box.wrap = false;
  box.minFontPixels = 5;
  auto shrunk = platform::layoutText("a long unbroken title here", {0, 0, 0, 255}, box, m);
  EXPECT_LT(shrunk.style.size, 10.0f);
  EXPECT_GE(shrunk.style.size, 5.0f);
}

TEST(Colors, NamesAndHexInAnyCase) {
  EXPECT_EQ(platform::parseColor("RED"), (Color{255, 0, 0, 255}));
  EXPECT_EQ(platform::parseColor("#00ff0080"), (Color{0, 255, 0, 128}));
  EXPECT_EQ(platform::parseColor("#ABCDEF"), (Color{0xAB, 0xCD, 0xEF, 255}));
  EXPECT_FALSE(platform::parseColor("#12345"));
  EXPECT_FALSE(platform::parseColor("#GG0000"));
  EXPECT_FALSE(platform::parseColor(""));
}
