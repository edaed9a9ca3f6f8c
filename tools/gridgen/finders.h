#pragma once
// The finders behind findStep, one per technique family.

#include "gridgen/technique.h"

namespace gridgen::finders {

bool fullHouse(const CandidateGrid& g, Step& step);
bool hiddenSingle(const CandidateGrid& g, Step& step, bool boxes);
bool nakedSingle(const CandidateGrid& g, Step& step);
bool pointing(const CandidateGrid& g, Step& step);
bool claiming(const CandidateGrid& g, Step& step);
bool nakedSubset(const CandidateGrid& g, Step& step, int size);
bool hiddenSubset(const CandidateGrid& g, Step& step, int size);
bool fish(const CandidateGrid& g, Step& step, int size);
// Two strong links of one digit joined by a weak one.
bool turbotFamily(const CandidateGrid& g, Step& step, Technique wanted);
bool xyWing(const CandidateGrid& g, Step& step);
bool xyzWing(const CandidateGrid& g, Step& step);
bool simpleColouring(const CandidateGrid& g, Step& step);
bool wWing(const CandidateGrid& g, Step& step);
bool uniqueRectangle(const CandidateGrid& g, Step& step, int type);
bool bugPlusOne(const CandidateGrid& g, Step& step);
bool chain(const CandidateGrid& g, Step& step, Technique kind);
bool alsXz(const CandidateGrid& g, Step& step);
bool forcingChain(const CandidateGrid& g, Step& step, Technique kind);
bool forcingNet(const CandidateGrid& g, Step& step, Technique kind);
bool trial(const CandidateGrid& g, Step& step);

// Helpers shared by the finders.
std::string unitName(int unit);
// Calls fn(idx) for every choice of `size` indices out of 0..count-1 (idx sorted, in
// lexicographic order); stops and returns true as soon as fn does.
template <typename Fn>
bool forEachCombination(int count, int size, Fn&& fn) {
  if (size > count || size <= 0 || size > 9) {
    return false;
  }
  int idx[9];
  for (int i = 0; i < size; ++i) {
    idx[i] = i;
  }
  while (true) {
    if (fn(static_cast<const int*>(idx))) {
      return true;
    }
    int i = size - 1;
    while (i >= 0 && idx[i] == count - size + i) {
      --i;
    }
    if (i < 0) {
      return false;
    }
    ++idx[i];
    for (int j = i + 1; j < size; ++j) {
      idx[j] = idx[j - 1] + 1;
    }
  }
}

}  // namespace gridgen::finders
