#include "gridgen/grade.h"

#include "gridgen/exact_solver.h"

namespace gridgen {

int levelOf(Technique hardest, int score) {
  const int tier = tierOf(hardest);
  if (tier == 3 && score >= kPairScoreForLevel4) {
    return 4;
  }
  if (tier == 4 && score >= kTripleScoreForLevel5) {
    return 5;
  }
  return tier;
}

Grade grade(const Digits& puzzle, bool keepSteps) {
  Grade g;
  g.unique = countSolutions(puzzle, 2, &g.solution) == 1;
  if (!g.unique) {
    return g;
  }
  SolveOptions options;
  options.solution = &g.solution;
  options.keepSteps = keepSteps;
  g.detail = solveLogically(puzzle, options);
  g.solved = g.detail.solved && !g.detail.faulty;
  g.hardest = g.detail.hardest;
  g.score = g.detail.score;
  g.level = g.solved ? levelOf(g.hardest, g.score) : -1;
  return g;
}

}  // namespace gridgen
