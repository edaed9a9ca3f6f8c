#include "gridgen/exact_solver.h"

#include <bit>

namespace gridgen {

namespace {

constexpr std::uint32_t kBand = 0x7FFFFFF;
constexpr std::uint32_t kEveryDigitBand = (1u << 27) - 1;  // dirty flags: bit band * 9 + digit

struct Tables {
  std::uint8_t rowTriads[512];     // which of the three box segments of a row hold a bit
  std::uint16_t permReduce[512];   // union of the 3 x 3 permutations inside a box-by-row pattern
  std::uint32_t triadExpand[512];  // box-by-row pattern back to the 27 band cells
  std::uint32_t allowed[512];      // the two above in one: the band cells a pattern leaves
  std::uint32_t rowMask[3];
  std::uint32_t boxMask[3];
  std::uint32_t colMask[9];
  std::uint32_t colExpand[512];  // a set of columns as the 27 band cells
  std::uint32_t rowsExpand[8];   // a set of a band's rows as its cells
  std::uint32_t boxesExpand[8];  // a set of a band's boxes as their cells
};

Tables buildTables() {
  Tables t{};
  for (unsigned seg = 0; seg < 512; ++seg) {
    unsigned v = 0;
    for (unsigned k = 0; k < 3; ++k) {
      if (((seg >> (3 * k)) & 7u) != 0) {
        v |= 1u << k;
      }
    }
    t.rowTriads[seg] = static_cast<std::uint8_t>(v);
  }
  static const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (unsigned p = 0; p < 512; ++p) {
    unsigned reduced = 0;
    for (const auto& perm : perms) {
      unsigned m = 0;
      for (int r = 0; r < 3; ++r) {
        m |= 1u << (r * 3 + perm[r]);
      }
      if ((m & p) == m) {
        reduced |= m;
      }
    }
    t.permReduce[p] = static_cast<std::uint16_t>(reduced);
    std::uint32_t e = 0;
    for (unsigned i = 0; i < 9; ++i) {
      if ((p >> i) & 1u) {
        e |= 7u << (9 * (i / 3) + 3 * (i % 3));
      }
    }
    t.triadExpand[p] = e;
  }
  for (unsigned p = 0; p < 512; ++p) {
    t.allowed[p] = t.triadExpand[t.permReduce[p]];
  }
  for (int r = 0; r < 3; ++r) {
    t.rowMask[r] = 511u << (9 * r);
    t.boxMask[r] = (7u << (3 * r)) | (7u << (3 * r + 9)) | (7u << (3 * r + 18));
  }
  for (int c = 0; c < 9; ++c) {
    t.colMask[c] = (1u << c) | (1u << (c + 9)) | (1u << (c + 18));
  }
  for (unsigned cols = 0; cols < 512; ++cols) {
    std::uint32_t e = 0;
    for (int c = 0; c < 9; ++c) {
      if ((cols >> c) & 1u) {
        e |= t.colMask[c];
      }
    }
    t.colExpand[cols] = e;
  }
  for (unsigned set = 0; set < 8; ++set) {
    for (int k = 0; k < 3; ++k) {
      if ((set >> k) & 1u) {
        t.rowsExpand[set] |= t.rowMask[k];
        t.boxesExpand[set] |= t.boxMask[k];
      }
    }
  }
  return t;
}

const Tables& tables() {
  static const Tables t = buildTables();
  return t;
}

struct State {
  std::uint32_t cand[3][9];  // [band][digit]
  std::uint32_t solved[3];
};

class Search {
 public:
  Search(int limit, Digits* solution) : limit_(limit), solution_(solution), t_(tables()) {}

  void run(State& s, std::uint32_t dirty) {
    if (!propagate(s, dirty)) {
      return;
    }
    if ((s.solved[0] & s.solved[1] & s.solved[2]) == kBand) {
      if (++count_ == 1 && solution_ != nullptr) {
        extract(s);
      }
      return;
    }
    // Branch on a two-candidate cell when there is one, else on the first open cell.
    int band = -1;
    std::uint32_t bit = 0;
    std::uint32_t fallback = 0;
    int fallbackBand = -1;
    for (int b = 0; b < 3 && band < 0; ++b) {
      std::uint32_t one = 0, two = 0, three = 0;
      for (int d = 0; d < 9; ++d) {
        std::uint32_t x = s.cand[b][d];
        three |= two & x;
        two |= one & x;
        one |= x;
      }
      std::uint32_t open = ~s.solved[b] & kBand;
      std::uint32_t pairs = two & ~three & open;
      if (pairs != 0) {
        band = b;
        bit = pairs & (0u - pairs);
      } else if (fallbackBand < 0 && open != 0) {
        fallbackBand = b;
        fallback = open & (0u - open);
      }
    }
    if (band < 0) {
      band = fallbackBand;
      bit = fallback;
    }
    int digits[9];
    int n = 0;
    for (int d = 0; d < 9; ++d) {
      if (s.cand[band][d] & bit) {
        digits[n++] = d;
      }
    }
    for (int i = 0; i < n; ++i) {
      std::uint32_t dirtyNext = 0;
      if (i + 1 < n) {
        State next = s;
        if (place(next, dirtyNext, digits[i], band, bit)) {
          run(next, dirtyNext);
        }
      } else if (place(s, dirtyNext, digits[i], band, bit)) {
        run(s, dirtyNext);
      }
      if (count_ >= limit_) {
        return;
      }
    }
  }

