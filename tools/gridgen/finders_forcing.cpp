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

// The consequences of each candidate, worked out once, on first use.
template <typename Compute>
class ConsequenceCache {
 public:
  explicit ConsequenceCache(Compute& compute) : compute_(compute), cache_(kNodeCount) {}

  const Consequences& operator()(int n) {
    if (!cache_[n].computed) {
      cache_[n] = compute_(n);
    }
    return cache_[n];
  }

 private:
  Compute& compute_;
  std::vector<Consequences> cache_;
};

// The first candidate, cell by cell, whose truth leads to a contradiction: it is false.
template <typename Of>
bool findContradiction(const CandidateGrid& g, Step& step, Of& of) {
  for (Cells it = g.open(); it.any();) {
    int c = it.popFirst();
    for (unsigned m = g.candidates(c); m != 0; m &= m - 1) {
      int n = nodeOf(c, std::countr_zero(m) + 1);
      if (of(n).contradiction) {
        step.eliminations.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(nodeDigit(n))});
        step.detail = nodeName(n) + " leads to a contradiction";
        return true;
      }
    }
  }
  return false;
}

// Every branch of a cell (or of a digit in a unit) agrees on something: it holds.
template <typename Of>
bool branchesAgree(const int* nodes, int count, const std::string& what, Step& step, Of& of) {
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
    step.placements.push_back({static_cast<std::uint8_t>(nodeCell(n)), static_cast<std::uint8_t>(nodeDigit(n))});
  });
  allFalse.forEach([&](int n) {
    step.eliminations.push_back({static_cast<std::uint8_t>(nodeCell(n)), static_cast<std::uint8_t>(nodeDigit(n))});
  });
  if (step.empty()) {
    return false;
  }
  step.detail = "every choice of " + what + " agrees";
  return true;
}

// The cells with exactly `branches` candidates, each candidate a branch.
template <typename Of>
bool cellsAgree(const CandidateGrid& g, int branches, Step& step, Of& of) {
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
    if (branchesAgree(nodes, k, cellName(c), step, of)) {
      return true;
    }
  }
  return false;
}

// The digits with exactly `branches` places in a unit, each place a branch.
template <typename Of>
bool unitsAgree(const CandidateGrid& g, int branches, Step& step, Of& of) {
  const Geometry& geo = geometry();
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
      if (branchesAgree(nodes, k, std::to_string(d) + " in " + unitName(u), step, of)) {
        return true;
      }
    }
  }
  return false;
}

// One forcing technique over the consequences `compute` gives (along chains
// or through nets): a contradiction, or the agreement of every branch of a
// cell or of a digit in a unit, branch points with the fewest branches first.
template <typename Compute>
bool findForcing(const CandidateGrid& g, Step& step, Technique kind, Compute& compute) {
  ConsequenceCache<Compute> of(compute);
  if (kind == Technique::ContradictionChain || kind == Technique::ContradictionNet) {
    return findContradiction(g, step, of);
  }
  const bool byCell = kind == Technique::CellForcingChain || kind == Technique::CellForcingNet;
  for (int branches = 2; branches <= 9; ++branches) {
    if (byCell ? cellsAgree(g, branches, step, of) : unitsAgree(g, branches, step, of)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool forcingChain(const CandidateGrid& g, Step& step, Technique kind) {
  LinkGraph graph(g);
  auto compute = [&](int n) { return chainConsequences(graph, n); };
  return findForcing(g, step, kind, compute);
}

bool forcingNet(const CandidateGrid& g, Step& step, Technique kind) {
  auto compute = [&](int n) { return netConsequences(g, n); };
  return findForcing(g, step, kind, compute);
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
