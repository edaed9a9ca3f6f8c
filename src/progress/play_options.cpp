/*
 * Holds the table that describes the options and moves their values between the preference store
 * and a PlayOptions object. The table gives each option its key, texts and number of choices, and
 * both reading and writing check values against that number. readPlayOptions starts from the
 * defaults and overwrites only what the store holds validly, through PlayOptions::set. storeOption
 * goes the other way, one option at a time, and changes the store only, so a PlayOptions read
 * earlier keeps its old value until it is read again.
 */
#include "progress/play_options.h"

#include <string>

#include "platform/log.h"
#include "platform/preferences.h"

using platform::Log;

namespace {

// The rows must stand in the order of the OptionId enumerators, because optionInfo uses the
// enumerator's number as the index. A row out of place would pair an option with another's key and
// choices.
constexpr std::array<OptionInfo, kOptionCount> kOptions{{
    {OptionId::HighlightArea, "Option-HighlightArea", "^OPTION_HIGHLIGHT_AREA", "^OPTION_HIGHLIGHT_AREA_TEXT", 2},
    {OptionId::SameDigit, "Option-SameDigit", "^OPTION_SAME_DIGIT", "^OPTION_SAME_DIGIT_TEXT", 2},
    {OptionId::DigitsLeft, "Option-DigitsLeft", "^OPTION_DIGITS_LEFT", "^OPTION_DIGITS_LEFT_TEXT", 2},
    {OptionId::AutoMarks, "Option-AutoMarks", "^OPTION_AUTO_MARKS", "^OPTION_AUTO_MARKS_TEXT", 2},
    {OptionId::DigitFirst, "Option-DigitFirst", "^OPTION_DIGIT_FIRST", "^OPTION_DIGIT_FIRST_TEXT", 2},
    {OptionId::SteadyErrors, "Option-SteadyErrors", "^OPTION_STEADY_ERRORS", "^OPTION_STEADY_ERRORS_TEXT", 2},
    {OptionId::Theme, "Option-Theme", "^OPTION_THEME", "^OPTION_THEME_TEXT", 3},
    {OptionId::KeyboardFocus, "Option-KeyboardFocus", "^OPTION_KEYBOARD_FOCUS", "^OPTION_KEYBOARD_FOCUS_TEXT", 2},
}};

}  // namespace

const std::array<OptionInfo, kOptionCount>& optionTable() { return kOptions; }

// There is no range check: the id must be one of the enumerators.
const OptionInfo& optionInfo(OptionId id) { return kOptions[static_cast<std::size_t>(id)]; }

std::int32_t PlayOptions::value(OptionId id) const {
  // Without a default case, a compiler that warns of unhandled enumerators can point out an option
  // added later. A new option needs a case here and in set.
  switch (id) {
    case OptionId::HighlightArea: return highlightArea;
    case OptionId::SameDigit: return sameDigit;
    case OptionId::DigitsLeft: return digitsLeft;
    case OptionId::AutoMarks: return autoMarks;
    case OptionId::DigitFirst: return digitFirst;
    case OptionId::SteadyErrors: return steadyErrors;
    case OptionId::Theme: return static_cast<std::int32_t>(theme);
    case OptionId::KeyboardFocus: return keyboardFocus;
  }
  // Reached only by an id that is not an enumerator.
  return 0;
}

void PlayOptions::set(OptionId id, std::int32_t v) {
  const std::int32_t choices = optionInfo(id).choices;
  // Bounded before the cast below, so the theme can only become one of its three values: 3 turns
  // into 0, which is Light. Unlike the two store functions, this corrects without logging.
  if (v < 0 || v >= choices) v = 0;
  switch (id) {
    case OptionId::HighlightArea: highlightArea = v != 0; break;
    case OptionId::SameDigit: sameDigit = v != 0; break;
    case OptionId::DigitsLeft: digitsLeft = v != 0; break;
    case OptionId::AutoMarks: autoMarks = v != 0; break;
    case OptionId::DigitFirst: digitFirst = v != 0; break;
    case OptionId::SteadyErrors: steadyErrors = v != 0; break;
    case OptionId::Theme: theme = static_cast<Theme>(v); break;
    case OptionId::KeyboardFocus: keyboardFocus = v != 0; break;
  }
}

PlayOptions readPlayOptions(const platform::PreferenceStore& prefs) {
  // Starts with every option at its default, so each skip in the loop leaves that option off.
  PlayOptions options;
  for (const OptionInfo& info : kOptions) {
    const std::string key(info.key);
    // The type is asked first, so that an absent key, normal for an option never touched, stays
    // silent while a wrongly typed one is logged.
    const platform::PreferenceType type = prefs.typeOf(key);
    if (type == platform::PreferenceType::None) continue;
    if (type != platform::PreferenceType::Int) {
      Log::warning("the option \"" + key + "\" is stored as another type than a whole number; it reads as off");
      continue;
    }
    const std::int32_t v = prefs.getInt(key, 0);
    // Checked here although set would bound the value too, because only this place logs it. A
    // theme stored as 3 is reported and stays Light.
    if (v < 0 || v >= info.choices) {
      Log::warning("the option \"" + key + "\" holds " + std::to_string(v) + ", out of its " +
                   std::to_string(info.choices) + " choices; it reads as off");
      continue;
    }
    options.set(info.id, v);
  }
  return options;
}

bool storeOption(platform::PreferenceStore& prefs, OptionId id, std::int32_t value) {
  const OptionInfo& info = optionInfo(id);
  if (value < 0 || value >= info.choices) {
    Log::warning("the option \"" + std::string(info.key) + "\" cannot take " + std::to_string(value) +
                 "; it is stored as off");
    // The write still takes place, so a bad value replaces the earlier choice with 0 instead of
    // leaving it.
    value = 0;
  }
  prefs.setInt(std::string(info.key), value);
  // The value is already in the store object here, so a failed save costs only its lasting beyond
  // this run.
  if (prefs.save()) return true;
  Log::error("the option \"" + std::string(info.key) + "\" could not be saved; it holds for this run only");
  return false;
}
