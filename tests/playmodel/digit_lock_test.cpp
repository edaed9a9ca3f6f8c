// Digit first: what each press on the keypad does to the lock, and what a
// touched cell takes from the locked key.

#include <gtest/gtest.h>

#include "play_model_fixture.h"
#include "playmodel/digit_lock.h"
#include "playmodel/entry.h"

using namespace testing_support;

namespace {

// The tables here drive pressKey and enterLockedKey. The first table gives the lock before a
// press, the key and how long it was held, and compares the lock and flag that come back. The
// second applies a lock to one cell of a fresh play model, then reads the board, the undo history
// and the returned effects, so each row is independent of the others.
constexpr LockedKey kNone{};
constexpr LockedKey kDigit5{true, KeyRow::Digits, 5};
constexpr LockedKey kDigit7{true, KeyRow::Digits, 7};
constexpr LockedKey kMark5{true, KeyRow::PencilMarks, 5};

TEST(DigitFirst, EachPressOnTheKeypadLocksUnlocksOrMovesTheLock) {
  // The flag in the outcome is true in just the rows where the lock changes. Press length decides
  // only while nothing is locked: with digit 5 locked, a long and a short press on 5 both unlock,
  // and on 7 both move the lock.
  const struct {
    const char* what;
    LockedKey before;
    KeyRow row;
    std::int32_t digit;
    bool longPress;
    KeyPressOutcome after;
  } cases[] = {
      {"a long press locks its digit key", kNone, KeyRow::Digits, 5, true, {kDigit5, true}},
      {"a long press locks its pencil key", kNone, KeyRow::PencilMarks, 5, true, {kMark5, true}},
      {"a short press with nothing locked is an ordinary press", kNone, KeyRow::Digits, 5, false, {kNone, false}},
      {"a long press on the locked key unlocks it", kDigit5, KeyRow::Digits, 5, true, {kNone, true}},
      {"a short press on the locked key unlocks it", kDigit5, KeyRow::Digits, 5, false, {kNone, true}},
      {"a long press on another digit moves the lock", kDigit5, KeyRow::Digits, 7, true, {kDigit7, true}},
      {"a short press on another digit moves the lock", kDigit5, KeyRow::Digits, 7, false, {kDigit7, true}},
      {"the same digit on the other row is another key", kDigit5, KeyRow::PencilMarks, 5, false, {kMark5, true}},
      {"and back", kMark5, KeyRow::Digits, 5, true, {kDigit5, true}},
      {"no digit changes nothing", kDigit5, KeyRow::Digits, 0, true, {kDigit5, false}},
      {"past 9 changes nothing", kNone, KeyRow::PencilMarks, 10, true, {kNone, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pressKey(c.before, c.row, c.digit, c.longPress), c.after);
  }
}

TEST(DigitFirst, ATouchedCellTakesTheLockedKeyByTheKeypadsRules) {
  const struct {
    const char* what;
    LockedKey lock;
    bool autoMarks;
    CoupleCase at;
    std::int32_t valueAfter;
    std::uint32_t marksAfter;
    std::size_t steps;
  } cases[] = {
      {"the locked digit is written", kDigit5, false, kCellB, 5, 0x10, 1},
      {"the locked pencil key toggles its mark", kMark5, false, kCellB, 0, 0x00, 1},
      {"a given refuses, as the keypad's digit", kDigit5, false, kGivenCell, 1, 0, 0},
      {"nothing locked: nothing", kNone, false, kCellB, 0, 0x10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayModel m = playModel();
    // Mark d is bit d - 1, so 0x10 is mark 5: locked pencil key 5 clears it to 0x00, while a
    // written 5 leaves it stored beneath the digit.
    m.Board[kCellB].suppositions = 0x10;
    m.Board[kCellB].affichage = 1;
    PlayEffects effects = enterLockedKey(m, c.at, c.lock, c.autoMarks);
    EXPECT_EQ(m.Board[c.at].value, c.valueAfter);
    EXPECT_EQ(m.Board[c.at].suppositions, c.marksAfter);
    EXPECT_EQ(m.UndoList.size(), c.steps);
    // Judging goes with recording: a refused or empty touch leaves no step and asks for no
    // judging.
    EXPECT_EQ(effects.judge, c.steps > 0);
  }

  // With AutoMarks the locked digit clears the marks it blocks, in its step.
  for (bool autoMarks : {false, true}) {
    SCOPED_TRACE(autoMarks ? "with AutoMarks" : "without");
    PlayModel m = playModel();
    // Same y as kCellB, so a 5 written there blocks mark 5 here.
    const CoupleCase sameRow{0, kCellB.y};
    m.Board[sameRow].suppositions = 0x10;
    enterLockedKey(m, kCellB, kDigit5, autoMarks);
    EXPECT_EQ(m.Board[sameRow].suppositions, autoMarks ? 0u : 0x10u);
    ASSERT_EQ(m.UndoList.size(), 1u);
    // Two snapshots in one step, the written cell and the cleared one, so a single undo covers
    // both.
    EXPECT_EQ(m.UndoList.back().size(), autoMarks ? 2u : 1u);
  }
}

}  // namespace
