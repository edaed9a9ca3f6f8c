#pragma once
// Making puzzles: random solution grids, and clue removal that keeps exactly one solution.

#include <optional>

#include "gridgen/grade.h"
#include "gridgen/grid.h"
#include "gridgen/random.h"
#include "gridgen/technique.h"

namespace gridgen {

// A uniformly shuffled search gives a random complete grid; `fixed` digits (0 elsewhere), when
// given, are kept where they are.
Digits randomSolution(Random& random, const Digits* fixed = nullptr);

// Removes the clues of `solution` in random order, each one whose removal keeps a single
// solution; the result is minimal (no clue can go).
Digits minimalPuzzle(const Digits& solution, Random& random);

// Removes clues in random order as long as the puzzle stays solvable with the allowed
// techniques, stopping once `targetEmpty` cells are empty (or none can go). Cells in `keep`
// stay clues.
Digits removeWhileSolvable(const Digits& solution, Random& random, TechniqueSet allowed, int targetEmpty,
                           Cells keep = {});

// Adds clues of the solution to the puzzle until the techniques up to `maxTier` solve it, keeping
// only additions after which one of `needed` is still used on the way. Nothing when the puzzle
// does not use one of them to begin with, or when no addition keeps the need.
std::optional<Digits> addCluesKeepingNeed(Digits puzzle, const Digits& solution, int maxTier, TechniqueSet needed,
                                          Random& random);

// Takes clues away, in random order, while the techniques up to `maxTier` still solve the puzzle
// and still use one of `needed`. Sound only for tiers whose techniques prove uniqueness.
Digits trimKeepingNeed(Digits puzzle, int maxTier, TechniqueSet needed, Random& random);

// Adds clues of the solution in random order, each one after which the techniques below `tier`
// still cannot finish the puzzle, until `targetEmpty` cells are empty. Nothing when those
// techniques finish the puzzle to begin with, or when too few clues keep it beyond them.
std::optional<Digits> addCluesKeepingHardness(Digits puzzle, const Digits& solution, int tier, int targetEmpty,
                                              Random& random);

// Takes clues away in random order while the level's techniques still finish the puzzle and the
// puzzle as played at the level still suits it (`fitsLevelAsPlayed`).
Digits emptyWhileNeededAsPlayed(Digits puzzle, const Digits& solution, int level, Random& random);

// What a grid of the catalogue must be.
struct PuzzleRequest {
  int level = 0;
  // Only puzzles whose hardest technique is one of these (0: any of the level).
  TechniqueSet hardestIn = 0;
};

struct MadePuzzle {
  Digits puzzle{};
  Grade grade;
  int attempts = 0;  // candidates made before this one fitted
};

// Makes puzzles from the random source until one fits the request.
MadePuzzle makePuzzle(const PuzzleRequest& request, Random& random);

// The lowest score the catalogue takes at each level; a level's grids score below the next
// level's floor, so the levels' scores never overlap, in every season however few grids it has.
constexpr int kLevelScoreFloor[kLevelCount] = {0,   58,  70,   92,  kPairScoreForLevel4, kTripleScoreForLevel5, 175,
                                               250, 450, 1400, 3000};

// Whether the catalogue puts a puzzle of this grade at this level: the grade's level, and a
// score inside the level's band.
bool fitsLevel(int level, Technique hardest, int score);

// From this level on, the levels the game pre-fills keep their technique in the cells the
// pre-fill leaves: the puzzle as played needs a technique of the level's own tier.
constexpr int kFirstLevelNeedingItsTechniqueAsPlayed = 2;

// Whether what the player gets at this level, the puzzle after the game's pre-fill, suits the
// level: enough cells to find and the level's techniques finish it; from level 2 on, its own grade
// gives the level, so the easier techniques cannot finish it. Always true on the levels the game
// plays as delivered.
bool fitsLevelAsPlayed(const Digits& puzzle, const Digits& solution, int level);

// Whether a graded puzzle fits a request: its level, its hardest technique, and for the levels
// the game pre-fills, enough cells to find and a pre-filled puzzle the level's techniques solve.
bool fitsRequest(const Digits& puzzle, const Grade& grade, const PuzzleRequest& request);

}  // namespace gridgen
