// Setting a file aside: which name the new copy takes among the copies and
// the stray files already in the folder, and that no other file is touched.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "memory_files.h"
#include "platform/files.h"
#include "platform/log.h"

using testing_support::MemoryFileSystem;

namespace {

constexpr const char* kFile = "/data/prefs.json";
constexpr const char* kStem = "/data/prefs.json.corrupt";

std::set<std::string> pathsIn(const MemoryFileSystem& files) {
  std::set<std::string> paths;
  for (const auto& [path, content] : files.files) paths.insert(path);
  return paths;
}

}  // namespace

TEST(SetAside, TheCopyIsNumberedAfterTheNewestAndStraysAreLeftAlone) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // endings after the stem already in the folder
    std::string taken;                // the new copy's ending
    std::vector<std::string> removed;
  };
  const Case cases[] = {
      {"no copy yet", {}, "", {}},
      {"one copy", {""}, "-2", {}},
      {"a gap: the newest counts, not how many", {"", "-5"}, "-6", {}},
      {"numbers in their order, not the names'", {"-3", "-10"}, "-11", {}},
      {"a leading zero is no copy", {"-07"}, "", {}},
      {"a leading zero beside a copy", {"", "-07"}, "-2", {}},
      {"the first copy has no number", {"-1"}, "", {}},
      {"neither are a zero, a dash alone, letters or a sign", {"-0", "-", "-x", "-2x", "-+3", "- 3", "-3 "}, "", {}},
      {"eleven digits are a copy", {"", "-99999999999"}, "-100000000000", {}},
      {"twelve digits are none", {"", "-999999999999"}, "-2", {}},
      {"the oldest goes beyond ten, a stray never",
       {"", "-2", "-3", "-4", "-5", "-6", "-07", "-7", "-8", "-9", "-10"},
       "-11",
       {""}},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.put(kFile, "{not json");
    for (const std::string& ending : c.before) files.put(kStem + ending, "copy" + ending);
    std::set<std::string> expected = pathsIn(files);
    expected.erase(kFile);
    for (const std::string& ending : c.removed) expected.erase(kStem + ending);
    expected.insert(kStem + c.taken);

    platform::LogCapture log;
    const std::optional<std::string> aside = platform::setAside(files, kFile, ".corrupt", "cannot be read");
    ASSERT_TRUE(aside) << c.what << "\n" << log.text();
    EXPECT_EQ(*aside, kStem + c.taken) << c.what;
    EXPECT_EQ(files.files[*aside], "{not json") << c.what;
    EXPECT_EQ(pathsIn(files), expected) << c.what;
    // What was there before stays as it was, but for the oldest copy removed.
    for (const std::string& ending : c.before) {
      if (expected.count(kStem + ending)) {
        EXPECT_EQ(files.files[kStem + ending], "copy" + ending) << c.what << ending;
      }
    }
  }
}
