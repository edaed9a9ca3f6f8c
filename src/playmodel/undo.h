#pragma once
// The undo history: one-cell steps with a bound, grouped steps for the
// commands that change many cells, and undo, which writes the newest step
// back.

#include <vector>

#include "playmodel/play_model.h"

// UndoAdd: a one-cell step holding the cell at `at` as it is now. Past the
// bound the oldest step goes (one step only). The first step of an empty
// history shows the captions again. A position off the board records nothing.
PlayEffects UndoAdd(PlayModel& model, CoupleCase at);

// UndoAddCells: one step holding the cells at `cells` as they are now, in
// that order, under the same bound and caption rule as UndoAdd: an entry that
// changes a few cells at once (a digit and the pencil marks it clears). Undo
// writes them back in that order, so the selection ends on the last. Positions
// off the board are left out; nothing is recorded when none is left.
PlayEffects UndoAddCells(PlayModel& model, const std::vector<CoupleCase>& cells);

// A grouped step: begun empty, a snapshot added per cell just before the
// cell changes, then appended as one step, without a caption event or a
// bound check.
void UndoAddSeveralInit(PlayModel& model);
void UndoAddSeveralAdd(PlayModel& model, CoupleCase at);
void UndoAddSeveralEnd(PlayModel& model);

// AppuisBoutonUndo: the newest step's snapshots are written back in the order
// they were taken, the selection moving onto each restored cell; with the
// cursor locked the selection stays and each snapshot goes into the selected
// cell. The colour comes again from the rank, the display mode from the
// digit. The board is judged again even when the history was empty.
PlayEffects undoLastStep(PlayModel& model, CoupleCase& selected, bool cursorLocked);
