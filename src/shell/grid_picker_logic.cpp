#include "shell/grid_picker_logic.h"

#include <algorithm>

#include "board/grid_names.h"
#include "board/time_to_string.h"
#include "gridfiles/grid_files.h"
#include "platform/log.h"
#include "shell/start_script.h"

namespace {
// A time under this is no time at all: the grid was never finished.
constexpr float kNoTime = 0.01f;
}  // namespace

std::int32_t LastLevelsTable::get(int level, int season) const {
  return inside(level, season) ? cells_[level * kSeasons + season] : 0;
}

void LastLevelsTable::set(int level, int season, std::int32_t firstGrid) {
  if (!inside(level, season)) {
    platform::Log::warning("no page memory for level " + std::to_string(level) + " of season " +
                           std::to_string(season));
    return;
  }
  cells_[level * kSeasons + season] = firstGrid;
}

GridPageLayout gridPageLayout(platform::ScreenShape shape) {
  switch (shape) {
    case platform::ScreenShape::Landscape:
    case platform::ScreenShape::Wide: return {5, 3};
    case platform::ScreenShape::Square:
    case platform::ScreenShape::Upright: return {4, 4};
    case platform::ScreenShape::Tall:
    case platform::ScreenShape::Phone:
    case platform::ScreenShape::Tablet: break;
  }
  return {3, 5};
}

GridPage gridPageFor(int remembered, int gridCount) {
  GridPage page;
  if (gridCount <= 0) return page;
  page.remembered = (remembered < 0 || remembered >= gridCount) ? 0 : remembered;
  page.firstGrid = page.remembered / kGridsPerPage * kGridsPerPage;
  page.shown = std::min(kGridsPerPage, gridCount - page.firstGrid);
  page.upVisible = page.firstGrid + kGridsPerPage < gridCount;
  page.downVisible = page.firstGrid >= kGridsPerPage;
  return page;
}

int nextPageMemory(int remembered, int gridCount) {
  int v = remembered + kGridsPerPage;
  return v > gridCount - 1 ? std::max(gridCount - 1, 0) : v;
}

int previousPageMemory(int remembered) { return std::max(remembered - kGridsPerPage, 0); }

int levelGridCount(const StartScript& run) {
  const int season = run.DerniereSaisonJouee;
  if (season < 0 || season >= static_cast<int>(run.ListeSaisons.size())) return 0;
  return run.ListeSaisons[static_cast<std::size_t>(season)].nombreDeGrillesEffectives;
}

GridPage currentGridPage(StartScript& run) {
  const int level = run.DernierNiveauJoue, season = run.DerniereSaisonJouee;
  const GridPage page = gridPageFor(run.lastLevels.get(level, season), levelGridCount(run));
  run.lastLevels.set(level, season, page.remembered);
  return page;
}

GridPage nextGridPage(StartScript& run) {
  const int level = run.DernierNiveauJoue, season = run.DerniereSaisonJouee;
  run.lastLevels.set(level, season, nextPageMemory(run.lastLevels.get(level, season), levelGridCount(run)));
  return currentGridPage(run);
}

GridPage previousGridPage(StartScript& run) {
  const int level = run.DernierNiveauJoue, season = run.DerniereSaisonJouee;
  run.lastLevels.set(level, season, previousPageMemory(run.lastLevels.get(level, season)));
  return currentGridPage(run);
}

GridButtonLook gridButtonLook(const BinaryGrid& saved, const std::string& inProgressText) {
  GridButtonLook look;
  if (saved.sizeX < 0 && saved.sizeY < 0) return look;
  const std::string best = TimeToString::ConvertTimeToString(saved.bestDuration);
  if (saved.bestDuration <= kNoTime) {
    look.ButtonStatus = 1;
    look.string1 = look.string2 = inProgressText;
  } else if (saved.duration > kNoTime) {
    look.ButtonStatus = 3;
    look.string1 = best;
    look.string2 = inProgressText;
  } else {
    look.ButtonStatus = 2;
    look.string1 = look.string2 = best;
  }
  look.inProgressImage = look.ButtonStatus <= 1;
  look.finishedImage = look.ButtonStatus >= 1;
  look.finishedIcon = saved.bestDuration > kNoTime;
  return look;
}

const std::array<float, 32> kGridPulseAlpha = {0.0f,   0.01f,  0.038f, 0.084f, 0.146f, 0.222f, 0.309f, 0.402f,
                                               0.5f,   0.598f, 0.691f, 0.778f, 0.854f, 0.916f, 0.962f, 0.99f,
                                               0.999f, 0.99f,  0.962f, 0.916f, 0.854f, 0.778f, 0.691f, 0.598f,
                                               0.5f,   0.402f, 0.309f, 0.222f, 0.146f, 0.084f, 0.038f, 0.01f};

SavedGridCounts countSavedGrids(const platform::FileSystem& files, int season, int level) {
  SavedGridCounter counter(season, level);
  while (!counter.step(files, kSavedGridsReadPerFrame)) {
  }
  return counter.counts();
}

bool SavedGridCounter::step(const platform::FileSystem& files, int maxFiles) {
  if (!listed_) {
    names_ = files.list(files.dataFolder(), savedGridPattern(season_, level_));
    listed_ = true;
  }
  // At least one a step, so that a count always ends.
  const int budget = maxFiles > 0 ? maxFiles : 1;
  for (int read = 0; read < budget && next_ < names_.size(); ++read) {
    const BinaryGrid saved = LoadGrids::GetGridInfo(files, names_[next_++]);
    // A saved grid that cannot be read is logged by its reader and counted nowhere.
    if (saved.sizeX < 0 && saved.sizeY < 0) continue;
    if (saved.finished || saved.bestDuration >= kNoTime)
      ++counts_.grillesFinies;
    else
      ++counts_.grillesCommencees;
  }
  return done();
}

std::string gridNumberLabel(const std::string& levelTitle, int grid) {
  return levelTitle + " #" + std::to_string(grid + 1);
}

void openGridOnRun(StartScript& run, int grid, const std::string& levelTitle) {
  run.DerniereGrilleJouee = grid;
  run.NomDeLaGrille = gridFileName(run.DerniereSaisonJouee, run.DernierNiveauJoue, grid);
  run.NoDeLaGrille = gridNumberLabel(levelTitle, grid);
  run.GrilleDidacticiel = etatTutoriel::NotStarted;
}
