// Forcing chains (what one assumption implies along strong and weak links), forcing nets (the
// same with singles found on the way), and trial as the last resort.

#include <bit>
#include <vector>

#include "gridgen/exact_solver.h"
#include "gridgen/finders.h"
#include "gridgen/link_graph.h"

namespace gridgen::finders {

namespace {

// What holds if one candidate is true.
struct Consequences {
  bool computed = false;
  bool contradiction = false;
  NodeSet isTrue;
  NodeSet isFalse;
};

Consequences chainConsequences(const LinkGraph& graph, int start) {
  Consequences r;
  r.computed = true;
  std::vector<std::pair<int, bool>> queue;
  queue.push_back({start, true});
  r.isTrue.add(start);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    auto [n, truth] = queue[head];
    if (truth) {
      bool clash = false;
      graph.forEachWeak(n, [&](int m) {
        if (r.isFalse.has(m)) {
          return;
        }
        if (r.isTrue.has(m)) {
          clash = true;
          return;
        }
        r.isFalse.add(m);
        queue.push_back({m, false});
      });
      if (clash) {
        r.contradiction = true;
        return r;
      }
    } else {
      for (int i = 0; i < graph.strongCount(n); ++i) {
        int m = graph.strong(n, i);
        if (r.isTrue.has(m)) {
          continue;
        }
        if (r.isFalse.has(m)) {
          r.contradiction = true;
          return r;
        }
        r.isTrue.add(m);
        queue.push_back({m, true});
      }
    }
  }
  return r;
}

// Places naked and hidden singles until none is left; false on a contradiction.
bool applySingles(CandidateGrid& h) {
  const Geometry& geo = geometry();
  bool changed = true;
  while (changed) {
    changed = false;
    for (Cells it = h.open(); it.any();) {
      int c = it.popFirst();
      unsigned cand = h.candidates(c);
      if (cand == 0) {
        return false;
      }
      if ((cand & (cand - 1)) == 0) {
        h.place(c, std::countr_zero(cand) + 1);
        changed = true;
      }
    }
    for (int u = 0; u < kUnitCount; ++u) {
      for (unsigned missing = kAllDigits & ~h.placedIn(u); missing != 0; missing &= missing - 1) {
        int d = std::countr_zero(missing) + 1;
        Cells pos = h.where(d) & geo.unitMask[u];
        int k = pos.count();
        if (k == 0) {
          return false;
        }
        if (k == 1) {
          int c = pos.first();
          if (!h.has(c, d)) {
            return false;
          }
          h.place(c, d);
          changed = true;
        }
      }
    }
  }
  return true;
}

Consequences netConsequences(const CandidateGrid& g, int start) {
  Consequences r;
  r.computed = true;
  CandidateGrid h = g;
  h.place(nodeCell(start), nodeDigit(start));
  if (!applySingles(h)) {
    r.contradiction = true;
    return r;
  }
  for (Cells it = g.open(); it.any();) {
    int c = it.popFirst();
    for (unsigned m = g.candidates(c); m != 0; m &= m - 1) {
      int d = std::countr_zero(m) + 1;
      int n = nodeOf(c, d);
      if (h.value(c) == d) {
        r.isTrue.add(n);
      } else if (h.value(c) != 0 || !h.has(c, d)) {
        r.isFalse.add(n);
      }
    }
  }
  return r;
}

template <typename Compute>
bool findForcing(const CandidateGrid& g, Step& step, Technique kind, Compute&& compute) {
  const Geometry& geo = geometry();
  std::vector<Consequences> cache(kNodeCount);
  auto of = [&](int n) -> const Consequences& {
    if (!cache[n].computed) {
      cache[n] = compute(n);
    }
    return cache[n];
  };
  const bool contradictionKind =
      kind == Technique::ContradictionChain || kind == Technique::ContradictionNet;
  if (contradictionKind) {
    for (Cells it = g.open(); it.any();) {
      int c = it.popFirst();
      for (unsigned m = g.candidates(c); m != 0; m &= m - 1) {
        int n = nodeOf(c, std::countr_zero(m) + 1);
        if (of(n).contradiction) {
          step.eliminations.push_back(
              {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(nodeDigit(n))});
          step.detail = nodeName(n) + " leads to a contradiction";
          return true;
        }
      }
    }
    return false;
  }
  // Every branch of a cell (or of a digit in a unit) agrees on something: it holds.
  auto tryBranches = [&](const int* nodes, int count, const std::string& what) {
    NodeSet allTrue, allFalse;
    bool first = true;
    for (int i = 0; i < count; ++i) {
      const Consequences& r = of(nodes[i]);
      if (r.contradiction) {
        continue;  // an impossible branch takes no part
      }
      if (first) {
        allTrue = r.isTrue;
        allFalse = r.isFalse;
        first = false;
      } else {
        allTrue &= r.isTrue;
        allFalse &= r.isFalse;
      }
    }
    if (first) {
      return false;
    }
    allTrue.forEach([&](int n) {
      step.placements.push_back(
          {static_cast<std::uint8_t>(nodeCell(n)), static_cast<std::uint8_t>(nodeDigit(n))});
    });
    allFalse.forEach([&](int n) {
      step.eliminations.push_back(
          {static_cast<std::uint8_t>(nodeCell(n)), static_cast<std::uint8_t>(nodeDigit(n))});
    });
    if (step.empty()) {
      return false;
    }
    step.detail = "every choice of " + what + " agrees";
    return true;
  };
  // Branch points with the fewest branches first.
  for (int branches = 2; branches <= 9; ++branches) {
    if (kind == Technique::CellForcingChain || kind == Technique::CellForcingNet) {
      for (Cells it = g.open(); it.any();) {
        int c = it.popFirst();
        unsigned cand = g.candidates(c);
        if (std::popcount(cand) != branches) {
          continue;
        }
        int nodes[9];
        int k = 0;
        for (unsigned m = cand; m != 0; m &= m - 1) {
          nodes[k++] = nodeOf(c, std::countr_zero(m) + 1);
        }
        if (tryBranches(nodes, k, cellName(c))) {
          return true;
        }
      }
    } else {
      for (int u = 0; u < kUnitCount; ++u) {
        for (int d = 1; d <= 9; ++d) {
          Cells pos = g.where(d) & geo.unitMask[u];
          if (pos.count() != branches) {
            continue;
          }
          int nodes[9];
          int k = 0;
          while (pos.any()) {
            nodes[k++] = nodeOf(pos.popFirst(), d);
          }
          if (tryBranches(nodes, k, std::to_string(d) + " in " + unitName(u))) {
            return true;
          }
        }
      }
    }
  }
  return false;
}

}  // namespace

bool forcingChain(const CandidateGrid& g, Step& step, Technique kind) {
  LinkGraph graph(g);
  return findForcing(g, step, kind, [&](int n) { return chainConsequences(graph, n); });
}

bool forcingNet(const CandidateGrid& g, Step& step, Technique kind) {
  return findForcing(g, step, kind, [&](int n) { return netConsequences(g, n); });
}

bool trial(const CandidateGrid& g, Step& step) {
  const CandidateMasks masks = g.masks();
  for (int branches = 2; branches <= 9; ++branches) {
    for (Cells it = g.open(); it.any();) {
      int c = it.popFirst();
      unsigned cand = g.candidates(c);
      if (std::popcount(cand) != branches) {
        continue;
      }
      for (unsigned m = cand; m != 0; m &= m - 1) {
        int d = std::countr_zero(m) + 1;
        CandidateMasks tried = masks;
        tried[c] = digitBit(d);
        if (countSolutions(tried, 1) == 0) {
          step.eliminations.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d)});
          step.detail = std::to_string(d) + " in " + cellName(c) + " leaves no solution";
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace gridgen::finders
