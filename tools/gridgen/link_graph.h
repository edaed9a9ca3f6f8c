#pragma once
// Candidates as chain nodes (cell * 9 + digit - 1) and the links between them: a strong link
// says at least one end is true (a two-candidate cell, a digit with two places in a unit), a
// weak link says at most one is (same cell, or same digit in cells that see each other).

#include <array>
#include <bit>
#include <cstdint>

#include "gridgen/candidate_grid.h"

namespace gridgen {

constexpr int kNodeCount = kCellCount * 9;

constexpr int nodeOf(int cell, int digit) { return cell * 9 + digit - 1; }
constexpr int nodeCell(int node) { return node / 9; }
constexpr int nodeDigit(int node) { return node % 9 + 1; }

std::string nodeName(int node);  // "5r3c2"

// A set of nodes.
struct NodeSet {
  std::array<std::uint64_t, (kNodeCount + 63) / 64> words{};
  bool has(int n) const { return (words[n >> 6] >> (n & 63)) & 1; }
  void add(int n) { words[n >> 6] |= std::uint64_t{1} << (n & 63); }
  bool any() const {
    for (auto w : words) {
      if (w) return true;
    }
    return false;
  }
  NodeSet& operator&=(const NodeSet& o) {
    for (std::size_t i = 0; i < words.size(); ++i) words[i] &= o.words[i];
    return *this;
  }
  template <typename Fn>
  void forEach(Fn&& fn) const {
    for (std::size_t i = 0; i < words.size(); ++i) {
      for (std::uint64_t w = words[i]; w != 0; w &= w - 1) {
        fn(static_cast<int>(i * 64 + std::countr_zero(w)));
      }
    }
  }
};

class LinkGraph {
 public:
  explicit LinkGraph(const CandidateGrid& g);

  const CandidateGrid& grid() const { return g_; }
  bool exists(int node) const { return g_.has(nodeCell(node), nodeDigit(node)); }

  // Strong partners: the other candidate of a two-candidate cell, then the other place of the
  // digit in each unit where it has two.
  int strongCount(int node) const { return strongCount_[node]; }
  int strong(int node, int i) const { return strong_[node][i]; }
  bool bivalueLink(int node, int i) const { return nodeCell(strong_[node][i]) == nodeCell(node); }

  // Calls fn(other) for each weakly linked candidate: same cell first, then same digit.
  template <typename Fn>
  void forEachWeak(int node, Fn&& fn) const {
    const int cell = nodeCell(node);
    const int digit = nodeDigit(node);
    for (unsigned m = g_.candidates(cell) & ~digitBit(digit); m != 0; m &= m - 1) {
      fn(nodeOf(cell, std::countr_zero(m) + 1));
    }
    for (Cells it = g_.where(digit) & geometry().peers[cell]; it.any();) {
      fn(nodeOf(it.popFirst(), digit));
    }
  }

 private:
  const CandidateGrid& g_;
  std::array<std::array<std::int16_t, 4>, kNodeCount> strong_{};
  std::array<std::uint8_t, kNodeCount> strongCount_{};
};

}  // namespace gridgen
