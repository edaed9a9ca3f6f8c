#pragma once
// What a cell widget shows of its cell, in values: the block lines by the
// cell's place and the texts of its pencil-mark labels.

#include <cstdint>
#include <string>

#include "base/color.h"
#include "board/case_class.h"
#include "playmodel/board_assists.h"

struct BlockLines {
  bool top = false, left = false, bottom = false, right = false;
  friend bool operator==(const BlockLines&, const BlockLines&) = default;
};

// A block's edge runs along the cells of its first and last row and column.
BlockLines blockLines(std::int32_t x, std::int32_t y);

// The label of pencil mark `digit` (1 to 9): empty when it is not pencilled,
// the digit, or the digit in red where a placed digit contradicts it.
std::string pencilMarkText(const CaseClass& cell, std::int32_t digit);

// The colour of a pencil mark of the digit in focus, when it is not red.
inline constexpr const char* kFocusMarkColour = "#1A56DB";

// The backgrounds the assists give a cell in place of its white one: a cell
// of the selection's area, and a cell showing the digit in focus (which wins).
// The blocking highlights and the cursor lie over them.
inline constexpr base::Color kAreaTint{0xE4, 0xE9, 0xF2, 0xFF};
inline constexpr base::Color kSameDigitTint{0xCB, 0xEB, 0xD6, 0xFF};

// A pencil-mark label as the assists draw it: its text (as pencilMarkText,
// or the digit in focus in its own colour), drawn bold when it is the digit
// in focus, with a line under it when it is a red mark of steady errors.
struct PencilMarkLook {
  std::string text;
  bool bold = false;
  bool underlined = false;
  friend bool operator==(const PencilMarkLook&, const PencilMarkLook&) = default;
};
PencilMarkLook pencilMarkLook(const CaseClass& cell, std::int32_t digit, const CellAssist& assist);
