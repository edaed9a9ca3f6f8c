// Alternating inference chains (single-digit, two-candidate-cell and mixed) and ALS-XZ.

#include <bit>
#include <vector>

#include "gridgen/finders.h"
#include "gridgen/link_graph.h"

namespace gridgen::finders {

namespace {

// What a chain from "start is false" to "end is true" proves: start or end holds.
void conclusions(const CandidateGrid& g, int start, int end, bool sameDigitOnly, std::vector<CellDigit>& out) {
  const Geometry& geo = geometry();
  out.clear();
  const int sc = nodeCell(start), sd = nodeDigit(start);
  const int ec = nodeCell(end), ed = nodeDigit(end);
  auto add = [&](int cell, int digit) {
    out.push_back({static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(digit)});
  };
  if (sd == ed && sc != ec) {
    // Two cells with the same digit: one of them holds it, so it leaves every cell that sees both.
    for (Cells it = g.where(sd) & geo.peers[sc] & geo.peers[ec]; it.any();) {
      add(it.popFirst(), sd);
    }
    return;
  }
  // For an XChain or XYChain only two ends with the same digit count as a result.
  if (sameDigitOnly) {
    return;
  }
  if (sc == ec) {
    // The cell holds one of the two end digits, so its other candidates go. With 2, 5 and 8 in the
    // cell and ends 2 and 5, only 8 stays in m.
    for (unsigned m = g.candidates(sc) & ~(digitBit(sd) | digitBit(ed)); m != 0; m &= m - 1) {
      add(sc, std::countr_zero(m) + 1);
    }
  } else if (sees(sc, ec)) {
    // If the start cell held ed, the start would be false, so the end cell would hold ed too, in
    // sight of the first. The test on the end cell mirrors this one, and both may add a result.
    if (g.has(sc, ed)) {
      add(sc, ed);
    }
    if (g.has(ec, sd)) {
      add(ec, sd);
    }
  }
}

// Search state for one graph and kind, reused from start to start. A node can be reached both as
// true and as false, so each truth has a parent array of its own.
struct ChainSearch {
  const LinkGraph& graph;
  Technique kind;
  // parent of a node reached as true (a false node) and reached as false (a true node)
  std::vector<std::int16_t> parentTrue, parentFalse;
  std::vector<std::uint8_t> depthTrue;

  ChainSearch(const LinkGraph& lg, Technique k)
      : graph(lg), kind(k), parentTrue(kNodeCount), parentFalse(kNodeCount), depthTrue(kNodeCount) {}

  // Tests nodes as they are reached. The start never passes through here, so the caller must pick
  // a suitable one.
  bool allowedNode(int n, int digit) const {
    const CandidateGrid& g = graph.grid();
    if (kind == Technique::XChain) {
      return nodeDigit(n) == digit;
    }
    if (kind == Technique::XYChain) {
      return std::popcount(static_cast<unsigned>(g.candidates(nodeCell(n)))) == 2;
    }
    return true;
  }

  // Strong links usable by this kind of chain.
  bool allowedStrong(int from, int i) const {
    // A link inside a cell changes the digit, which an XChain must not do, while an XYChain
    // crosses its cells by these links alone.
    bool inCell = graph.bivalueLink(from, i);
    if (kind == Technique::XChain) {
      return !inCell;
    }
    if (kind == Technique::XYChain) {
      return inCell;
    }
    return true;
  }

  bool allowedWeak(int from, int to) const {
    bool inCell = nodeCell(from) == nodeCell(to);
    if (kind == Technique::XChain || kind == Technique::XYChain) {
      return !inCell;
    }
    return true;
  }

