#pragma once
// The solving techniques, easiest first, each with the level band it belongs to and the cost a
// step of it adds to a puzzle's score.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gridgen/candidate_grid.h"

namespace gridgen {

enum class Technique : std::uint8_t {
  FullHouse,
  HiddenSingleBox,
  HiddenSingleLine,
  NakedSingle,
  Pointing,
  Claiming,
  NakedPair,
  HiddenPair,
  NakedTriple,
  HiddenTriple,
  NakedQuad,
  HiddenQuad,
  XWing,
  Skyscraper,
  TwoStringKite,
  TurbotFish,
  XYWing,
  XYZWing,
  Swordfish,
  SimpleColouring,
  WWing,
  UniqueRectangle1,
  UniqueRectangle2,
  UniqueRectangle4,
  BugPlusOne,
  Jellyfish,
  XChain,
  XYChain,
  AlternatingChain,
  AlsXz,
  ContradictionChain,
  CellForcingChain,
  UnitForcingChain,
  ContradictionNet,
  CellForcingNet,
  UnitForcingNet,
  Trial,
  Count
};

constexpr int kTechniqueCount = static_cast<int>(Technique::Count);

struct TechniqueInfo {
  const char* code;  // one word, for grid packs
  const char* name;
  int tier;    // the lowest level whose puzzles may need it
  int weight;  // score of one step
};

const TechniqueInfo& info(Technique t);
inline int tierOf(Technique t) { return info(t).tier; }
inline const char* nameOf(Technique t) { return info(t).name; }
bool techniqueFromCode(std::string_view code, Technique& out);

// A set of techniques, bit per technique.
using TechniqueSet = std::uint64_t;
constexpr TechniqueSet bitOf(Technique t) { return TechniqueSet{1} << static_cast<int>(t); }
constexpr TechniqueSet kAllTechniques = (TechniqueSet{1} << kTechniqueCount) - 1;
// Every technique of a tier up to `tier`.
TechniqueSet techniquesUpToTier(int tier);

struct CellDigit {
  std::uint8_t cell;
  std::uint8_t digit;
  friend bool operator==(CellDigit a, CellDigit b) { return a.cell == b.cell && a.digit == b.digit; }
};

// One deduction: digits it places, candidates it removes, and what it rests on.
struct Step {
  Technique technique = Technique::FullHouse;
  std::vector<CellDigit> placements;
  std::vector<CellDigit> eliminations;
  int cost = 0;        // the technique's weight, plus the length for chains
  std::string detail;  // the pattern in words, for people reading a rating

  bool empty() const { return placements.empty() && eliminations.empty(); }
};

// Looks for one step of the technique; fills `step` and returns true when there is one.
bool findStep(Technique t, const CandidateGrid& grid, Step& step);

// "r3c5" lists and digit lists for details.
std::string describeCells(Cells cells);
std::string describeDigits(std::uint16_t mask);

}  // namespace gridgen
