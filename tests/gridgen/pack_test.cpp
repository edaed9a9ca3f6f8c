// The committed pack and the grid files made from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include <unistd.h>

#include "board/grid_check.h"
#include "board/grid_codec.h"
#include "gridgen/exact_solver.h"
#include "gridgen/grid_records.h"
#include "gridgen/pack.h"
#include "gridgen/prefill.h"
#include "platform/atomic_write.h"
#include "puzzles.h"

using namespace gridgen;
namespace fs = std::filesystem;

namespace {

const std::string kPackFolder = std::string(WENDRIP_SOURCE_DIR) + "/tools/gridgen/pack";

const Pack& committedPack() {
  static const Pack pack = [] {
    std::string error;
    std::optional<Pack> p = readPack(kPackFolder, error);
    EXPECT_TRUE(p.has_value()) << error;
    return p.value_or(Pack{});
  }();
  return pack;
}

const CatalogueEntry& entryNamed(const std::string& name) {
  for (const CatalogueEntry& e : committedPack().grids) {
    if (e.id.name() == name) {
      return e;
    }
  }
  static const CatalogueEntry none;
  ADD_FAILURE() << name << " is not in the pack";
  return none;
}

}  // namespace

TEST(Pack, LinesReadBackAsWritten) {
  const CatalogueEntry& e = entryNamed("000-02-00007");
  const std::string line = formatPackLine(e);
  std::string error;
  std::optional<CatalogueEntry> back = parsePackLine(line, error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->id, e.id);
  EXPECT_EQ(back->attempt, e.attempt);
  EXPECT_EQ(back->hardest, e.hardest);
  EXPECT_EQ(back->score, e.score);
  EXPECT_EQ(back->puzzle, e.puzzle);
  EXPECT_EQ(back->ranks, e.ranks);
  EXPECT_EQ(back->solution, e.solution);
  EXPECT_EQ(formatPackLine(*back), line);
}

