// The texts the game ships: every key a layout, the code or a key built at
// run time names has a text in every language, and the seasons' names and
// descriptions say what the seasons hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/text_layout.h"
#include "platform/text_table.h"
#include "shell/season_catalogue.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The root of the source tree, handed in by the build. The scans read assets/ and src/ below it,
// and the tests compare places as paths relative to it.
const fs::path kSource = WENDRIP_SOURCE_DIR;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so callers have to cope with empty text.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A language file as shipped: key to text, the keys without a text left out.
std::map<std::string, std::string> languageFile(const std::string& code) {
  std::map<std::string, std::string> texts;
  // The last argument turns parse exceptions off: a missing or malformed file gives a discarded
  // value, which is no object, so the caller gets an empty map and its checks on the texts fail by
  // name.
  const json document = json::parse(readFile(kSource / "assets/lang" / (code + ".json")), nullptr, false);
  if (!document.is_object()) return texts;
  // With empty texts dropped here, finding a key in the map is enough to know it has something to
  // show.
  for (const auto& [key, value] : document.items())
    if (value.is_string() && !value.get<std::string>().empty()) texts[key] = value.get<std::string>();
  return texts;
}

// A caret and at least one ASCII letter, digit, underscore or hyphen, and nothing else:
// "^Level-01" passes, "^" alone and "^PACK%d_NAME" do not. The cast to unsigned char matters
// because isalnum is undefined for negative values, which UTF-8 bytes can be.
bool isTextKey(const std::string& s) {
  if (s.size() < 2 || s[0] != '^') return false;
  return std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Key to where it is named ("layouts/Screens/MainScene.json").
using Named = std::map<std::string, std::string>;

// Walks arrays and objects down to their strings. Iterating an object visits its values, so member
// names are not taken for keys. emplace keeps the first place a key was seen in, and a discarded
// document adds nothing.
void keysInLayout(const json& node, const std::string& where, Named& into) {
  if (node.is_string()) {
    if (isTextKey(node.get<std::string>())) into.emplace(node.get<std::string>(), where);
  } else if (node.is_structured()) {
    for (const auto& child : node) keysInLayout(child, where, into);
  }
}

// The string literals of a C++ source, comments left out.
std::vector<std::string> stringLiterals(const std::string& code) {
  // One pass in which each branch swallows a whole comment or literal, so a quote inside a comment
  // or two slashes inside a string cannot mislead it. A comment or raw string that never closes
  // ends the scan with the literals found so far.
  std::vector<std::string> literals;
  std::size_t i = 0;
  const std::size_t n = code.size();
  while (i < n) {
    if (code.compare(i, 2, "//") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos) break;
    } else if (code.compare(i, 2, "/*") == 0) {
      i = code.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (code.compare(i, 2, "R\"") == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(code[i - 1])))) {
      const std::size_t open = code.find('(', i + 2);
      if (open == std::string::npos) break;
      // The closing mark repeats the delimiter between the quote and the bracket. For
      // R"x(say("^RAW"))x" it is )x", so the plain )" inside the text does not end it.
      const std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = code.find(close, open + 1);
      if (end == std::string::npos) break;
      literals.push_back(code.substr(open + 1, end - open - 1));
      i = end + close.size();
    } else if (code[i] == '"' || code[i] == '\'') {
      // Character literals are read the same way, so that '"' does not open a string; they are
      // dropped at the end of the branch.
      const char quote = code[i++];
      std::string literal;
      while (i < n && code[i] != quote) {
        // A backslash is copied together with the character after it, so an escaped quote does not
        // end the literal. Escapes stay as written in the source.
        if (code[i] == '\\' && i + 1 < n) literal += code[i++];
        literal += code[i++];
      }
      ++i;
      if (quote == '"') literals.push_back(literal);
    } else {
      ++i;
    }
  }
  return literals;
}

// Keys the game makes at run time from a number: the level titles, the
// seasons' names and descriptions, the tutorial's step panels.
std::set<std::string> keysBuiltAtRunTime() {
  std::set<std::string> keys;
  char key[32];
  for (int level = -1; level <= 10; ++level) {
    // The sign is part of the format because the width would count it: -1 gives "^Level-01", where
    // "%02d" alone would give "^Level-1". Level 7 gives "^Level07" and level 10 "^Level10".
    std::snprintf(key, sizeof key, level < 0 ? "^Level-%02d" : "^Level%02d", level < 0 ? -level : level);
    keys.insert(key);
  }
  for (int season = 0; season <= 4; ++season) {
    std::snprintf(key, sizeof key, "^PACK%d_NAME", season);
    keys.insert(key);
    std::snprintf(key, sizeof key, "^PACK%d_DESCRIPTION", season);
    keys.insert(key);
  }
  // Steps count in tens with three digits, from "^PanelEtape010" to "^PanelEtape100".
  for (int step = 10; step <= 100; step += 10) {
    std::snprintf(key, sizeof key, "^PanelEtape%03d", step);
    keys.insert(key);
  }
  return keys;
}

