/*
 * Checks name patterns, the local file system, capped whole-file reads and atomic writes, the last
 * three against real files on disk. Each test that touches the disk makes its own TempFolder. A
 * write goes to a temporary beside its target, named after it with ".tmp-" and six letters or
 * digits, and is then renamed into place; several tests check this by listing the folder
 * afterwards. Where a failure is expected, a LogCapture is opened before it, so that the test can
 * check what was logged.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "killed_writer.h"
#include "platform/atomic_write.h"
#include "platform/local_files.h"
#include "platform/log.h"
#include "temp_folder.h"

using platform::Bytes;
using platform::LocalFileSystem;
using platform::LogCapture;
using platform::matchesPattern;
using testing_support::TempFolder;

namespace {

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Lists files and folders alike, without going into subfolders. The iterator gives entries in no
// fixed order, so they are sorted before a test compares them.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A pattern has to cover the whole name: "*.grid" refuses "001-02-00042.grid.tmp-a1B2c3", so a
// listing of grids does not pick up a half-written one.
TEST(MatchesPattern, QuestionMarkIsOneCharacterAndStarAnyRun) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"001-02-00042.grid", "*.grid", true},
      {"001-02-00042.grid", "001-02-*.grid", true},
      {"001-02-00042.grid",
       "???"
       "-"
       "??"
       "-"
       "?????.grid",
       true},
      {"01-02-00042.grid",
       "???"
       "-"
       "??"
       "-"
       "?????.grid",
       false},
      {"001-02-000420.grid",
       "???"
       "-"
       "??"
       "-"
       "?????.grid",
       false},
      {"001-02-00042.grid.tmp-a1B2c3", "*.grid", false},
      {"001-02-00042.GRID", "*.grid", false},  // letter case counts
      {"", "", true},
      {"", "*", true},
      {"", "?", false},
      {"a", "", false},
      {"ac", "a*c", true},
      {"abcbc", "a*bc", true},  // the star must give back what it took
      {"abcbd", "a*bc", false},
      {"abc", "*a*b*c*", true},
      {"abc", "?*?*?", true},
      {"ab", "???", false},
      {"a*b", "a*b", true},
      {"axb", "a?b", true},
      {"été", "?t?", true},  // one character, however many bytes
      {"été", "???", true},
      {"été", "?????", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*a*a*a*a*b", false},  // no blow-up
  };
  for (const auto& c : cases)
    EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << '"' << c.name << "\" against \"" << c.pattern << '"';
}

TEST(LocalFileSystem, WritesReadsCopiesAndListsInTheDataFolder) {
  TempFolder root;
  // The data path is nested and ends in a slash: the missing parents must be created, and
  // dataFolder() must drop the slash, since paths below are joined with "/".
  LocalFileSystem files(root / "assets", root / "data/nested/");
  EXPECT_EQ(files.dataFolder(), root / "data/nested");
  ASSERT_TRUE(std::filesystem::is_directory(files.dataFolder())) << "the data folder is created";

  const std::string grid = files.dataFolder() + "/001-02-00042.grid";
  EXPECT_FALSE(files.exists(grid));
  ASSERT_TRUE(files.writeAllBytes(grid, bytesOf("first")));
  ASSERT_TRUE(files.writeAllBytes(grid, bytesOf("second, longer")));
  EXPECT_EQ(files.readAllBytes(grid), bytesOf("second, longer"));
  EXPECT_TRUE(files.exists(grid));
  EXPECT_FALSE(files.exists(files.dataFolder())) << "a folder is not a file";

  const std::string copy = files.dataFolder() + "/Copy";
  ASSERT_TRUE(files.writeAllBytes(copy, bytesOf("old copy")));
  ASSERT_TRUE(files.copy(grid, copy));
  EXPECT_EQ(files.readAllBytes(copy), bytesOf("second, longer"));
  {
    // The block ends this capture before the later one, which counts its lines exactly.
    LogCapture log;
    EXPECT_FALSE(files.copy(files.dataFolder() + "/absent.grid", copy));
    EXPECT_TRUE(log.contains("absent.grid"));
  }
  EXPECT_EQ(files.readAllBytes(copy), bytesOf("second, longer")) << "a failed copy leaves the destination";

  ASSERT_TRUE(files.createFolder(files.dataFolder() + "/sub/deeper"));
  ASSERT_TRUE(files.writeAllBytes(files.dataFolder() + "/001-01-00000.grid", bytesOf("")));
  ASSERT_TRUE(files.writeAllBytes(files.dataFolder() + "/notes.txt", bytesOf("x")));
  // The name fits "*.grid", so only the check for a plain file can keep it out of the list.
  std::filesystem::create_directory(files.dataFolder() + "/002-01-00000.grid");  // a folder, not listed
  EXPECT_EQ(files.list(files.dataFolder(), "*.grid"),
            (std::vector<std::string>{"001-01-00000.grid", "001-02-00042.grid"}));
  EXPECT_EQ(files.list(files.dataFolder(), "*"),
            (std::vector<std::string>{"001-01-00000.grid", "001-02-00042.grid", "Copy", "notes.txt"}));

  ASSERT_TRUE(files.rename(copy, files.dataFolder() + "/Renamed"));
  EXPECT_FALSE(files.exists(copy));
  EXPECT_TRUE(files.remove(files.dataFolder() + "/Renamed"));
  EXPECT_FALSE(files.remove(files.dataFolder() + "/Renamed"));
  // Opened after the second remove, so a line logged there would not count. The two lines are one
  // for the absent folder and one for the absent file.
  LogCapture log;
  EXPECT_TRUE(files.list(root / "absent", "*").empty());
  EXPECT_FALSE(files.readAllBytes(root / "absent/file"));
  EXPECT_EQ(log.lines(), 2);
}

// The size of a file without a byte of it read: a sparse file of 63 MiB
// costs no more to size than an empty one.
TEST(LocalFileSystem, SizesAFileWithoutReadingIt) {
  TempFolder root;
  LocalFileSystem files(root.path(), root.path());
  const std::string small = root / "small.grid", sparse = root / "sparse.grid";
  ASSERT_TRUE(files.writeAllBytes(small, bytesOf("12345")));
  ASSERT_TRUE(files.writeAllBytes(sparse, {}));
  // Extends the empty file to 63 * 1048576 = 66060288 bytes; the added part reads as zeros and
  // need not take up disk space.
  std::filesystem::resize_file(sparse, std::uintmax_t{63} << 20);
  std::filesystem::create_directory(root / "folder.grid");
  EXPECT_EQ(files.fileSize(small), 5u);
  EXPECT_EQ(files.fileSize(sparse), std::uint64_t{63} << 20);
  // No value, rather than 0, tells a folder or an absent file from an empty one.
  EXPECT_EQ(files.fileSize(root / "folder.grid"), std::nullopt) << "a folder is not a file";
  EXPECT_EQ(files.fileSize(root / "absent.grid"), std::nullopt);
}

TEST(LocalFileSystem, AFailedWriteKeepsWhatWasThereAndLeavesNoTemporary) {
  TempFolder root;
  LocalFileSystem files(root / "assets", root / "data");
  const std::string data = files.dataFolder();
  // A folder in the way of the target makes the final rename fail.
  std::filesystem::create_directory(data + "/blocked");
  TempFolder::writeText(data + "/blocked/inside", "kept");
  LogCapture log;
  EXPECT_FALSE(files.writeAllBytes(data + "/blocked", bytesOf("new")));
  // Fails at an earlier stage than the write above: the parent folder does not exist, so no
  // temporary can be made beside the target.
  EXPECT_FALSE(files.writeAllBytes(data + "/missing/file", bytesOf("new")));
  EXPECT_EQ(log.lines(), 2);
  EXPECT_EQ(TempFolder::readText(data + "/blocked/inside"), "kept");
  // Shows both that the failed rename left no temporary and that "missing" was not created on the
  // way.
  EXPECT_EQ(namesIn(data), (std::vector<std::string>{"blocked"}));
}

// Opening the data folder clears what killed writes left of any file, and
// only that: names that merely look alike stay.
TEST(LocalFileSystem, OpeningTheDataFolderRemovesTheTemporariesOfKilledWrites) {
  TempFolder root;
  const std::string data = root / "data";
  // The folder has to exist before the file system is opened, so that the leftovers are already
  // there when the constructor runs.
  std::filesystem::create_directories(data);
  // The first three are real leftovers. The near misses at the end have nothing before ".tmp-",
  // five characters after it, seven, or a dot among the six.
  for (const char* name :
       {"001-02-00042.grid.tmp-Ab3xY9", "Copy.tmp-000000", "prefs.json.tmp-zzzzzz", "001-02-00042.grid", "Copy",
        "prefs.json.corrupt", ".tmp-ABCDEF", "a.tmp-ABCDE", "a.tmp-ABCDEFG", "a.tmp-AB.DEF"})
    TempFolder::writeText(data + "/" + name, name);
  // One file's clean-up leaves the others' temporaries.
  platform::removeStaleTemporaries(data + "/prefs.json");
  EXPECT_FALSE(std::filesystem::exists(data + "/prefs.json.tmp-zzzzzz"));
  EXPECT_TRUE(std::filesystem::exists(data + "/Copy.tmp-000000"));
  // Opened before the file system because the clean-up, and its log line, happen in the
  // constructor.
  LogCapture log;
  platform::LocalFileSystem files(root.path(), data);
  // Byte order: a dot sorts before digits, digits before capitals, capitals before small letters.
  // So "a.tmp-AB.DEF" comes before "a.tmp-ABCDE".
  EXPECT_EQ(namesIn(data), (std::vector<std::string>{".tmp-ABCDEF", "001-02-00042.grid", "Copy", "a.tmp-AB.DEF",
                                                     "a.tmp-ABCDE", "a.tmp-ABCDEFG", "prefs.json.corrupt"}));
  EXPECT_TRUE(log.contains("Copy.tmp-000000")) << log.text();
}

TEST(ReadWholeFile, RefusesWhatIsTooLargeOrNotAFileWithoutHanging) {
  TempFolder root;
  const std::string path = root / "eleven";
  TempFolder::writeText(path, "01234567890");
  // The limit is inclusive: eleven bytes pass with a limit of 11 and are refused with 10.
  EXPECT_EQ(platform::readWholeFile(path, 11).status, platform::ReadStatus::Ok);
  EXPECT_EQ(platform::readWholeFile(path, 11).bytes.size(), 11u);
  EXPECT_EQ(platform::readWholeFile(path, 10).status, platform::ReadStatus::TooLarge);
  EXPECT_EQ(platform::readWholeFile(root / "absent").status, platform::ReadStatus::Missing);
  EXPECT_EQ(platform::readWholeFile(root.path()).status, platform::ReadStatus::Failed);
  // Opening a pipe with no writer would block a plain reader forever.
  ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(platform::readWholeFile(root / "pipe").status, platform::ReadStatus::Failed);

  // A sparse file announces a size past the cap; nothing that large is allocated.
  const std::string huge = root / "huge";
  TempFolder::writeText(huge, "");
  // One byte past the cap, the smallest size that must be refused.
  std::filesystem::resize_file(huge, platform::kMaxFileBytes + 1);
  LogCapture log;
  LocalFileSystem files(root.path(), root.path());
  EXPECT_FALSE(files.readAllBytes(huge));
  EXPECT_TRUE(log.contains("huge"));
}

// The write underneath every save: a writer killed at any moment leaves one
// whole version of the file.
TEST(WriteFileAtomically, AWriterKilledAtAnyMomentLeavesOneWholeVersion) {
  TempFolder root;
  const std::string path = root / "grid";
  // 4 MiB, so that a write lasts long enough for a kill to land inside it.
  constexpr std::size_t kSize = 4 << 20;
  // Each version is one letter repeated, and neighbouring versions differ, so a file mixed from
  // two of them shows two letters.
  auto version = [&](int n) { return std::string(kSize, static_cast<char>('a' + n % 26)); };
  // Written before any kill, so that even a writer killed during its first write leaves a whole
  // file to find.
  ASSERT_TRUE(platform::writeFileAtomically(path, version(0)));

  // A fixed seed repeats the same series of delays on each run; where in a write they land still
  // varies.
  std::mt19937 random(7);
  int killsInsideAWrite = 0;
  constexpr int kRounds = 30;
  // A loaded machine lands fewer kills inside a write: more rounds then, up to
  // a bound, until enough of them did for the test to mean something.
  constexpr int kMaxRounds = 300;
  // Runs at least 30 rounds, then goes on while 30 / 4 = 7 or fewer kills have landed inside a
  // write, so it stops at the eighth or after 300 rounds.
  for (int round = 0; round < kMaxRounds && (round < kRounds || killsInsideAWrite <= kRounds / 4); ++round) {
    // Writes versions 1, 2, 3 and so on without end; only a failed write makes it return.
    auto writer = [&](const std::function<void()>& ready) {
      ready();
      for (int n = 1;; ++n)
        if (!platform::writeFileAtomically(path, version(n))) return;
    };
    ASSERT_TRUE(testing_support::killWriterAfter(
        writer, std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random))));

    auto file = platform::readWholeFile(path);
    ASSERT_EQ(file.status, platform::ReadStatus::Ok);
    // Also makes sure the file is not empty before front() is used below.
    ASSERT_EQ(file.bytes.size(), kSize) << "round " << round;
    ASSERT_EQ(std::count(file.bytes.begin(), file.bytes.end(), file.bytes.front()), static_cast<long>(kSize))
        << "round " << round << ": two versions mixed";
    // A second name in the folder is a temporary the kill left behind, which proves it landed
    // before the rename. This has to be counted before the clean-up below removes the evidence.
    if (namesIn(root.path()).size() > 1) ++killsInsideAWrite;
    // Without this, a leftover would be counted again in the next round.
    platform::removeStaleTemporaries(path);
    ASSERT_EQ(namesIn(root.path()), (std::vector<std::string>{"grid"}));
  }
  // The same bound as in the loop, so this fails only when 300 rounds were not enough.
  EXPECT_GT(killsInsideAWrite, kRounds / 4) << "too few kills landed inside a write for the test to mean much";
}
