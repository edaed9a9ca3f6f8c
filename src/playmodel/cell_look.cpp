#include "playmodel/cell_look.h"

#include "rules/board_facts.h"

BlockLines blockLines(std::int32_t x, std::int32_t y) { return {y % 3 == 0, x % 3 == 0, y % 3 == 2, x % 3 == 2}; }

std::string pencilMarkText(const CaseClass& cell, std::int32_t digit) {
  std::uint32_t bit = digitBit(digit);
  if (!(cell.suppositions & bit)) return "";
  if (cell.suppositionsRED & bit) return "<color=red>" + std::to_string(digit) + "</Color>";
  return std::to_string(digit);
}

PencilMarkLook pencilMarkLook(const CaseClass& cell, std::int32_t digit, const CellAssist& assist) {
  const std::uint32_t bit = digitBit(digit);
  PencilMarkLook look{pencilMarkText(cell, digit)};
  if (look.text.empty()) return look;
  look.bold = (assist.focusMarks & bit) != 0;
  look.underlined = (assist.underlinedMarks & bit) != 0;
  // A red mark stays red; the digit in focus takes its own colour otherwise.
  if (look.bold && !(cell.suppositionsRED & bit))
    look.text = std::string("<color=") + kFocusMarkColour + ">" + std::to_string(digit) + "</color>";
  return look;
}
