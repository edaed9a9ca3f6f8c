#include <gtest/gtest.h>

#include "../board/sample_grids.h"
#include "board/grid_codec.h"
#include "board/grid_names.h"
#include "gridfiles/grid_files.h"
#include "memory_file_system.h"
#include "platform/log.h"

namespace {

TEST(GridFileNames, ListingPatternFindsExactlyTheLevelsSavedGrids) {
  MemoryFileSystem files;
  for (const std::string& name : {gridFileName(1, 2, 0), gridFileName(1, 2, 41), gridFileName(1, 3, 0),
                                  gridFileName(2, 2, 0), std::string("Copy"), std::string("001-02-0001.grid")})
    files.files["/data/" + name] = {1};
  EXPECT_EQ(files.list("/data", savedGridPattern(1, 2)),
            (std::vector<std::string>{"001-02-00000.grid", "001-02-00041.grid"}));
}

struct Unpack : ::testing::Test {
  MemoryFileSystem files;
  QueuedHttpClient http;
  int calls = 0;
  bool result = false;
  std::function<void(bool)> record() {
    return [this](bool ok) {
      ++calls;
      result = ok;
    };
  }
};

TEST_F(Unpack, CopiesALocalGridFileAtOnce) {
  files.files["/assets/001-02-00042.grid"] = {1, 2, 3};
  files.files["/data/Copy"] = {9, 9};  // the grid opened before
  UnpackMobileFile(files, http, "001-02-00042.grid", "Copy", record());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(result);
  EXPECT_EQ(files.files["/data/Copy"], (platform::Bytes{1, 2, 3}));
  EXPECT_TRUE(http.pending.empty());
}

TEST_F(Unpack, AMissingGridFileLeavesNoStaleCopyOfAnotherGrid) {
  files.files["/data/Copy"] = {9, 9};
  platform::LogCapture log;
  UnpackMobileFile(files, http, "001-02-00042.grid", "Copy", record());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result);
  EXPECT_FALSE(files.exists("/data/Copy"));
  EXPECT_TRUE(log.contains("/assets/001-02-00042.grid"));
}

// A copy that cannot be written, from a local asset folder or fetched from a URL.
TEST(UnpackFailedWrite, IsLoggedWithBothPathsAndLeavesNothing) {
  struct Case {
    const char* assetFolder;
    const char* logLine;
  };
  const Case cases[] = {
      {"/assets", "Cannot copy /assets/a.grid to /data/Copy"},
      {"https://cdn.example/assets", "Cannot write the copy of https://cdn.example/assets/a.grid to /data/Copy"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    QueuedHttpClient http;
    files.asset = c.assetFolder;
    files.files["/assets/a.grid"] = {1};
    files.files["/data/Copy"] = {9};
    files.failWrites = true;
    int calls = 0;
    bool result = true;
    platform::LogCapture log;
    UnpackMobileFile(files, http, "a.grid", "Copy", [&](bool ok) {
      ++calls;
      result = ok;
    });
    if (!http.pending.empty()) {
      platform::HttpResponse response;
      response.ok = true;
      response.status = 200;
      response.body = {4, 5};
      http.answer(response);
    }
    EXPECT_EQ(calls, 1) << c.assetFolder;
    EXPECT_FALSE(result) << c.assetFolder;
    EXPECT_FALSE(files.exists("/data/Copy")) << c.assetFolder;
    EXPECT_EQ(log.lines(), 1) << c.assetFolder << ": " << log.text();
    EXPECT_TRUE(log.contains(c.logLine)) << log.text();
  }
}

TEST_F(Unpack, AnAssetFolderBehindAUrlIsFetchedAndCompletesLater) {
  files.asset = "https://cdn.example/assets";
  files.files["/data/Copy"] = {9, 9};
  UnpackMobileFile(files, http, "001-02-00042.grid", "Copy", record());
  ASSERT_EQ(http.pending.size(), 1u);
  EXPECT_EQ(http.pending[0].url, "https://cdn.example/assets/001-02-00042.grid");
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(files.exists("/data/Copy"));  // nothing stale to read meanwhile

  platform::HttpResponse response;
  response.ok = true;
  response.status = 200;
  response.body = {4, 5};
  http.answer(response);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(result);
  EXPECT_EQ(files.files["/data/Copy"], (platform::Bytes{4, 5}));
}

TEST_F(Unpack, AFailedFetchIsLoggedAndLeavesNoCopy) {
  files.asset = "jar:file:///app.apk!/assets";
  files.files["/data/Copy"] = {9, 9};
  platform::LogCapture log;
  UnpackMobileFile(files, http, "001-02-00042.grid", "Copy", record());
  platform::HttpResponse response;
  response.status = 404;
  response.error = "HTTP 404";
  http.answer(response);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result);
  EXPECT_FALSE(files.exists("/data/Copy"));
  EXPECT_TRUE(log.contains("001-02-00042.grid"));
}

