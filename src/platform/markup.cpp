#include "platform/markup.h"

#include <cctype>

namespace platform {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::vector<TextRun> parseMarkup(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    std::optional<Color> color;
    if (!stack.empty()) color = stack.back();
    if (!runs.empty() && runs.back().color == color)
      runs.back().text += current;
    else
      runs.push_back({current, color});
    current.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      std::string_view rest = text.substr(i);
      std::size_t close = rest.find('>');
      if (close != std::string_view::npos) {
        std::string_view tag = rest.substr(0, close + 1);
        if (startsWithNoCase(tag, "<color=")) {
          std::string_view value = tag.substr(7, tag.size() - 8);
          if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
          if (auto color = parseColor(value)) {
            flush();
            stack.push_back(*color);
            i += tag.size();
            continue;
          }
        } else if (startsWithNoCase(tag, "</color>") && tag.size() == 8) {
          flush();
          if (!stack.empty()) stack.pop_back();
          i += tag.size();
          continue;
        }
      }
    }
    current.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

std::string stripMarkup(std::string_view text) {
  std::string plain;
  for (const auto& run : parseMarkup(text)) plain += run.text;
  return plain;
}

}  // namespace platform
