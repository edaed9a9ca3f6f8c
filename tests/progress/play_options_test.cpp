/*
 * Checks how play options travel between a preference store and a PlayOptions value: storeOption
 * writes one option under its key, and readPlayOptions builds the whole value from the store. The
 * first two tests walk optionTable(), so they also cover an option added there later. A number
 * outside an option's choices ends up as 0 whether it is met on reading, on storing or in
 * PlayOptions::set.
 */
#include "progress/play_options.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "platform/preferences.h"

namespace {

TEST(PlayOptions, AnEmptyStoreIsTheGameAsItShips) {
  platform::MemoryPreferenceStore prefs;
  EXPECT_EQ(readPlayOptions(prefs), PlayOptions{});
  EXPECT_EQ(PlayOptions{}.theme, Theme::Light);
  for (const OptionInfo& info : optionTable()) {
    EXPECT_EQ(PlayOptions{}.value(info.id), 0) << info.key;
    EXPECT_EQ(info.key.substr(0, 7), "Option-");
    // Compares addresses: the lookup has to return the table's own entry, not an equal copy.
    EXPECT_EQ(&optionInfo(info.id), &info);
  }
}

TEST(PlayOptions, EachStoredOptionReadsBackAfterARestart) {
  platform::MemoryPreferenceStore prefs;
  for (const OptionInfo& info : optionTable()) {
    // Choices count from 0, so the highest is one less than their number: 2 for the theme, which
    // has three.
    const std::int32_t on = info.choices - 1;
    ASSERT_TRUE(storeOption(prefs, info.id, on));
    EXPECT_EQ(prefs.getInt(std::string(info.key), -1), on);
    // Only that option moved.
    PlayOptions expected;
    expected.set(info.id, on);
    EXPECT_EQ(readPlayOptions(prefs), expected) << info.key;
    // Back to 0, so that the next pass differs from the defaults in its own option alone.
    ASSERT_TRUE(storeOption(prefs, info.id, 0));
  }
  storeOption(prefs, OptionId::Theme, 2);
  EXPECT_EQ(readPlayOptions(prefs).theme, Theme::System);
  EXPECT_GE(prefs.saveCount(), 1);
}

TEST(PlayOptions, AValueOfTheWrongTypeOrOutOfRangeReadsAsOffAndIsLogged) {
  struct Case {
    const char* what;
    void (*put)(platform::PreferenceStore&);
  } cases[] = {
      {"a text", [](platform::PreferenceStore& p) { p.setString("Option-SameDigit", "1"); }},
      {"a float", [](platform::PreferenceStore& p) { p.setFloat("Option-SameDigit", 1.0f); }},
      {"two", [](platform::PreferenceStore& p) { p.setInt("Option-SameDigit", 2); }},
      {"minus one", [](platform::PreferenceStore& p) { p.setInt("Option-SameDigit", -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::MemoryPreferenceStore prefs;
    prefs.setInt("Option-DigitsLeft", 1);
    c.put(prefs);
    platform::LogCapture log;
    const PlayOptions options = readPlayOptions(prefs);
    EXPECT_FALSE(options.sameDigit);
    EXPECT_TRUE(options.digitsLeft);  // the others still read
    EXPECT_TRUE(log.contains("Option-SameDigit"));
  }
  platform::MemoryPreferenceStore prefs;
  // The theme's choices are 0 to 2, so 3 is the first number past them.
  prefs.setInt("Option-Theme", 3);
  EXPECT_EQ(readPlayOptions(prefs).theme, Theme::Light);
}

TEST(PlayOptions, StoringRefusesAValueBeyondTheChoices) {
  platform::MemoryPreferenceStore prefs;
  platform::LogCapture log;
  // A refused value is not skipped: 0 is written in its place, which the -1 fallback below tells
  // apart from a missing key.
  storeOption(prefs, OptionId::Theme, 7);
  EXPECT_EQ(prefs.getInt("Option-Theme", -1), 0);
  storeOption(prefs, OptionId::AutoMarks, 2);
  EXPECT_EQ(prefs.getInt("Option-AutoMarks", -1), 0);
  EXPECT_TRUE(log.contains("Option-AutoMarks"));
  PlayOptions options;
  options.set(OptionId::Theme, 9);
  EXPECT_EQ(options.theme, Theme::Light);
}

}  // namespace
