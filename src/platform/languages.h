#pragma once
// The device's language as a locale names it ("it_IT.UTF-8", "zh-Hans-CN"):
// the game's own language code for it, and the language's English name for
// the usage reports.

#include <string>
#include <string_view>

namespace platform {

// The name the reports give a language they cannot name.
inline constexpr std::string_view kUnknownLanguage = "Unknown";

// The language part of a locale name in lower case: what comes before the
// first "_", "-", "." or "@" ("pt" for "pt_BR.UTF-8", "zh" for "zh-Hans-CN").
std::string localeLanguage(std::string_view locale);

// Whether a locale names a language at all: the C and POSIX locales and an
// empty value name none.
bool namesALanguage(std::string_view locale);

// The game's language code for a locale name such as "ja_JP.UTF-8":
// "FR", "DE", "JP", "PT", "ES", and "EN" for every other language.
std::string languageForLocale(std::string_view locale);

// The English name of a locale's ISO 639 language ("it_IT.UTF-8" gives
// "Italian", "ja" gives "Japanese"); kUnknownLanguage for a locale that
// names no language or one the table lacks.
std::string_view languageName(std::string_view locale);

}  // namespace platform
