// Making puzzles: every level gets what it asks for, the same inputs give the same grids, the
// game's pre-filling is repeated faithfully, and sameness sees through symmetries.

#include <gtest/gtest.h>

#include "board/board.h"
#include "gridgen/catalogue.h"
#include "gridgen/exact_solver.h"
#include "gridgen/grid_records.h"
#include "gridgen/prefill.h"
#include "puzzles.h"
#include "rules/simplify.h"

using namespace gridgen;
using gridgen_test::puzzle;

TEST(Generation, EachLevelGetsAPuzzleOfThatLevel) {
  for (int level = 0; level < kLevelCount; ++level) {
    Random random(mixSeed({99, static_cast<std::uint64_t>(level)}));
    PuzzleRequest request;
    request.level = level;
    const MadePuzzle made = makePuzzle(request, random);
    ASSERT_EQ(countSolutions(made.puzzle, 2), 1) << "level " << level;
    const Grade g = grade(made.puzzle);
    EXPECT_EQ(g.level, level);
    EXPECT_TRUE(fitsLevel(level, g.hardest, g.score)) << "level " << level << ": " << nameOf(g.hardest);
    const int left = cellsLeftByGame(level);
    if (left >= 0) {
      // What the player gets after the game's pre-filling stays within the level.
      EXPECT_GE(kCellCount - clueCount(made.puzzle), left) << "level " << level;
      SolveOptions options;
      options.allowed = techniquesUpToTier(level);
      EXPECT_TRUE(solveLogically(prefill(made.puzzle, g.solution, left), options).solved) << "level " << level;
      // From level 2 on, the cells the pre-fill leaves still need the level's own technique.
      if (level >= 2) {
        const Grade played = gradeAsPlayed(made.puzzle, g.solution, level);
        EXPECT_EQ(tierOf(played.hardest), level) << "level " << level << ": " << nameOf(played.hardest);
        EXPECT_EQ(played.level, level);
      }
    }
  }
}

TEST(Generation, CluesGoInOnlyWhileTheEasierTechniquesStillCannotFinish) {
  // A level 2 puzzle: singles alone stall on it.
  const Digits start = puzzle("......8.41.967......854....7.615.....5.4.3...42..9..........925.15.....79........");
  Digits solution{};
  ASSERT_EQ(countSolutions(start, 2, &solution), 1);
  SolveOptions singles;
  singles.allowed = techniquesUpToTier(1);
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    Random random(seed);
    const std::optional<Digits> more = addCluesKeepingHardness(start, solution, 2, 40, random);
    ASSERT_TRUE(more.has_value()) << seed;
    EXPECT_EQ(kCellCount - clueCount(*more), 40);
    EXPECT_FALSE(solveLogically(*more, singles).solved) << formatPuzzle(*more);
    for (int c = 0; c < kCellCount; ++c) {
      EXPECT_TRUE(start[c] == 0 || (*more)[c] == start[c]) << "a clue of the puzzle went";
      EXPECT_TRUE((*more)[c] == 0 || (*more)[c] == solution[c]) << "a clue that is not the solution's";
    }
  }
  // A puzzle that singles finish has nothing to keep, and no puzzle keeps it with two cells open.
  Random random(1);
  Digits easy = solution;
  easy[0] = 0;
  easy[40] = 0;
  EXPECT_FALSE(addCluesKeepingHardness(easy, solution, 2, 5, random).has_value());
  EXPECT_FALSE(addCluesKeepingHardness(start, solution, 2, 2, random).has_value());
}

TEST(Generation, LevelsKeepTheirScoreBands) {
  struct Case {
    int level;
    Technique hardest;
    int score;
    bool fits;
  };
  const Case cases[] = {
      {0, Technique::HiddenSingleBox, 57, true},
      {0, Technique::HiddenSingleBox, 58, false},  // more work than a level 1 grid may have
      {1, Technique::NakedSingle, 58, true},
      {5, Technique::HiddenTriple, 174, true},
      {5, Technique::HiddenTriple, 175, false},
      {6, Technique::Skyscraper, 174, false},
      {6, Technique::Skyscraper, 175, true},
      {10, Technique::ContradictionNet, 100000, true},
      {6, Technique::XWing, 300, false},  // above the band, and a technique of level 6 all the same
      {7, Technique::XWing, 300, false},  // in the band, not the technique
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitsLevel(c.level, c.hardest, c.score), c.fits) << c.level << " " << nameOf(c.hardest) << " " << c.score;
  }
}

TEST(Generation, TheSameGridComesFromTheSameSeedWhateverTheJobs) {
  const GridId id{0, 6, 17};
  const CatalogueEntry a = makeEntry(id, 5, 0);
  const CatalogueEntry b = makeEntry(id, 5, 0);
  EXPECT_EQ(a.puzzle, b.puzzle);
  EXPECT_EQ(a.ranks, b.ranks);
  EXPECT_NE(makeEntry(id, 5, 1).puzzle, a.puzzle) << "another attempt, another grid";
  EXPECT_NE(makeEntry(id, 6, 0).puzzle, a.puzzle) << "another seed, another grid";
  EXPECT_NE(makeEntry({0, 6, 18}, 5, 0).puzzle, a.puzzle) << "another number, another grid";

  std::vector<GridId> ids;
  for (int level = 0; level <= 8; ++level) {
    ids.push_back({1, level, 3});
    ids.push_back({level < 7 ? 0 : 4, level, 5});
  }
  const std::vector<CatalogueEntry> one = makeGrids(ids, 5, 1);
  const std::vector<CatalogueEntry> four = makeGrids(ids, 5, 4);
  ASSERT_EQ(one.size(), ids.size());
  ASSERT_EQ(four.size(), ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(one[i].id, ids[i]);
    EXPECT_EQ(one[i].puzzle, four[i].puzzle) << ids[i].name();
    EXPECT_EQ(one[i].ranks, four[i].ranks) << ids[i].name();
    EXPECT_EQ(one[i].puzzle, makeEntry(ids[i], 5, one[i].attempt).puzzle) << ids[i].name();
  }
}

