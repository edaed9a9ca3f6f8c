// Single-digit patterns, wings, colouring, unique rectangles and BUG+1.

#include <bit>
#include <vector>

#include "gridgen/finders.h"

namespace gridgen::finders {

namespace {

// If one of the two cells lacks the digit, the other holds it. The unit is kept to classify the
// pattern and to name it in the detail text.
struct StrongLink {
  int a;
  int b;
  int unit;
};

// Units where the digit has exactly two places; a pair found in a line and its box is kept once,
// under the line.
std::vector<StrongLink> strongLinks(const CandidateGrid& g, int digit) {
  const Geometry& geo = geometry();
  std::vector<StrongLink> links;
  // Rows and columns come before boxes in this order, which is why the line wins for a pair found
  // twice. classifyTurbot depends on that, since it looks for rows and columns.
  for (int u = 0; u < kUnitCount; ++u) {
    Cells pos = g.where(digit) & geo.unitMask[u];
    if (pos.count() != 2) {
      continue;
    }
    int a = pos.popFirst();
    int b = pos.first();
    bool seen = false;
    for (const auto& l : links) {
      // Comparing in one order is enough, because the same two cells come out of a set in the same
      // order whichever unit found them.
      seen = seen || (l.a == a && l.b == b);
    }
    if (!seen) {
      links.push_back({a, b, u});
    }
  }
  return links;
}

// The set is taken by value, so emptying it here leaves the caller's copy intact for the detail
// text.
void eliminateAll(Step& step, Cells cells, int digit) {
  while (cells.any()) {
    step.eliminations.push_back({static_cast<std::uint8_t>(cells.popFirst()), static_cast<std::uint8_t>(digit)});
  }
}

// Units 0 to 8 are rows and 9 to 17 columns. A link in any other unit passes neither test and so
// can only be part of a TurbotFish.
bool isRow(int unit) { return unit < 9; }
bool isCol(int unit) { return unit >= 9 && unit < 18; }

// Here a2 and b2 are the inner ends, joined by the weak link. Two parallel lines joined across the
// other direction make a Skyscraper, a row and a column joined in a box a TwoStringKite, and what
// remains a TurbotFish.
Technique classifyTurbot(const StrongLink& l1, const StrongLink& l2, int a2, int b2) {
  if (isRow(l1.unit) && isRow(l2.unit) && colOf(a2) == colOf(b2)) {
    return Technique::Skyscraper;
  }
  if (isCol(l1.unit) && isCol(l2.unit) && rowOf(a2) == rowOf(b2)) {
    return Technique::Skyscraper;
  }
  if (((isRow(l1.unit) && isCol(l2.unit)) || (isCol(l1.unit) && isRow(l2.unit))) && boxOf(a2) == boxOf(b2)) {
    return Technique::TwoStringKite;
  }
  return Technique::TurbotFish;
}

// Gives the lowest digit in the mask, which must not be empty. For a mask with 3 and 5, bits 2 and
// 4, the result is 3.
int digitOf(unsigned mask) { return std::countr_zero(mask) + 1; }

// The end of a wing: the digit leaves the cells that see the wing's cells.
bool wingStep(const CandidateGrid& g, Step& step, int digit, Cells seeing, int pivot, int a, int b) {
  // When nothing can be removed the step stays untouched, so the caller can go on to its next pair
  // of pincers.
  const Cells elim = g.where(digit) & seeing;
  if (elim.none()) {
    return false;
  }
  eliminateAll(step, elim, digit);
  step.detail = "pivot " + cellName(pivot) + " (" + describeDigits(g.candidates(pivot)) + "), pincers " + cellName(a) +
                " and " + cellName(b);
  return true;
}

}  // namespace

bool turbotFamily(const CandidateGrid& g, Step& step, Technique wanted) {
  const Geometry& geo = geometry();
  for (int d = 1; d <= 9; ++d) {
    std::vector<StrongLink> links = strongLinks(g, d);
    for (std::size_t i = 0; i < links.size(); ++i) {
      for (std::size_t j = i + 1; j < links.size(); ++j) {
        const StrongLink& l1 = links[i];
        const StrongLink& l2 = links[j];
        // Either end of each link can be the inner one, so all four pairings are tried. The chain
        // runs a1, a2, b2, b1: if a1 is false, a2 is true, b2 false and b1 true.
        for (int e1 = 0; e1 < 2; ++e1) {
          for (int e2 = 0; e2 < 2; ++e2) {
            int a1 = e1 ? l1.b : l1.a;
            int a2 = e1 ? l1.a : l1.b;
            int b1 = e2 ? l2.b : l2.a;
            int b2 = e2 ? l2.a : l2.b;
            // The four cells must differ, and the inner ends must see each other to form the weak
            // link.
            if (a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2 || !sees(a2, b2)) {
              continue;
            }
            // The kind belongs to the pairing of ends, not to the two links alone, so it is
            // checked for each pairing.
            if (classifyTurbot(l1, l2, a2, b2) != wanted) {
              continue;
            }
            // a1 or b1 holds the digit: whichever end of the weak link does not.
            Cells elim = g.where(d) & geo.peers[a1] & geo.peers[b1];
            if (elim.none()) {
              continue;
            }
            eliminateAll(step, elim, d);
            step.detail = std::to_string(d) + ": " + cellName(a1) + "=" + cellName(a2) + "-" + cellName(b2) + "=" +
                          cellName(b1);
            return true;
          }
        }
      }
    }
  }
  return false;
}

bool xyWing(const CandidateGrid& g, Step& step) {
  const Geometry& geo = geometry();
  for (Cells it = g.open(); it.any();) {
    const int p = it.popFirst();
    const unsigned pc = g.candidates(p);
    if (std::popcount(pc) != 2) {
      continue;
    }
    for (int a : geo.peerList[p]) {
      const unsigned ac = g.candidates(a);
      if (std::popcount(ac) != 2 || std::popcount(ac & pc) != 1) {
        continue;
      }
      // With pivot {1,2} and first pincer {1,3}, z is 3 and the second pincer must be exactly
      // {2,3}. Whichever digit the pivot takes, one pincer is then forced to 3.
      const unsigned z = ac & ~pc;
      const unsigned bc = (pc & ~ac) | z;
      for (int b : geo.peerList[p]) {
        if (b == a || g.candidates(b) != bc) {
          continue;
        }
        if (wingStep(g, step, digitOf(z), geo.peers[a] & geo.peers[b], p, a, b)) {
          return true;
        }
      }
    }
  }
  return false;
}

bool xyzWing(const CandidateGrid& g, Step& step) {
  const Geometry& geo = geometry();
  for (Cells it = g.open(); it.any();) {
    const int p = it.popFirst();
    const unsigned pc = g.candidates(p);
    if (std::popcount(pc) != 3) {
      continue;
    }
    for (int a : geo.peerList[p]) {
      const unsigned ac = g.candidates(a);
      if (std::popcount(ac) != 2 || (ac & ~pc) != 0) {
        continue;
      }
      for (int b : geo.peerList[p]) {
        const unsigned bc = g.candidates(b);
        // The pincers play equal parts, so b > a takes each pair once. Two different pairs out of
        // the pivot's three digits share exactly one digit, which makes ac & bc a single bit;
        // equal pairs would leave two.
        if (b <= a || std::popcount(bc) != 2 || (bc & ~pc) != 0 || bc == ac) {
          continue;
        }
        // The pivot can hold the shared digit itself, unlike in xyWing, so the target cells must
        // see it as well as both pincers. For {1,2,3} with {1,3} and {2,3}, that digit is 3.
        if (wingStep(g, step, digitOf(ac & bc), geo.peers[p] & geo.peers[a] & geo.peers[b], p, a, b)) {
          return true;
        }
      }
    }
  }
  return false;
}

bool simpleColouring(const CandidateGrid& g, Step& step) {
  const Geometry& geo = geometry();
  for (int d = 1; d <= 9; ++d) {
    const std::vector<StrongLink> links = strongLinks(g, d);
    // A single link cannot form the component of three or more cells that is needed below.
    if (links.size() < 2) {
      continue;
    }
    Cells done;
    for (const StrongLink& seed : links) {
      // Both ends of a link lie in the same component, and components are coloured whole, so
      // testing one end is enough.
      if (done.has(seed.a)) {
        continue;
      }
      // Two-colour the component of conjugate pairs holding this link.
      Cells colour[2];
      colour[0].add(seed.a);
      int queue[81];
      int colourOf[81];
      int head = 0, tail = 0;
      queue[tail++] = seed.a;
      colourOf[seed.a] = 0;
      while (head < tail) {
        int c = queue[head++];
        for (const StrongLink& l : links) {
          int other = l.a == c ? l.b : (l.b == c ? l.a : -1);
          // Each cell is coloured and queued at most once, which keeps the queue within 81
          // entries. A link between two cells of one colour is passed over here, but its cells
          // share a unit, so the test for a colour that sees itself catches it.
          if (other < 0 || colour[0].has(other) || colour[1].has(other)) {
            continue;
          }
          // The ends of a link take opposite colours, so across the component one colour is true
          // as a whole and the other false.
          colourOf[other] = 1 - colourOf[c];
          colour[colourOf[other]].add(other);
          queue[tail++] = other;
        }
      }
      done |= colour[0] | colour[1];
      // Two cells are just one strong link, not a chain of them. They are already in done, so they
      // will not be seeded again.
      if (tail < 3) {
        continue;
      }
      // One colour seeing itself is false everywhere.
      for (int k = 0; k < 2; ++k) {
        for (Cells it = colour[k]; it.any();) {
          // Two cells of the true colour would put the digit twice in one unit, so this colour is
          // the false one and the digit leaves all its cells.
          if ((geo.peers[it.popFirst()] & colour[k]).any()) {
            eliminateAll(step, colour[k], d);
            step.detail = std::to_string(d) + ": colour " + describeCells(colour[k]) + " sees itself; other colour " +
                          describeCells(colour[1 - k]);
            return true;
          }
        }
      }
      // A cell that sees both colours cannot hold the digit.
      Cells elim;
      for (Cells it = g.where(d).andNot(colour[0] | colour[1]); it.any();) {
        int c = it.popFirst();
        // One of the colours is true, so the cell sees the digit either way.
        if (geo.peers[c].intersects(colour[0]) && geo.peers[c].intersects(colour[1])) {
          elim.add(c);
        }
      }
      if (elim.any()) {
        eliminateAll(step, elim, d);
        step.detail = std::to_string(d) + ": colours " + describeCells(colour[0]) + " / " + describeCells(colour[1]);
        return true;
      }
    }
  }
  return false;
}

bool wWing(const CandidateGrid& g, Step& step) {
  const Geometry& geo = geometry();
  std::vector<int> pairs;
  for (Cells it = g.open(); it.any();) {
    int c = it.popFirst();
    if (std::popcount(static_cast<unsigned>(g.candidates(c))) == 2) {
      pairs.push_back(c);
    }
  }
  std::vector<StrongLink> linksOf[10];
  // A flag is kept beside each list because an empty list is a valid result and would otherwise be
  // worked out again.
  bool linksReady[10] = {};
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    for (std::size_t j = i + 1; j < pairs.size(); ++j) {
      const int a = pairs[i];
      const int b = pairs[j];
      // The two cells must hold the same pair and lie out of each other's sight.
      if (g.candidates(a) != g.candidates(b) || sees(a, b)) {
        continue;
      }
      const unsigned ab = g.candidates(a);
      // Each digit of the pair takes a turn as the linking digit x, with the other as y. For {4,7}
      // the first pass has x = 4 and y = 7, the second the reverse.
      for (unsigned m = ab; m != 0; m &= m - 1) {
        const int x = digitOf(m);
        const int y = digitOf(ab & ~(1u << (x - 1)));
        // Tested before the links because it is cheap and does not depend on which link joins the
        // cells.
        Cells elim = g.where(y) & geo.peers[a] & geo.peers[b];
        if (elim.none()) {
          continue;
        }
        if (!linksReady[x]) {
          linksOf[x] = strongLinks(g, x);
          linksReady[x] = true;
        }
        for (const StrongLink& l : linksOf[x]) {
          if (l.a == a || l.a == b || l.b == a || l.b == b) {
            continue;
          }
          // If neither cell held y, both would hold x, and both places of x in the link's unit
          // would be ruled out. So at least one holds y, and cells that see both lose it. Each end
          // of the link must be seen by a different cell of the pair.
          if ((sees(a, l.a) && sees(b, l.b)) || (sees(a, l.b) && sees(b, l.a))) {
            eliminateAll(step, elim, y);
            step.detail = cellName(a) + " and " + cellName(b) + " (" + describeDigits(static_cast<std::uint16_t>(ab)) +
                          ") joined by " + std::to_string(x) + " in " + unitName(l.unit);
            return true;
          }
        }
      }
    }
  }
  return false;
}

