#include "gridgen/technique.h"

#include "gridgen/finders.h"

namespace gridgen {

namespace {

// Names as printed by the rating; tiers are the level bands of the grader's table.
const TechniqueInfo kInfo[kTechniqueCount] = {
    {"full-house", "full house", 0, 1},
    {"hidden-single-box", "hidden single (box)", 0, 1},
    {"hidden-single-line", "hidden single (line)", 1, 2},
    {"naked-single", "naked single", 1, 3},
    {"pointing", "pointing", 2, 8},
    {"claiming", "claiming", 2, 9},
    {"naked-pair", "naked pair", 3, 14},
    {"hidden-pair", "hidden pair", 3, 16},
    {"naked-triple", "naked triple", 4, 24},
    {"hidden-triple", "hidden triple", 5, 40},
    {"naked-quad", "naked quad", 5, 46},
    {"hidden-quad", "hidden quad", 5, 50},
    {"x-wing", "X-wing", 6, 60},
    {"skyscraper", "skyscraper", 6, 62},
    {"2-string-kite", "2-string kite", 6, 62},
    {"turbot-fish", "turbot fish", 6, 65},
    {"xy-wing", "XY-wing", 6, 65},
    {"xyz-wing", "XYZ-wing", 6, 70},
    {"swordfish", "swordfish", 6, 75},
    {"simple-colouring", "simple colouring", 7, 90},
    {"w-wing", "W-wing", 7, 92},
    {"ur-1", "unique rectangle type 1", 7, 92},
    {"ur-2", "unique rectangle type 2", 7, 96},
    {"ur-4", "unique rectangle type 4", 7, 96},
    {"bug-plus-one", "BUG+1", 7, 96},
    {"jellyfish", "jellyfish", 7, 105},
    {"x-chain", "X-chain", 8, 130},
    {"xy-chain", "XY-chain", 8, 140},
    {"aic", "alternating inference chain", 8, 150},
    {"als-xz", "ALS-XZ", 8, 160},
    {"contradiction-chain", "contradiction chain", 9, 220},
    {"cell-forcing-chain", "cell forcing chain", 9, 230},
    {"unit-forcing-chain", "unit forcing chain", 9, 230},
    {"contradiction-net", "contradiction net", 10, 300},
    {"cell-forcing-net", "cell forcing net", 10, 320},
    {"unit-forcing-net", "unit forcing net", 10, 320},
    {"trial", "trial", 10, 450},
};

}  // namespace

const TechniqueInfo& info(Technique t) { return kInfo[static_cast<int>(t)]; }

bool techniqueFromCode(std::string_view code, Technique& out) {
  for (int i = 0; i < kTechniqueCount; ++i) {
    if (code == kInfo[i].code) {
      out = static_cast<Technique>(i);
      return true;
    }
  }
  return false;
}

TechniqueSet techniquesUpToTier(int tier) {
  TechniqueSet s = 0;
  for (int i = 0; i < kTechniqueCount; ++i) {
    if (kInfo[i].tier <= tier) {
      s |= TechniqueSet{1} << i;
    }
  }
  return s;
}

bool findStep(Technique t, const CandidateGrid& g, Step& step) {
  using namespace finders;
  step = Step{};
  step.technique = t;
  bool found = false;
  switch (t) {
    case Technique::FullHouse: found = fullHouse(g, step); break;
    case Technique::HiddenSingleBox: found = hiddenSingle(g, step, true); break;
    case Technique::HiddenSingleLine: found = hiddenSingle(g, step, false); break;
    case Technique::NakedSingle: found = nakedSingle(g, step); break;
    case Technique::Pointing: found = pointing(g, step); break;
    case Technique::Claiming: found = claiming(g, step); break;
    case Technique::NakedPair: found = nakedSubset(g, step, 2); break;
    case Technique::HiddenPair: found = hiddenSubset(g, step, 2); break;
    case Technique::NakedTriple: found = nakedSubset(g, step, 3); break;
    case Technique::HiddenTriple: found = hiddenSubset(g, step, 3); break;
    case Technique::NakedQuad: found = nakedSubset(g, step, 4); break;
    case Technique::HiddenQuad: found = hiddenSubset(g, step, 4); break;
    case Technique::XWing: found = fish(g, step, 2); break;
    case Technique::Swordfish: found = fish(g, step, 3); break;
    case Technique::Jellyfish: found = fish(g, step, 4); break;
    case Technique::Skyscraper:
    case Technique::TwoStringKite:
    case Technique::TurbotFish: found = turbotFamily(g, step, t); break;
    case Technique::XYWing: found = xyWing(g, step); break;
    case Technique::XYZWing: found = xyzWing(g, step); break;
    case Technique::SimpleColouring: found = simpleColouring(g, step); break;
    case Technique::WWing: found = wWing(g, step); break;
    case Technique::UniqueRectangle1: found = uniqueRectangle(g, step, 1); break;
    case Technique::UniqueRectangle2: found = uniqueRectangle(g, step, 2); break;
    case Technique::UniqueRectangle4: found = uniqueRectangle(g, step, 4); break;
    case Technique::BugPlusOne: found = bugPlusOne(g, step); break;
    case Technique::XChain:
    case Technique::XYChain:
    case Technique::AlternatingChain: found = chain(g, step, t); break;
    case Technique::AlsXz: found = alsXz(g, step); break;
    case Technique::ContradictionChain:
    case Technique::CellForcingChain:
    case Technique::UnitForcingChain: found = forcingChain(g, step, t); break;
    case Technique::ContradictionNet:
    case Technique::CellForcingNet:
    case Technique::UnitForcingNet: found = forcingNet(g, step, t); break;
    case Technique::Trial: found = trial(g, step); break;
    case Technique::Count: break;
  }
  if (found && step.cost == 0) {
    step.cost = info(t).weight;
  }
  return found && !step.empty();
}

std::string describeCells(Cells cells) {
  std::string s;
  while (cells.any()) {
    if (!s.empty()) {
      s += ',';
    }
    s += cellName(cells.popFirst());
  }
  return s;
}

std::string describeDigits(std::uint16_t mask) {
  std::string s;
  for (int d = 1; d <= 9; ++d) {
    if (mask & digitBit(d)) {
      s += static_cast<char>('0' + d);
    }
  }
  return s;
}

namespace finders {

std::string unitName(int unit) {
  if (unit < 9) {
    return "row " + std::to_string(unit + 1);
  }
  if (unit < 18) {
    return "column " + std::to_string(unit - 8);
  }
  return "box " + std::to_string(unit - 17);
}

}  // namespace finders

}  // namespace gridgen
