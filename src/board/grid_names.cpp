#include "board/grid_names.h"

#include <cstdio>

std::string gridFileName(int season, int level, int gridNumber) {
  char name[64];
  std::snprintf(name, sizeof name, "%03d-%02d-%05d.grid", season, level, gridNumber);
  return name;
}

std::string savedGridPattern(int season, int level) {
  char pattern[48];
  std::snprintf(pattern, sizeof pattern, "%03d-%02d-?????.grid", season, level);
  return pattern;
}