// Collects from the layouts, then the sources, then the built keys. Since emplace never
// overwrites, a key named in several places is reported at the first of them in that order.
Named keysTheGameNames() {
  Named named;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "assets/layouts")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Layouts are named relative to assets, sources relative to the root. generic_string writes
    // forward slashes on every platform, so the expected places can be spelled one way.
    const std::string where = fs::relative(entry.path(), kSource / "assets").generic_string();
    keysInLayout(json::parse(readFile(entry.path()), nullptr, false), where, named);
  }
  const std::set<std::string> built = keysBuiltAtRunTime();
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    const std::string where = fs::relative(entry.path(), kSource).generic_string();
    for (const std::string& literal : stringLiterals(readFile(entry.path()))) {
      // The formats of built keys fall out here too, as a percent sign is not allowed in a key.
      if (!isTextKey(literal)) continue;
      // "^Level" is where the level titles start, not a key of its own.
      const bool startsBuiltKeys = std::any_of(built.begin(), built.end(), [&](const std::string& key) {
        // Strictly longer, so a literal that equals a built key, such as "^Level07", is still kept
        // as a key.
        return key.size() > literal.size() && key.compare(0, literal.size(), literal) == 0;
      });
      if (!startsBuiltKeys) named.emplace(literal, where);
    }
  }
  for (const auto& key : built) named.emplace(key, "built at run time");
  return named;
}

TEST(ShippedTexts, EveryKeyTheLayoutsAndTheCodeNameHasATextInEveryLanguage) {
  const Named named = keysTheGameNames();
  // The search reaches each of its three sources.
  for (const auto& [key, where] :
       std::map<std::string, std::string>{{"^CHOOSE_LEVEL", "layouts/Screens/LevelPicker.json"},
                                          {"^QuitGrid", "src/play/grid_commands.cpp"},
                                          {"^Level07", "built at run time"}}) {
    // An assertion, because at() below would throw for a key that is not there.
    ASSERT_TRUE(named.count(key)) << key;
    EXPECT_EQ(named.at(key), where) << key;
  }
  EXPECT_FALSE(named.count("^Level"));
  for (const auto& code : platform::TextTable::languages()) {
    const auto texts = languageFile(code);
    for (const auto& [key, where] : named)
      EXPECT_TRUE(texts.count(key)) << code << ": no text for " << key << " (" << where << ")";
  }
}

TEST(ShippedTexts, TheCodeScanTakesLiteralsAndLeavesComments) {
  // The expected "b\\\"c" holds the backslash, as the scan does not decode escapes. In the third
  // case the quote in the character literal must not start a string.
  const struct {
    const char* code;
    std::vector<std::string> literals;
  } cases[] = {
      {R"(f("^A", "b\"c");)", {"^A", "b\\\"c"}},
      {"// say(\"^NOT\")\nsay(\"^YES\");", {"^YES"}},
      {"/* \"^NOT\" */ say(\"^NO\"); char c = '\"';", {"^NO"}},
      {"auto t = R\"x(say(\"^RAW\"))x\"; say(\"^AFTER\");", {"say(\"^RAW\")", "^AFTER"}},
  };
  for (const auto& c : cases) EXPECT_EQ(stringLiterals(c.code), c.literals) << c.code;
}

// The seasons as the catalogue makes them, told apart by what they hold.
struct SeasonShape {
  const char* what;
  // Has to hold for exactly one season of the catalogue.
  std::function<bool(const structSaison&)> holds;
  const char* englishName;
};

