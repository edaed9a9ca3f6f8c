#include "platform/text_layout.h"

#include <algorithm>

namespace platform {

char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    if (i + static_cast<std::size_t>(k) >= s.size() || (byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

bool neverStartsALine(char32_t cp) {
  static constexpr std::u32string_view kMarks =
      U"、。，．・：；？！ー）」』】〕〉》〙〗｝］ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ";
  return kMarks.find(cp) != std::u32string_view::npos;
}

bool neverEndsALine(char32_t cp) {
  static constexpr std::u32string_view kMarks = U"（「『【〔〈《〘〖｛［";
  return kMarks.find(cp) != std::u32string_view::npos;
}

namespace {

bool isWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6);
}

// A piece that wrapping keeps whole: a word with its trailing spaces, one
// CJK character (with the marks that may not be parted from it), or a line
// break.
struct Piece {
  std::string text;
  Color color;
  bool lineBreak = false;
  bool trailingSpace = false;
  float width = 0;
  float spaceWidth = 0;  // of the trailing spaces, dropped at a line's end
};

std::vector<Piece> splitPieces(const std::vector<TextRun>& runs, Color base) {
  std::vector<Piece> pieces;
  for (const auto& run : runs) {
    Color color = run.color.value_or(base);
    const std::string& t = run.text;
    std::size_t i = 0;
    Piece word{{}, color};
    bool openingPending = false;
    auto push = [&] {
      if (!word.text.empty()) pieces.push_back(word);
      word = Piece{{}, color};
    };
    while (i < t.size()) {
      std::size_t start = i;
      char32_t cp = nextCodePoint(t, i);
      std::string_view bytes(t.data() + start, i - start);
      if (cp == '\n') {
        push();
        Piece br{{}, color};
        br.lineBreak = true;
        pieces.push_back(br);
      } else if (cp == ' ') {
        word.text += ' ';
        word.trailingSpace = true;
      } else if (isWide(cp) && neverStartsALine(cp) && !word.text.empty() && !word.trailingSpace) {
        // Ends the word before it, so a line never begins with it.
        word.text.append(bytes);
        openingPending = false;
        push();
      } else if (isWide(cp) && neverStartsALine(cp) && word.text.empty() && !pieces.empty() &&
                 !pieces.back().lineBreak && !pieces.back().trailingSpace) {
        // Joins the piece before it, for the same reason.
        pieces.back().text.append(bytes);
      } else if (isWide(cp)) {
        // An opening bracket waits in the word for the character it opens.
        if (!openingPending) push();
        word.text.append(bytes);
        openingPending = neverEndsALine(cp);
        if (!openingPending) push();
      } else {
        if (word.trailingSpace) push();
        word.text.append(bytes);
        openingPending = false;
      }
    }
    push();
  }
  return pieces;
}

}  // namespace

TextBlock layoutText(std::string_view markup, Color baseColor, const TextBox& box, TextMeasurer& measurer) {
  std::vector<Piece> pieces = splitPieces(parseMarkup(markup), baseColor);
  TextBlock block;
  float size = box.fontPixels;
  for (int attempt = 0; attempt < 24; ++attempt) {
    TextStyle style{size, box.face, box.language};
    for (auto& p : pieces) {
      if (p.lineBreak) continue;
      p.width = measurer.measure(p.text, style);
      std::size_t stripped = p.text.find_last_not_of(' ');
      p.spaceWidth = stripped == std::string::npos
                         ? p.width
                         : p.width - measurer.measure(std::string_view(p.text).substr(0, stripped + 1), style);
    }
    block = TextBlock{};
    block.style = style;
    block.lineHeight = measurer.lineHeight(style);
    std::vector<std::vector<const Piece*>> lines(1);
    float x = 0;
    bool tooWide = false;
    for (const auto& p : pieces) {
      if (p.lineBreak) {
        lines.emplace_back();
        x = 0;
        continue;
      }
      if (box.wrap && x > 0 && x + p.width - p.spaceWidth > box.width) {
        lines.emplace_back();
        x = 0;
      }
      lines.back().push_back(&p);
      x += p.width;
      if (x - p.spaceWidth > box.width + 0.5f) tooWide = true;
    }
    float totalHeight = block.lineHeight * static_cast<float>(lines.size());
    bool fits = !tooWide && totalHeight <= box.height + 0.5f;
    bool canShrink = box.minFontPixels > 0 && size > box.minFontPixels;
    if (!fits && canShrink) {
      size = std::max(box.minFontPixels, size * 0.92f);
      continue;
    }
    float top = box.vAlign == VAlign::Top      ? 0
                : box.vAlign == VAlign::Bottom ? box.height - totalHeight
                                               : (box.height - totalHeight) * 0.5f;
    for (std::size_t li = 0; li < lines.size(); ++li) {
      PlacedLine line;
      line.y = top + block.lineHeight * static_cast<float>(li);
      float lx = 0;
      for (std::size_t k = 0; k < lines[li].size(); ++k) {
        const Piece& p = *lines[li][k];
        bool last = k + 1 == lines[li].size();
        std::string text = last ? p.text.substr(0, p.text.find_last_not_of(' ') + 1) : p.text;
        float w = last ? p.width - p.spaceWidth : p.width;
        if (!line.runs.empty() && line.runs.back().color == p.color)
          line.runs.back().text += text;
        else
          line.runs.push_back({text, p.color, lx});
        lx += w;
      }
      line.width = lx;
      float shift = box.hAlign == HAlign::Left    ? 0
                    : box.hAlign == HAlign::Right ? box.width - lx
                                                  : (box.width - lx) * 0.5f;
      for (auto& r : line.runs) r.x += shift;
      block.lines.push_back(std::move(line));
    }
    break;
  }
  return block;
}

float ApproximateTextMeasurer::measure(std::string_view utf8, const TextStyle& style) {
  float width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = nextCodePoint(utf8, i);
    width += style.size * (isWide(cp) ? 1.0f : 0.56f);
  }
  return width;
}

}  // namespace platform
