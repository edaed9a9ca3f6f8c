// Singles, intersections, naked and hidden subsets, and basic fish.

#include <bit>

#include "gridgen/finders.h"

namespace gridgen::finders {

namespace {

void placeStep(Step& step, int cell, int digit) {
  step.placements.push_back({static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(digit)});
}

void eliminateAll(Step& step, Cells cells, int digit) {
  while (cells.any()) {
    step.eliminations.push_back({static_cast<std::uint8_t>(cells.popFirst()), static_cast<std::uint8_t>(digit)});
  }
}

int lowestDigit(unsigned mask) { return std::countr_zero(mask) + 1; }

// The 9-bit positions of a digit along a row (by column) or a column (by row).
unsigned linePositions(const CandidateGrid& g, int digit, bool byRow, int line) {
  unsigned m = 0;
  for (int i = 0; i < 9; ++i) {
    int cell = byRow ? cellAt(line, i) : cellAt(i, line);
    if (g.where(digit).has(cell)) {
      m |= 1u << i;
    }
  }
  return m;
}

}  // namespace

bool fullHouse(const CandidateGrid& g, Step& step) {
  const Geometry& geo = geometry();
  for (int u = 0; u < kUnitCount; ++u) {
    Cells open = geo.unitMask[u] & g.open();
    if (open.count() == 1) {
      int cell = open.first();
      unsigned cand = g.candidates(cell);
      if (std::popcount(cand) != 1) {
        continue;
      }
      placeStep(step, cell, lowestDigit(cand));
      step.detail = "last cell of " + unitName(u);
      return true;
    }
  }
  return false;
}

bool hiddenSingle(const CandidateGrid& g, Step& step, bool boxes) {
  const Geometry& geo = geometry();
  const int first = boxes ? 18 : 0;
  const int last = boxes ? 27 : 18;
  for (int u = first; u < last; ++u) {
    unsigned missing = kAllDigits & ~g.placedIn(u);
    for (; missing != 0; missing &= missing - 1) {
      int d = lowestDigit(missing);
      Cells pos = g.where(d) & geo.unitMask[u];
      if (pos.count() == 1) {
        placeStep(step, pos.first(), d);
        step.detail = "only place for " + std::to_string(d) + " in " + unitName(u);
        return true;
      }
    }
  }
  return false;
}

bool nakedSingle(const CandidateGrid& g, Step& step) {
  for (Cells it = g.open(); it.any();) {
    int cell = it.popFirst();
    unsigned cand = g.candidates(cell);
    if (std::popcount(cand) == 1) {
      placeStep(step, cell, lowestDigit(cand));
      step.detail = "only candidate left in " + cellName(cell);
      return true;
    }
  }
  return false;
}

bool pointing(const CandidateGrid& g, Step& step) {
  const Geometry& geo = geometry();
  for (int box = 0; box < 9; ++box) {
    const int u = boxUnit(box);
    for (int d = 1; d <= 9; ++d) {
      Cells pos = g.where(d) & geo.unitMask[u];
      if (pos.count() < 2) {
        continue;
      }
      const int cell = pos.first();
      for (int line : {rowUnit(rowOf(cell)), colUnit(colOf(cell))}) {
        if (!geo.unitMask[line].contains(pos)) {
          continue;
        }
        Cells elim = (g.where(d) & geo.unitMask[line]).andNot(geo.unitMask[u]);
        if (elim.any()) {
          eliminateAll(step, elim, d);
          step.detail = std::to_string(d) + " in " + unitName(u) + " only in " + unitName(line);
          return true;
        }
      }
    }
  }
  return false;
}

bool claiming(const CandidateGrid& g, Step& step) {
  const Geometry& geo = geometry();
  for (int u = 0; u < 18; ++u) {
    for (int d = 1; d <= 9; ++d) {
      Cells pos = g.where(d) & geo.unitMask[u];
      if (pos.count() < 2) {
        continue;
      }
      const int box = boxUnit(boxOf(pos.first()));
      if (!geo.unitMask[box].contains(pos)) {
        continue;
      }
      Cells elim = (g.where(d) & geo.unitMask[box]).andNot(geo.unitMask[u]);
      if (elim.any()) {
        eliminateAll(step, elim, d);
        step.detail = std::to_string(d) + " in " + unitName(u) + " only in " + unitName(box);
        return true;
      }
    }
  }
  return false;
}

bool nakedSubset(const CandidateGrid& g, Step& step, int size) {
  const Geometry& geo = geometry();
  for (int u = 0; u < kUnitCount; ++u) {
    int cells[9];
    int n = 0;
    int openCount = 0;
    for (int c : geo.unitCells[u]) {
      if (g.value(c) != 0) {
        continue;
      }
      ++openCount;
      int k = std::popcount(static_cast<unsigned>(g.candidates(c)));
      if (k >= 2 && k <= size) {
        cells[n++] = c;
      }
    }
    if (openCount <= size) {
      continue;
    }
    bool found = forEachCombination(n, size, [&](const int* idx) {
      unsigned digits = 0;
      Cells members;
      for (int i = 0; i < size; ++i) {
        digits |= g.candidates(cells[idx[i]]);
        members.add(cells[idx[i]]);
      }
      if (std::popcount(digits) != size) {
        return false;
      }
      Cells others = (geo.unitMask[u] & g.open()).andNot(members);
      bool any = false;
      for (unsigned m = digits; m != 0; m &= m - 1) {
        int d = lowestDigit(m);
        Cells elim = others & g.where(d);
        if (elim.any()) {
          eliminateAll(step, elim, d);
          any = true;
        }
      }
      if (any) {
        step.detail = describeCells(members) + " hold only " + describeDigits(static_cast<std::uint16_t>(digits)) +
                      " in " + unitName(u);
      }
      return any;
    });
    if (found) {
      return true;
    }
  }
  return false;
}

bool hiddenSubset(const CandidateGrid& g, Step& step, int size) {
  const Geometry& geo = geometry();
  for (int u = 0; u < kUnitCount; ++u) {
    Cells open = geo.unitMask[u] & g.open();
    if (open.count() <= size) {
      continue;
    }
    int digits[9];
    int n = 0;
    unsigned missing = kAllDigits & ~g.placedIn(u);
    for (; missing != 0; missing &= missing - 1) {
      int d = lowestDigit(missing);
      int k = (g.where(d) & geo.unitMask[u]).count();
      if (k >= 2 && k <= size) {
        digits[n++] = d;
      }
    }
    bool found = forEachCombination(n, size, [&](const int* idx) {
      Cells cells;
      unsigned chosen = 0;
      for (int i = 0; i < size; ++i) {
        cells |= g.where(digits[idx[i]]) & geo.unitMask[u];
        chosen |= digitBit(digits[idx[i]]);
      }
      if (cells.count() != size) {
        return false;
      }
      bool any = false;
      for (Cells it = cells; it.any();) {
        int c = it.popFirst();
        for (unsigned m = g.candidates(c) & ~chosen; m != 0; m &= m - 1) {
          step.eliminations.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(lowestDigit(m))});
          any = true;
        }
      }
      if (any) {
        step.detail = describeDigits(static_cast<std::uint16_t>(chosen)) + " only in " + describeCells(cells) + " in " +
                      unitName(u);
      }
      return any;
    });
    if (found) {
      return true;
    }
  }
  return false;
}

