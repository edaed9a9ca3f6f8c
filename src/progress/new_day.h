#pragma once
// The calendar behind the daily bonus: how many whole days lie between the
// date of the last bonus check and now, and the writing of today's date.

#include <cstdint>
#include <string_view>

#include "platform/device.h"

namespace platform {
class PreferenceStore;
}

struct NewDay {
  // Whole days, truncated toward zero, from `stored` at midnight to `now`:
  // yesterday gives 1 at any hour, today 0, and a date lying a day and a half
  // ahead (the clock was set back) gives -1. `stored` must be exactly
  // "yyyy-MM-dd" and a day of the calendar; anything else counts from now, 0.
  static std::int32_t daysSince(std::string_view stored, const platform::LocalDateTime& now);

  // The days since the date kept under "DateDernierLancement".
  static std::int32_t IsItANewDay(const platform::PreferenceStore& prefs, const platform::LocalDateTime& now);
  // Keeps today's date under "DateDernierLancement".
  static void SetNewDay(platform::PreferenceStore& prefs, const platform::LocalDateTime& now);

  // Days from 1970-01-01 to the given day of the proleptic Gregorian
  // calendar, negative before it; exact for every year an int holds.
  static std::int64_t daysFromCivil(std::int64_t year, int month, int day);
};
