#pragma once
// Judging the player's grid. The rule checks look at the digits alone:
// duplicates get the error flag (and blink), pencil marks contradicted by a
// placed digit turn red. The solution check compares with the stored
// solution, on request only. The completion check follows the Sudoku rule
// alone: a full grid without duplicates is finished even where it differs
// from the stored solution.
//
// Only cells of the grid proper of kind valeur are judged; a value that is no
// digit 1 to 9 counts as no digit.

#include <cstdint>
#include <string>

#include "board/board.h"

// Number of filled cells whose digit differs from the solution, or −1 when no
// cell holds a digit (givens count as digits). With highlight, every wrong
// digit is recoloured CouleurErreur and marked for redraw; no later check
// clears that colour, only a change of the cell does.
std::int32_t CheckErrors(GameBoard& board, bool highlight);

// Recomputes every error flag: a digit met twice in a row, a column or a
// block flags both copies, givens included. Flags change no widget and set
// no redraw mark: the blinking reads them directly.
void CheckIfErrors(GameBoard& board);

// Recomputes the red marks: each cell's suppositionsRED becomes the digits
// placed in its row, column and block. A cell whose red marks change is
// marked for redraw (and GridModified is set, so it is drawn at once). True
// when a red pencil mark is visible, that is on a cell showing its pencil
// marks.
bool CheckIndications(GameBoard& board);

// Error flags, then red marks. MainScene shows ButtonClean when this returns
// true and hides it otherwise.
bool CheckNumbers(GameBoard& board);

// Every judged cell holds a digit and none carries the error flag. A board
// with no cell to judge (never loaded) is not complete.
bool isGridComplete(const GameBoard& board);

struct GridFinishedCheck {
  bool boutonCleanVisible = false;  // what CheckNumbers found, for ButtonClean
  bool finished = false;
};

// CheckNumbers, then the completion test. A finished grid gets the error flag
// on every cell, so every digit blinks while the end-of-grid message is up.
// On finished, MainScene writes the whole seconds of the grid timer into
// TimeDisplay, pauses the timer and starts GridFinishedAction.
GridFinishedCheck CheckIfGridFinished(GameBoard& board);

// Flagged digits are hidden during the even half-seconds of screen time, so
// they blink with a period of about one second.
bool errorBlinkHidesDigits(float totalTime);

// What clignotteErreur writes into the cell's digit label (CaseVide_Value)
// every 0.5 s: its value in decimal, or nothing while a flagged digit is in
// its hidden half-second. MainScene applies it to every cell of the grid.
std::string digitLabelText(const CaseClass& cell, float totalTime);
