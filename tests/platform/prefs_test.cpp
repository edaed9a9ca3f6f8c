#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "killed_writer.h"
#include "platform/files.h"
#include "platform/log.h"
#include "temp_folder.h"

using platform::FilePreferenceStore;
using platform::LogCapture;
using platform::PreferenceType;
using testing_support::TempFolder;

namespace {

std::uint32_t bitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

bool anyFileNamed(const std::string& folder, std::string_view fragment) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(FilePreferenceStore, EveryValueComesBackExactlyAfterSaveAndLoad) {
  TempFolder folder;
  const std::string path = folder / "prefs.json";
  const std::vector<std::int32_t> ints = {0, -1, 100, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()};
  const std::vector<float> floats = {0.1f,
                                     1.0f / 3.0f,
                                     -0.0f,
                                     71999.5f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
  const std::vector<std::string> strings = {"",
                                            "UNDEFINED",
                                            "quote \" backslash \\ newline \n tab \t",
                                            "日本語 Ünïcode",
                                            std::string(100000, 'x'),
                                            std::string("nul\0inside", 10)};
  {
    FilePreferenceStore store(path);
    for (std::size_t i = 0; i < ints.size(); ++i) store.setInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) store.setFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) store.setString("string" + std::to_string(i), strings[i]);
    store.setString("", "empty key");
    store.setInt("Help-Cost-Check", 6);
    ASSERT_TRUE(store.save());
  }
  FilePreferenceStore loaded(path);
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(loaded.getInt("int" + std::to_string(i), 7), ints[i]);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    SCOPED_TRACE("float " + std::to_string(i));
    EXPECT_EQ(loaded.typeOf("float" + std::to_string(i)), PreferenceType::Float);
    EXPECT_EQ(bitsOf(loaded.getFloat("float" + std::to_string(i), 7)), bitsOf(floats[i]));
  }
  for (std::size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(loaded.getString("string" + std::to_string(i), "?"), strings[i]);
  EXPECT_EQ(loaded.getString("", "?"), "empty key");
  EXPECT_EQ(loaded.getInt("Help-Cost-Check", 0), 6);
  EXPECT_FALSE(loaded.hasUnsavedChanges());
  EXPECT_FALSE(loaded.keptAsidePath());
}

TEST(FilePreferenceStore, ReadsOfAbsentOrOtherTypedKeysGiveTheDefault) {
  TempFolder folder;
  FilePreferenceStore store(folder / "prefs.json");
  store.setFloat("TimeSpentBetweenVideos", 2.5f);
  store.setString("PrivacyStatus", "UNDEFINED");

  LogCapture log;
  EXPECT_EQ(store.getInt("RandomID", -1), -1);
  EXPECT_FALSE(store.hasKey("RandomID"));
  EXPECT_EQ(log.lines(), 0) << "an absent key is not worth a log line";

  EXPECT_EQ(store.getInt("TimeSpentBetweenVideos", -5), -5);
  EXPECT_EQ(store.getString("TimeSpentBetweenVideos", "d"), "d");
  EXPECT_EQ(store.getFloat("PrivacyStatus", 1.5f), 1.5f);
  EXPECT_EQ(log.lines(), 3);
  EXPECT_TRUE(log.contains("TimeSpentBetweenVideos"));

  // A write of another type replaces the value and its type.
  store.setInt("TimeSpentBetweenVideos", 4);
  EXPECT_EQ(store.getInt("TimeSpentBetweenVideos", 0), 4);
  EXPECT_EQ(store.typeOf("TimeSpentBetweenVideos"), PreferenceType::Int);
}