TEST(ShippedTexts, EachSeasonIsNamedForWhatItHolds) {
  const auto english = languageFile("EN");
  auto levels = [](const structSaison& s) { return s.levels(); };
  auto allLevels = [&](const structSaison& s) { return levels(s).size() == kLevelsPerSeason; };
  // The easier half of the levels ends with level 5, the harder starts at 6.
  auto onlyEasier = [&](const structSaison& s) { return levels(s).back() <= 5; };
  // Looking at one end is enough only while levels() runs from easiest to hardest: a first level
  // of 6 or more then means that no lower one follows.
  auto onlyHarder = [&](const structSaison& s) { return levels(s).front() >= 6; };
  const std::vector<structSaison> catalogue = buildSeasonCatalogue();
  // Taken from the catalogue so that the two hard seasons are told apart by comparison, not by a
  // fixed count. If they tied, "Marathon" would match both and "Challenge" neither, and the test
  // would fail.
  int mostGridsOfAHardSeason = 0;
  for (const auto& s : catalogue)
    if (onlyHarder(s)) mostGridsOfAHardSeason = std::max(mostGridsOfAHardSeason, s.nombreDeGrillesEffectives);
  const SeasonShape shapes[] = {
      {"every level, the most grids",
       [&](const structSaison& s) { return allLevels(s) && s.nombreDeGrillesEffectives == kMaxGridsPerLevel; },
       "Classic"},
      {"every level, a handful of grids",
       [&](const structSaison& s) { return allLevels(s) && s.nombreDeGrillesEffectives < kMaxGridsPerLevel; },
       "Discovery"},
      {"the easier levels only", onlyEasier, "First steps"},
      {"the harder levels only",
       [&](const structSaison& s) { return onlyHarder(s) && s.nombreDeGrillesEffectives < mostGridsOfAHardSeason; },
       "Challenge"},
      {"the hardest levels, many grids",
       [&](const structSaison& s) { return onlyHarder(s) && s.nombreDeGrillesEffectives == mostGridsOfAHardSeason; },
       "Marathon"},
  };
  std::set<int> named;
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.what);
    std::vector<const structSaison*> matching;
    for (const auto& s : catalogue)
      if (shape.holds(s)) matching.push_back(&s);
    // Stops before front() is called on an empty list, and rejects a shape that fits two seasons.
    ASSERT_EQ(matching.size(), 1u);
    named.insert(matching.front()->saison);
    EXPECT_EQ(english.count(matching.front()->titreDeLaSaison) ? english.at(matching.front()->titreDeLaSaison) : "",
              shape.englishName);
  }
  // With one season per shape, equal counts mean that no two shapes picked the same season and
  // none in the catalogue went unmatched.
  EXPECT_EQ(named.size(), catalogue.size());
}

// In the default C locale only ASCII letters change, so the bytes of other UTF-8 letters survive,
// but an accented capital keeps its case.
std::string lowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(ShippedTexts, EachSeasonsDescriptionNamesItsEasiestAndHardestLevelInEveryLanguage) {
  for (const auto& code : platform::TextTable::languages()) {
    const auto texts = languageFile(code);
    // A missing key reads as an empty string, which the assertions below turn into a failure
    // instead of an exception.
    auto text = [&](const std::string& key) { return texts.count(key) ? texts.at(key) : std::string(); };
    std::set<std::string> descriptions;
    for (const auto& season : buildSeasonCatalogue()) {
      SCOPED_TRACE(code + " " + season.descriptionDeLaSaison);
      const std::string description = lowerAscii(text(season.descriptionDeLaSaison));
      ASSERT_FALSE(description.empty());
      for (int level : {season.levels().front(), season.levels().back()}) {
        const std::string title = text(levelTitleKey(level));
        ASSERT_FALSE(title.empty()) << level;
        // Case is ignored for ASCII letters, so a title may stand in the middle of a sentence in
        // lower case.
        EXPECT_NE(description.find(lowerAscii(title)), std::string::npos) << "level " << level << ": " << title;
      }
      descriptions.insert(description);
    }
    // A set drops repeats, so a smaller count means that two seasons share a description in this
    // language.
    EXPECT_EQ(descriptions.size(), buildSeasonCatalogue().size()) << code;
  }
}

// The Japanese texts break their lines by hand; each break keeps the rule the
// wrapping keeps: no line opens on a closing mark, none ends on an opening one.
TEST(ShippedTexts, JapaneseLinesBrokenByHandKeepTheLineBreakingRule) {
  const auto texts = languageFile("JP");
  // Without this an unreadable file would pass, as the loop would have nothing to check.
  ASSERT_FALSE(texts.empty());
  for (const auto& [key, text] : texts) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      // A blank line has no first or last character, and front() on an empty string is undefined.
      if (line.empty()) continue;
      // A byte offset that nextCodePoint moves on. The rule is asked about whole code points,
      // since a Japanese mark takes several bytes in UTF-8.
      std::size_t at = 0;
      std::u32string points;
      while (at < line.size()) points.push_back(platform::nextCodePoint(line, at));
      EXPECT_FALSE(platform::neverStartsALine(points.front())) << key << ": " << line;
      EXPECT_FALSE(platform::neverEndsALine(points.back())) << key << ": " << line;
    }
  }
}

}  // namespace
