#pragma once
// The logical solver's state: placed digits and the candidates left in every open cell.

#include <array>
#include <cstdint>

#include "gridgen/grid.h"

namespace gridgen {

class CandidateGrid {
 public:
  // Givens placed and every candidate they exclude removed. A puzzle whose givens repeat a digit
  // in a unit gives a grid for which valid() is false.
  static CandidateGrid fromPuzzle(const Digits& puzzle);

  int value(int cell) const { return values_[cell]; }
  const Digits& values() const { return values_; }
  std::uint16_t candidates(int cell) const { return cand_[cell]; }
  bool has(int cell, int digit) const { return (cand_[cell] & digitBit(digit)) != 0; }
  // Open cells where the digit is still a candidate.
  Cells where(int digit) const { return where_[digit - 1]; }
  Cells open() const { return open_; }
  int openCount() const { return open_.count(); }
  // Digits already placed in a unit.
  std::uint16_t placedIn(int unit) const { return placed_[unit]; }
  bool solved() const { return open_.none(); }
  bool valid() const { return valid_; }

  // Places the digit and removes it from every cell that sees this one.
  void place(int cell, int digit);
  // Removes one candidate; false when it was not there.
  bool eliminate(int cell, int digit);

  // Candidate mask per cell for the exact solver (a placed cell carries its digit).
  std::array<std::uint16_t, kCellCount> masks() const;

 private:
  Digits values_{};
  std::array<std::uint16_t, kCellCount> cand_{};
  std::array<Cells, 9> where_{};
  Cells open_;
  std::array<std::uint16_t, kUnitCount> placed_{};
  bool valid_ = true;
};

}  // namespace gridgen
