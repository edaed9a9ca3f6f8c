#include "board/grid_check.h"

#include <array>

#include "board/case_class.h"

namespace {

constexpr int kSide = 9;

std::string cellName(int x, int y) { return "cell [" + std::to_string(x) + ", " + std::to_string(y) + "]"; }

bool arraysReachTheGrid(const BinaryGrid& grid) {
  for (const auto* a : {&grid.laGrilleValeurs, &grid.laGrilleRang, &grid.laGrilleSolution})
    if (a->extentX() < kSide || a->extentY() < kSide) return false;
  const auto& marks = grid.laGrilleSuppositions;
  return marks.extentX() >= kSide && marks.extentY() >= kSide;
}

}  // namespace

std::vector<std::string> findRecordProblems(const BinaryGrid& grid) {
  std::vector<std::string> problems;
  if (grid.sizeX != kSide || grid.sizeY != kSide)
    problems.push_back("the grid is " + std::to_string(grid.sizeX) + " x " + std::to_string(grid.sizeY) +
                       ", not 9 x 9");
  if (!arraysReachTheGrid(grid)) {
    problems.push_back("the arrays are smaller than 9 x 9");
    return problems;
  }
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y) {
      int value = grid.laGrilleValeurs.at(x, y);
      int rang = grid.laGrilleRang.at(x, y);
      int solution = grid.laGrilleSolution.at(x, y);
      std::uint32_t marks = grid.laGrilleSuppositions.at(x, y);
      if (value > 9) problems.push_back(cellName(x, y) + ": digit " + std::to_string(value) + " is not 0 to 9");
      if (rang > kRangDonne) problems.push_back(cellName(x, y) + ": rank " + std::to_string(rang) + " is not 0 to 99");
      if (solution < 1 || solution > 9)
        problems.push_back(cellName(x, y) + ": solution " + std::to_string(solution) + " is not a digit 1 to 9");
      if (marks & ~kAllDigits)
        problems.push_back(cellName(x, y) + ": pencil marks " + std::to_string(marks) +
                           " are not among the nine digits");
    }
  return problems;
}

std::vector<std::string> findGridProblems(const BinaryGrid& grid) {
  std::vector<std::string> problems = findRecordProblems(grid);
  if (!arraysReachTheGrid(grid)) return problems;

  bool solutionDigits = true;
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y) {
      int value = grid.laGrilleValeurs.at(x, y);
      int rang = grid.laGrilleRang.at(x, y);
      int solution = grid.laGrilleSolution.at(x, y);
      if (solution < 1 || solution > 9) solutionDigits = false;
      if (value != 0) {
        if (value != solution)
          problems.push_back(cellName(x, y) + ": placed digit " + std::to_string(value) +
                             " differs from its solution " + std::to_string(solution));
        if (rang != kRangDonne)
          problems.push_back(cellName(x, y) + ": placed digit " + std::to_string(value) + " has rank " +
                             std::to_string(rang) + ", not 99 (a given)");
      } else if (rang == kRangDonne) {
        problems.push_back(cellName(x, y) + ": rank 99 marks a given, but the cell is empty");
      } else if (rang == 0) {
        problems.push_back(cellName(x, y) + ": the cell to find has rank 0, so no hint or pre-fill would reach it");
      }
    }

  if (solutionDigits) {
    auto checkUnit = [&](const std::string& unit, auto cellAt) {
      std::array<int, 10> seen{};
      for (int i = 0; i < kSide; ++i) ++seen[std::size_t(cellAt(i))];
      for (int d = 1; d <= 9; ++d)
        if (seen[std::size_t(d)] > 1) problems.push_back("the solution repeats " + std::to_string(d) + " in " + unit);
    };
    for (int y = 0; y < kSide; ++y)
      checkUnit("row " + std::to_string(y), [&](int i) { return grid.laGrilleSolution.at(i, y); });
    for (int x = 0; x < kSide; ++x)
      checkUnit("column " + std::to_string(x), [&](int i) { return grid.laGrilleSolution.at(x, i); });
    for (int b = 0; b < kSide; ++b) {
      int bx = b % 3 * 3, by = b / 3 * 3;
      checkUnit("the block at [" + std::to_string(bx) + ", " + std::to_string(by) + "]",
                [&](int i) { return grid.laGrilleSolution.at(bx + i % 3, by + i / 3); });
    }
  }

  // Ranks order the hints: two cells to find with one rank leave one unreachable.
  std::array<int, kRangDonne> firstWithRank;
  firstWithRank.fill(-1);
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y) {
      int rang = grid.laGrilleRang.at(x, y);
      if (grid.laGrilleValeurs.at(x, y) != 0 || rang <= 0 || rang >= kRangDonne) continue;
      int& first = firstWithRank[std::size_t(rang)];
      if (first < 0) {
        first = x * kSide + y;
      } else {
        problems.push_back(cellName(first / kSide, first % kSide) + " and " + cellName(x, y) + " to find share rank " +
                           std::to_string(rang));
      }
    }
  return problems;
}
