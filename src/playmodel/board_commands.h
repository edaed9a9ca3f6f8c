#pragma once
// The board-wide commands: clearing every pencil mark, removing the red ones,
// putting the grid back to its givens, and emptying it. The two clearings
// are one grouped undo step (none when nothing changed); reset and clear
// leave the history to the caller.

#include "playmodel/play_model.h"

// CleanAssumptions: every pencil mark of the grid goes, the red ones with them.
PlayEffects clearPencilMarks(PlayModel& model);

// CleanSuppositions: every pencil mark a placed digit contradicts goes (any
// digit of the cell's red mask, pencilled or not); the others stay.
PlayEffects removeRedPencilMarks(PlayModel& model);

// ResetGrid: every cell of the grid proper back to its start, in order: no
// digit but a given's own, no pencil mark, no red mark, no error, the colour
// of its rank, pencil marks shown where no digit is.
PlayEffects resetGrid(PlayModel& model);

// ClearGrid: every playable cell of the whole board emptied, givens too; the
// ranks, colours, error flags and red marks stay. Every cell is redrawn.
PlayEffects clearGrid(PlayModel& model);
