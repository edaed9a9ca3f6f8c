#pragma once
// The committed pack of the catalogue: plain text, one grid a line, so that a change to the
// grids reads as a diff. A line is
//
//   001-02-00042 a0 pointing 83 <puzzle> <ranks>
//
// the grid's name (season, level, number), the attempt that made it, its hardest technique and
// score, the puzzle as 81 characters ("." for an empty cell, row by row) and the solving rank
// of each cell as two digits (99 for a given). Lines starting with "#" are comments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gridgen/catalogue.h"

namespace gridgen {

std::string formatPackLine(const CatalogueEntry& entry);

// Reads one line; the solution is worked out again and must be the only one. Ranks must give
// 99 to the givens and 1, 2, ... to the cells to find, each rank once.
std::optional<CatalogueEntry> parsePackLine(std::string_view line, std::string& error);

// The pack's files: one per season, and one for the tutorial grid.
std::string packFileName(int season);
constexpr const char* kTutorialPackFile = "tutorial.txt";

struct Pack {
  std::vector<CatalogueEntry> grids;  // in catalogue order
  std::optional<CatalogueEntry> tutorial;
};

// Reads every file of a pack folder; stops at the first fault, saying where it is.
std::optional<Pack> readPack(const std::string& folder, std::string& error);

// Writes the pack's files (each one atomically). `command` goes into each file's header.
bool writePack(const std::string& folder, const std::vector<CatalogueEntry>& grids, const CatalogueEntry& tutorial,
               const std::string& command, std::string& error);

// What is wrong with a pack as a whole: grids missing, out of order or repeated, a grid whose
// level its grade does not give, too few cells to find for the game's pre-filling, two grids
// that are the same puzzle. Empty when sound.
std::vector<std::string> findPackProblems(const Pack& pack);

}  // namespace gridgen
