#include "gridgen/link_graph.h"

#include <string>

namespace gridgen {

std::string nodeName(int node) { return std::to_string(nodeDigit(node)) + cellName(nodeCell(node)); }

LinkGraph::LinkGraph(const CandidateGrid& g) : g_(g) {
  const Geometry& geo = geometry();
  for (Cells it = g.open(); it.any();) {
    const int cell = it.popFirst();
    const unsigned cand = g.candidates(cell);
    for (unsigned m = cand; m != 0; m &= m - 1) {
      const int d = std::countr_zero(m) + 1;
      const int n = nodeOf(cell, d);
      int k = 0;
      if (std::popcount(cand) == 2) {
        strong_[n][k++] = static_cast<std::int16_t>(nodeOf(cell, std::countr_zero(cand & ~(1u << (d - 1))) + 1));
      }
      for (int u : geo.cellUnits[cell]) {
        Cells pos = g.where(d) & geo.unitMask[u];
        if (pos.count() != 2) {
          continue;
        }
        pos.remove(cell);
        const int other = nodeOf(pos.first(), d);
        bool dup = false;
        for (int i = 0; i < k; ++i) {
          dup = dup || strong_[n][i] == other;
        }
        if (!dup) {
          strong_[n][k++] = static_cast<std::int16_t>(other);
        }
      }
      strongCount_[n] = static_cast<std::uint8_t>(k);
    }
  }
}

}  // namespace gridgen