TEST(FilePreferenceStore, SavesOnlyWhenSomethingChanged) {
  TempFolder folder;
  const std::string path = folder / "prefs.json";
  FilePreferenceStore store(path);
  ASSERT_TRUE(store.save());
  EXPECT_FALSE(std::filesystem::exists(path)) << "an untouched store writes nothing";

  store.setInt("Coins", 100);
  store.setFloat("Ratio", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(store.save());
  ASSERT_TRUE(std::filesystem::exists(path));

  // Removing the file shows whether a save writes: an unchanged store does not.
  auto unchangedSaveWrites = [&](auto&& action) {
    std::filesystem::remove(path);
    action();
    EXPECT_TRUE(store.save());
    return std::filesystem::exists(path);
  };
  EXPECT_FALSE(unchangedSaveWrites([] {}));
  EXPECT_FALSE(unchangedSaveWrites([&] { store.setInt("Coins", 100); }));
  EXPECT_FALSE(unchangedSaveWrites([&] { store.setFloat("Ratio", std::numeric_limits<float>::quiet_NaN()); }));
  EXPECT_FALSE(unchangedSaveWrites([&] { store.deleteKey("Absent"); }));
  EXPECT_TRUE(unchangedSaveWrites([&] { store.setInt("Coins", 101); }));
  EXPECT_TRUE(unchangedSaveWrites([&] { store.setString("Coins", "101"); }));
  EXPECT_TRUE(unchangedSaveWrites([&] { store.deleteKey("Coins"); }));
  EXPECT_TRUE(unchangedSaveWrites([&] { store.deleteAll(); }));
  EXPECT_TRUE(FilePreferenceStore(path).keys().empty());
}

TEST(FilePreferenceStore, AFailedSaveKeepsTheChangesForTheNextOne) {
  TempFolder folder;
  const std::string path = folder / "later/prefs.json";  // the folder does not exist yet
  FilePreferenceStore store(path);
  store.setInt("NombreDeLancements", 3);
  {
    LogCapture log;
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(log.contains("prefs.json"));
  }
  EXPECT_TRUE(store.hasUnsavedChanges());
  std::filesystem::create_directory(folder / "later");
  EXPECT_TRUE(store.save());
  EXPECT_EQ(FilePreferenceStore(path).getInt("NombreDeLancements", 0), 3);
  EXPECT_FALSE(anyFileNamed(folder / "later", ".tmp-"));
}

// A writer killed at any moment leaves the file it replaced or the file it
// wrote, never a mixture and never nothing. Most of a save is spent building
// the text, so only some kills land inside the file write itself; the raw
// write has its own kill test.
TEST(FilePreferenceStore, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  TempFolder folder;
  const std::string path = folder / "prefs.json";
  // Large enough that a save takes a while.
  auto payload = [](std::int32_t n) {
    return std::string(300000, static_cast<char>('a' + n % 26)) + std::to_string(n);
  };
  {
    FilePreferenceStore store(path);
    store.setInt("Counter", 0);
    store.setString("Payload", payload(0));
    ASSERT_TRUE(store.save());
  }

  std::mt19937 random(20240229);
  std::int32_t lastCounter = 0;
  for (int round = 0; round < 40; ++round) {
    auto writer = [&](const std::function<void()>& ready) {
      FilePreferenceStore store(path);
      ready();
      for (std::int32_t n = store.getInt("Counter", 0) + 1;; ++n) {
        store.setInt("Counter", n);
        store.setString("Payload", payload(n));
        if (!store.save()) return;
      }
    };
    ASSERT_TRUE(testing_support::killWriterAfter(
        writer, std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random))))
        << "the writer did not run until killed";

    LogCapture log;
    FilePreferenceStore store(path);
    ASSERT_FALSE(store.keptAsidePath()) << log.text();
    std::int32_t counter = store.getInt("Counter", -1);
    ASSERT_GE(counter, lastCounter) << "round " << round;
    ASSERT_EQ(store.getString("Payload", ""), payload(counter)) << "round " << round;
    EXPECT_FALSE(anyFileNamed(folder.path(), ".tmp-")) << "loading clears unfinished writes";
    lastCounter = counter;
  }
  EXPECT_GT(lastCounter, 0) << "the writer never finished a save";
}

TEST(FilePreferenceStore, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"garbage", "\x89PNG\r\n\x1a\n\xff\xfe"},
      {"empty file", ""},
      {"truncated", "{\"version\": 1, \"values\": {\"Coins\": {\"int\": 1"},
      {"not an object", "[1, 2, 3]"},
      {"no version", "{\"values\": {}}"},
      {"future version", "{\"version\": 2, \"values\": {}}"},
      {"values not an object", "{\"version\": 1, \"values\": [1]}"},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    TempFolder folder;
    const std::string path = folder / "prefs.json";
    TempFolder::writeText(path, content);
    LogCapture log;
    FilePreferenceStore store(path);
    EXPECT_TRUE(store.keys().empty());
    ASSERT_TRUE(store.keptAsidePath());
    EXPECT_EQ(*store.keptAsidePath(), path + ".corrupt");
    EXPECT_EQ(TempFolder::readText(path + ".corrupt"), content) << "the broken file is kept as it was";
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(log.contains("prefs.json.corrupt"));

    store.setInt("Coins", 100);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(FilePreferenceStore(path).getInt("Coins", 0), 100);
  }
}