TEST(GetGridInfo, NoSavedGridGivesTheDefaultRecord) {
  MemoryFileSystem files;
  platform::LogCapture log;
  BinaryGrid g = LoadGrids::GetGridInfo(files, "001-02-00042.grid");
  EXPECT_EQ(g.sizeX, -1);
  EXPECT_EQ(g.sizeY, -1);
  EXPECT_EQ(g.duration, 0);
  EXPECT_EQ(g.bestDuration, 0);
  EXPECT_FALSE(g.finished);
  EXPECT_EQ(g.laGrilleValeurs.extentX(), 16);
  EXPECT_EQ(g.laGrilleSolution.extentY(), 16);
  EXPECT_EQ(log.lines(), 0);  // a grid never played is the normal case
}

TEST(GetGridInfo, ReadsTheSavedGridByBareNameOrFullPath) {
  MemoryFileSystem files;
  const BinaryGrid saved = savedGridSample();
  ASSERT_TRUE(writeBinaryGrid(files, "/data/001-02-00042.grid", saved));
  EXPECT_EQ(LoadGrids::GetGridInfo(files, "001-02-00042.grid"), saved);
  EXPECT_EQ(LoadGrids::GetGridInfo(files, "/data/001-02-00042.grid"), saved);
}

TEST(GetGridInfo, AnUnreadableSavedGridGivesTheDefaultRecordAndOneLogLine) {
  MemoryFileSystem files;
  platform::Bytes corrupt = encodeBinaryGrid(savedGridSample());
  corrupt.resize(corrupt.size() / 2);
  files.files["/data/001-02-00042.grid"] = corrupt;
  files.files["/data/001-02-00043.grid"] = {0};
  files.unreadable.insert("/data/001-02-00043.grid");
  for (const char* name : {"001-02-00042.grid", "001-02-00043.grid"}) {
    platform::LogCapture log;
    BinaryGrid g = LoadGrids::GetGridInfo(files, name);
    EXPECT_EQ(g.sizeX, -1);
    EXPECT_EQ(g.sizeY, -1);
    EXPECT_EQ(log.lines(), 1);
    EXPECT_TRUE(log.contains(name));
  }
  // The game sets aside only the bytes that are no grid; a failed read is left alone.
  EXPECT_EQ(readBinaryGrid(files, "/data/001-02-00042.grid").status, GridReadStatus::NotAGrid);
  EXPECT_EQ(readBinaryGrid(files, "/data/001-02-00043.grid").status, GridReadStatus::CannotRead);
}

// A file larger than any grid record is refused by its size alone, however
// well formed: its bytes are never read. The largest record the game makes
// reads, and so does a file right at the bound.
TEST(GridRecordFiles, AFileLargerThanAnyRecordIsRefusedUnread) {
  BinaryGrid largest;
  largest.init(16, 16);
  largest.sizeX = largest.sizeY = 9;
  const platform::Bytes deep = encodeBinaryGrid(deepened(savedGridSample(), 7000));
  ASSERT_GT(deep.size(), kMaxGridRecordBytes);
  platform::Bytes atTheBound = encodeBinaryGrid(savedGridSample());
  atTheBound.resize(kMaxGridRecordBytes);
  platform::Bytes pastTheBound = atTheBound;
  pastTheBound.push_back(0);
  struct Case {
    const char* what;
    platform::Bytes bytes;
    GridReadStatus status;
    bool read;
  };
  const Case cases[] = {
      {"the largest record the game makes", encodeBinaryGrid(largest), GridReadStatus::Ok, true},
      {"a file right at the bound", atTheBound, GridReadStatus::NotAGrid, true},
      {"a file one byte past it", pastTheBound, GridReadStatus::NotAGrid, false},
      {"a well-formed record far past it", deep, GridReadStatus::NotAGrid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.files["/data/001-02-00042.grid"] = c.bytes;
    EXPECT_EQ(readBinaryGrid(files, "/data/001-02-00042.grid").status, c.status);
    EXPECT_EQ(files.reads.size(), c.read ? 1u : 0u);
    if (c.read) continue;
    // The pickers count it nowhere, and say once which file and why.
    platform::LogCapture log;
    EXPECT_EQ(LoadGrids::GetGridInfo(files, "001-02-00042.grid").sizeX, -1);
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains("/data/001-02-00042.grid")) << log.text();
    EXPECT_TRUE(log.contains(std::to_string(c.bytes.size()) + " bytes")) << log.text();
    EXPECT_TRUE(files.reads.empty());
  }
}

TEST(GridRecordFiles, AFailedWriteKeepsTheOldSave) {
  MemoryFileSystem files;
  ASSERT_TRUE(writeBinaryGrid(files, "/data/g.grid", gridFileSample()));
  files.failWrites = true;
  platform::LogCapture log;
  EXPECT_FALSE(writeBinaryGrid(files, "/data/g.grid", savedGridSample()));
  GridReadResult read = readBinaryGrid(files, "/data/g.grid");
  ASSERT_EQ(read.status, GridReadStatus::Ok);
  EXPECT_EQ(read.grid, gridFileSample());
  EXPECT_EQ(readBinaryGrid(files, "/data/none.grid").status, GridReadStatus::Missing);
}

}  // namespace
