#pragma once
// The assists that change what the board shows, decided in values: which
// cells the selection tints, which copies of the digit in focus are marked,
// which digits and pencil marks are underlined as errors, and how many of
// each digit are still to place. The play screen draws what these say; with
// every assist off they say nothing, and the board is drawn as it always was.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

// The player's choice of assists, as the play screen reads it from the
// options.
struct BoardAssists {
  bool highlightArea = false;  // the selected cell's row, column and block are tinted
  bool sameDigit = false;      // the digit in focus is marked everywhere, pencil marks too
  bool steadyErrors = false;   // errors stay red and underlined instead of blinking
  friend bool operator==(const BoardAssists&, const BoardAssists&) = default;
};

// What one cell shows beyond its digit, its pencil marks and the cursor.
struct CellAssist {
  bool areaTint = false;   // shares a row, a column or a block with the selected cell
  bool sameDigit = false;  // another cell than the selected one, showing the digit in focus
  bool redDigit = false;   // its digit is drawn in the error colour, without blinking
  bool underlinedDigit = false;
  std::uint32_t focusMarks = 0;       // the shown pencil mark of the digit in focus (its bit)
  std::uint32_t underlinedMarks = 0;  // the shown red pencil marks
  friend bool operator==(const CellAssist&, const CellAssist&) = default;
};

// The assists of every cell of a board, indexed as the board is.
class BoardLook {
 public:
  BoardLook() = default;
  BoardLook(std::int32_t extentX, std::int32_t extentY);
  std::int32_t extentX() const { return extentX_; }
  std::int32_t extentY() const { return extentY_; }
  // A cell off the board shows nothing more.
  const CellAssist& at(std::int32_t x, std::int32_t y) const;
  CellAssist& cell(std::int32_t x, std::int32_t y);
  friend bool operator==(const BoardLook&, const BoardLook&) = default;

 private:
  std::int32_t extentX_ = 0;
  std::int32_t extentY_ = 0;
  std::vector<CellAssist> cells_;
};

// The digit the same-digit assist marks: the selected cell's, when it shows
// one; otherwise the last digit or pencil-mark key pressed on this cell
// (`lastKey`, 0 for none); 0 when there is neither.
std::int32_t digitInFocus(const GameBoard& board, CoupleCase selected, std::int32_t lastKey);

// Whether two cells of the grid proper share a row, a column or a block.
bool sharesArea(CoupleCase a, CoupleCase b);

// Each cell's assists. Only playable cells of the grid proper show any.
// `finishing`: the grid is complete and its congratulation is up; every cell
// then carries the error flag for the finishing blink, which is no error, so
// no digit turns red for it.
BoardLook boardLook(const GameBoard& board, CoupleCase selected, std::int32_t focus, const BoardAssists& assists,
                    bool finishing);

// Whether flagged digits blink: always, unless the errors are steady; the
// finishing blink stays.
bool errorsBlink(const BoardAssists& assists, bool finishing);

// The text of a cell's digit label: as the blinking has it while errors
// blink, its digit always while they are steady.
std::string digitLabel(const CaseClass& cell, float totalTime, bool blink);

// For each digit 1 to 9 (index 0 to 8), how many are still to place: 9 less
// the cells of the grid proper showing it, never below 0.
std::array<std::int32_t, 9> digitsLeft(const GameBoard& board);

// What a digit key shows of its count: the number left, and whether the key
// is dimmed, as it is once the digit is placed nine times (or more, with a
// duplicate). A dimmed key can still be pressed.
struct DigitKeyLook {
  std::string count;
  bool dimmed = false;
  friend bool operator==(const DigitKeyLook&, const DigitKeyLook&) = default;
};
DigitKeyLook digitKeyLook(std::int32_t left);
