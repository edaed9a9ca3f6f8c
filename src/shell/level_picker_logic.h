#pragma once
// What the level picker shows, without its widgets: the season it opens on,
// its step buttons and steps, the level buttons of a season two a row, the
// level that blinks, what choosing a level writes on the run, a level
// button's blink and counts, and the level panel's entry sweep.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/grid_picker_logic.h"
#include "shell/season_catalogue.h"

class StartScript;

// Level buttons a row on a phone, and the mask bits a season's levels are read from.
inline constexpr int kLevelButtonsPerRow = 2;
inline constexpr int kLevelMaskBits = 30;

inline constexpr float kLevelColumnUnits = 450;
inline constexpr float kLevelRowUnits = 180;
inline constexpr int kMostLevelColumns = 4;
inline constexpr float kLevelButtonGap = 24, kNarrowLevelButtonGap = 10;

// How the level buttons lie in their scrolling zone: a column for every
// kLevelColumnUnits of its width (two on a phone, at most four), and a row in
// view for every kLevelRowUnits of its height, never more than the largest
// season (`mostLevels`) needs: on a phone its eleven levels show at once, six
// rows of two. A zone too small for that scrolls, and shows half a row at its
// foot so that the player sees there is more. Rows of more than two keep less
// room between their buttons, so that each button stays as wide as a phone's.
struct LevelGrid {
  int columns = kLevelButtonsPerRow;
  float rowsInView = 6;
  float gap = kLevelButtonGap;  // between the buttons of a row, in canvas units
  friend bool operator==(const LevelGrid&, const LevelGrid&) = default;
};
LevelGrid levelGridFor(float zoneWidth, float zoneHeight, int mostLevels);
// The least of the solved bar shown once a grid is solved.
inline constexpr float kSolvedSliver = 0.04f;

// The index of the last season numbered `lastSeasonPlayed`, or 0 when none is:
// the screen opens on the season played last.
int seasonShownAtStart(const std::vector<structSaison>& seasons, std::int32_t lastSeasonPlayed);

// The previous-season button is offered from the second season on, the next
// one up to the season before the last.
struct SeasonStepButtons {
  bool downVisible = false;  // "ButtonSaisonDown"
  bool upVisible = false;    // "ButtonSaisonUp"
};
SeasonStepButtons seasonStepButtons(int shown, int seasonCount);

// One season on and one back; a step past either end stays where it is.
int nextSeason(int shown, int seasonCount);
int previousSeason(int shown);

// The levels present in `mask` (bits 0 to 29), in increasing order, `columns` a row.
std::vector<std::vector<int>> levelRows(std::int32_t mask, int columns = kLevelButtonsPerRow);

// The level of `shown` chosen last in the run, as the catalogue entry at the
// index of its season number keeps it; -1 (nothing blinks) when no level was
// chosen or that number lies outside the catalogue.
std::int32_t blinkingLevel(const std::vector<structSaison>& catalogue, const structSaison& shown);

// A press on level `level` of `shown`: the run's last season, its title and
// last level, and the catalogue's memory of the level chosen in that season.
// A season number outside the catalogue leaves the catalogue as it is.
void chooseLevelOnRun(StartScript& run, const structSaison& shown, std::int32_t level);

// The blink of the level chosen last: an opacity a frame, one blink every
// sixteen frames.
extern const std::array<float, 16> kLevelBlink;

// A level button's counts line: "Solved: 3  In progress: 1", from the texts of
// "^FINISHED" and "^IN_PROGRESS".
std::string levelCountsText(const std::string& finishedText, const std::string& inProgressText,
                            const SavedGridCounts& counts);

// The share of a level's `gridCount` grids solved, from 0 to 1; 0 for a level
// without grids. A solved grid shows at least a sliver.
float solvedShare(const SavedGridCounts& counts, int gridCount);

// The level panel's entry sweep: the vertical scroll position starts below the
// content and climbs each frame past the top, where the elastic movement takes
// over and springs it back into place.
struct LevelPanelSweep {
  static constexpr float kStart = -1.0f;
  static constexpr float kStep = 0.08f;
  static constexpr float kEnd = 1.2f;

  float position = kStart;
  bool ready = false;

  void restart() {
    position = kStart;
    ready = false;
  }
  // One frame of the sweep; nothing once it is ready.
  void advance() {
    if (ready) return;
    position += kStep;
    if (position >= kEnd) ready = true;
  }
};
