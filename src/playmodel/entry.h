#pragma once
// The keypad's entries on one cell: a digit, a pencil mark, the eraser. Each
// records one undo step before the cell changes; givens refuse every entry
// and leave no step.

#include "playmodel/play_model.h"

// A cell that takes entries: on the board and not a given.
bool takesEntry(const PlayModel& model, CoupleCase at);

// The digit (1 to 9) is shown in the normal colour; the pencil marks stay
// under it. The same digit again still records a step.
PlayEffects enterDigit(PlayModel& model, CoupleCase at, std::int32_t digit);

// What enterDigit does to the cell once its step is recorded: the digit shown
// in the normal colour. The caller has checked the digit and the cell.
void writeDigit(PlayModel& model, CoupleCase at, std::int32_t digit);

// The pencil mark of the digit (1 to 9) is toggled. What the cell shows does
// not change: under a digit the mark stays hidden until the digit is erased.
PlayEffects togglePencilMark(PlayModel& model, CoupleCase at, std::int32_t digit);

// A cell showing a digit loses it and shows its pencil marks again; a cell
// showing pencil marks loses them. Clearing both takes two presses. A cell
// with neither changes nothing.
PlayEffects erase(PlayModel& model, CoupleCase at);
