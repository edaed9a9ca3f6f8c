#include "board/binary_grid.h"

void BinaryGrid::init(int extentX, int extentY) {
  laGrilleValeurs.resize(extentX, extentY);
  laGrilleRang.resize(extentX, extentY);
  laGrilleSuppositions.resize(extentX, extentY);
  laGrilleSolution.resize(extentX, extentY);
}