// Every case rests on the grid having a single solution: four corners left with just x and y could
// swap them and give a second one. Types 1 and 2 have branches of their own; any other value runs
// the type 4 test.
bool uniqueRectangle(const CandidateGrid& g, Step& step, int type) {
  const Geometry& geo = geometry();
  for (int r1 = 0; r1 < 9; ++r1) {
    for (int r2 = r1 + 1; r2 < 9; ++r2) {
      for (int c1 = 0; c1 < 9; ++c1) {
        for (int c2 = c1 + 1; c2 < 9; ++c2) {
          const bool sameBand = r1 / 3 == r2 / 3;
          const bool sameStack = c1 / 3 == c2 / 3;
          if (sameBand == sameStack) {
            continue;  // the four cells must lie in exactly two boxes
          }
          const int corner[4] = {cellAt(r1, c1), cellAt(r1, c2), cellAt(r2, c1), cellAt(r2, c2)};
          unsigned common = kAllDigits;
          bool open = true;
          for (int c : corner) {
            open = open && g.value(c) == 0;
            // The intersection makes sure that x and y are candidates in all four corners, so the
            // eliminations of types 1 and 4 always remove something.
            common &= g.candidates(c);
          }
          if (!open || std::popcount(common) < 2) {
            continue;
          }
          for (unsigned m1 = common; m1 != 0; m1 &= m1 - 1) {
            // m2 starts above the lowest bit of m1, so each pair comes up once: {2,5,8} gives 25,
            // 28 and 58.
            for (unsigned m2 = m1 & (m1 - 1); m2 != 0; m2 &= m2 - 1) {
              const unsigned xy = (m1 & (0u - m1)) | (m2 & (0u - m2));
              const int x = digitOf(xy);
              const int y = digitOf(xy & (xy - 1));
              auto finish = [&](const char* what) {
                step.detail = std::string(what) + " " + describeDigits(static_cast<std::uint16_t>(xy)) + " in " +
                              cellName(corner[0]) + "," + cellName(corner[1]) + "," + cellName(corner[2]) + "," +
                              cellName(corner[3]);
                return true;
              };
              if (type == 1) {
                int extra = -1;
                int bivalue = 0;
                for (int c : corner) {
                  if (g.candidates(c) == xy) {
                    ++bivalue;
                  } else {
                    extra = c;
                  }
                }
                // The fourth corner has to take one of its extra digits, since x or y there would
                // complete the swappable rectangle. Both digits leave it.
                if (bivalue == 3 && extra >= 0) {
                  step.eliminations.push_back({static_cast<std::uint8_t>(extra), static_cast<std::uint8_t>(x)});
                  step.eliminations.push_back({static_cast<std::uint8_t>(extra), static_cast<std::uint8_t>(y)});
                  return finish("rectangle");
                }
                continue;
              }
              // Floors: two corners in one row or column holding exactly the pair.
              static const int floors[4][4] = {{0, 1, 2, 3}, {2, 3, 0, 1}, {0, 2, 1, 3}, {1, 3, 0, 2}};
              // The first two indexes of a row name the floor and the last two the roof: {0, 1, 2,
              // 3} has its floor in row r1 and its roof in row r2. The four rows cover each side
              // of the rectangle.
              for (const auto& f : floors) {
                const int f1 = corner[f[0]], f2 = corner[f[1]];
                const int roof1 = corner[f[2]], roof2 = corner[f[3]];
                if (g.candidates(f1) != xy || g.candidates(f2) != xy) {
                  continue;
                }
                const unsigned e1 = g.candidates(roof1) & ~xy;
                const unsigned e2 = g.candidates(roof2) & ~xy;
                // Both roof corners need extra digits; with only one of them extended, the pattern
                // is the type 1 case.
                if (e1 == 0 || e2 == 0) {
                  continue;
                }
                if (type == 2) {
                  // With one and the same extra digit z in both roof corners, one of them must
                  // hold z to break the rectangle, so z leaves the cells that see both.
                  if (e1 != e2 || std::popcount(e1) != 1) {
                    continue;
                  }
                  const int z = digitOf(e1);
                  Cells elim = g.where(z) & geo.peers[roof1] & geo.peers[roof2];
                  if (elim.none()) {
                    continue;
                  }
                  eliminateAll(step, elim, z);
                  return finish("rectangle");
                }
                // Type 4: one digit of the pair locked to the roof in a unit they share.
                for (int u = 0; u < kUnitCount; ++u) {
                  if (!geo.unitMask[u].has(roof1) || !geo.unitMask[u].has(roof2)) {
                    continue;
                  }
                  Cells roof = Cells::single(roof1) | Cells::single(roof2);
                  for (int k = 0; k < 2; ++k) {
                    const int locked = k == 0 ? x : y;
                    const int other = k == 0 ? y : x;
                    // If the locked digit has no place in the unit but the roof, one roof corner
                    // holds it. The other digit in the second corner would complete the rectangle,
                    // so it leaves both. With pair {2,5} and 2 locked, 5 goes.
                    if ((g.where(locked) & geo.unitMask[u]) == roof) {
                      step.eliminations.push_back({static_cast<std::uint8_t>(roof1), static_cast<std::uint8_t>(other)});
                      step.eliminations.push_back({static_cast<std::uint8_t>(roof2), static_cast<std::uint8_t>(other)});
                      return finish("rectangle");
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  return false;
}

bool bugPlusOne(const CandidateGrid& g, Step& step) {
  const Geometry& geo = geometry();
  int triple = -1;
  for (Cells it = g.open(); it.any();) {
    int c = it.popFirst();
    int k = std::popcount(static_cast<unsigned>(g.candidates(c)));
    if (k == 2) {
      continue;
    }
    // One cell with three candidates is allowed. A second one, or a cell with any count but two or
    // three, ends the search.
    if (k != 3 || triple >= 0) {
      return false;
    }
    triple = c;
  }
  if (triple < 0) {
    return false;
  }
  // The digit seen three times in the cell's units is the one that keeps the grid unique.
  int answer = 0;
  for (unsigned m = g.candidates(triple); m != 0; m &= m - 1) {
    const int d = digitOf(m);
    bool three = true;
    for (int u : geo.cellUnits[triple]) {
      // The digit must have three places in each of the cell's units, not just in one of them.
      three = three && (g.where(d) & geo.unitMask[u]).count() == 3;
    }
    if (three) {
      // Two digits that both qualify would leave the choice open, so no step is given.
      if (answer != 0) {
        return false;
      }
      answer = d;
    }
  }
  if (answer == 0) {
    return false;
  }
  // Every other digit of every unit must have exactly two places.
  for (int u = 0; u < kUnitCount; ++u) {
    for (int d = 1; d <= 9; ++d) {
      int k = (g.where(d) & geo.unitMask[u]).count();
      bool exempt = d == answer && geo.unitMask[u].has(triple);
      // A count of zero passes, as for a digit already placed in the unit. Three is required for
      // the answer in the triple cell's own units, and two everywhere else.
      if (k != 0 && k != (exempt ? 3 : 2)) {
        return false;
      }
    }
  }
  // Placed only after the whole grid has passed. Without this digit, every open cell would have
  // two candidates and every unplaced digit two places in each unit, a state that cannot have
  // exactly one solution.
  step.placements.push_back({static_cast<std::uint8_t>(triple), static_cast<std::uint8_t>(answer)});
  step.detail = "every other open cell holds two candidates";
  return true;
}

}  // namespace gridgen::finders