TEST(Pack, RefusesBrokenLines) {
  // A sound line to break: a level 2 puzzle with ranks 99 on its givens and 1.. on the rest.
  CatalogueEntry e;
  e.id = {0, 2, 7};
  e.hardest = Technique::Pointing;
  e.score = 63;
  e.puzzle = gridgen_test::puzzle("......8.41.967......854....7.615.....5.4.3...42..9..........925.15.....79........");
  int next = 1;
  for (int c = 0; c < kCellCount; ++c) {
    e.ranks[c] = e.puzzle[c] ? 99 : static_cast<std::uint8_t>(next++);
  }
  const std::string good = formatPackLine(e);
  std::string error;
  ASSERT_TRUE(parsePackLine(good, error).has_value()) << error;

  auto withRank = [&](int cell, int rank) {
    CatalogueEntry f = e;
    f.ranks[cell] = static_cast<std::uint8_t>(rank);
    return formatPackLine(f);
  };
  const int firstEmpty = 0, secondEmpty = 1, firstGiven = 6;
  std::string twoSolutions = good;
  twoSolutions.replace(28, kCellCount, std::string(kCellCount, '.'));
  struct Case {
    const char* name;
    std::string line;
    const char* says;
  };
  const Case cases[] = {
      {"missing field", good.substr(0, good.rfind(' ')), "6 fields"},
      {"bad name", "00-02-0007" + good.substr(12), "grid name"},
      {"bad attempt", good.substr(0, 13) + "b0" + good.substr(15), "attempt"},
      {"unknown technique", good.substr(0, 16) + "guessing" + good.substr(24), "technique"},
      {"puzzle too short", good.substr(0, 28) + good.substr(29), "81 characters"},
      {"two solutions", twoSolutions, "exactly one solution"},
      {"given without 99", withRank(firstGiven, 5), "not 99"},
      {"two cells with one rank", withRank(secondEmpty, e.ranks[firstEmpty]), "each rank once"},
      {"rank beyond the cells to find", withRank(firstEmpty, 98), "each rank once"},
      {"rank 0 on a cell to find", withRank(firstEmpty, 0), "each rank once"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(parsePackLine(c.line, error).has_value()) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

TEST(Pack, TheCommittedPackIsSound) {
  const Pack& pack = committedPack();
  ASSERT_EQ(pack.grids.size(), 5990u);
  const std::vector<std::string> problems = findPackProblems(pack);
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();

  // Difficulty rises with the level: each level's median score and hardest technique are above
  // those of the level below, and within every season the median scores rise too.
  auto medianScore = [&](int season, int level) {
    std::vector<int> scores;
    for (const CatalogueEntry& e : pack.grids) {
      if (e.id.level == level && (season < 0 || e.id.season == season)) {
        scores.push_back(e.score);
      }
    }
    std::sort(scores.begin(), scores.end());
    return scores.empty() ? -1 : scores[scores.size() / 2];
  };
  int lastHardest = -1;
  for (int level = 0; level < kLevelCount; ++level) {
    int hardest = -1;
    for (const CatalogueEntry& e : pack.grids) {
      if (e.id.level == level) {
        hardest = std::max(hardest, static_cast<int>(e.hardest));
      }
    }
    EXPECT_GT(hardest, lastHardest) << "level " << level;
    lastHardest = hardest;
    if (level > 0) {
      EXPECT_GT(medianScore(-1, level), medianScore(-1, level - 1)) << "level " << level;
    }
  }
  for (const Season& s : seasons()) {
    int last = -1;
    for (int level = 0; level < kLevelCount; ++level) {
      if (s.hasLevel(level)) {
        EXPECT_GT(medianScore(s.number, level), last) << "season " << s.number << ", level " << level;
        last = medianScore(s.number, level);
      }
    }
  }
}

TEST(Pack, TheEasyLevelsAsPlayedNeedTheirOwnTechniques) {
  // What the player solves after the game's pre-fill: singles alone on levels 0 and 1, and on
  // levels 2 and 3 every grid still needs locked candidates or a pair, and nothing harder.
  int counted[4] = {};
  for (const CatalogueEntry& e : committedPack().grids) {
    const int level = e.id.level;
    if (level > 3) {
      continue;
    }
    ++counted[level];
    const Grade played = gradeAsPlayed(e.puzzle, e.solution, level);
    ASSERT_TRUE(played.unique && played.solved) << e.id.name();
    EXPECT_EQ(kCellCount - clueCount(puzzleAsPlayed(e.puzzle, e.solution, level)), cellsLeftByGame(level))
        << e.id.name();
    if (level < 2) {
      EXPECT_LE(tierOf(played.hardest), 1) << e.id.name() << ": " << nameOf(played.hardest);
    } else {
      EXPECT_EQ(tierOf(played.hardest), level) << e.id.name() << ": " << nameOf(played.hardest);
      EXPECT_EQ(played.level, level) << e.id.name() << " with score " << played.score;
    }
  }
  EXPECT_EQ(counted[2], 530);
  EXPECT_EQ(counted[3], 530);
}

TEST(Pack, FindsWhatIsWrongWithAPack) {
  Pack pack = committedPack();
  ASSERT_EQ(pack.grids.size(), 5990u);
  auto problemsAfter = [&](auto change) {
    Pack p = pack;
    change(p);
    return findPackProblems(p);
  };
  auto mentions = [](const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  // The same puzzle again, its digits relabelled.
  auto repeated = problemsAfter([](Pack& p) {
    Digits q = p.grids[10].puzzle;
    for (auto& d : q) {
      d = d ? static_cast<std::uint8_t>(d % 9 + 1) : 0;
    }
    p.grids[11].puzzle = q;
  });
  EXPECT_TRUE(mentions(repeated, "000-00-00011 is the same puzzle as 000-00-00010"));
  EXPECT_TRUE(mentions(problemsAfter([](Pack& p) { p.grids[600].hardest = Technique::XWing; }),
                       "is not a level 1 grade"));
  EXPECT_TRUE(mentions(problemsAfter([](Pack& p) { p.grids.pop_back(); }), "the pack holds 5989 grids"));
  EXPECT_TRUE(mentions(problemsAfter([](Pack& p) { std::swap(p.grids[3], p.grids[4]); }),
                       "000-00-00004 is where 000-00-00003 belongs"));
  EXPECT_TRUE(mentions(problemsAfter([](Pack& p) {
                         Digits& q = p.grids[1600].puzzle;  // level 3 of season 0
                         const Digits& s = p.grids[1600].solution;
                         for (int c = 0, added = 0; c < kCellCount && added < 20; ++c) {
                           if (q[c] == 0) {
                             q[c] = s[c];
                             ++added;
                           }
                         }
                       }),
                       "leaves fewer than 45 cells to find"));
  // A level 2 grid whose pre-filled cells singles finish.
  EXPECT_TRUE(mentions(problemsAfter([](Pack& p) {
                         CatalogueEntry& e = p.grids[1100];
                         e.puzzle = gridgen_test::puzzle(
                             "......8.41.967......854....7.615.....5.4.3...42..9..........925.15.....79........");
                         countSolutions(e.puzzle, 2, &e.solution);
                       }),
                       "000-02-00100 as played"));
  EXPECT_TRUE(mentions(problemsAfter([](Pack& p) { p.tutorial->solution[cellAt(6, 7)] = 9; }), "tutorial"));
}

TEST(Pack, RegeneratesASampleOfItself) {
  // One grid of every level, from seasons in turn, made again from the seed: the very same lines.
  std::vector<const CatalogueEntry*> sample;
  for (int level = 0; level < kLevelCount; ++level) {
    std::vector<Season> having;
    for (const Season& s : seasons()) {
      if (s.hasLevel(level)) {
        having.push_back(s);
      }
    }
    const Season& s = having[static_cast<std::size_t>(level) % having.size()];
    const int number = (level * 37 + s.number * 11) % s.gridsPerLevel;
    sample.push_back(&entryNamed(GridId{s.number, level, number}.name()));
  }
  for (const CatalogueEntry* e : sample) {
    EXPECT_EQ(formatPackLine(makeEntry(e->id, kDefaultSeed, e->attempt)), formatPackLine(*e));
  }
  ASSERT_TRUE(committedPack().tutorial.has_value());
  EXPECT_EQ(formatPackLine(makeTutorial(kDefaultSeed)), formatPackLine(*committedPack().tutorial));
}

TEST(GridRecords, CatalogueGridsPassTheDeliveryCheck) {
  const CatalogueEntry& e = entryNamed("000-06-00042");
  const BinaryGrid g = gridRecord(e);
  EXPECT_TRUE(findGridProblems(g).empty());
  EXPECT_EQ(g.level, 6);
  EXPECT_EQ(g.sizeX, 9);
  EXPECT_EQ(g.sizeY, 9);
  // [column, row]
  for (int c = 0; c < kCellCount; ++c) {
    EXPECT_EQ(g.laGrilleValeurs.at(colOf(c), rowOf(c)), e.puzzle[c]);
    EXPECT_EQ(g.laGrilleRang.at(colOf(c), rowOf(c)), e.ranks[c]);
    EXPECT_EQ(g.laGrilleSolution.at(colOf(c), rowOf(c)), e.solution[c]);
  }
  EXPECT_EQ(gridFileNameOf(e), "000-06-00042.grid");
}

TEST(GridRecords, TheTutorialGridCanBeFinishedAfterTheTutorial) {
  ASSERT_TRUE(committedPack().tutorial.has_value());
  const CatalogueEntry& t = *committedPack().tutorial;
  const BinaryGrid g = tutorialRecord(t);
  EXPECT_TRUE(findGridProblems(g).empty());
  EXPECT_EQ(gridFileNameOf(t), "00-99999.grid");
  // The digits the tutorial asks for are the solution's, and its cells come first.
  int rank = 1;
  for (const TutorialCell& cell : kTutorialCells) {
    EXPECT_EQ(g.laGrilleSolution.at(cell.col, cell.row), cell.digit);
    EXPECT_EQ(g.laGrilleRang.at(cell.col, cell.row), rank++);
  }
  // No given: the tutorial empties every cell, and a given could never be entered again.
  std::vector<bool> seen(82, false);
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      EXPECT_EQ(g.laGrilleValeurs.at(x, y), 0);
      const int r = g.laGrilleRang.at(x, y);
      ASSERT_GE(r, 1);
      ASSERT_LE(r, 81);
      EXPECT_FALSE(seen[static_cast<std::size_t>(r)]) << "rank " << r << " twice";
      seen[static_cast<std::size_t>(r)] = true;
    }
  }
  // After the clues, the ranks follow the easy puzzle's own solving order.
  const int clues = clueCount(t.puzzle);
  for (int c = 0; c < kCellCount; ++c) {
    if (t.puzzle[c] == 0) {
      EXPECT_EQ(g.laGrilleRang.at(colOf(c), rowOf(c)), t.ranks[c] + clues);
    }
  }
}

TEST(GridRecords, WritesEveryFileOfAPackAndLeavesSameFilesAlone) {
  Pack small;
  small.grids = {entryNamed("000-00-00000"), entryNamed("004-10-00039")};
  small.tutorial = committedPack().tutorial;
  const fs::path folder = fs::temp_directory_path() / ("gridgen-files-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::string error;
  ASSERT_TRUE(writeGridFiles(small, folder.string(), error)) << error;
  for (const CatalogueEntry& e : small.grids) {
    platform::ReadResult read = platform::readWholeFile((folder / gridFileNameOf(e)).string());
    ASSERT_EQ(read.status, platform::ReadStatus::Ok) << gridFileNameOf(e);
    BinaryGrid decoded;
    ASSERT_TRUE(decodeBinaryGrid(read.bytes, decoded, error)) << error;
    EXPECT_EQ(decoded, gridRecord(e));
  }
  EXPECT_TRUE(fs::exists(folder / "00-99999.grid"));
  const auto before = fs::last_write_time(folder / "000-00-00000.grid");
  ASSERT_TRUE(writeGridFiles(small, folder.string(), error)) << error;
  EXPECT_EQ(fs::last_write_time(folder / "000-00-00000.grid"), before);
  // A record that fails the delivery check stops the writing and names the grid.
  Pack broken = small;
  broken.grids[1].solution[0] = broken.grids[1].solution[1];
  EXPECT_FALSE(writeGridFiles(broken, folder.string(), error));
  EXPECT_NE(error.find("004-10-00039.grid"), std::string::npos) << error;
  fs::remove_all(folder);
}

TEST(GridRecords, TheBuiltAssetFolderHoldsEveryGrid) {
  const fs::path assets = WENDRIP_ASSET_DIR;
  if (!fs::exists(assets / "00-99999.grid")) {
    GTEST_SKIP() << "the asset folder has not been built";
  }
  int missing = 0;
  for (const CatalogueEntry& e : committedPack().grids) {
    missing += fs::exists(assets / gridFileNameOf(e)) ? 0 : 1;
  }
  EXPECT_EQ(missing, 0);
  for (const char* name : {"000-00-00000", "001-05-00009", "002-03-00019", "003-06-00000", "004-10-00039"}) {
    const CatalogueEntry& e = entryNamed(name);
    platform::ReadResult read = platform::readWholeFile((assets / gridFileNameOf(e)).string());
    ASSERT_EQ(read.status, platform::ReadStatus::Ok) << name;
    BinaryGrid decoded;
    std::string error;
    ASSERT_TRUE(decodeBinaryGrid(read.bytes, decoded, error)) << error;
    EXPECT_EQ(decoded, gridRecord(e)) << name;
  }
}
