#include "gridgen/generator.h"

#include <bit>
#include <stdexcept>

#include "gridgen/exact_solver.h"
#include "gridgen/logical_solver.h"
#include "gridgen/prefill.h"

namespace gridgen {

namespace {

// Techniques that are only sound on a puzzle with a single solution: solving with them proves
// nothing about uniqueness.
constexpr TechniqueSet kUniquenessTechniques = bitOf(Technique::UniqueRectangle1) | bitOf(Technique::UniqueRectangle2) |
                                               bitOf(Technique::UniqueRectangle4) | bitOf(Technique::BugPlusOne);

bool fill(Digits& g, int cell, unsigned (&rows)[9], unsigned (&cols)[9], unsigned (&boxes)[9], Random& random) {
  while (cell < kCellCount && g[cell] != 0) {
    ++cell;
  }
  if (cell == kCellCount) {
    return true;
  }
  const int r = rowOf(cell), c = colOf(cell), b = boxOf(cell);
  int order[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  random.shuffle(order, 9);
  for (int d : order) {
    const unsigned bit = digitBit(d);
    if ((rows[r] | cols[c] | boxes[b]) & bit) {
      continue;
    }
    rows[r] |= bit;
    cols[c] |= bit;
    boxes[b] |= bit;
    g[cell] = static_cast<std::uint8_t>(d);
    if (fill(g, cell + 1, rows, cols, boxes, random)) {
      return true;
    }
    rows[r] &= ~bit;
    cols[c] &= ~bit;
    boxes[b] &= ~bit;
  }
  g[cell] = 0;
  return false;
}

}  // namespace

Digits randomSolution(Random& random, const Digits* fixed) {
  Digits g{};
  unsigned rows[9] = {}, cols[9] = {}, boxes[9] = {};
  if (fixed != nullptr) {
    g = *fixed;
    for (int c = 0; c < kCellCount; ++c) {
      if (g[c] != 0) {
        rows[rowOf(c)] |= digitBit(g[c]);
        cols[colOf(c)] |= digitBit(g[c]);
        boxes[boxOf(c)] |= digitBit(g[c]);
      }
    }
  }
  if (!fill(g, 0, rows, cols, boxes, random)) {
    return Digits{};
  }
  return g;
}

Digits minimalPuzzle(const Digits& solution, Random& random) {
  Digits puzzle = solution;
  int order[kCellCount];
  for (int i = 0; i < kCellCount; ++i) {
    order[i] = i;
  }
  random.shuffle(order, kCellCount);
  for (int cell : order) {
    const std::uint8_t keep = puzzle[cell];
    puzzle[cell] = 0;
    if (countSolutions(puzzle, 2) != 1) {
      puzzle[cell] = keep;
    }
  }
  return puzzle;
}

Digits removeWhileSolvable(const Digits& solution, Random& random, TechniqueSet allowed, int targetEmpty, Cells keep) {
  Digits puzzle = solution;
  int order[kCellCount];
  for (int i = 0; i < kCellCount; ++i) {
    order[i] = i;
  }
  random.shuffle(order, kCellCount);
  SolveOptions options;
  options.allowed = allowed;
  options.keepSteps = false;
  const bool assumesUnique = (allowed & kUniquenessTechniques) != 0;
  int empty = 0;
  for (int cell : order) {
    if (empty >= targetEmpty) {
      break;
    }
    if (keep.has(cell)) {
      continue;
    }
    const std::uint8_t clue = puzzle[cell];
    puzzle[cell] = 0;
    if (solveLogically(puzzle, options).solved && (!assumesUnique || countSolutions(puzzle, 2) == 1)) {
      ++empty;
    } else {
      puzzle[cell] = clue;
    }
  }
  return puzzle;
}

}  // namespace gridgen

namespace gridgen {

namespace {

bool usesAny(const SolveResult& r, TechniqueSet set) {
  for (int t = 0; t < kTechniqueCount; ++t) {
    if (r.uses[t] > 0 && (set & (TechniqueSet{1} << t)) != 0) {
      return true;
    }
  }
  return false;
}

TechniqueSet techniquesOfTier(int tier) { return techniquesUpToTier(tier) & ~techniquesUpToTier(tier - 1); }

}  // namespace

std::optional<Digits> addCluesKeepingNeed(Digits puzzle, const Digits& solution, int maxTier, TechniqueSet needed,
                                          Random& random) {
  SolveOptions options;
  options.allowed = techniquesUpToTier(maxTier);
  options.keepSteps = false;
  SolveResult r = solveLogically(puzzle, options);
  if (!usesAny(r, needed)) {
    return std::nullopt;
  }
  Cells tried;
  while (!r.solved) {
    // The cells still open where the solver stopped are the ones worth giving.
    int open[kCellCount];
    int n = 0;
    for (int c = 0; c < kCellCount; ++c) {
      if (r.values[c] == 0 && !tried.has(c)) {
        open[n++] = c;
      }
    }
    if (n == 0) {
      return std::nullopt;
    }
    const int cell = open[random.below(static_cast<std::uint32_t>(n))];
    tried.add(cell);
    Digits next = puzzle;
    next[cell] = solution[cell];
    SolveResult nr = solveLogically(next, options);
    if (usesAny(nr, needed)) {
      puzzle = next;
      r = nr;
    }
  }
  return puzzle;
}

namespace {
// Empties the clues one by one in a random order, each only while the puzzle
// still passes `stillFits`; a clue whose removal fails it goes back.
template <class StillFits>
Digits emptyCluesWhile(Digits puzzle, Random& random, StillFits stillFits) {
  int order[kCellCount];
  for (int i = 0; i < kCellCount; ++i) {
    order[i] = i;
  }
  random.shuffle(order, kCellCount);
  for (int cell : order) {
    if (puzzle[cell] == 0) {
      continue;
    }
    const std::uint8_t clue = puzzle[cell];
    puzzle[cell] = 0;
    if (!stillFits(puzzle)) {
      puzzle[cell] = clue;
    }
  }
  return puzzle;
}
}  // namespace

Digits trimKeepingNeed(Digits puzzle, int maxTier, TechniqueSet needed, Random& random) {
  SolveOptions options;
  options.allowed = techniquesUpToTier(maxTier);
  options.keepSteps = false;
  return emptyCluesWhile(puzzle, random, [&](const Digits& p) {
    SolveResult r = solveLogically(p, options);
    return r.solved && usesAny(r, needed);
  });
}

std::optional<Digits> addCluesKeepingHardness(Digits puzzle, const Digits& solution, int tier, int targetEmpty,
                                              Random& random) {
  SolveOptions easier;
  easier.allowed = techniquesUpToTier(tier - 1);
  easier.keepSteps = false;
  if (solveLogically(puzzle, easier).solved) {
    return std::nullopt;
  }
  int open[kCellCount];
  int n = 0;
  for (int c = 0; c < kCellCount; ++c) {
    if (puzzle[c] == 0) {
      open[n++] = c;
    }
  }
  random.shuffle(open, n);
  // Each clue is tried once: a clue that lets the easier techniques finish stays one with more
  // clues beside it, since every technique only gains from more digits on the board.
  int empty = n;
  for (int i = 0; i < n && empty > targetEmpty; ++i) {
    puzzle[open[i]] = solution[open[i]];
    if (solveLogically(puzzle, easier).solved) {
      puzzle[open[i]] = 0;
    } else {
      --empty;
    }
  }
  if (empty > targetEmpty) {
    return std::nullopt;
  }
  return puzzle;
}

Digits emptyWhileNeededAsPlayed(Digits puzzle, const Digits& solution, int level, Random& random) {
  SolveOptions options;
  options.allowed = techniquesUpToTier(level);
  options.keepSteps = false;
  return emptyCluesWhile(puzzle, random, [&](const Digits& p) {
    return solveLogically(p, options).solved && fitsLevelAsPlayed(p, solution, level);
  });
}

bool fitsLevel(int level, Technique hardest, int score) {
  if (level < 0 || level >= kLevelCount || levelOf(hardest, score) != level) {
    return false;
  }
  return score >= kLevelScoreFloor[level] && (level + 1 == kLevelCount || score < kLevelScoreFloor[level + 1]);
}

bool fitsLevelAsPlayed(const Digits& puzzle, const Digits& solution, int level) {
  const int left = cellsLeftByGame(level);
  if (left < 0) {
    return true;
  }
  if (kCellCount - clueCount(puzzle) < left) {
    return false;
  }
  // The game fills cells in before play; what is left must stay within the level, and on the
  // levels that stand for a technique the cells left must still need it.
  const Digits played = puzzleAsPlayed(puzzle, solution, level);
  SolveOptions options;
  options.allowed = techniquesUpToTier(level);
  options.solution = &solution;
  options.keepSteps = false;
  const SolveResult r = solveLogically(played, options);
  if (!r.solved || r.faulty) {
    return false;
  }
  return level < kFirstLevelNeedingItsTechniqueAsPlayed || levelOf(r.hardest, r.score) == level;
}

bool fitsRequest(const Digits& puzzle, const Grade& grade, const PuzzleRequest& request) {
  if (!grade.solved || !fitsLevel(request.level, grade.hardest, grade.score)) {
    return false;
  }
  if (request.hardestIn != 0 && (request.hardestIn & bitOf(grade.hardest)) == 0) {
    return false;
  }
  return fitsLevelAsPlayed(puzzle, grade.solution, request.level);
}

MadePuzzle makePuzzle(const PuzzleRequest& request, Random& random) {
  MadePuzzle made;
  const int level = request.level;
  while (true) {
    ++made.attempts;
    const Digits solution = randomSolution(random);
    Digits candidate;
    if (level >= kFirstLevelNeedingItsTechniqueAsPlayed && cellsLeftByGame(level) >= 0) {
      // The game pre-fills these levels, and the player must still meet the level's technique.
      // A puzzle that needs it gets clues while it still does, down to the cells the game
      // leaves, then loses clues while its pre-filled puzzle still needs it.
      const Digits start = removeWhileSolvable(solution, random, techniquesUpToTier(level), kCellCount);
      std::optional<Digits> played = addCluesKeepingHardness(start, solution, level, cellsLeftByGame(level), random);
      if (!played) {
        continue;
      }
      candidate = emptyWhileNeededAsPlayed(*played, solution, level, random);
    } else if (level <= 4) {
      // Easy levels: take clues away while the level's techniques still finish the puzzle.
      candidate = removeWhileSolvable(solution, random, techniquesUpToTier(level), kCellCount);
    } else if (level == 5) {
      // Triples and quads are rare in minimal puzzles: start from one that uses them on the way
      // and give clues until nothing harder is needed.
      const TechniqueSet needed = request.hardestIn != 0 ? request.hardestIn : techniquesOfTier(5);
      std::optional<Digits> p = addCluesKeepingNeed(minimalPuzzle(solution, random), solution, 5, needed, random);
      if (!p) {
        continue;
      }
      candidate = trimKeepingNeed(*p, 5, needed, random);
    } else {
      candidate = minimalPuzzle(solution, random);
    }
    Grade g = grade(candidate);
    if (g.detail.faulty) {
      // A technique contradicted the solution: a fault in the solver, never a puzzle to ship.
      throw std::logic_error("the logical solver contradicted the solution of " + formatPuzzle(candidate));
    }
    if (fitsRequest(candidate, g, request)) {
      made.puzzle = candidate;
      made.grade = std::move(g);
      return made;
    }
  }
}

}  // namespace gridgen
