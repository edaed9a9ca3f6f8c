#pragma once
// The player's options: assists and looks beyond the game as it ships. Each is
// off by default, so a player who never opens the settings plays the game as
// it always was. They live in the preference store under keys of their own,
// are read when a screen is built, and a change reaches every script at once
// through Engine::announceOptionsChanged.

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {
class PreferenceStore;
}

// How the game is drawn: the light colours it ships with, dark ones, or
// whichever the system prefers.
enum class Theme : std::int32_t { Light = 0, Dark = 1, System = 2 };

enum class OptionId {
  HighlightArea,  // the selected cell's row, column and block are tinted
  SameDigit,      // the selected digit shows everywhere on the board, pencil marks too
  DigitsLeft,     // each digit key counts what is left to place
  AutoMarks,      // the "Fill marks" action, and placed digits clear their marks
  DigitFirst,     // a long press locks a digit key; touched cells take it
  SteadyErrors,   // duplicates stay red and underlined instead of blinking
  Theme,          // light, dark or the system's
  KeyboardFocus,  // Tab and Shift+Tab move a ring over the buttons; Enter presses the one in focus
};

struct OptionInfo {
  OptionId id;
  std::string_view key;        // in the preference store
  std::string_view titleKey;   // the settings row's name (text key)
  std::string_view detailKey;  // its one-line explanation (text key)
  std::int32_t choices;        // 2 for a switch; the theme has 3
};

inline constexpr std::size_t kOptionCount = 8;

// Every option, in the order the settings list them.
const std::array<OptionInfo, kOptionCount>& optionTable();
const OptionInfo& optionInfo(OptionId id);

struct PlayOptions {
  bool highlightArea = false;
  bool sameDigit = false;
  bool digitsLeft = false;
  bool autoMarks = false;
  bool digitFirst = false;
  bool steadyErrors = false;
  Theme theme = Theme::Light;
  bool keyboardFocus = false;

  // An option's value as the store keeps it: 0 or 1, the theme 0 to 2.
  std::int32_t value(OptionId id) const;
  void set(OptionId id, std::int32_t value);
  friend bool operator==(const PlayOptions&, const PlayOptions&) = default;
};

// The options in the store. A key that is absent reads as off; one that holds
// another type or a value out of range reads as off too, and is logged.
PlayOptions readPlayOptions(const platform::PreferenceStore& prefs);

// Writes one option, bounded to its choices, and saves the store; false when
// the store could not be saved (the value still holds for this run).
bool storeOption(platform::PreferenceStore& prefs, OptionId id, std::int32_t value);
