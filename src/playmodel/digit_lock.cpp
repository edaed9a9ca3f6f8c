/*
 * Decides how a key press moves the lock, and hands a touched cell to the keypad's own entry
 * functions.
 */
#include "playmodel/digit_lock.h"

#include "playmodel/auto_marks.h"
#include "playmodel/entry.h"
#include "rules/board_facts.h"

KeyPressOutcome pressKey(LockedKey lock, KeyRow row, std::int32_t digit, bool longPress) {
  if (!isDigit(digit)) return {lock, false};
  if (!lock.locked && !longPress) return {lock, false};
  // Tested before the move below, which would lock the same key again and never release it.
  if (lock.is(row, digit)) return {LockedKey{}, true};
  return {LockedKey{true, row, digit}, true};
}

PlayEffects enterLockedKey(PlayModel& model, CoupleCase at, const LockedKey& lock, bool autoMarks) {
  if (!lock.locked) return {};
  if (lock.row == KeyRow::Digits) return placeDigit(model, at, lock.digit, autoMarks);
  return togglePencilMark(model, at, lock.digit);
}
