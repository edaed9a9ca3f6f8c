// A grid save killed at any moment, as a power cut or the system's task
// killer would, leaves the old or the new saved grid whole, and the next
// start clears the temporary it left.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "../board/sample_grids.h"
#include "../platform/killed_writer.h"
#include "../platform/temp_folder.h"
#include "board/grid_names.h"
#include "gridfiles/grid_files.h"
#include "platform/local_files.h"
#include "platform/log.h"

namespace {

// The n-th save: each one differs in its number and in a cell.
BinaryGrid version(std::int32_t n) {
  BinaryGrid g = savedGridSample();
  g.gridNumber = n;
  g.laGrilleValeurs.at(n % 9, 0) = static_cast<std::uint8_t>(n % 10);
  return g;
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KilledGridSave, LeavesTheOldOrTheNewGridAndTheNextStartClearsItsTemporary) {
  testing_support::TempFolder root;
  const std::string data = root / "data";
  const std::string saved = data + "/" + gridFileName(1, 2, 42);
  const std::string copy = data + "/" + std::string(kCopyFileName);
  {
    platform::LocalFileSystem files(root.path(), data);
    ASSERT_TRUE(writeBinaryGrid(files, saved, version(0)));
    ASSERT_TRUE(writeBinaryGrid(files, copy, version(0)));
  }

  std::mt19937 random(20261224);
  std::int32_t last = 0;
  int killsInsideAWrite = 0;
  constexpr int kRounds = 30;
  // A loaded machine lands fewer kills inside a write: more rounds then, up to
  // a bound, until enough of them did for the test to mean something.
  constexpr int kMaxRounds = 300;
  for (int round = 0; round < kMaxRounds && (round < kRounds || killsInsideAWrite <= kRounds / 4); ++round) {
    SCOPED_TRACE(round);
    auto writer = [&](const std::function<void()>& ready) {
      platform::LocalFileSystem files(root.path(), data);
      std::int32_t n = readBinaryGrid(files, saved).grid.gridNumber;
      ready();
      for (++n;; ++n)
        if (!writeBinaryGrid(files, saved, version(n)) || !writeBinaryGrid(files, copy, version(n))) return;
    };
    ASSERT_TRUE(testing_support::killWriterAfter(
        writer, std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random))))
        << "the writer did not run until killed";
    if (namesIn(data).size() > 2) ++killsInsideAWrite;

    platform::LogCapture log;
    platform::LocalFileSystem files(root.path(), data);
    EXPECT_EQ(namesIn(data), (std::vector<std::string>{gridFileName(1, 2, 42), std::string(kCopyFileName)}))
        << "the start leaves no unfinished write";
    for (const std::string& path : {saved, copy}) {
      GridReadResult read = readBinaryGrid(files, path);
      ASSERT_EQ(read.status, GridReadStatus::Ok) << path << ": " << read.error;
      EXPECT_EQ(read.grid, version(read.grid.gridNumber)) << path << ": two saves mixed";
    }
    std::int32_t now = readBinaryGrid(files, saved).grid.gridNumber;
    EXPECT_GE(now, last);
    last = now;
  }
  EXPECT_GT(last, 0) << "the writer never finished a save";
  EXPECT_GT(killsInsideAWrite, kRounds / 4) << "too few kills landed inside a write for the test to mean much";
}

}  // namespace
