#include "shell/season_catalogue.h"

#include <cstdio>
#include <iterator>
#include <utility>

#include "board/grid_names.h"

structSaison::structSaison(std::int32_t saisonIn, std::int32_t nombreDeGrillesMaxIn,
                           std::int32_t nombreDeGrillesEffectivesIn, std::string playerPrefNombreDeGrilleIn,
                           std::string titreDeLaSaisonIn, std::int32_t masqueDesNiveauxPresentsIn,
                           std::string descriptionDeLaSaisonIn)
    : saison(saisonIn),
      nombreDeGrillesMax(nombreDeGrillesMaxIn),
      nombreDeGrillesEffectives(nombreDeGrillesEffectivesIn),
      playerPrefNombreDeGrille(std::move(playerPrefNombreDeGrilleIn)),
      titreDeLaSaison(std::move(titreDeLaSaisonIn)),
      masqueDesNiveauxPresents(masqueDesNiveauxPresentsIn),
      descriptionDeLaSaison(std::move(descriptionDeLaSaisonIn)) {}

bool structSaison::hasLevel(int level) const {
  if (level < 0 || level >= 31) return false;
  return ((static_cast<std::uint32_t>(masqueDesNiveauxPresents) >> level) & 1u) != 0;
}

std::vector<int> structSaison::levels() const {
  std::vector<int> present;
  for (int level = 0; level < kLevelsPerSeason; ++level)
    if (hasLevel(level)) present.push_back(level);
  return present;
}

int structSaison::gridCount() const {
  return nombreDeGrillesEffectives > 0 ? nombreDeGrillesEffectives * static_cast<int>(levels().size()) : 0;
}

namespace {

struct SeasonRow {
  std::int32_t gridsForeseen;
  std::int32_t grids;
  const char* prefKey;
  const char* title;
  const char* levelMask;
  const char* description;
};

constexpr SeasonRow kSeasons[] = {
    {500, 500, "NombreDeGrillesNiveau0", "^PACK0_NAME", "11111111111", "^PACK0_DESCRIPTION"},
    {31, 10, "NombreDeGrillesNiveau1", "^PACK1_NAME", "11111111111", "^PACK1_DESCRIPTION"},
    {31, 20, "NombreDeGrillesNiveau2", "^PACK2_NAME", "00000111111", "^PACK2_DESCRIPTION"},
    {31, 20, "NombreDeGrillesNiveau3", "^PACK3_NAME", "11111000000", "^PACK3_DESCRIPTION"},
    {40, 40, "NombreDeGrillesNiveau4", "^PACK4_NAME", "11110000000", "^PACK4_DESCRIPTION"},
};

// A typo in a mask would silently drop levels from the game.
constexpr bool masksAreWellFormed() {
  for (const auto& row : kSeasons) {
    std::int32_t mask = levelMaskFromBinary(row.levelMask);
    if (mask <= 0 || mask >= (1 << kLevelsPerSeason)) return false;
  }
  return true;
}
static_assert(masksAreWellFormed(), "every season needs a mask of eleven levels with at least one set");

}  // namespace

std::vector<structSaison> buildSeasonCatalogue() {
  std::vector<structSaison> catalogue;
  catalogue.reserve(std::size(kSeasons));
  for (const auto& row : kSeasons) {
    catalogue.emplace_back(static_cast<std::int32_t>(catalogue.size()), row.gridsForeseen, row.grids, row.prefKey,
                           row.title, levelMaskFromBinary(row.levelMask), row.description);
  }
  return catalogue;
}

std::string levelTitleKey(int level) {
  // Two digits after the sign: level -1, "no level yet", is "^Level-01".
  char digits[16];
  const long long magnitude = level < 0 ? -static_cast<long long>(level) : level;
  std::snprintf(digits, sizeof digits, "%s%02lld", level < 0 ? "-" : "", magnitude);
  return std::string("^Level") + digits;
}

std::vector<std::string> catalogueGridFileNames(const std::vector<structSaison>& catalogue) {
  std::vector<std::string> names;
  for (const auto& season : catalogue)
    for (int level : season.levels())
      for (int grid = 0; grid < season.nombreDeGrillesEffectives; ++grid)
        names.push_back(gridFileName(season.saison, level, grid));
  return names;
}
