#pragma once
// The grids the game ships: five seasons, each with its levels and grids per level, every grid
// made from the catalogue seed and its own season, level and number, and the tutorial grid.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gridgen/generator.h"
#include "gridgen/grid.h"
#include "gridgen/technique.h"

namespace gridgen {

constexpr std::uint64_t kDefaultSeed = 20240611;

struct Season {
  int number;
  int gridsPerLevel;
  unsigned levelMask;  // bit L: level L exists
  bool hasLevel(int level) const { return ((levelMask >> level) & 1u) != 0; }
};

const std::vector<Season>& seasons();

struct GridId {
  int season = 0;
  int level = 0;
  int number = 0;
  // "001-02-00042", the grid file's name without ".grid".
  std::string name() const;
  friend bool operator==(const GridId&, const GridId&) = default;
};

// Every grid of the catalogue: season by season, level by level, number by number.
std::vector<GridId> catalogueGrids();

// One grid as shipped: its puzzle, solution and solving ranks, and how it rates.
struct CatalogueEntry {
  GridId id;
  int attempt = 0;  // bumped when an earlier grid was already the same puzzle
  Digits puzzle{};
  Digits solution{};
  std::array<std::uint8_t, kCellCount> ranks{};
  Technique hardest = Technique::FullHouse;
  int score = 0;
};

// The grid that the seed, the grid's identity and the attempt give; the same on every run.
CatalogueEntry makeEntry(const GridId& id, std::uint64_t seed, int attempt);

// A key that is equal for two puzzles that are the same up to relabelling the digits and the
// moves that keep a grid valid (swapping rows in a band, bands, columns in a stack, stacks,
// transposing). Two puzzles with different keys are never the same puzzle.
std::vector<std::uint16_t> sameness(const Digits& puzzle);

struct CatalogueProgress {
  int done = 0;
  int total = 0;
};

// The grids, `jobs` at a time; the result does not depend on `jobs`. A grid that turns out to be
// the same puzzle as an earlier one is made again with the next attempt.
std::vector<CatalogueEntry> makeGrids(const std::vector<GridId>& ids, std::uint64_t seed, int jobs,
                                      const std::function<void(const CatalogueProgress&)>& progress = {});

// Every grid of the catalogue.
std::vector<CatalogueEntry> makeCatalogue(std::uint64_t seed, int jobs,
                                          const std::function<void(const CatalogueProgress&)>& progress = {});

// The tutorial grid: the five digits the tutorial asks for are in its solution, at (column, row)
// 1 at (7, 6), 3 at (6, 6), 2 at (7, 5), 1 at (5, 5), 4 at (6, 5).
struct TutorialCell {
  int col, row, digit;
};
constexpr std::array<TutorialCell, 5> kTutorialCells = {{{7, 6, 1}, {6, 6, 3}, {7, 5, 2}, {5, 5, 1}, {6, 5, 4}}};

CatalogueEntry makeTutorial(std::uint64_t seed);

}  // namespace gridgen