TEST(FilePreferenceStore, ASecondBrokenFileDoesNotReplaceTheFirst) {
  TempFolder folder;
  const std::string path = folder / "prefs.json";
  TempFolder::writeText(path, "first");
  { FilePreferenceStore store(path); }
  TempFolder::writeText(path, "second");
  FilePreferenceStore store(path);
  ASSERT_TRUE(store.keptAsidePath());
  EXPECT_EQ(*store.keptAsidePath(), path + ".corrupt-2");
  EXPECT_EQ(TempFolder::readText(path + ".corrupt"), "first");
  EXPECT_EQ(TempFolder::readText(path + ".corrupt-2"), "second");
}

// A player whose file broke a hundred times keeps the newest copies: the
// oldest make room, each removal logged, and no copy is ever written over.
TEST(FilePreferenceStore, SetAsideCopiesAreBoundedByRemovingTheOldest) {
  TempFolder folder;
  const std::string path = folder / "prefs.json";
  auto copy = [&](int n) { return path + ".corrupt" + (n == 1 ? std::string() : "-" + std::to_string(n)); };
  for (int n = 1; n <= 100; ++n) TempFolder::writeText(copy(n), "broken " + std::to_string(n));
  TempFolder::writeText(path + ".corrupt-x", "not one of the copies");
  for (int round = 101; round <= 102; ++round) {
    SCOPED_TRACE(round);
    TempFolder::writeText(path, "broken " + std::to_string(round));
    LogCapture log;
    FilePreferenceStore store(path);
    ASSERT_TRUE(store.keptAsidePath()) << log.text();
    EXPECT_EQ(*store.keptAsidePath(), copy(round));
    EXPECT_FALSE(std::filesystem::exists(path));
    for (int n = 1; n <= round; ++n) {
      bool kept = n > round - platform::kSetAsideKept;
      ASSERT_EQ(std::filesystem::exists(copy(n)), kept) << n;
      if (kept) {
        EXPECT_EQ(TempFolder::readText(copy(n)), "broken " + std::to_string(n)) << n;
      }
    }
    EXPECT_EQ(TempFolder::readText(path + ".corrupt-x"), "not one of the copies");
    EXPECT_TRUE(log.contains("Removed \"" + copy(round - platform::kSetAsideKept) + "\"")) << log.text();
    EXPECT_TRUE(log.contains(copy(round))) << log.text();
  }
}

TEST(FilePreferenceStore, MalformedEntriesAreDroppedAndTheRestKept) {
  TempFolder folder;
  const std::string path = folder / "prefs.json";
  TempFolder::writeText(path, R"({"version": 1, "values": {
      "Coins": {"int": 120},
      "TextAsInt": {"int": "12"},
      "TooBig": {"int": 3000000000},
      "FractionAsInt": {"int": 1.5},
      "FloatOutOfRange": {"float": 1e300},
      "UnknownType": {"bool": true},
      "Untyped": 5,
      "TwoTypes": {"int": 1, "float": 2},
      "Ratio": {"float": 0.25},
      "Name": {"string": "x"}}})");
  LogCapture log;
  FilePreferenceStore store(path);
  EXPECT_FALSE(store.keptAsidePath());
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"Coins", "Name", "Ratio"}));
  EXPECT_EQ(store.getFloat("Ratio", 0), 0.25f);
  EXPECT_EQ(log.lines(), 7);
  EXPECT_TRUE(log.contains("TooBig"));
}

TEST(FilePreferenceStore, LoadingRemovesOnlyItsOwnUnfinishedWrites) {
  TempFolder folder;
  const std::string path = folder / "prefs.json";
  for (const char* name :
       {"prefs.json.tmp-a1B2c3", "prefs.json.tmp-longer1", "other.json.tmp-a1B2c3", "prefs.json.bak"})
    TempFolder::writeText(folder / name, "x");
  FilePreferenceStore store(path);
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.tmp-a1B2c3"));
  EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json.tmp-longer1"));
  EXPECT_TRUE(std::filesystem::exists(folder / "other.json.tmp-a1B2c3"));
  EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json.bak"));
}

// JSON holds only UTF-8; a text with broken bytes must not cost the other values.
TEST(FilePreferenceStore, ATextThatIsNotUtf8DoesNotBreakTheSave) {
  TempFolder folder;
  const std::string path = folder / "prefs.json";
  FilePreferenceStore store(path);
  store.setString("Broken", "ok\xff\xfe");
  store.setInt("Coins", 100);
  ASSERT_TRUE(store.save());
  FilePreferenceStore loaded(path);
  EXPECT_EQ(loaded.getInt("Coins", 0), 100);
  EXPECT_EQ(loaded.getString("Broken", ""), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}
