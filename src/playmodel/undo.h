#pragma once
// The undo history: one-cell steps with a bound, grouped steps for the
// commands that change many cells, and undo, which writes the newest step
// back.

#include "playmodel/play_model.h"

// UndoAdd: a one-cell step holding the cell at `at` as it is now. Past the
// bound the oldest step goes (one step only). The first step of an empty
// history shows the captions again. A position off the board records nothing.
PlayEffects UndoAdd(PlayModel& model, CoupleCase at);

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
