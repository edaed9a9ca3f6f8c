#pragma once
// What a cell widget shows of its cell, in values: the block lines by the
// cell's place and the texts of its pencil-mark labels.

#include <cstdint>
#include <string>

#include "board/case_class.h"

struct BlockLines {
  bool top = false, left = false, bottom = false, right = false;
  friend bool operator==(const BlockLines&, const BlockLines&) = default;
};

// A block's edge runs along the cells of its first and last row and column.
BlockLines blockLines(std::int32_t x, std::int32_t y);

// The label of pencil mark `digit` (1 to 9): empty when it is not pencilled,
// the digit, or the digit in red where a placed digit contradicts it.
std::string pencilMarkText(const CaseClass& cell, std::int32_t digit);
