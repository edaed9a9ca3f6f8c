#pragma once
// The game state of the grid being played, as the play screen holds it: the
// board and its undo history. The operations on it (entry, undo, the record
// conversion) change it and say what the screen has to do about the change;
// they know no widget.

#include <cstdint>
#include <deque>
#include <vector>

#include "board/board.h"

// One cell as it was just before a change; a step of the undo history is a
// list of them.
struct UndoClass {
  std::int32_t posX = 0;
  std::int32_t posY = 0;
  std::uint32_t suppositions = 0;
  std::int32_t valeur = 0;
  friend bool operator==(const UndoClass&, const UndoClass&) = default;
};

using UndoStep = std::vector<UndoClass>;

struct PlayModel : GameBoard {
  // Undo history, oldest step first.
  std::deque<UndoStep> UndoList;
  // The bound that one-cell pushes keep the history to.
  std::int32_t undoListSize = 100;
  // The step a grouped push is assembling.
  UndoStep undosList;
};

// What a change asks of the screen.
struct PlayEffects {
  // Cells whose look changed: marked for redraw, drawn at the next frame.
  std::vector<CoupleCase> redraw;
  // The keypad's captions show again ("ALL").
  bool captions = false;
  // The board is judged again: error flags, red pencil marks, completion.
  bool judge = false;

  PlayEffects& operator+=(const PlayEffects& other) {
    redraw.insert(redraw.end(), other.redraw.begin(), other.redraw.end());
    captions = captions || other.captions;
    judge = judge || other.judge;
    return *this;
  }
  friend bool operator==(const PlayEffects&, const PlayEffects&) = default;
};
