#include "gridgen/candidate_grid.h"

namespace gridgen {

CandidateGrid CandidateGrid::fromPuzzle(const Digits& puzzle) {
  CandidateGrid g;
  g.open_ = Cells::all();
  g.cand_.fill(kAllDigits);
  for (auto& w : g.where_) {
    w = Cells::all();
  }
  for (int c = 0; c < kCellCount; ++c) {
    int d = puzzle[c];
    if (d == 0) {
      continue;
    }
    if (d > 9 || !g.has(c, d)) {
      g.valid_ = false;
      continue;
    }
    g.place(c, d);
  }
  return g;
}

void CandidateGrid::place(int cell, int digit) {
  const Geometry& geo = geometry();
  for (unsigned m = cand_[cell]; m != 0; m &= m - 1) {
    where_[std::countr_zero(m)].remove(cell);
  }
  cand_[cell] = 0;
  values_[cell] = static_cast<std::uint8_t>(digit);
  open_.remove(cell);
  const std::uint16_t bit = digitBit(digit);
  for (int u : geo.cellUnits[cell]) {
    placed_[u] |= bit;
  }
  Cells hit = where_[digit - 1] & geo.peers[cell];
  where_[digit - 1] = where_[digit - 1].andNot(hit);
  while (hit.any()) {
    cand_[hit.popFirst()] &= static_cast<std::uint16_t>(~bit);
  }
}

bool CandidateGrid::eliminate(int cell, int digit) {
  const std::uint16_t bit = digitBit(digit);
  if ((cand_[cell] & bit) == 0) {
    return false;
  }
  cand_[cell] &= static_cast<std::uint16_t>(~bit);
  where_[digit - 1].remove(cell);
  return true;
}

std::array<std::uint16_t, kCellCount> CandidateGrid::masks() const {
  std::array<std::uint16_t, kCellCount> m{};
  for (int c = 0; c < kCellCount; ++c) {
    m[c] = values_[c] != 0 ? digitBit(values_[c]) : cand_[c];
  }
  return m;
}

}  // namespace gridgen
