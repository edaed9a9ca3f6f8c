#pragma once
// What the grid picker shows, without its widgets: which grids a page holds,
// whether the page buttons are offered, the page each level remembers, how a
// grid button looks for its saved grid, the level's finished and in-progress
// counts, and what opening a grid tells the play screen.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/binary_grid.h"
#include "platform/files.h"
#include "platform/screen_shape.h"

class StartScript;

// Grid buttons a page.
inline constexpr int kGridsPerPage = 15;

// How a page of buttons lies for the window's shape: three across and five
// down on phones and tablets, four by four in a square window and in one a
// little taller than wide (the last row one short), five across and three
// down in landscape.
struct GridPageLayout {
  int columns = 3;
  int rows = 5;
  friend bool operator==(const GridPageLayout&, const GridPageLayout&) = default;
};
GridPageLayout gridPageLayout(platform::ScreenShape shape);
// The row and column of button `index` on the page.
inline int gridRowOf(const GridPageLayout& layout, int index) { return index / layout.columns; }
inline int gridColumnOf(const GridPageLayout& layout, int index) { return index % layout.columns; }

// The page that the remembered first grid `remembered` falls in, for a level
// of `gridCount` grids. A remembered grid outside the level (negative, or at
// or beyond its last grid) goes back to the first page, so a page never
// shows grids that do not exist.
struct GridPage {
  int remembered = 0;        // the page memory after the check
  int firstGrid = 0;         // a multiple of kGridsPerPage
  int shown = 0;             // buttons shown, the rest hidden
  bool upVisible = false;    // a next page exists
  bool downVisible = false;  // a previous page exists
};
GridPage gridPageFor(int remembered, int gridCount);

// The page memory after "ButtonUp" and "ButtonDown": one page on, never past
// the level's last grid, and one page back, never before the first.
int nextPageMemory(int remembered, int gridCount);
int previousPageMemory(int remembered);

// The grid picker's page memory: for each level and season, the first grid
// of the page it showed last. The application object keeps it for the run only.
class LastLevelsTable {
 public:
  static constexpr int kLevels = 11;
  static constexpr int kSeasons = 50;

  // 0 outside the table.
  std::int32_t get(int level, int season) const;
  // Ignored, with a log line, outside the table.
  void set(int level, int season, std::int32_t firstGrid);
  void clear() { cells_.fill(0); }

  friend bool operator==(const LastLevelsTable&, const LastLevelsTable&) = default;

 private:
  static bool inside(int level, int season) {
    return level >= 0 && level < kLevels && season >= 0 && season < kSeasons;
  }
  std::array<std::int32_t, kLevels * kSeasons> cells_{};
};

// The same on the run's page memory `lastLevels`, for its current season and
// level: the page to show (the memory corrected when it lay outside the
// level), and the steps of "ButtonUp" and "ButtonDown". A season outside the
// catalogue has no grids.
int levelGridCount(const StartScript& run);
GridPage currentGridPage(StartScript& run);
GridPage nextGridPage(StartScript& run);
GridPage previousGridPage(StartScript& run);

// A saved grid's state on its button: 0 never opened, 1 in progress and never
// finished, 2 finished and not in progress, 3 finished before and in progress
// again. The time label alternates between `string1` and `string2`.
struct GridButtonLook {
  std::int32_t ButtonStatus = 0;
  std::string string1, string2;
  bool inProgressImage = true;  // "ImageGrilleEnCours"
  bool finishedImage = false;   // "ImageGrilleFinie"
  bool finishedIcon = false;    // "Finished"
};
// `saved` is what LoadGrids::GetGridInfo gave for the grid; `inProgressText`
// the text of "^IN_PROGRESS".
GridButtonLook gridButtonLook(const BinaryGrid& saved, const std::string& inProgressText);

// The pulse of a grid in progress, one entry a frame.
extern const std::array<float, 32> kGridPulseAlpha;

// Saved grids of a level in the data folder: a grid finished once counts as
// finished even while it is played again.
struct SavedGridCounts {
  std::int32_t grillesCommencees = 0;
  std::int32_t grillesFinies = 0;
};
SavedGridCounts countSavedGrids(const platform::FileSystem& files, int season, int level);

// Saved grids a screen reads at most in one frame while it counts: a
// long-time player has thousands, and a frame that read them all would stall.
inline constexpr int kSavedGridsReadPerFrame = 40;

// The count of one level's saved grids, made a few files at a time: the first
// step lists the level's saved grids, and each step reads at most `maxFiles`
// of them, so the counts grow step by step until done() holds.
class SavedGridCounter {
 public:
  SavedGridCounter(int season, int level) : season_(season), level_(level) {}

  // Reads up to `maxFiles` more saved grids; true once all are counted.
  bool step(const platform::FileSystem& files, int maxFiles);
  bool done() const { return listed_ && next_ == names_.size(); }
  const SavedGridCounts& counts() const { return counts_; }

 private:
  int season_, level_;
  bool listed_ = false;
  std::vector<std::string> names_;
  std::size_t next_ = 0;
  SavedGridCounts counts_;
};

// The play screen's grid label: the level title, " #", then the 1-based grid
// number ("Medium #43" for grid 42).
std::string gridNumberLabel(const std::string& levelTitle, int grid);

// Points the run at grid `grid` of its current season and level, as a press on
// its button does before the play screen loads: the grid to open, its label,
// the grid last played, and no tutorial.
void openGridOnRun(StartScript& run, int grid, const std::string& levelTitle);
