#include "gridgen/exact_solver.h"

#include <bit>

namespace gridgen {

namespace {

constexpr std::uint32_t kBand = 0x7FFFFFF;
constexpr std::uint32_t kEveryDigitBand = (1u << 27) - 1;  // dirty flags: bit digit * 3 + band

struct Tables {
  std::uint8_t rowTriads[512];     // which of the three box segments of a row hold a bit
  std::uint16_t permReduce[512];   // union of the 3 x 3 permutations inside a box-by-row pattern
  std::uint32_t triadExpand[512];  // box-by-row pattern back to the 27 band cells
  std::uint32_t rowMask[3];
  std::uint32_t boxMask[3];
  std::uint32_t colMask[9];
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
  for (int r = 0; r < 3; ++r) {
    t.rowMask[r] = 511u << (9 * r);
    t.boxMask[r] = (7u << (3 * r)) | (7u << (3 * r + 9)) | (7u << (3 * r + 18));
  }
  for (int c = 0; c < 9; ++c) {
    t.colMask[c] = (1u << c) | (1u << (c + 9)) | (1u << (c + 18));
  }
  return t;
}

const Tables& tables() {
  static const Tables t = buildTables();
  return t;
}

struct State {
  std::uint32_t cand[9][3];  // [digit][band]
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
        std::uint32_t x = s.cand[d][b];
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
      if (s.cand[d][band] & bit) {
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

  bool place(State& s, std::uint32_t& dirty, int d, int b, std::uint32_t bit) {
    if ((s.cand[d][b] & bit) == 0) {
      return false;
    }
    if (s.solved[b] & bit) {
      return true;
    }
    s.solved[b] |= bit;
    for (int e = 0; e < 9; ++e) {
      std::uint32_t old = s.cand[e][b];
      s.cand[e][b] = old & ~bit;
      dirty |= static_cast<std::uint32_t>((old & bit) != 0) << (e * 3 + b);
    }
    s.cand[d][b] |= bit;
    dirty &= ~(1u << (d * 3 + b));
    int pos = std::countr_zero(bit);
    int col = pos % 9;
    std::uint32_t clear = (t_.rowMask[pos / 9] | t_.boxMask[col / 3]) & ~bit;
    std::uint32_t old = s.cand[d][b];
    s.cand[d][b] = old & ~clear;
    dirty |= static_cast<std::uint32_t>((old & clear) != 0) << (d * 3 + b);
    for (int b2 = 0; b2 < 3; ++b2) {
      if (b2 != b) {
        std::uint32_t was = s.cand[d][b2];
        s.cand[d][b2] = was & ~t_.colMask[col];
        dirty |= static_cast<std::uint32_t>((was & t_.colMask[col]) != 0) << (d * 3 + b2);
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
        int d = i / 3;
        int b = i % 3;
        std::uint32_t m = s.cand[d][b];
        unsigned p = t_.rowTriads[m & 511u] | (t_.rowTriads[(m >> 9) & 511u] << 3) |
                     (t_.rowTriads[(m >> 18) & 511u] << 6);
        unsigned r = t_.permReduce[p];
        if (r == 0) {
          return false;
        }
        m &= t_.triadExpand[r];
        s.cand[d][b] = m;
        std::uint32_t newly = 0;
        for (int row = 0; row < 3; ++row) {
          std::uint32_t seg = m & t_.rowMask[row];
          if ((seg & (seg - 1)) == 0) {
            newly |= seg;
          }
        }
        newly &= ~s.solved[b];
        while (newly != 0) {
          std::uint32_t bit = newly & (0u - newly);
          newly ^= bit;
          if (!place(s, dirty, d, b, bit)) {
            return false;
          }
        }
      }
      // Cells with a single candidate; a cell with none is a contradiction.
      for (int b = 0; b < 3; ++b) {
        std::uint32_t one = 0, two = 0;
        for (int d = 0; d < 9; ++d) {
          std::uint32_t x = s.cand[d][b];
          two |= one & x;
          one |= x;
        }
        std::uint32_t open = ~s.solved[b] & kBand;
        if (open & ~one) {
          return false;
        }
        std::uint32_t singles = one & ~two & open;
        while (singles != 0) {
          std::uint32_t bit = singles & (0u - singles);
          singles ^= bit;
          int d = 0;
          while (d < 9 && (s.cand[d][b] & bit) == 0) {
            ++d;
          }
          if (d == 9 || !place(s, dirty, d, b, bit)) {
            return false;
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
          std::uint32_t m = s.cand[d][b];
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
            std::uint32_t x = s.cand[d][b] & t_.colMask[col];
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
        for (std::uint32_t m = s.cand[d][b]; m != 0; m &= m - 1) {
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
      s.cand[std::countr_zero(m)][b] |= bit;
    }
  }
  Search search(limit < 1 ? 1 : limit, solution);
  search.run(s, kEveryDigitBand);
  return search.count();
}

int countSolutions(const Digits& puzzle, int limit, Digits* solution) {
  State s;
  for (auto& digit : s.cand) {
    digit[0] = digit[1] = digit[2] = kBand;
  }
  s.solved[0] = s.solved[1] = s.solved[2] = 0;
  Search search(limit < 1 ? 1 : limit, solution);
  std::uint32_t dirty = 0;
  for (int c = 0; c < kCellCount; ++c) {
    int d = puzzle[c];
    if (d == 0) {
      continue;
    }
    // A digit out of range or repeated in a unit leaves no solution.
    if (d > 9 || !search.place(s, dirty, d - 1, c / 27, 1u << (c % 27))) {
      return 0;
    }
  }
  search.run(s, dirty);
  return search.count();
}

bool uniqueSolution(const Digits& puzzle, Digits* solution) {
  return countSolutions(puzzle, 2, solution) == 1;
}

}  // namespace gridgen