  int count() const { return count_; }

  // Cells of one digit in one band, each the only place left in its row; their rows and boxes
  // are already clear of the digit.
  void placeRows(State& s, std::uint32_t& dirty, int d, int b, std::uint32_t cells) {
    s.solved[b] |= cells;
    std::uint32_t* band = s.cand[b];
    std::uint32_t changed = 0;
    for (int e = 0; e < 9; ++e) {
      changed |= static_cast<std::uint32_t>((band[e] & cells) != 0) << e;
      band[e] &= ~cells;
    }
    band[d] |= cells;
    dirty |= (changed & ~(1u << d)) << (b * 9);
    const std::uint32_t cols = t_.colExpand[(cells | (cells >> 9) | (cells >> 18)) & 511u];
    for (int b2 = 0; b2 < 3; ++b2) {
      if (b2 != b) {
        std::uint32_t was = s.cand[b2][d];
        s.cand[b2][d] = was & ~cols;
        dirty |= static_cast<std::uint32_t>((was & cols) != 0) << (b2 * 9 + d);
      }
    }
  }

  bool place(State& s, std::uint32_t& dirty, int d, int b, std::uint32_t bit) {
    if ((s.cand[b][d] & bit) == 0) {
      return false;
    }
    if (s.solved[b] & bit) {
      return true;
    }
    s.solved[b] |= bit;
    std::uint32_t* band = s.cand[b];
    std::uint32_t changed = 0;
    for (int e = 0; e < 9; ++e) {
      changed |= static_cast<std::uint32_t>((band[e] & bit) != 0) << e;
      band[e] &= ~bit;
    }
    band[d] |= bit;
    dirty |= (changed & ~(1u << d)) << (b * 9);
    int pos = std::countr_zero(bit);
    int col = pos % 9;
    std::uint32_t clear = (t_.rowMask[pos / 9] | t_.boxMask[col / 3]) & ~bit;
    std::uint32_t old = s.cand[b][d];
    s.cand[b][d] = old & ~clear;
    dirty |= static_cast<std::uint32_t>((old & clear) != 0) << (b * 9 + d);
    for (int b2 = 0; b2 < 3; ++b2) {
      if (b2 != b) {
        std::uint32_t was = s.cand[b2][d];
        s.cand[b2][d] = was & ~t_.colMask[col];
        dirty |= static_cast<std::uint32_t>((was & t_.colMask[col]) != 0) << (b2 * 9 + d);
      }
    }
    return true;
  }

