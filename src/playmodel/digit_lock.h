#pragma once
// Digit first (the DigitFirst option): a long press on a digit key or on a
// pencil key locks it, and each cell the player then touches takes that
// digit, or has that pencil mark set or cleared, by the keypad's own entry
// rules. The lock is the screen's, not the game's: undo leaves it as it is.

#include <cstdint>

#include "playmodel/play_model.h"

// The keypad's two rows.
enum class KeyRow : std::int32_t { Digits, PencilMarks };

struct LockedKey {
  bool locked = false;
  KeyRow row = KeyRow::Digits;
  std::int32_t digit = 0;  // 1 to 9 while locked
  bool is(KeyRow r, std::int32_t d) const { return locked && row == r && digit == d; }
  friend bool operator==(const LockedKey&, const LockedKey&) = default;
};

// What a press on a key does to the lock, and whether the lock took the press:
// a press it takes enters nothing in the selected cell.
struct KeyPressOutcome {
  LockedKey lock;
  bool taken = false;
  friend bool operator==(const KeyPressOutcome&, const KeyPressOutcome&) = default;
};

// A long press locks its key; on the locked key it unlocks it, and on another
// key the lock moves there. A short press while no key is locked is the
// keypad's ordinary press (not taken). While a key is locked, a short press
// on it unlocks it and a short press on another key moves the lock there: the
// keypad chooses what the touched cells take, and no press of it writes into
// the selected cell. A key that is no digit 1 to 9 changes nothing and is not
// taken.
KeyPressOutcome pressKey(LockedKey lock, KeyRow row, std::int32_t digit, bool longPress);

// What a touched cell takes from the locked key: its digit (placeDigit, so
// the AutoMarks option clears marks as the keypad's digit does), or its pencil
// mark toggled. Nothing when no key is locked; a given refuses as it refuses
// the keypad.
PlayEffects enterLockedKey(PlayModel& model, CoupleCase at, const LockedKey& lock, bool autoMarks);
