/*
 * Tables of literal strings pin down three path helpers: joining a folder and a name, telling full
 * paths from bare ones, and splitting a path in two.
 */
#include <gtest/gtest.h>

#include "base/paths.h"

namespace {

TEST(Paths, JoinPutsOneSlashBetweenFolderAndName) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  };
  // A folder that already ends in a slash gets no second one, so both spellings of the assets
  // address give the same path. An empty folder still puts a slash in front, giving "/Copy".
  const Case cases[] = {
      {"/data", "Copy", "/data/Copy"},
      {"/", "Copy", "/Copy"},
      {"https://cdn.example/assets/", "a.grid", "https://cdn.example/assets/a.grid"},
      {"https://cdn.example/assets", "a.grid", "https://cdn.example/assets/a.grid"},
      {"layouts", "Screens/MainScene.json", "layouts/Screens/MainScene.json"},
      {"", "Copy", "/Copy"},
  };
  for (const Case& c : cases) EXPECT_EQ(base::joinPath(c.folder, c.name), c.path) << c.folder << " + " << c.name;
}

TEST(Paths, FullPathsAreToldFromBareNames) {
  for (const char* full : {"/data/001-01-00000.grid", "\\\\server\\x.grid", "C:\\Users\\grids\\x.grid",
                           "D:/grids/x.grid", "https://host/x.grid", "jar:file:///app.apk!/assets/x.grid"})
    EXPECT_TRUE(base::isFullPath(full)) << full;
  // A slash inside is not enough to make a path full: "saves/x.grid" stays bare, and so does "C:"
  // with no separator after the colon.
  for (const char* bare : {"001-01-00000.grid", "", "Copy", "C:", "saves/x.grid"})
    EXPECT_FALSE(base::isFullPath(bare)) << bare;
}

TEST(Paths, SplitIntoFolderAndName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  // The folder part is not left empty: a file at the root keeps "/", a name alone gets ".".
  const Case cases[] = {
      {"/data/wendrip/prefs.json", "/data/wendrip", "prefs.json"},
      {"/prefs.json", "/", "prefs.json"},
      {"prefs.json", ".", "prefs.json"},
      {"saves/001-01-00000.grid", "saves", "001-01-00000.grid"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base::folderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(base::nameOf(c.path), c.name) << c.path;
  }
}

}  // namespace
