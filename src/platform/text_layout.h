#pragma once
// Lays a label's text out in its box: mark-up runs, word wrapping (CJK text
// breaks between characters), alignment, and shrinking to a minimum size.

#include <string>
#include <string_view>
#include <vector>

#include "platform/markup.h"
#include "platform/renderer.h"
#include "platform/widget.h"

namespace platform {

struct PlacedRun {
  std::string text;
  Color color;
  float x = 0;  // from the box's left edge, pixels
};

struct PlacedLine {
  std::vector<PlacedRun> runs;
  float width = 0;
  float y = 0;  // top of the line from the box's top edge, pixels
};

struct TextBlock {
  std::vector<PlacedLine> lines;
  TextStyle style;  // the size finally used
  float lineHeight = 0;
};

struct TextBox {
  float width = 0, height = 0;  // pixels
  float fontPixels = 36;
  float minFontPixels = 0;
  bool wrap = true;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  FontFace face = FontFace::Regular;
  std::string language;
};

TextBlock layoutText(std::string_view markup, Color baseColor, const TextBox& box, TextMeasurer& measurer);

// Metrics for when no font can be opened: fixed advances per character.
class ApproximateTextMeasurer : public TextMeasurer {
 public:
  float measure(std::string_view utf8, const TextStyle& style) override;
  float lineHeight(const TextStyle& style) override { return style.size * 1.2f; }
};

// Decodes one UTF-8 code point at `i` and moves past it; malformed bytes
// read as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i);

// Japanese line breaking: closing marks, small kana and the long-vowel mark
// never start a line, opening brackets never end one.
bool neverStartsALine(char32_t cp);
bool neverEndsALine(char32_t cp);

}  // namespace platform
