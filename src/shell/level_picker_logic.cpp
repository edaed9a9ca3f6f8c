#include "shell/level_picker_logic.h"

#include <algorithm>
#include <cmath>

#include "shell/start_script.h"

int seasonShownAtStart(const std::vector<structSaison>& seasons, std::int32_t lastSeasonPlayed) {
  int shown = 0;
  for (std::size_t i = 0; i < seasons.size(); ++i)
    if (seasons[i].saison == lastSeasonPlayed) shown = static_cast<int>(i);
  return shown;
}

SeasonStepButtons seasonStepButtons(int shown, int seasonCount) {
  SeasonStepButtons buttons;
  buttons.downVisible = shown > 0;
  buttons.upVisible = shown < seasonCount - 1;
  return buttons;
}

int nextSeason(int shown, int seasonCount) { return shown < seasonCount - 1 ? shown + 1 : shown; }

int previousSeason(int shown) { return shown > 0 ? shown - 1 : shown; }

LevelGrid levelGridFor(float zoneWidth, float zoneHeight, int mostLevels) {
  LevelGrid grid;
  // A zone of no width, or one wider than any screen, still gets a sane count.
  const float across = std::isfinite(zoneWidth) ? std::floor(zoneWidth / kLevelColumnUnits) : 0;
  grid.columns = static_cast<int>(std::clamp(across, static_cast<float>(kLevelButtonsPerRow),
                                             static_cast<float>(kMostLevelColumns)));
  if (grid.columns > kLevelButtonsPerRow) grid.gap = kNarrowLevelButtonGap;
  const int rowsNeeded = std::max(1, (std::max(mostLevels, 1) + grid.columns - 1) / grid.columns);
  const float rows = std::isfinite(zoneHeight) ? zoneHeight / kLevelRowUnits : 0;
  if (rows >= static_cast<float>(rowsNeeded))
    grid.rowsInView = static_cast<float>(rowsNeeded);
  else
    grid.rowsInView = std::max(1.0f, std::floor(rows - 0.5f)) + 0.5f;
  return grid;
}

std::vector<std::vector<int>> levelRows(std::int32_t mask, int columns) {
  std::vector<std::vector<int>> rows;
  const auto bits = static_cast<std::uint32_t>(mask);
  columns = std::max(columns, 1);
  for (int level = 0; level < kLevelMaskBits; ++level) {
    if (((bits >> level) & 1u) == 0) continue;
    if (rows.empty() || static_cast<int>(rows.back().size()) == columns) rows.emplace_back();
    rows.back().push_back(level);
  }
  return rows;
}

std::int32_t blinkingLevel(const std::vector<structSaison>& catalogue, const structSaison& shown) {
  if (shown.saison < 0 || shown.saison >= static_cast<int>(catalogue.size())) return -1;
  return catalogue[static_cast<std::size_t>(shown.saison)].leNiveauEnCours;
}

void chooseLevelOnRun(StartScript& run, const structSaison& shown, std::int32_t level) {
  run.DerniereSaisonJouee = shown.saison;
  if (shown.saison >= 0 && shown.saison < static_cast<int>(run.ListeSaisons.size())) {
    // The catalogue hands out copies: the changed copy goes back in its place.
    structSaison entry = run.ListeSaisons[static_cast<std::size_t>(shown.saison)];
    entry.leNiveauEnCours = level;
    run.ListeSaisons[static_cast<std::size_t>(shown.saison)] = entry;
  }
  run.TitreDeLaSaison = shown.titreDeLaSaison;
  run.DernierNiveauJoue = level;
}

const std::array<float, 16> kLevelBlink = {0.6f, 0.753f, 0.883f, 0.97f, 1.0f, 0.97f, 0.883f, 0.753f,
                                           0.6f, 0.447f, 0.317f, 0.23f, 0.2f, 0.23f, 0.317f, 0.447f};

std::string levelCountsText(const std::string& finishedText, const std::string& inProgressText,
                            const SavedGridCounts& counts) {
  return finishedText + ": " + std::to_string(counts.grillesFinies) + "  " + inProgressText + ": " +
         std::to_string(counts.grillesCommencees);
}

float solvedShare(const SavedGridCounts& counts, int gridCount) {
  if (gridCount <= 0 || counts.grillesFinies <= 0) return 0;
  const float share = static_cast<float>(counts.grillesFinies) / static_cast<float>(gridCount);
  return std::clamp(share, kSolvedSliver, 1.0f);
}
