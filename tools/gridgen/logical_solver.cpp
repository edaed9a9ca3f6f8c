#include "gridgen/logical_solver.h"

#include "board/case_class.h"

namespace gridgen {

SolveResult solveLogically(const Digits& puzzle, const SolveOptions& options) {
  SolveResult result;
  CandidateGrid grid = CandidateGrid::fromPuzzle(puzzle);
  if (!grid.valid()) {
    result.invalid = true;
    result.values = puzzle;
    return result;
  }
  for (int c = 0; c < kCellCount; ++c) {
    result.ranks[c] = static_cast<std::uint8_t>(puzzle[c] != 0 ? kRangDonne : 0);
  }
  std::uint8_t nextRank = 1;
  Step step;
  while (!grid.solved()) {
    bool progressed = false;
    for (int t = 0; t < kTechniqueCount && !progressed; ++t) {
      const Technique technique = static_cast<Technique>(t);
      if ((options.allowed & bitOf(technique)) == 0 || !findStep(technique, grid, step)) {
        continue;
      }
      if (options.solution != nullptr) {
        const Digits& sol = *options.solution;
        for (const CellDigit& p : step.placements) {
          result.faulty = result.faulty || sol[p.cell] != p.digit;
        }
        for (const CellDigit& e : step.eliminations) {
          result.faulty = result.faulty || sol[e.cell] == e.digit;
        }
      }
      if (result.faulty) {
        result.steps.push_back(step);
        result.values = grid.values();
        return result;
      }
      for (const CellDigit& p : step.placements) {
        if (grid.value(p.cell) == 0) {
          grid.place(p.cell, p.digit);
          result.ranks[p.cell] = nextRank++;
        }
      }
      for (const CellDigit& e : step.eliminations) {
        grid.eliminate(e.cell, e.digit);
      }
      result.uses[t] += 1;
      result.stepCount += 1;
      result.score += step.cost;
      if (t > static_cast<int>(result.hardest)) {
        result.hardest = technique;
      }
      if (options.keepSteps) {
        result.steps.push_back(step);
      }
      progressed = true;
    }
    if (!progressed) {
      break;
    }
  }
  result.solved = grid.solved();
  result.values = grid.values();
  return result;
}

}  // namespace gridgen