 private:
  bool propagate(State& s, std::uint32_t dirty) {
    for (;;) {
      while (dirty != 0) {
        int i = std::countr_zero(dirty);
        dirty &= dirty - 1;
        int b = i / 9;
        int d = i % 9;
        std::uint32_t m = s.cand[b][d];
        unsigned p = t_.rowTriads[m & 511u] | (t_.rowTriads[(m >> 9) & 511u] << 3) |
                     (t_.rowTriads[(m >> 18) & 511u] << 6);
        const std::uint32_t allowed = t_.allowed[p];
        if (allowed == 0) {
          return false;
        }
        m &= allowed;
        s.cand[b][d] = m;
        std::uint32_t newly = 0;
        for (int row = 0; row < 3; ++row) {
          std::uint32_t seg = m & t_.rowMask[row];
          if ((seg & (seg - 1)) == 0) {
            newly |= seg;
          }
        }
        newly &= ~s.solved[b];
        if (newly != 0) {
          placeRows(s, dirty, d, b, newly);
        }
      }
      // Cells with a single candidate; a cell with none is a contradiction.
      for (int b = 0; b < 3; ++b) {
        std::uint32_t one = 0, two = 0;
        for (int d = 0; d < 9; ++d) {
          std::uint32_t x = s.cand[b][d];
          two |= one & x;
          one |= x;
        }
        std::uint32_t open = ~s.solved[b] & kBand;
        if (open & ~one) {
          return false;
        }
        const std::uint32_t singles = one & ~two & open;
        if (singles == 0) {
          continue;
        }
        // Placed digit by digit; two singles of one digit that see each other are a
        // contradiction, which the place of the second one finds.
        for (int d = 0; d < 9; ++d) {
          for (std::uint32_t mine = s.cand[b][d] & singles; mine != 0;) {
            const std::uint32_t bit = mine & (0u - mine);
            mine ^= bit;
            if (!place(s, dirty, d, b, bit)) {
              return false;
            }
          }
        }
      }
      if (dirty != 0) {
        continue;
      }
      // Columns where a digit has a single place left.
      for (int d = 0; d < 9; ++d) {
        std::uint32_t c1 = 0, c2 = 0, placed = 0;
        for (int b = 0; b < 3; ++b) {
          std::uint32_t m = s.cand[b][d];
          for (int row = 0; row < 3; ++row) {
            std::uint32_t seg = (m >> (9 * row)) & 511u;
            c2 |= c1 & seg;
            c1 |= seg;
          }
          std::uint32_t sm = m & s.solved[b];
          placed |= (sm | (sm >> 9) | (sm >> 18)) & 511u;
        }
        if (c1 != 511u) {
          return false;
        }
        std::uint32_t singleCols = c1 & ~c2 & ~placed;
        while (singleCols != 0) {
          int col = std::countr_zero(singleCols);
          singleCols &= singleCols - 1;
          for (int b = 0; b < 3; ++b) {
            std::uint32_t x = s.cand[b][d] & t_.colMask[col];
            if (x != 0) {
              if (!place(s, dirty, d, b, x)) {
                return false;
              }
              break;
            }
          }
        }
      }
      if (dirty == 0) {
        return true;
      }
    }
  }

  void extract(const State& s) {
    for (int d = 0; d < 9; ++d) {
      for (int b = 0; b < 3; ++b) {
        for (std::uint32_t m = s.cand[b][d]; m != 0; m &= m - 1) {
          (*solution_)[b * 27 + std::countr_zero(m)] = static_cast<std::uint8_t>(d + 1);
        }
      }
    }
  }

  int limit_;
  Digits* solution_;
  const Tables& t_;
  int count_ = 0;
};

}  // namespace

int countSolutions(const CandidateMasks& candidates, int limit, Digits* solution) {
  State s{};
  for (int c = 0; c < kCellCount; ++c) {
    std::uint32_t bit = 1u << (c % 27);
    int b = c / 27;
    for (unsigned m = candidates[c] & kAllDigits; m != 0; m &= m - 1) {
      s.cand[b][std::countr_zero(m)] |= bit;
    }
  }
  Search search(limit < 1 ? 1 : limit, solution);
  search.run(s, kEveryDigitBand);
  return search.count();
}

int countSolutions(const Digits& puzzle, int limit, Digits* solution) {
  // The givens are laid down at once: each digit loses its givens' rows, columns and boxes,
  // every other digit loses the givens' cells.
  const Tables& t = tables();
  std::uint32_t given[3][9] = {};
  std::uint32_t anyGiven[3] = {};
  unsigned rowsHit[9] = {}, colsHit[9] = {}, boxesHit[9] = {};
  for (int c = 0; c < kCellCount; ++c) {
    const int d = puzzle[c] - 1;
    if (d < 0) {
      continue;
    }
    const unsigned row = 1u << rowOf(c), col = 1u << colOf(c), box = 1u << boxOf(c);
    // A digit out of range or repeated in a unit leaves no solution.
    if (d > 8 || (rowsHit[d] & row) || (colsHit[d] & col) || (boxesHit[d] & box)) {
      return 0;
    }
    rowsHit[d] |= row;
    colsHit[d] |= col;
    boxesHit[d] |= box;
    const std::uint32_t bit = 1u << (c % 27);
    given[c / 27][d] |= bit;
    anyGiven[c / 27] |= bit;
  }
  State s;
  for (int b = 0; b < 3; ++b) {
    s.solved[b] = anyGiven[b];
    for (int d = 0; d < 9; ++d) {
      const std::uint32_t blocked = anyGiven[b] | t.colExpand[colsHit[d]] | t.rowsExpand[(rowsHit[d] >> (3 * b)) & 7u] |
                                    t.boxesExpand[(boxesHit[d] >> (3 * b)) & 7u];
      s.cand[b][d] = (kBand & ~blocked) | given[b][d];
    }
  }
  Search search(limit < 1 ? 1 : limit, solution);
  search.run(s, kEveryDigitBand);
  return search.count();
}

bool uniqueSolution(const Digits& puzzle, Digits* solution) { return countSolutions(puzzle, 2, solution) == 1; }

}  // namespace gridgen
