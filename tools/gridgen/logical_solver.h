#pragma once
// The logical solver: at every step it applies the easiest technique that makes progress.
// Each digit it places gets the next solving rank, so the ranks follow the order in which a
// person using those techniques could find the cells.

#include <array>
#include <cstdint>
#include <vector>

#include "gridgen/technique.h"

namespace gridgen {

struct SolveOptions {
  TechniqueSet allowed = kAllTechniques;
  // When given, every step is checked against it; a step that contradicts it stops the solve
  // and marks the result faulty.
  const Digits* solution = nullptr;
  bool keepSteps = true;
};

struct SolveResult {
  bool solved = false;   // every cell placed
  bool faulty = false;   // a step contradicted the known solution
  bool invalid = false;  // the givens repeat a digit
  std::vector<Step> steps;
  // kRangDonne for givens, 1, 2, 3, ... in placement order, 0 for cells left open.
  std::array<std::uint8_t, kCellCount> ranks{};
  Digits values{};
  Technique hardest = Technique::FullHouse;
  int score = 0;
  std::array<int, kTechniqueCount> uses{};  // steps per technique
  int stepCount = 0;
};

SolveResult solveLogically(const Digits& puzzle, const SolveOptions& options = {});

}  // namespace gridgen
