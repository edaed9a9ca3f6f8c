#pragma once
// Every key the game reads or writes in the preference store, with its type,
// what the start of the app writes into it and what a reader gets when it is
// absent. The start of the app, the headless dumps and the tests walk the one
// table below; the keys' texts come from progress/pref_key_names.h, so each is
// written in exactly one place.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/preferences.h"
#include "progress/pref_key_names.h"

// The privacy states "PrivacyStatus" takes.
namespace PrivacyStates {
inline constexpr char Undefined[] = "UNDEFINED";
inline constexpr char NotRequested[] = "PRIVACY_NOT_REQUESTED";
inline constexpr char Requested[] = "PRIVACY_REQUESTED";
inline constexpr char Reset[] = "RESET";
}  // namespace PrivacyStates

// A value of the store as the table holds it: an int, a float or a text.
using PrefValue = std::variant<std::int32_t, float, std::string_view>;

// Where a value written at start comes from.
enum class StartSource {
  Literal,            // the value given
  AppVersion,         // the app's version string
  RandomIdentifier,   // a fresh anonymous player identifier
  InterstitialsFlag,  // "true" when the app version is above 1.0.4, else ""
};

struct StartValue {
  StartSource source = StartSource::Literal;
  PrefValue value{};  // Literal only
};

// Who reads a key: the game at large, or one of the readers that some keys
// give a default of their own.
enum class PrefReader { Game, StartUp, DailyTasks, Reports, PrivacyPanel, CreditsScreen };

struct ReaderDefault {
  PrefReader reader;
  PrefValue value;
};

struct PreferenceKeyInfo {
  std::string_view name;
  platform::PreferenceType type;
  // Written on a first start (a start without "RandomID").
  std::optional<StartValue> onFirstStart;
  // Written at a start that finds the key absent once the first-start values
  // are in (so on a first start only where no first-start value exists).
  std::optional<StartValue> whenAbsent;
  // Written at every start over whatever was stored ("Version": only when it
  // differs, which leaves the same value).
  std::optional<StartValue> atEveryStart;
  // What a reader gets when the key is absent...
  PrefValue defaultValue;
  // ...unless it is one of these.
  std::array<std::optional<ReaderDefault>, 2> otherDefaults{};
  // Nothing in the game reads the key; it is only kept up to date.
  bool neverRead = false;

  PrefValue defaultFor(PrefReader reader) const {
    for (const auto& d : otherDefaults)
      if (d && d->reader == reader) return d->value;
    return defaultValue;
  }
};

inline constexpr std::size_t kPreferenceKeyCount = 25;

// The catalogue, in the order the keys are documented.
const std::array<PreferenceKeyInfo, kPreferenceKeyCount>& preferenceKeys();
// The entry of a key text; nullptr for a text that is no key of the game.
const PreferenceKeyInfo* findPreferenceKey(std::string_view name);

// The default a reader uses for a key of the catalogue. A key that is not in
// the catalogue, or of another type, gives 0, 0.0 or "" and a log line.
std::int32_t defaultInt(std::string_view key, PrefReader reader = PrefReader::Game);
float defaultFloat(std::string_view key, PrefReader reader = PrefReader::Game);
std::string defaultString(std::string_view key, PrefReader reader = PrefReader::Game);