TEST(Generation, PrefillRepeatsTheGame) {
  const Digits solution = puzzle("976832541851479623234156897468321759519768432723945186382614975147593268695287314");
  // One open cell per row and column, on the diagonal: equal weights everywhere, so cells go
  // in column order, and the last open cell is the one of the last column.
  Digits diagonal = solution;
  for (int i = 0; i < 9; ++i) {
    diagonal[cellAt(i, i)] = 0;
  }
  const Digits one = prefill(diagonal, solution, 8);
  EXPECT_EQ(one[cellAt(0, 0)], solution[cellAt(0, 0)]) << "the first cell in column order goes first";
  EXPECT_EQ(kCellCount - clueCount(one), 8);
  EXPECT_EQ(kCellCount - clueCount(prefill(diagonal, solution, 1)), 1);
  EXPECT_EQ(prefill(diagonal, solution, 1)[cellAt(8, 8)], 0);

  // Crowded rows and columns give their cells first: with a full top row open and a single
  // other cell open in its column, the top-left cell weighs most.
  Digits crowded = solution;
  for (int c = 0; c < 9; ++c) {
    crowded[cellAt(0, c)] = 0;
  }
  crowded[cellAt(5, 0)] = 0;
  const Digits filled = prefill(crowded, solution, 9);
  EXPECT_EQ(filled[cellAt(0, 0)], solution[cellAt(0, 0)]);
  EXPECT_EQ(filled[cellAt(5, 0)], 0);

  // Levels the game leaves alone, and puzzles already at or under the count.
  EXPECT_EQ(cellsLeftByGame(4), -1);
  EXPECT_EQ(cellsLeftByGame(10), -1);
  EXPECT_EQ(prefill(diagonal, solution, -1), diagonal);
  EXPECT_EQ(prefill(diagonal, solution, 9), diagonal);
  EXPECT_EQ(prefill(diagonal, solution, 20), diagonal);
  const int expected[] = {25, 30, 40, 45};
  for (int level = 0; level < 4; ++level) {
    EXPECT_EQ(cellsLeftByGame(level), expected[level]);
  }
}

TEST(Generation, ThePrefillIsTheGamesOnALoadedGrid) {
  // The grid record as the game loads it (every field, the extra column and row included),
  // pre-filled by the game, ends where the generator's model of it ends, at every easy level.
  const Digits p = puzzle("......8.41.967......854....7.615.....5.4.3...42..9..........925.15.....79........");
  CatalogueEntry e;
  e.puzzle = p;
  ASSERT_EQ(countSolutions(p, 2, &e.solution), 1);
  e.ranks = grade(p).detail.ranks;
  for (int level = 0; level <= 4; ++level) {
    e.id = {0, level, 0};
    const BinaryGrid record = gridRecord(e);
    GameBoard board;
    board.createBoard();
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 9; ++y) {
        ASSERT_TRUE(board.fillCell(x, y, record));
      }
    }
    SimplifieLaGrille(board, level);
    const Digits played = puzzleAsPlayed(p, e.solution, level);
    for (int c = 0; c < kCellCount; ++c) {
      EXPECT_EQ(board.Board.at(colOf(c), rowOf(c)).value, played[c]) << "level " << level << ", " << cellName(c);
    }
    EXPECT_EQ(kCellCount - clueCount(played), level < 4 ? cellsLeftByGame(level) : kCellCount - clueCount(p));
  }
}

TEST(Generation, SamenessSeesThroughSymmetries) {
  const Digits p = puzzle("......8.41.967......854....7.615.....5.4.3...42..9..........925.15.....79........");
  auto transformed = [&](auto cellMap, auto digitMap) {
    Digits q{};
    for (int c = 0; c < kCellCount; ++c) {
      if (p[c] != 0) {
        q[cellMap(c)] = static_cast<std::uint8_t>(digitMap(p[c]));
      }
    }
    return q;
  };
  const auto key = sameness(p);
  const auto relabel = [](int d) { return d % 9 + 1; };
  const auto same = [](int d) { return d; };
  EXPECT_EQ(sameness(transformed([](int c) { return cellAt(colOf(c), rowOf(c)); }, same)), key) << "transposed";
  EXPECT_EQ(sameness(transformed([](int c) { return c; }, relabel)), key) << "relabelled";
  // Rows 1 and 3 swapped (one band), then bands 1 and 3, then stacks 2 and 3.
  const auto rowSwap = [](int c) {
    int r = rowOf(c);
    r = r == 0 ? 2 : r == 2 ? 0 : r;
    r = (2 - r / 3) * 3 + r % 3;
    int col = colOf(c);
    col = col < 3 ? col : (col < 6 ? col + 3 : col - 3);
    return cellAt(r, col);
  };
  EXPECT_EQ(sameness(transformed(rowSwap, relabel)), key) << "rows, bands and stacks moved";
  // A different puzzle: one clue moved to another cell.
  Digits moved = p;
  moved[6] = 0;
  moved[0] = 8;
  EXPECT_NE(sameness(moved), key);
}
