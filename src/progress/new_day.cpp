#include "progress/new_day.h"

#include "base/saturating.h"
#include "platform/preferences.h"
#include "progress/pref_key_names.h"

std::int64_t NewDay::daysFromCivil(std::int64_t year, int month, int day) {
  // Counted in eras of 400 years starting each 1 March, so the leap day ends
  // a year and every era has the same 146097 days.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::int32_t NewDay::daysSince(std::string_view stored, const platform::LocalDateTime& now) {
  // The full form with a time of day parses too; only the bare date is a stored date.
  if (stored.size() != 10) return 0;
  const std::optional<platform::LocalDateTime> date = platform::parseDateTime(stored);
  if (!date) return 0;
  constexpr std::int64_t secondsPerDay = 86400;
  const std::int64_t wholeDays = daysFromCivil(now.year, now.month, now.day) -
                                 daysFromCivil(date->year, date->month, date->day);
  const std::int64_t seconds = wholeDays * secondsPerDay + std::int64_t{now.hour} * 3600 +
                               std::int64_t{now.minute} * 60 + now.second;
  // Division truncates toward zero, as the count of days must.
  return base::saturate32(seconds / secondsPerDay);
}

std::int32_t NewDay::IsItANewDay(const platform::PreferenceStore& prefs, const platform::LocalDateTime& now) {
  return daysSince(prefs.getString(PrefKeys::DateDernierLancement, kNoBonusDate), now);
}

void NewDay::SetNewDay(platform::PreferenceStore& prefs, const platform::LocalDateTime& now) {
  prefs.setString(PrefKeys::DateDernierLancement, platform::formatDate(now));
}
