// The daily bonus: the streak, the coins of each line, the refund of spent
// coins and the box's text, then the same check against the store over
// consecutive days, a gap and a clock set back.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "platform/preferences.h"
#include "progress/daily_bonus.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

const BonusTexts kTexts{"Daily bonus", "Two days in a row", " coins", "Refund", "Total"};

TEST(DailyBonus, StreakAmountsAndRefunds) {
  struct Case {
    const char* what;
    std::int32_t days, streakBefore, bonusDay, spent, rate;
    std::int32_t streak;
    bool shown;
    std::int32_t daily, refund, total;
    bool refundLine;
  };
  const Case cases[] = {
      {"the same day changes nothing", 0, 3, 1, 7, 50, 3, false, 0, 0, 0, false},
      {"the next day starts a streak", 1, 0, 1, 0, 50, 1, true, 1, 0, 1, false},
      {"a streak of two doubles the bonus", 1, 1, 3, 0, 50, 2, true, 6, 0, 6, false},
      {"a long streak keeps the double", 1, 9, 3, 0, 50, 10, true, 6, 0, 6, false},
      {"a gap ends the streak", 2, 9, 3, 0, 50, 0, true, 3, 0, 3, false},
      {"a clock set back ends the streak and shows nothing", -1, 9, 3, 7, 50, 0, false, 0, 0, 0, false},
      {"half the spent coins the next day", 1, 0, 1, 7, 50, 1, true, 1, 3, 4, true},
      {"four fifths of that after a gap", 5, 4, 1, 7, 50, 0, true, 1, 2, 3, true},
      {"a refund can round to nothing", 2, 0, 1, 1, 50, 0, true, 1, 0, 1, true},
      {"no bonus and nothing spent", 1, 0, 0, 0, 50, 1, true, 0, 0, 0, false},
      {"negative spending truncates toward zero", 1, 0, 1, -7, 50, 1, true, 1, -3, -2, true},
      {"negative spending after a gap", 3, 0, 1, -7, 50, 0, true, 1, -2, -1, true},
      {"a refund cancelling the bonus leaves no total", 1, 0, 1, -2, 50, 1, true, 1, -1, 0, true},
      {"a streak at its top stays there", 1, kMax, 2, 0, 50, kMax, true, 4, 0, 4, false},
      {"a huge bonus stays in range when doubled", 1, 5, kMax, 0, 50, 6, true, kMax, 0, kMax, false},
      {"a huge refund stays in range", 1, 0, 1, kMax, kMax, 1, true, 1, kMax, kMax, true},
      {"a huge refund after a gap stays in range", 2, 0, 1, kMax, kMax, 0, true, 1, kMax, kMax, true},
      {"a huge negative refund stays in range", 1, 0, kMin, kMin, kMax, 1, true, kMin, kMin, kMin, true},
      {"a bonus doubled to the lowest", 1, 1, -1073741824, 0, 50, 2, true, kMin, 0, kMin, false},
      {"the remote bounds doubled", 1, 1, -1000000, 0, 50, 2, true, -2000000, 0, -2000000, false},
      {"ten times the spent coins at the highest rate", 1, 0, 1000000, 7, 1000, 1, true, 1000000, 70, 1000070, true},
      {"four fifths of that after a gap", 2, 0, 1000000, 7, 1000, 0, true, 1000000, 56, 1000056, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DailyBonus b = computeDailyBonus(c.days, c.streakBefore, c.bonusDay, c.spent, c.rate, kTexts);
    EXPECT_EQ(b.days, c.days);
    EXPECT_EQ(b.streak, c.streak);
    EXPECT_EQ(b.shown, c.shown);
    EXPECT_EQ(b.daily, c.daily);
    EXPECT_EQ(b.refund, c.refund);
    EXPECT_EQ(b.total, c.total);
    EXPECT_EQ(b.refundLine, c.refundLine);
    if (!c.shown) {
      EXPECT_EQ(b.text, "");
    }
  }
}

TEST(DailyBonus, TheBoxTextCarriesEachLineWithItsColours) {
  struct Case {
    const char* what;
    std::int32_t days, streakBefore, bonusDay, spent;
    const char* text;
  };
  const Case cases[] = {
      {"a first day of the streak", 1, 0, 1, 0,
       "\n<color=#E27A4C>Daily bonus: 1 coins</color>\n<color=#ffffff>Total 1 coins </color> "},
      {"two days in a row", 1, 1, 5, 0,
       "\n<color=#E27A4C>Two days in a row: 10 coins</color>\n<color=#ffffff>Total 10 coins </color> "},
      {"with a refund", 1, 0, 1, 7,
       "\n<color=#E27A4C>Daily bonus: 1 coins</color>\n<color=#E27A4C>Refund 3  coins</color>"
       "\n<color=#ffffff>Total 4 coins </color> "},
      {"nothing to add", 1, 0, 0, 0, "\n<color=#E27A4C>Daily bonus: 0 coins</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(computeDailyBonus(c.days, c.streakBefore, c.bonusDay, c.spent, 50, kTexts).text, c.text);
  }
}

// The store after one check on `now`, and what the check gave.
struct Check {
  platform::LocalDateTime now;
  std::int32_t streak;  // "NombreDeJoursDAffilee" afterwards
  bool shown;
  std::int32_t total;
};

TEST(DailyBonus, TheStoreOverConsecutiveDaysAGapAndAClockSetBack) {
  platform::MemoryPreferenceStore prefs;
  prefs.setInt("Bonus_Day", 4);
  prefs.setInt("Coins", 100);
  const Check checks[] = {
      {{2026, 3, 9, 20, 0, 0}, 0, false, 0},  // the first check on a device gives nothing
      {{2026, 3, 9, 23, 0, 0}, 0, false, 0},  // the same day again
      {{2026, 3, 10, 7, 0, 0}, 1, true, 4},   // the next day
      {{2026, 3, 11, 7, 0, 0}, 2, true, 8},   // two days in a row: double
      {{2026, 3, 12, 23, 0, 0}, 3, true, 8},  // and on
      {{2026, 3, 15, 9, 0, 0}, 0, true, 4},   // a gap starts again
      {{2026, 3, 16, 9, 0, 0}, 1, true, 4},   // and the streak grows again
      {{2026, 3, 14, 9, 0, 0}, 0, false, 0},  // the clock set back two days
      {{2026, 3, 15, 9, 0, 0}, 1, true, 4},   // counted from the date written then
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(platform::formatDateTime(c.now));
    DailyBonus b = applyDailyBonus(prefs, c.now, kTexts);
    EXPECT_EQ(b.shown, c.shown);
    EXPECT_EQ(b.total, c.total);
    EXPECT_EQ(prefs.getInt("NombreDeJoursDAffilee", 0), c.streak);
    EXPECT_EQ(prefs.getString("DateDernierLancement", ""), platform::formatDate(c.now));
    // The balance is the coin display's to change.
    EXPECT_EQ(prefs.getInt("Coins", 0), 100);
  }
}

TEST(DailyBonus, TheRefundClearsTheSpentCoinsOnlyWhenItIsGiven) {
  platform::MemoryPreferenceStore prefs;
  prefs.setString("DateDernierLancement", "2026-03-09");
  prefs.setInt("NombreDeJoursDAffilee", 6);
  prefs.setInt("Bonus_Day", 1);
  prefs.setInt("CoinsSpent", 7);

  // The same day: no box, and only the date is written.
  std::map<std::string, platform::MemoryPreferenceStore::Value> before = prefs.values();
  DailyBonus same = applyDailyBonus(prefs, {2026, 3, 9, 23, 0, 0}, kTexts);
  EXPECT_FALSE(same.shown);
  EXPECT_EQ(prefs.values(), before);

  // The next day, at the rate a store without one gets: half of 7.
  DailyBonus next = applyDailyBonus(prefs, {2026, 3, 10, 8, 0, 0}, kTexts);
  EXPECT_TRUE(next.refundLine);
  EXPECT_EQ(next.refund, 3);
  EXPECT_EQ(next.daily, 2);
  EXPECT_EQ(next.total, 5);
  EXPECT_EQ(prefs.getInt("CoinsSpent", -1), 0);

  // After a gap, at the stored rate.
  prefs.setInt("CoinsSpent", 10);
  prefs.setInt("Bonus_RefundRate", 100);
  DailyBonus gap = applyDailyBonus(prefs, {2026, 3, 14, 8, 0, 0}, kTexts);
  EXPECT_EQ(gap.refund, 8);
  EXPECT_EQ(gap.total, 9);
  EXPECT_EQ(prefs.getInt("CoinsSpent", -1), 0);

  // A clock set back gives nothing back and keeps what was spent.
  prefs.setInt("CoinsSpent", 10);
  DailyBonus back = applyDailyBonus(prefs, {2026, 3, 12, 8, 0, 0}, kTexts);
  EXPECT_FALSE(back.refundLine);
  EXPECT_EQ(prefs.getInt("CoinsSpent", -1), 10);
}

}  // namespace
