#pragma once
// A puzzle's grade (its hardest technique and its score) and the level it gives.

#include "gridgen/logical_solver.h"

namespace gridgen {

constexpr int kLevelCount = 11;

// Puzzles whose hardest technique is a pair go to level 4 from this score on, and those whose
// hardest is a naked triple to level 5: many subset steps make a harder grid than one.
constexpr int kPairScoreForLevel4 = 120;
constexpr int kTripleScoreForLevel5 = 140;

// The level of a puzzle solved with `hardest` as its hardest technique and `score` in all.
int levelOf(Technique hardest, int score);

struct Grade {
  bool unique = false;  // exactly one solution
  bool solved = false;  // the logical solver finished it
  Technique hardest = Technique::FullHouse;
  int score = 0;
  int level = -1;  // -1 unless unique and solved
  Digits solution{};
  SolveResult detail;
};

Grade grade(const Digits& puzzle, bool keepSteps = false);

}  // namespace gridgen
