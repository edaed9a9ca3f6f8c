#pragma once
// The board's layout arithmetic: the play zone's proportions for a screen,
// the cell scale and offsets that centre nine cells a side in the grid
// panel, and where every cell, margin cell and cover cell sits. Positions
// are local to the board container, whose origin is the top centre of the
// grid panel; y grows upwards.

#include <vector>

struct BoardPoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

// The play zone is never narrower than 9:16; on wider screens it takes the
// screen's own proportions and the grid panel may scroll.
struct PlayZoneAspect {
  float ratio = 0.5625f;  // width / height
  bool scrollable = false;
};
PlayZoneAspect playZoneAspect(float screenWidth, float screenHeight);

// Fields of the play screen's controller, under their own names.
struct BoardLayout {
  float largeurPanelGrille = 0, hauteurPanelGrille = 0;  // the grid panel
  float largeurCase = 0, hauteurCase = 0;                // panel width and height / 9
  float scale = 1, scaleY = 1;                           // scale of a cell template, equal once laid out
  float largeurCase2 = 0, hauteurCase2 = 0;              // one scaled cell
  float nombreDeCasesX = 0, nombreDeCasesY = 0;          // scaled cells that fit across and down
  float offsetAffichageX = 0, offsetAffichageY = 0;      // half the room beside and above the nine cells
  float PanelGrilleWidth = 0, PanelGrilleHeight = 0;     // half the panel
  float newCaseWidth = 0, newCaseHeight = 0;             // step between neighbouring cells
};

// Nine cells fill the panel's smaller dimension, scaled alike both ways; a
// square panel takes the height-based scale. An empty panel counts as square.
BoardLayout layoutBoard(float panelWidth, float panelHeight, float templateWidth, float templateHeight);

// Margin columns on each side of the grid, and margin rows above and below.
int marginColumns(const BoardLayout& layout);
int marginRows(const BoardLayout& layout);

// The widget of cell (x, y): columns grow to the right, rows downward.
BoardPoint cellPosition(const BoardLayout& layout, int x, int y);
// The black margin cells, in the order they are made: the columns beside the
// grid, then the rows above and below it.
std::vector<BoardPoint> marginCellPositions(const BoardLayout& layout);

// The cover board: rows 0 to 10, columns 9 down to -1; the squares over the
// grid blink, the others stay still.
inline constexpr int kCoverRows = 11;
inline constexpr int kCoverFirstColumn = 9;
inline constexpr int kCoverLastColumn = -1;
BoardPoint coverCellPosition(const BoardLayout& layout, int column, int row);
bool coverCellBlinks(const BoardLayout& layout, int column, int row);
