#include "platform/preferences.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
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

// A good file with one more entry, "Extra", of the given JSON text.
std::string fileWithExtra(const std::string& extra) {
  return R"({"version": 1, "values": {"Coins": {"int": 120}, "Extra": )" + extra + "}}";
}

std::string nestedArrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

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
      {"a malformed number", "{\"version\": 1, \"values\": {\"Ratio\": {\"float\": 1.5e+}}}"},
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

// The library refuses a whole document for one such number; the store must
// not lose the other entries to it.
TEST(FilePreferenceStore, ANumberBeyondTheDoubleRangeDropsOnlyItsEntry) {
  TempFolder folder;
  const std::string path = folder / "prefs.json";
  TempFolder::writeText(path, R"({"version": 1, "values": {
      "Coins": {"int": 120},
      "Huge": {"float": 1e309},
      "HugeNegative": {"float": -1e309},
      "HugeInt": {"int": 1e999},
      "Quoted": {"string": "says \"1e999\" out loud"},
      "Ratio": {"float": 2.5e-3}}})");
  LogCapture log;
  FilePreferenceStore store(path);
  EXPECT_FALSE(store.keptAsidePath()) << log.text();
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"Coins", "Quoted", "Ratio"}));
  EXPECT_EQ(store.getInt("Coins", 0), 120);
  EXPECT_EQ(store.getString("Quoted", ""), "says \"1e999\" out loud") << "a number in a text is left alone";
  EXPECT_EQ(store.getFloat("Ratio", 0), 2.5e-3f);
  EXPECT_EQ(log.lines(), 3);
  EXPECT_TRUE(log.contains("\"Huge\"") && log.contains("HugeNegative") && log.contains("HugeInt"));
}

// A real file is a few kilobytes, three levels deep: what goes well past
// either is kept aside whole, even when it would otherwise be valid.
TEST(FilePreferenceStore, AFileTooLargeOrTooDeepIsKeptAside) {
  const std::size_t padding = FilePreferenceStore::kMaxBytes - fileWithExtra(R"({"string": ""})").size();
  const int deepest = FilePreferenceStore::kMaxNesting - 2;  // the document and its values hold the entry
  struct Case {
    std::string name;
    std::string content;
    const char* why;  // in the log line, or null when the file loads
  };
  const std::vector<Case> cases = {
      {"at the size bound", fileWithExtra(R"({"string": ")" + std::string(padding, 'x') + "\"}"), nullptr},
      {"one byte past it", fileWithExtra(R"({"string": ")" + std::string(padding + 1, 'x') + "\"}"), "too large"},
      {"at the nesting bound", fileWithExtra(nestedArrays(deepest)), nullptr},
      {"one level past it", fileWithExtra(nestedArrays(deepest + 1)), "nested deeper"},
      {"objects one level past it", fileWithExtra(R"({"a": )" + nestedArrays(deepest) + "}"), "nested deeper"},
      {"a deep nest within the size bound", fileWithExtra(nestedArrays(400000)), "nested deeper"},
  };
  for (const auto& [name, content, why] : cases) {
    SCOPED_TRACE(name);
    TempFolder folder;
    const std::string path = folder / "prefs.json";
    TempFolder::writeText(path, content);
    LogCapture log;
    FilePreferenceStore store(path);
    if (!why) {
      EXPECT_FALSE(store.keptAsidePath()) << log.text();
      EXPECT_EQ(store.getInt("Coins", 0), 120);
      continue;
    }
    EXPECT_TRUE(store.keys().empty());
    ASSERT_TRUE(store.keptAsidePath());
    EXPECT_EQ(TempFolder::readText(*store.keptAsidePath()), content) << "the file is kept as it was";
    EXPECT_TRUE(log.contains(why)) << log.text();
  }
}

// A nest of some megabytes cost far more memory than its size when it was
// built whole; under a memory limit the game then aborted at every start.
TEST(FilePreferenceStore, ADeepNestIsKeptAsideWithinAMemoryLimit) {
  TempFolder folder;
  const std::string path = folder / "prefs.json";
  TempFolder::writeText(path, fileWithExtra(nestedArrays(4 << 20)));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::Log::setEnabled(false);
    ::alarm(60);
    // The limit counts the address space already taken (the sanitizers
    // reserve a lot of it), so it is set some room past what is in use.
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = rlim_t{64} << 20;
    const rlimit limit{pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + room, RLIM_INFINITY};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
    FilePreferenceStore store(path);
    ::_exit(store.keptAsidePath() && store.keys().empty() ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the store died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_NE(WEXITSTATUS(status), 3) << "the store loaded the file";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the store did not finish within the limit";
  EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
  EXPECT_FALSE(std::filesystem::exists(path));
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
