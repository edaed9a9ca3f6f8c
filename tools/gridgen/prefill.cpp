#include "gridgen/prefill.h"

namespace gridgen {

int cellsLeftByGame(int level) {
  switch (level) {
    case 0: return 25;
    case 1: return 30;
    case 2: return 40;
    case 3: return 45;
    default: return -1;
  }
}

Digits prefill(const Digits& puzzle, const Digits& solution, int cellsLeft) {
  Digits p = puzzle;
  if (cellsLeft < 0) {
    return p;
  }
  int colCount[9] = {}, rowCount[9] = {};
  int empty = 0;
  for (int c = 0; c < kCellCount; ++c) {
    if (p[c] == 0) {
      ++colCount[colOf(c)];
      ++rowCount[rowOf(c)];
      ++empty;
    }
  }
  while (empty > cellsLeft) {
    // Column by column, then row by row; the first of equal weights wins.
    int best = -1, bestWeight = -1;
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 9; ++y) {
        const int c = cellAt(y, x);
        if (p[c] != 0) {
          continue;
        }
        const int w = (colCount[x] + 1) * (rowCount[y] + 1);
        if (w > bestWeight) {
          bestWeight = w;
          best = c;
        }
      }
    }
    p[best] = solution[best];
    --colCount[colOf(best)];
    --rowCount[rowOf(best)];
    --empty;
  }
  return p;
}

}  // namespace gridgen
