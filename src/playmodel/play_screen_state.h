#pragma once
// The play screen's own state, apart from the game state (the board and its
// history) and from the widgets: what undo does not restore.

#include <cstdint>
#include <string>
#include <vector>

#include "board/case_class.h"
#include "playmodel/digit_lock.h"

struct PlayScreenState {
  // The selected cell, and whether the tutorial holds it where it is.
  CoupleCase Selected{0, 0};
  bool curseurBloque = false;
  // The last digit or pencil-mark key pressed since the selection moved or
  // the eraser was pressed, 0 for none: the same-digit assist's digit while
  // the selected cell shows none.
  std::int32_t lastDigitKey = 0;

  // The last hold reported by a cell widget ("CaseMaintenue"), and how many
  // came. A hold acts like a press; it is kept so that it can be seen.
  CoupleCase lastHeldCell{-1, -1};
  std::int32_t holdCount = 0;

  // The key a long press locked (the DigitFirst option), and the key whose
  // long press is still held down: its release is no press of its own.
  LockedKey lockedKey;
  LockedKey heldKey;

  // The tutorial: the step on display, the cells the self-filling board has
  // still to reveal, the frames counted by the step animations, the name the
  // step reports, the last digit typed (kNoDigitYet before any, kDigitJudged
  // once judged) and the digit the step waits for.
  static constexpr std::int32_t kNoDigitYet = -2;
  static constexpr std::int32_t kDigitJudged = -1;
  std::int32_t DidacticielCompteurDEtapes = 0;
  std::vector<CoupleCase> ListeDesCases;
  std::int32_t counter = 0;
  std::string tutoStep;
  std::int32_t dernierChiffreAppuye = kNoDigitYet;
  std::int32_t toucheAttendue = -1;

  // The grid panel may scroll (a screen wider than 9:16).
  bool ScrollRectActif = false;
};
