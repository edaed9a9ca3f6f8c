#pragma once
// What grids are called.
//
// A grid file is delivered in the read-only asset folder; the grid being
// opened is copied to the working copy "Copy" in the data folder; the player's
// state of a grid is its saved grid, in the data folder under the grid file's
// own name. Reading and writing them is gridfiles/grid_files.h.

#include <string>
#include <string_view>

inline constexpr std::string_view kTutorialGridName = "00-99999.grid";
inline constexpr std::string_view kCopyFileName = "Copy";

// "001-02-00042.grid": season in three digits, level in two, the 0-based grid
// number in five.
std::string gridFileName(int season, int level, int gridNumber);
// The names of a level's saved grids: "001-02-?????.grid".
std::string savedGridPattern(int season, int level);