bool fish(const CandidateGrid& g, Step& step, int size) {
  const Geometry& geo = geometry();
  for (int d = 1; d <= 9; ++d) {
    for (bool byRow : {true, false}) {
      int lines[9];
      unsigned pos[9];
      int n = 0;
      for (int line = 0; line < 9; ++line) {
        unsigned m = linePositions(g, d, byRow, line);
        int k = std::popcount(m);
        if (k >= 2 && k <= size) {
          lines[n] = line;
          pos[n] = m;
          ++n;
        }
      }
      bool found = forEachCombination(n, size, [&](const int* idx) {
        unsigned cover = 0;
        Cells base;
        for (int i = 0; i < size; ++i) {
          cover |= pos[idx[i]];
          base |= geo.unitMask[byRow ? rowUnit(lines[idx[i]]) : colUnit(lines[idx[i]])];
        }
        if (std::popcount(cover) != size) {
          return false;
        }
        Cells coverCells;
        for (unsigned m = cover; m != 0; m &= m - 1) {
          int line = std::countr_zero(m);
          coverCells |= geo.unitMask[byRow ? colUnit(line) : rowUnit(line)];
        }
        Cells elim = (g.where(d) & coverCells).andNot(base);
        if (elim.none()) {
          return false;
        }
        eliminateAll(step, elim, d);
        std::string baseNames, coverNames;
        for (int i = 0; i < size; ++i) {
          if (i > 0) {
            baseNames += ',';
          }
          baseNames += std::to_string(lines[idx[i]] + 1);
        }
        for (unsigned m = cover; m != 0; m &= m - 1) {
          if (!coverNames.empty()) {
            coverNames += ',';
          }
          coverNames += std::to_string(std::countr_zero(m) + 1);
        }
        step.detail = std::to_string(d) + " in " + (byRow ? "rows " : "columns ") + baseNames + " covered by " +
                      (byRow ? "columns " : "rows ") + coverNames;
        return true;
      });
      if (found) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace gridgen::finders
