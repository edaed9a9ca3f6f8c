#pragma once
// The daily bonus: coins for coming back on consecutive days, plus part of
// the coins spent since the last bonus, and the lines of the bonus box.

#include <cstdint>
#include <string>

#include "platform/device.h"

namespace platform {
class PreferenceStore;
}

// The texts of "^BONUS_DAY", "^BONUS_TWO_DAYS", "^BONUS_SUFFIX",
// "^BONUS_REFUND" and "^BONUS_TOTAL" in the current language.
struct BonusTexts {
  std::string day, twoDays, suffix, refund, total;
};

// One bonus check: the days since the last one, the streak after it, whether
// a box is shown, the coins of each line and the box's text with its mark-up.
struct DailyBonus {
  std::int32_t days = 0;
  std::int32_t streak = 0;
  bool shown = false;
  std::int32_t daily = 0, refund = 0, total = 0;
  bool refundLine = false;
  std::string text;
};

// The bonus of a check made `days` after the last one. Coming back the next
// day lengthens the streak, a longer gap or a clock set back ends it, and
// the same day leaves it; only a later day brings a box. From a streak of
// two days the daily coins double. Spent coins come back at `refundRate`
// percent the next day, and at four fifths of that after a longer gap.
// Stored values may hold anything: every sum stays within the 32-bit range.
DailyBonus computeDailyBonus(std::int32_t days, std::int32_t streakBefore, std::int32_t bonusDay,
                             std::int32_t coinsSpent, std::int32_t refundRate, const BonusTexts& texts);

// The bonus check against the store: reads the date and the streak, writes
// the new streak and today's date in every case, and when a box is due reads
// the bonus settings and clears the spent coins it refunded. The balance
// itself is left to the coin display, which animates the change.
DailyBonus applyDailyBonus(platform::PreferenceStore& prefs, const platform::LocalDateTime& now,
                           const BonusTexts& texts);
