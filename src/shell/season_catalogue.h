#pragma once
// The season catalogue: five packs of grids, each with its own levels of
// difficulty and its own number of grids per level. It fixes which grid
// files exist in the asset folder.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One season of the catalogue; a plain value, copied on assignment.
struct structSaison {
  std::int32_t saison = 0;
  std::int32_t nombreDeGrillesMax = 0;
  std::int32_t nombreDeGrillesEffectives = 0;
  std::string playerPrefNombreDeGrille;
  std::string titreDeLaSaison;
  std::int32_t masqueDesNiveauxPresents = 0;
  std::string descriptionDeLaSaison;
  // The level of this season opened last during the run; -1 until then.
  std::int32_t leNiveauEnCours = -1;

  structSaison() = default;
  structSaison(std::int32_t saison, std::int32_t nombreDeGrillesMax, std::int32_t nombreDeGrillesEffectives,
               std::string playerPrefNombreDeGrille, std::string titreDeLaSaison, std::int32_t masqueDesNiveauxPresents,
               std::string descriptionDeLaSaison);

  // Level `level` (0 to 10) exists in the season.
  bool hasLevel(int level) const;
  // The levels present, in increasing order.
  std::vector<int> levels() const;
  // Grid files the season ships: grids per level times levels present.
  int gridCount() const;

  friend bool operator==(const structSaison&, const structSaison&) = default;
};

// Levels a season can have, and the most grids a level can have.
inline constexpr int kLevelsPerSeason = 11;
inline constexpr int kMaxGridsPerLevel = 500;

// A level mask written as 0/1 characters in base 2, the rightmost being
// level 0: "00000111111" is 63. -1 for a text that is not such a mask (empty,
// another character, or more than 31 digits).
constexpr std::int32_t levelMaskFromBinary(std::string_view digits) {
  if (digits.empty() || digits.size() > 31) return -1;
  std::int32_t mask = 0;
  for (char c : digits) {
    if (c != '0' && c != '1') return -1;
    mask = mask * 2 + (c - '0');
  }
  return mask;
}

// The five seasons, in order; each one's `saison` is its index.
std::vector<structSaison> buildSeasonCatalogue();

// Text key of a level's title: "^Level" and the level in two digits
// ("^Level00" to "^Level10"; "^Level-01" before any level was opened).
std::string levelTitleKey(int level);

// The grid file names the catalogue implies, season by season, level by
// level, grid by grid.
std::vector<std::string> catalogueGridFileNames(const std::vector<structSaison>& catalogue);
