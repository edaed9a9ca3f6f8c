#pragma once
// The pencil marks the game writes for the player when the AutoMarks option
// is on: the fill that pencils every cell's candidates, and the marks a placed
// digit takes away from the cells it blocks. Each is one undo step.

#include <cstdint>
#include <vector>

#include "playmodel/play_model.h"

// Every empty playable cell of the grid proper gets its candidates (the digits
// no cell of its row, column or block holds, ListPossibilities) as its pencil
// marks, in place of the marks it had, so the board's judgement (asked for)
// finds none of them red. One undo step
// holds the cells whose marks change, column by column, under the bound and
// caption rule of a one-cell step; nothing is recorded when no cell changes.
PlayEffects fillCandidateMarks(PlayModel& model);

// Whether `digit` at `at` would repeat a digit of a cell sharing its row,
// column or block.
bool makesDuplicate(const GameBoard& board, CoupleCase at, std::int32_t digit);

// The cells whose pencil mark of `digit` goes when the digit is placed at
// `at`: those sharing its row, column or block that take entries and hold
// that mark (shown, or kept under a digit), in the order of
// EnumereLesCasesConnectees. None when the digit is no digit, when `at` takes
// no entry, or when the digit would make a duplicate: that mistake stays for
// the player to see, marks and all.
std::vector<CoupleCase> marksClearedBy(const GameBoard& board, CoupleCase at, std::int32_t digit);

// enterDigit with the marks of marksClearedBy taken away, as one undo step:
// the cleared cells first, the digit's cell last, so that undo puts the marks
// back and leaves the selection on the digit's cell. With no mark to clear,
// the very step enterDigit records. A given refuses it and nothing changes.
PlayEffects enterDigitClearingMarks(PlayModel& model, CoupleCase at, std::int32_t digit);

// A digit from the keypad: enterDigitClearingMarks with the option on,
// enterDigit without it.
PlayEffects placeDigit(PlayModel& model, CoupleCase at, std::int32_t digit, bool autoMarks);
