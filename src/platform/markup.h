#pragma once
// Label mark-up: "<color=red>7</color>" colours a run. Tags in any letter
// case; colours by name or as #RRGGBB / #RRGGBBAA, optionally quoted; tags
// nest. Anything that is not a well-formed colour tag stays as text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace platform {

struct TextRun {
  std::string text;
  std::optional<Color> color;  // nullopt: the label's own colour
  friend bool operator==(const TextRun& a, const TextRun& b) { return a.text == b.text && a.color == b.color; }
};

std::vector<TextRun> parseMarkup(std::string_view text);

// The text without its tags.
std::string stripMarkup(std::string_view text);

}  // namespace platform
