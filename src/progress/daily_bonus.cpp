#include "progress/daily_bonus.h"

#include <limits>

#include "base/saturating.h"
#include "platform/preferences.h"
#include "progress/new_day.h"
#include "progress/pref_key_names.h"

namespace {

constexpr char kBonusColour[] = "<color=#E27A4C>";
constexpr char kTotalColour[] = "<color=#ffffff>";
constexpr char kColourEnd[] = "</color>";

std::int32_t streakAfter(std::int32_t days, std::int32_t before) {
  if (days == 1) return before == std::numeric_limits<std::int32_t>::max() ? before : before + 1;
  if (days == 0) return before;
  return 0;
}

}  // namespace

DailyBonus computeDailyBonus(std::int32_t days, std::int32_t streakBefore, std::int32_t bonusDay,
                             std::int32_t coinsSpent, std::int32_t refundRate, const BonusTexts& texts) {
  DailyBonus bonus;
  bonus.days = days;
  bonus.streak = streakAfter(days, streakBefore);
  bonus.shown = days > 0;
  if (!bonus.shown) return bonus;

  const bool twoDays = bonus.streak >= 2;
  bonus.daily = base::saturate32(std::int64_t{bonusDay} * (twoDays ? 2 : 1));
  bonus.text = "\n" + std::string(kBonusColour) + (twoDays ? texts.twoDays : texts.day) + ": " +
               std::to_string(bonus.daily) + texts.suffix + kColourEnd;
  std::int64_t total = bonus.daily;

  if (coinsSpent != 0) {
    // rate × spent × 80 / 10000 is rate × spent / 125, which cannot overflow 64 bits.
    const std::int64_t rated = std::int64_t{refundRate} * std::int64_t{coinsSpent};
    bonus.refund = base::saturate32(days == 1 ? rated / 100 : rated / 125);
    bonus.refundLine = true;
    total += bonus.refund;
    bonus.text += "\n" + std::string(kBonusColour) + texts.refund + " " + std::to_string(bonus.refund) + " " +
                  texts.suffix + kColourEnd;
  }

  bonus.total = base::saturate32(total);
  if (bonus.total != 0)
    bonus.text += "\n" + std::string(kTotalColour) + texts.total + " " + std::to_string(bonus.total) + texts.suffix +
                  " " + kColourEnd + " ";
  return bonus;
}

DailyBonus applyDailyBonus(platform::PreferenceStore& prefs, const platform::LocalDateTime& now,
                           const BonusTexts& texts) {
  const std::int32_t days = NewDay::IsItANewDay(prefs, now);
  const std::int32_t streakBefore = prefs.getInt(PrefKeys::NombreDeJoursDAffilee, 0);
  // The settings are read only for a box, as nothing else needs them.
  const bool due = days > 0;
  DailyBonus bonus = computeDailyBonus(days, streakBefore, due ? prefs.getInt(PrefKeys::Bonus_Day, 0) : 0,
                                       due ? prefs.getInt(PrefKeys::CoinsSpent, 0) : 0,
                                       due ? prefs.getInt(PrefKeys::Bonus_RefundRate, kDefaultRefundRate) : 0, texts);
  // The same day changes nothing but the date.
  if (days != 0) prefs.setInt(PrefKeys::NombreDeJoursDAffilee, bonus.streak);
  NewDay::SetNewDay(prefs, now);
  if (bonus.refundLine) prefs.setInt(PrefKeys::CoinsSpent, 0);
  return bonus;
}
