// Whole days between the date of the last bonus check and now.

#include <gtest/gtest.h>

#include <limits>

#include "platform/preferences.h"
#include "progress/new_day.h"

namespace {

using platform::LocalDateTime;

TEST(NewDay, CountsWholeDaysFromTheStoredMidnightTowardZero) {
  struct Case {
    const char* stored;
    LocalDateTime now;
    std::int32_t days;
  };
  const Case cases[] = {
      {"2026-03-10", {2026, 3, 10, 0, 0, 0}, 0},
      {"2026-03-10", {2026, 3, 10, 23, 59, 59}, 0},
      {"2026-03-09", {2026, 3, 10, 0, 0, 0}, 1},
      {"2026-03-09", {2026, 3, 10, 23, 59, 59}, 1},
      {"2026-03-08", {2026, 3, 10, 0, 0, 1}, 2},
      {"2026-02-01", {2026, 3, 10, 12, 0, 0}, 37},
      // The clock set back: less than a whole day ahead is still 0.
      {"2026-03-11", {2026, 3, 10, 12, 0, 0}, 0},
      {"2026-03-11", {2026, 3, 10, 0, 0, 0}, -1},
      {"2026-03-12", {2026, 3, 10, 12, 0, 0}, -1},
      {"2026-03-13", {2026, 3, 10, 0, 0, 0}, -3},
      // Across the ends of years and months, leap days included.
      {"2025-12-31", {2026, 1, 1, 8, 0, 0}, 1},
      {"2024-02-28", {2024, 3, 1, 8, 0, 0}, 2},
      {"2023-02-28", {2023, 3, 1, 8, 0, 0}, 1},
      {"1900-02-28", {1900, 3, 1, 8, 0, 0}, 1},
      {"2000-02-28", {2000, 3, 1, 8, 0, 0}, 2},
      {"2024-02-29", {2025, 2, 28, 8, 0, 0}, 365},
      {"1970-01-01", {2026, 12, 24, 3, 0, 0}, 20811},
      {"0001-01-01", {9999, 12, 31, 23, 59, 59}, 3652058},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(NewDay::daysSince(c.stored, c.now), c.days);
  }
}

TEST(NewDay, AnythingButAnExactDateOfTheCalendarCountsFromNow) {
  const LocalDateTime now{2026, 3, 10, 15, 0, 0};
  for (const char* stored : {"0", "", "2026-3-09", "2026-03-9", "26-03-09", "2026/03/09", "2026-03-09 ", " 2026-03-09",
                             "2026-03-09x", "2026-03-09 10:00:00", "2026-03-09T10:00:00", "2026-02-30", "2025-02-29",
                             "2026-13-01", "2026-00-10", "0000-01-01", "+026-03-09", "2026-03-0a"}) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(NewDay::daysSince(stored, now), 0);
  }
}

TEST(NewDay, DaysFromCivilMatchesKnownDays) {
  EXPECT_EQ(NewDay::daysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(NewDay::daysFromCivil(2000, 1, 1), 10957);
  EXPECT_EQ(NewDay::daysFromCivil(1969, 12, 31), -1);
  EXPECT_EQ(NewDay::daysFromCivil(2000, 3, 1) - NewDay::daysFromCivil(2000, 2, 28), 2);
}

TEST(NewDay, TheStoreKeepsTodayAndCountsFromIt) {
  platform::MemoryPreferenceStore prefs;
  const LocalDateTime monday{2026, 3, 9, 22, 15, 0};
  // A first check on a device finds no date: today.
  EXPECT_EQ(NewDay::IsItANewDay(prefs, monday), 0);
  NewDay::SetNewDay(prefs, monday);
  EXPECT_EQ(prefs.getString("DateDernierLancement", ""), "2026-03-09");
  EXPECT_EQ(NewDay::IsItANewDay(prefs, monday), 0);
  EXPECT_EQ(NewDay::IsItANewDay(prefs, {2026, 3, 10, 0, 5, 0}), 1);
  EXPECT_EQ(NewDay::IsItANewDay(prefs, {2026, 3, 14, 9, 0, 0}), 5);

  // A date kept as another type reads as none.
  prefs.setInt("DateDernierLancement", 20260309);
  EXPECT_EQ(NewDay::IsItANewDay(prefs, {2026, 3, 14, 9, 0, 0}), 0);
}

}  // namespace
