#include "platform/text_table.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "memory_files.h"
#include "platform/local_files.h"
#include "platform/log.h"
#include "temp_folder.h"

using platform::LogCapture;
using platform::TextTable;
using testing_support::MemoryFileSystem;

namespace {

MemoryFileSystem twoLanguages(const std::string& japanese) {
  MemoryFileSystem files;
  files.put("/assets/lang/EN.json", R"({"^YES": "Yes", "^NO": "No", "^ONLY_EN": "English only"})");
  files.put("/assets/lang/JP.json", japanese);
  return files;
}

}  // namespace

TEST(TextTable, AMissingKeyFallsBackToEnglishThenToItselfAndIsLoggedOnce) {
  MemoryFileSystem files = twoLanguages(R"({"^YES": "はい", "^NO": "いいえ"})");
  TextTable table(files);
  table.setLanguage("JP");
  EXPECT_EQ(table.language(), "JP");

  LogCapture log;
  EXPECT_EQ(table.text("^YES"), "はい");
  EXPECT_EQ(log.lines(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table.text("^ONLY_EN"), "English only");
    EXPECT_EQ(table.text("^NOWHERE"), "^NOWHERE");
  }
  EXPECT_EQ(log.lines(), 2) << log.text();
  EXPECT_TRUE(log.contains("^ONLY_EN"));
  EXPECT_TRUE(log.contains("^NOWHERE"));

  // Each language reports its own gaps.
  table.setLanguage("EN");
  EXPECT_EQ(table.text("^NOWHERE"), "^NOWHERE");
  EXPECT_EQ(log.lines(), 3);
}

TEST(TextTable, AnUnknownLanguageIsEnglish) {
  MemoryFileSystem files = twoLanguages("{}");
  TextTable table(files);
  LogCapture log;
  for (const char* code : {"XX", "", "jp", "EN_US"}) {
    table.setLanguage("JP");
    table.setLanguage(code);
    EXPECT_EQ(table.language(), "EN") << code;
  }
  EXPECT_EQ(log.lines(), 4);
  EXPECT_EQ(table.text("^YES"), "Yes");
}

TEST(TextTable, ABrokenLanguageFileCountsAsEmptyOrLosesOnlyItsBadEntries) {
  struct Case {
    const char* name;
    const char* japanese;
    const char* yes;  // what "^YES" reads as
    const char* no;
  };
  const Case cases[] = {
      {"not JSON", "{\"^YES\": \"はい\"", "Yes", "No"},
      {"not an object", "[\"はい\"]", "Yes", "No"},
      {"a value that is no text", R"({"^YES": 5, "^NO": "いいえ"})", "Yes", "いいえ"},
      {"nested objects", R"({"^YES": {"text": "はい"}, "^NO": "いいえ"})", "Yes", "いいえ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files = twoLanguages(c.japanese);
    TextTable table(files);
    LogCapture log;
    table.setLanguage("JP");
    EXPECT_EQ(log.lines(), 1) << "the problem is reported when the language is chosen";
    EXPECT_EQ(table.language(), "JP");
    EXPECT_EQ(table.text("^YES"), c.yes);
    EXPECT_EQ(table.text("^NO"), c.no);
  }

  MemoryFileSystem files = twoLanguages("{}");
  files.files.erase("/assets/lang/JP.json");
  TextTable table(files);
  LogCapture log;
  table.setLanguage("JP");
  EXPECT_TRUE(log.contains("JP.json"));
  EXPECT_EQ(table.text("^NO"), "No");
}

// The shipped files: every language has exactly the keys English has, each
// with a text, and the start-up screens find theirs without a fallback.
TEST(TextTable, EveryShippedLanguageHasEveryKey) {
  testing_support::TempFolder data;
  platform::LocalFileSystem files(WENDRIP_SOURCE_DIR "/assets", data.path());
  auto keysOf = [&](const std::string& code) {
    auto bytes = files.readAllBytes(files.assetFolder() + "/lang/" + code + ".json");
    std::set<std::string> keys;
    if (!bytes) return keys;
    auto document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!document.is_object()) return keys;
    for (const auto& [key, value] : document.items())
      if (value.is_string() && !value.get<std::string>().empty()) keys.insert(key);
    return keys;
  };
  const std::set<std::string> english = keysOf("EN");
  for (const char* key : {"^YES", "^NO", "^CONTINUE", "^PLAY", "^QUIT", "^BACK", "^TITLE"})
    EXPECT_TRUE(english.count(key)) << key;
  // The play screen builds its help menu and message boxes from these.
  for (const char* key :
       {"^HELP_ZONE_CREDITS", "^CHECK_GRID_TITLE", "^CHECK_GRID_NO_ERRORS", "^CHECK_GRID_ERRORS_FOUND",
        "^HELP_ERROR",        "^ResetGrid",        "^ResetGridSubTitle",    "^HELP_ZONE_TITLE",
        "^QuitGrid",          "^QuitGridSubTitle", "^TITRE_BRAVO",          "^TEXTE_BRAVO1",
        "^BONUS_TITLE",       "^BONUS_DAY",        "^BONUS_TWO_DAYS",       "^BONUS_SUFFIX",
        "^BONUS_REFUND",      "^BONUS_TOTAL",      "^RATE_TITLE",           "^RATE_TEXT",
        "^RATE_ANSWER_YES",   "^RATE_ANSWER_NO",   "^RATE_ANSWER_LATER"})
    EXPECT_TRUE(english.count(key)) << key;

  TextTable table(files);
  for (const auto& code : TextTable::languages()) {
    SCOPED_TRACE(code);
    EXPECT_EQ(keysOf(code), english);
    LogCapture log;
    table.setLanguage(code);
    for (const auto& key : english) EXPECT_NE(table.text(key), key);
    EXPECT_EQ(log.lines(), 0) << log.text();
  }
  // The answers of a message box are told apart by their captions, so the
  // buttons that share a box never share a text.
  const std::vector<std::vector<const char*>> boxes = {{"^YES", "^NO", "^HELP_ZONE_TITLE"},
                                                       {"^YES", "^CONTINUE"},
                                                       {"^NO", "^CONTINUE"},
                                                       {"^RATE_ANSWER_YES", "^RATE_ANSWER_NO", "^RATE_ANSWER_LATER"}};
  for (const auto& code : TextTable::languages()) {
    table.setLanguage(code);
    for (const auto& captions : boxes) {
      std::set<std::string> texts;
      for (const char* key : captions) texts.insert(table.text(key));
      EXPECT_EQ(texts.size(), captions.size()) << code << " " << captions.front();
    }
  }
}