  // Breadth-first from "start is false"; returns the shortest chain (in links) that proves
  // something, no longer than maxLinks. end is the node reached as true, or start itself when
  // the start is proven true.
  int search(int start, int maxLinks, int& end, std::vector<CellDigit>& found) {
    // Here -1 means not reached. Without the reset, marks left by an earlier start would block
    // nodes in this search.
    std::fill(parentTrue.begin(), parentTrue.end(), -1);
    std::fill(parentFalse.begin(), parentFalse.end(), -1);
    const int digit = nodeDigit(start);
    std::vector<int> frontier{start}, next;
    // The start becomes its own parent, which marks it as reached false, so no weak link can queue
    // it again.
    parentFalse[start] = static_cast<std::int16_t>(start);
    std::vector<CellDigit> scratch;
    const bool sameDigitOnly = kind != Technique::AlternatingChain;
    for (int links = 1; links <= maxLinks && !frontier.empty(); ++links) {
      next.clear();
      // Odd links are strong and make a node true, even links are weak and make it false. A chain
      // that proves something therefore has an odd length.
      const bool toTrue = links % 2 == 1;
      for (int n : frontier) {
        if (toTrue) {
          for (int i = 0; i < graph.strongCount(n); ++i) {
            int m = graph.strong(n, i);
            // The first arrival keeps its parent: the search goes level by level, so a later one
            // cannot be shorter.
            if (!allowedStrong(n, i) || !allowedNode(m, digit) || parentTrue[m] >= 0) {
              continue;
            }
            parentTrue[m] = static_cast<std::int16_t>(n);
            depthTrue[m] = static_cast<std::uint8_t>(links);
            next.push_back(m);
            // Assuming the start false has made it true, so it holds. This must come before
            // conclusions, which would treat equal ends as two digits of one cell.
            if (m == start) {
              end = start;
              found.assign(1,
                           {static_cast<std::uint8_t>(nodeCell(start)), static_cast<std::uint8_t>(nodeDigit(start))});
              return links;
            }
            // One strong link says nothing beyond itself; strong, weak, strong is the shortest
            // chain worth testing.
            if (links >= 3) {
              conclusions(graph.grid(), start, m, sameDigitOnly, scratch);
              if (!scratch.empty()) {
                end = m;
                found = scratch;
                return links;
              }
            }
          }
        } else {
          graph.forEachWeak(n, [&](int m) {
            if (!allowedWeak(n, m) || !allowedNode(m, digit) || parentFalse[m] >= 0) {
              return;
            }
            parentFalse[m] = static_cast<std::int16_t>(n);
            next.push_back(m);
          });
        }
      }
      frontier.swap(next);
    }
    return 0;
  }

