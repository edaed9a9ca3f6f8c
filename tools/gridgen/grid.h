#pragma once
// The 9 x 9 grid as the generator sees it: 81 cells in reading order (cell = row * 9 + column),
// digits 1 to 9 and 0 for an empty cell, plus the unit tables every solver shares.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gridgen {

constexpr int kCellCount = 81;
constexpr int kUnitCount = 27;  // rows 0-8, columns 9-17, boxes 18-26
constexpr std::uint16_t kAllDigits = 0x1FF;

using Digits = std::array<std::uint8_t, kCellCount>;

constexpr int rowOf(int cell) { return cell / 9; }
constexpr int colOf(int cell) { return cell % 9; }
constexpr int boxOf(int cell) { return (cell / 27) * 3 + (cell % 9) / 3; }
constexpr int cellAt(int row, int col) { return row * 9 + col; }
constexpr std::uint16_t digitBit(int digit) { return static_cast<std::uint16_t>(1u << (digit - 1)); }

// A set of cells, bit i for cell i.
struct Cells {
  std::uint64_t lo = 0;  // cells 0-63
  std::uint64_t hi = 0;  // cells 64-80

  static constexpr std::uint64_t kHiMask = (std::uint64_t{1} << (kCellCount - 64)) - 1;

  static constexpr Cells single(int cell) {
    Cells c;
    if (cell < 64) {
      c.lo = std::uint64_t{1} << cell;
    } else {
      c.hi = std::uint64_t{1} << (cell - 64);
    }
    return c;
  }
  static constexpr Cells all() { return Cells{~std::uint64_t{0}, kHiMask}; }

  constexpr bool has(int cell) const { return cell < 64 ? ((lo >> cell) & 1) != 0 : ((hi >> (cell - 64)) & 1) != 0; }
  constexpr void add(int cell) { *this = *this | single(cell); }
  constexpr void remove(int cell) { *this = andNot(single(cell)); }
  constexpr bool any() const { return (lo | hi) != 0; }
  constexpr bool none() const { return (lo | hi) == 0; }
  constexpr int count() const { return std::popcount(lo) + std::popcount(hi); }
  constexpr int first() const { return lo != 0 ? std::countr_zero(lo) : (hi != 0 ? 64 + std::countr_zero(hi) : -1); }
  // Removes and returns the lowest cell; -1 when empty.
  constexpr int popFirst() {
    if (lo != 0) {
      int c = std::countr_zero(lo);
      lo &= lo - 1;
      return c;
    }
    if (hi != 0) {
      int c = 64 + std::countr_zero(hi);
      hi &= hi - 1;
      return c;
    }
    return -1;
  }
  constexpr Cells andNot(Cells o) const { return Cells{lo & ~o.lo, hi & ~o.hi}; }
  constexpr bool contains(Cells o) const { return o.andNot(*this).none(); }
  constexpr bool intersects(Cells o) const { return ((lo & o.lo) | (hi & o.hi)) != 0; }

  friend constexpr Cells operator&(Cells a, Cells b) { return Cells{a.lo & b.lo, a.hi & b.hi}; }
  friend constexpr Cells operator|(Cells a, Cells b) { return Cells{a.lo | b.lo, a.hi | b.hi}; }
  friend constexpr Cells operator^(Cells a, Cells b) { return Cells{a.lo ^ b.lo, a.hi ^ b.hi}; }
  friend constexpr bool operator==(Cells a, Cells b) { return a.lo == b.lo && a.hi == b.hi; }
  Cells& operator&=(Cells o) { return *this = *this & o; }
  Cells& operator|=(Cells o) { return *this = *this | o; }
};

// Unit and peer tables, built once.
struct Geometry {
  std::array<std::array<std::uint8_t, 9>, kUnitCount> unitCells;  // cells of each unit in order
  std::array<Cells, kUnitCount> unitMask;
  std::array<std::array<std::uint8_t, 3>, kCellCount> cellUnits;  // row, column, box unit
  std::array<Cells, kCellCount> peers;                            // the 20 cells a cell sees
  std::array<std::array<std::uint8_t, 20>, kCellCount> peerList;
};
const Geometry& geometry();

inline int rowUnit(int row) { return row; }
inline int colUnit(int col) { return 9 + col; }
inline int boxUnit(int box) { return 18 + box; }

inline bool sees(int a, int b) { return a != b && geometry().peers[a].has(b); }
// Cells that see every cell of the set (the set's own cells excluded).
Cells commonPeers(Cells set);

// Puzzle text: 81 characters, "0" or "." for an empty cell, read row by row. Surrounding white
// space is tolerated; anything else is refused with a message that says what is wrong.
std::optional<Digits> parsePuzzle(std::string_view text, std::string* error = nullptr);
std::string formatPuzzle(const Digits& digits, char empty = '.');

// True when no digit repeats in a row, column or box (empty cells allowed).
bool isConsistent(const Digits& digits);
int clueCount(const Digits& digits);

// "r4c7" style name of a cell, rows and columns counted from 1.
std::string cellName(int cell);

}  // namespace gridgen
