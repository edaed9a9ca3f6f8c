/*
 * Turns a locale name into two separate answers: the code of the language the game runs in, and an
 * English name for reports. Each lookup first cuts the locale down to its lower-case language part
 * with localeLanguage, then compares that part exactly against a constant table. The two tables
 * are independent, so a language can have a report name and still play in English: "it_IT" gives
 * "Italian" and "EN". No state is kept and no input is an error, as an unmatched language ends in
 * a fallback value.
 */
#include "platform/languages.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// The languages the game speaks: the locale's language and the game's code.
// English stands in for every other one.
struct GameLanguage {
  std::string_view locale, code;
};
// The game's code is not always the language in capitals ("ja" gives "JP"), so it has to be looked
// up in pairs.
constexpr GameLanguage kGameLanguages[] = {{"fr", "FR"}, {"de", "DE"}, {"ja", "JP"},
                                           {"pt", "PT"}, {"es", "ES"}, {"en", "EN"}};
constexpr std::string_view kGameFallback = "EN";

// ISO 639 codes and the English names the reports give them, sorted by code
// so that a lookup is a binary search. "in" and "iw" are the old codes some
// systems still give for Indonesian and Hebrew.
struct LanguageName {
  std::string_view code, name;
};
constexpr LanguageName kLanguageNames[] = {
    {"af", "Afrikaans"},
    {"am", "Amharic"},
    {"ar", "Arabic"},
    {"az", "Azerbaijani"},
    {"be", "Belarusian"},
    {"bg", "Bulgarian"},
    {"bn", "Bengali"},
    {"bs", "Bosnian"},
    {"ca", "Catalan"},
    {"cs", "Czech"},
    {"cy", "Welsh"},
    {"da", "Danish"},
    {"de", "German"},
    {"el", "Greek"},
    {"en", "English"},
    {"eo", "Esperanto"},
    {"es", "Spanish"},
    {"et", "Estonian"},
    {"eu", "Basque"},
    {"fa", "Persian"},
    {"fi", "Finnish"},
    {"fil", "Filipino"},
    {"fo", "Faroese"},
    {"fr", "French"},
    {"ga", "Irish"},
    {"gl", "Galician"},
    {"gu", "Gujarati"},
    {"he", "Hebrew"},
    {"hi", "Hindi"},
    {"hr", "Croatian"},
    {"hu", "Hungarian"},
    {"hy", "Armenian"},
    {"id", "Indonesian"},
    {"in", "Indonesian"},
    {"is", "Icelandic"},
    {"it", "Italian"},
    {"iw", "Hebrew"},
    {"ja", "Japanese"},
    {"ka", "Georgian"},
    {"kk", "Kazakh"},
    {"km", "Khmer"},
    {"kn", "Kannada"},
    {"ko", "Korean"},
    {"ky", "Kyrgyz"},
    {"lb", "Luxembourgish"},
    {"lo", "Lao"},
    {"lt", "Lithuanian"},
    {"lv", "Latvian"},
    {"mk", "Macedonian"},
    {"ml", "Malayalam"},
    {"mn", "Mongolian"},
    {"mr", "Marathi"},
    {"ms", "Malay"},
    {"mt", "Maltese"},
    {"my", "Burmese"},
    {"nb", "Norwegian Bokmål"},
    {"ne", "Nepali"},
    {"nl", "Dutch"},
    {"nn", "Norwegian Nynorsk"},
    {"no", "Norwegian"},
    {"pa", "Punjabi"},
    {"pl", "Polish"},
    {"ps", "Pashto"},
    {"pt", "Portuguese"},
    {"ro", "Romanian"},
    {"ru", "Russian"},
    {"si", "Sinhala"},
    {"sk", "Slovak"},
    {"sl", "Slovenian"},
    {"sq", "Albanian"},
    {"sr", "Serbian"},
    {"sv", "Swedish"},
    {"sw", "Swahili"},
    {"ta", "Tamil"},
    {"te", "Telugu"},
    {"th", "Thai"},
    {"tl", "Tagalog"},
    {"tr", "Turkish"},
    {"uk", "Ukrainian"},
    {"ur", "Urdu"},
    {"uz", "Uzbek"},
    {"vi", "Vietnamese"},
    {"zh", "Chinese"},
    {"zu", "Zulu"},
};

// The test is strictly "less", so a repeated code fails as well as one out of order. A longer code
// sorts after its own prefix: "fi", "fil", "fo".
constexpr bool sortedByCode() {
  for (std::size_t i = 1; i < std::size(kLanguageNames); ++i)
    if (!(kLanguageNames[i - 1].code < kLanguageNames[i].code)) return false;
  return true;
}
static_assert(sortedByCode(), "the language names are kept sorted by code, each code once");

}  // namespace

std::string localeLanguage(std::string_view locale) {
  std::string language;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // A plain char may be negative for a non-ASCII byte, and std::tolower is undefined for
    // negative values other than EOF, hence the cast to unsigned char.
    language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return language;
}

bool namesALanguage(std::string_view locale) {
  const std::string language = localeLanguage(locale);
  // "C.UTF-8" has been cut to "c" and "POSIX" lowered to "posix" by now, so lower-case comparisons
  // are enough.
  return !language.empty() && language != "c" && language != "posix";
}

std::string languageForLocale(std::string_view locale) {
  const std::string language = localeLanguage(locale);
  for (const GameLanguage& l : kGameLanguages)
    if (l.locale == language) return std::string(l.code);
  return std::string(kGameFallback);
}

std::string_view languageName(std::string_view locale) {
  const std::string language = localeLanguage(locale);
  // This finds the first entry not below the code, which need not be equal to it: "c" lands on
  // "ca". The result is therefore tested for the table's end and for equality before its name is
  // used. The returned view points at constant data and stays valid.
  const auto* found = std::lower_bound(std::begin(kLanguageNames), std::end(kLanguageNames), language,
                                       [](const LanguageName& entry, std::string_view code) {
                                         return entry.code < code;
                                       });
  if (found == std::end(kLanguageNames) || found->code != language) return kUnknownLanguage;
  return found->name;
}

}  // namespace platform
