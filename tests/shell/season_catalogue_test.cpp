// The five seasons: their levels, their grids per level, and the grid files
// they make the game look for.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/season_catalogue.h"

namespace {

TEST(SeasonCatalogue, EachSeasonHasItsLevelsGridsAndKeys) {
  struct Row {
    int max, grids;
    const char* prefKey;
    const char* title;
    // Bit n stands for level n: 1984 is 64 + 128 + 256 + 512 + 1024, levels 6 to 10, and 63 is
    // levels 0 to 5.
    int mask;
    std::vector<int> levels;
    const char* description;
  };
  const Row expected[] = {
      {500,
       500,
       "NombreDeGrillesNiveau0",
       "^PACK0_NAME",
       2047,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       "^PACK0_DESCRIPTION"},
      {31, 10, "NombreDeGrillesNiveau1", "^PACK1_NAME", 2047, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "^PACK1_DESCRIPTION"},
      {31, 20, "NombreDeGrillesNiveau2", "^PACK2_NAME", 63, {0, 1, 2, 3, 4, 5}, "^PACK2_DESCRIPTION"},
      {31, 20, "NombreDeGrillesNiveau3", "^PACK3_NAME", 1984, {6, 7, 8, 9, 10}, "^PACK3_DESCRIPTION"},
      {40, 40, "NombreDeGrillesNiveau4", "^PACK4_NAME", 1920, {7, 8, 9, 10}, "^PACK4_DESCRIPTION"},
  };
  auto catalogue = buildSeasonCatalogue();
  // The loop reads both lists by the same index, so a difference in length must stop the test
  // here.
  ASSERT_EQ(catalogue.size(), std::size(expected));
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    SCOPED_TRACE("season " + std::to_string(i));
    const auto& s = catalogue[i];
    const auto& e = expected[i];
    EXPECT_EQ(s.saison, static_cast<int>(i));
    EXPECT_EQ(s.nombreDeGrillesMax, e.max);
    // This count, not the maximum above it, decides how many files a level has: season 1 allows 31
    // but its numbers end at 9.
    EXPECT_EQ(s.nombreDeGrillesEffectives, e.grids);
    EXPECT_EQ(s.playerPrefNombreDeGrille, e.prefKey);
    EXPECT_EQ(s.titreDeLaSaison, e.title);
    EXPECT_EQ(s.masqueDesNiveauxPresents, e.mask);
    EXPECT_EQ(s.levels(), e.levels);
    EXPECT_EQ(s.descriptionDeLaSaison, e.description);
    // No level is marked until one is opened in the run.
    EXPECT_EQ(s.leNiveauEnCours, -1);
  }
}

TEST(SeasonCatalogue, ImpliesTheGridFilesTheAssetFolderShips) {
  auto names = catalogueGridFileNames(buildSeasonCatalogue());
  // 500 x 11 + 10 x 11 + 20 x 6 + 20 x 5 + 40 x 4; the tutorial grid comes on top.
  EXPECT_EQ(names.size(), 5990u);
  // A set drops repeats, so equal sizes mean that no two seasons, levels or grids share a file
  // name.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(names.front(), "000-00-00000.grid");
  EXPECT_EQ(names.back(), "004-10-00039.grid");
  auto has = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  struct Case {
    const char* name;
    bool present;
  };
  const Case cases[] = {
      {"000-10-00499.grid", true},  {"000-10-00500.grid", false},  // 500 grids: numbers 0 to 499
      {"001-05-00009.grid", true},  {"001-05-00010.grid", false},  // 31 foreseen, 10 made
      {"002-05-00019.grid", true},  {"002-06-00000.grid", false},  // levels 0 to 5 only
      {"003-05-00000.grid", false}, {"003-06-00000.grid", true},   // levels 6 to 10 only
      {"004-06-00000.grid", false}, {"004-07-00039.grid", true},   // levels 7 to 10 only
      {"004-10-00040.grid", false}, {"005-00-00000.grid", false},
  };
  for (const auto& c : cases) EXPECT_EQ(has(c.name), c.present) << c.name;
  int total = 0;
  // Each season's count is its levels times its grids, so the sum must agree with the number of
  // names built one by one.
  for (const auto& s : buildSeasonCatalogue()) total += s.gridCount();
  EXPECT_EQ(total, 5990);
}

TEST(SeasonCatalogue, LevelMasksReadInBaseTwoWithLevelZeroOnTheRight) {
  struct Case {
    const char* digits;
    int mask;
  };
  const Case cases[] = {
      {"00000111111", 63},
      {"11111111111", 2047},
      {"11111000000", 1984},
      {"11110000000", 1920},
      {"1", 1},
      {"00000000000", 0},
      // Not masks at all.
      {"", -1},
      {"0102", -1},
      {"11 1", -1},
      {"11111111111111111111111111111111", -1},
  };
  // The answer -1 keeps refused text apart from 0, which is a valid mask without levels. Other
  // digits, spaces, no digits at all and more ones than an int can hold are refused.
  for (const auto& c : cases) EXPECT_EQ(levelMaskFromBinary(c.digits), c.mask) << '"' << c.digits << '"';

  structSaison sixToTen(3, 31, 20, "k", "t", levelMaskFromBinary("11111000000"), "d");
  // Levels such as -1 and 64 are no valid shift counts for an int, so they need an answer that
  // does not depend on testing a bit.
  for (int level : {-1, 0, 5, 11, 31, 64}) EXPECT_FALSE(sixToTen.hasLevel(level)) << level;
  for (int level : {6, 10}) EXPECT_TRUE(sixToTen.hasLevel(level)) << level;
  // A season without grids ships no files, whatever its levels.
  structSaison empty(0, 0, -5, "k", "t", 2047, "d");
  // The count of -5 is taken as none: multiplied by eleven levels it would make -55 and lower any
  // sum over the seasons.
  EXPECT_EQ(empty.gridCount(), 0);
  EXPECT_TRUE(catalogueGridFileNames({empty}).empty());
}

TEST(SeasonCatalogue, LevelTitlesUseTwoDigits) {
  EXPECT_EQ(levelTitleKey(0), "^Level00");
  EXPECT_EQ(levelTitleKey(7), "^Level07");
  EXPECT_EQ(levelTitleKey(10), "^Level10");
  // The sign comes on top of the two digits. A plain width of two would give -1, and the
  // tutorial's title, stored under ^Level-01, would not be found.
  EXPECT_EQ(levelTitleKey(-1), "^Level-01");
}

}  // namespace