  // Reads the parents left by the search that gave end and links, so it must run before the next
  // search overwrites them.
  std::string describe(int start, int end, int links) const {
    // Walk back from the end: true nodes come from false ones and the reverse.
    std::vector<int> path{end};
    int n = end;
    bool isTrue = true;
    // Links are counted instead of looking for the start, because a chain that proves its start
    // has that node at both ends.
    for (int i = 0; i < links; ++i) {
      n = isTrue ? parentTrue[n] : parentFalse[n];
      path.push_back(n);
      isTrue = !isTrue;
    }
    (void)start;
    std::string s;
    for (std::size_t i = path.size(); i-- > 0;) {
      s += nodeName(path[i]);
      if (i > 0) {
        // The index runs down from the start, so an even distance from it means a strong link:
        // three links read a=b-c=d.
        s += ((path.size() - 1 - i) % 2 == 0) ? "=" : "-";
      }
    }
    return s;
  }
};

}  // namespace

bool chain(const CandidateGrid& g, Step& step, Technique kind) {
  LinkGraph graph(g);
  ChainSearch search(graph, kind);
  constexpr int kMaxLinks = 25;
  int bestLinks = kMaxLinks + 1;
  int bestStart = -1, bestEnd = -1;
  std::vector<CellDigit> bestFound, found;
  std::string bestDetail;
  for (Cells it = g.open(); it.any();) {
    const int cell = it.popFirst();
    const unsigned cand = g.candidates(cell);
    if (kind == Technique::XYChain && std::popcount(cand) != 2) {
      continue;
    }
    for (unsigned m = cand; m != 0; m &= m - 1) {
      const int start = nodeOf(cell, std::countr_zero(m) + 1);
      int end = -1;
      // The limit is one below the best length so far, so later starts only win with a strictly
      // shorter chain and the first of equals stays.
      int links = search.search(start, bestLinks - 1, end, found);
      if (links > 0 && links < bestLinks) {
        bestLinks = links;
        bestStart = start;
        bestEnd = end;
        bestFound = found;
        bestDetail = search.describe(start, end, links);
      }
    }
  }
  if (bestStart < 0) {
    return false;
  }
  // Equal ends mean the start was proven true, so the result is a placement; otherwise it is a
  // list of eliminations.
  if (bestEnd == bestStart) {
    step.placements = bestFound;
  } else {
    step.eliminations = bestFound;
  }
  step.detail = bestDetail;
  step.cost = info(kind).weight + bestLinks;
  return true;
}

namespace {

// A set of cells within one unit with one more candidate digit than cells: losing any one digit
// locks the others into it.
struct Als {
  Cells cells;
  unsigned cand;
};

std::vector<Als> findAls(const CandidateGrid& g, int maxSize) {
  const Geometry& geo = geometry();
  std::vector<Als> list;
  for (int u = 0; u < kUnitCount; ++u) {
    int cells[9];
    int n = 0;
    for (int c : geo.unitCells[u]) {
      if (g.value(c) == 0) {
        cells[n++] = c;
      }
    }
    // Each value of sub picks a subset of the unit's open cells by its bits: 5 takes cells[0] and
    // cells[2].
    for (unsigned sub = 1; sub < (1u << n); ++sub) {
      int size = std::popcount(sub);
      if (size > maxSize || size >= n) {
        continue;
      }
      unsigned cand = 0;
      Cells set;
      for (unsigned m = sub; m != 0; m &= m - 1) {
        int c = cells[std::countr_zero(m)];
        cand |= g.candidates(c);
        set.add(c);
      }
      // A single cell with two candidates passes too, as size 1 with 2 digits.
      if (std::popcount(cand) != size + 1) {
        continue;
      }
      // Cells that share both a line and a box turn up once for each unit, but must be listed
      // once.
      bool dup = false;
      for (const Als& a : list) {
        dup = dup || a.cells == set;
      }
      if (!dup) {
        list.push_back({set, cand});
      }
    }
  }
  return list;
}

}  // namespace

bool alsXz(const CandidateGrid& g, Step& step) {
  const Geometry& geo = geometry();
  const std::vector<Als> list = findAls(g, 4);
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      const Als& a = list[i];
      const Als& b = list[j];
      const unsigned common = a.cand & b.cand;
      // One common digit is needed as x and another as z, and the sets must not share a cell.
      if (std::popcount(common) < 2 || a.cells.intersects(b.cells)) {
        continue;
      }
      for (unsigned mx = common; mx != 0; mx &= mx - 1) {
        const int x = std::countr_zero(mx) + 1;
        const Cells ax = a.cells & g.where(x);
        const Cells bx = b.cells & g.where(x);
        bool restricted = true;
        for (Cells it = ax; it.any() && restricted;) {
          // Every place of x in one set must see every place of x in the other; a single pair out
          // of sight would let both sets hold x.
          restricted = geo.peers[it.popFirst()].contains(bx);
        }
        if (!restricted) {
          continue;
        }
        // x sits in one of the two sets at most, so the other is locked to its other digits.
        bool any = false;
        // The set that lacks x must hold z, so z goes from outside cells that see all its places
        // in both. With {1,2} against {1,3} and {2,3}, and x = 1, z is 2. All values of z for this
        // x are gathered into one step.
        for (unsigned mz = common & ~(1u << (x - 1)); mz != 0; mz &= mz - 1) {
          const int z = std::countr_zero(mz) + 1;
          const Cells zc = (a.cells | b.cells) & g.where(z);
          Cells targets = (g.where(z) & commonPeers(zc)).andNot(a.cells | b.cells);
          while (targets.any()) {
            step.eliminations.push_back({static_cast<std::uint8_t>(targets.popFirst()), static_cast<std::uint8_t>(z)});
            any = true;
          }
        }
        if (any) {
          step.detail = describeCells(a.cells) + " (" + describeDigits(static_cast<std::uint16_t>(a.cand)) + ") and " +
                        describeCells(b.cells) + " (" + describeDigits(static_cast<std::uint16_t>(b.cand)) +
                        "), restricted " + std::to_string(x);
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace gridgen::finders
