#pragma once
// The hint: no reasoning at play time. Every grid file ranks the cells to
// find in the order its generator solved them, and the hint reveals the
// empty one of lowest rank (caseARemplirDePlusPetitRang), its stored solution
// drawn in the hint's green (kCouleurConseil).

#include "playmodel/play_model.h"
#include "rules/simplify.h"

// Records the undo step of the selected cell as it is before the hint (with
// the cursor free the selection is on `target` by then, so one undo empties
// the hinted cell again), then writes the stored solution of `target` and
// shows the digit instead of the pencil marks, which stay stored. The rank is
// kept, so the cell then behaves as a digit the player typed. The board is
// not judged: a hint that fills the last cell is found finished by the next
// check. A target off the board changes nothing.
PlayEffects writeHint(PlayModel& model, CoupleCase target, CoupleCase selected);
