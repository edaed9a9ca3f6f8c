#include "playmodel/board_layout.h"

namespace {

// Cells a side of the grid proper.
constexpr int kSide = 9;
// Below this width-to-height ratio the play zone is kept at 9:16.
constexpr float kNarrowestRatio = 0.5634f;
constexpr float kNineBySixteen = 0.5625f;

// Whole part, toward zero, of the room beside the grid counted in cells, plus one.
int marginCount(float cellsThatFit) {
  return static_cast<int>((cellsThatFit - static_cast<float>(kSide)) * 0.5f + 1.0f);
}

float f(int v) { return static_cast<float>(v); }

}  // namespace

PlayZoneAspect playZoneAspect(float screenWidth, float screenHeight) {
  if (screenHeight <= 0) return {};
  float ratio = screenWidth / screenHeight;
  if (ratio <= kNarrowestRatio) return {kNineBySixteen, false};
  return {ratio, true};
}

BoardLayout layoutBoard(float panelWidth, float panelHeight, float templateWidth, float templateHeight) {
  BoardLayout l;
  l.largeurPanelGrille = panelWidth;
  l.hauteurPanelGrille = panelHeight;
  float panelRatio = panelHeight > 0 ? panelWidth / panelHeight : 1.0f;
  l.largeurCase = panelWidth / f(kSide);
  l.scale = l.largeurCase / templateWidth;
  l.hauteurCase = panelHeight / f(kSide);
  l.scaleY = l.hauteurCase / templateHeight;
  if (panelRatio < 1)
    l.scaleY = l.scale;
  else
    l.scale = l.scaleY;
  l.largeurCase2 = l.scale * templateWidth;
  l.hauteurCase2 = l.scale * templateHeight;
  l.nombreDeCasesX = panelWidth / l.largeurCase2;
  l.nombreDeCasesY = panelHeight / l.hauteurCase2;
  l.offsetAffichageX = (l.nombreDeCasesX - f(kSide)) * 0.5f * templateWidth * l.scale;
  l.offsetAffichageY = (l.nombreDeCasesY - f(kSide)) * 0.5f * templateHeight * l.scale;
  l.PanelGrilleWidth = panelWidth * 0.5f;
  l.PanelGrilleHeight = panelHeight * 0.5f;
  l.newCaseWidth = templateWidth * l.scale;
  l.newCaseHeight = templateHeight * l.scaleY;
  return l;
}

int marginColumns(const BoardLayout& layout) { return marginCount(layout.nombreDeCasesX); }
int marginRows(const BoardLayout& layout) { return marginCount(layout.nombreDeCasesY); }

BoardPoint cellPosition(const BoardLayout& l, int x, int y) {
  return {l.offsetAffichageX - l.PanelGrilleWidth + l.newCaseWidth * f(x),
          -l.offsetAffichageY - l.newCaseHeight * f(y)};
}

std::vector<BoardPoint> marginCellPositions(const BoardLayout& l) {
  std::vector<BoardPoint> cells;
  const float left = l.offsetAffichageX - l.PanelGrilleWidth, cw = l.newCaseWidth, ch = l.newCaseHeight;
  const int columns = marginColumns(l), rows = marginRows(l);
  for (int i = -1; i <= kSide; ++i)
    for (int j = 0; j < columns; ++j) {
      cells.push_back({left + cw * f(kSide + j), -ch * f(i)});
      cells.push_back({left - cw * f(j + 1), -ch * f(i)});
    }
  for (int c = kSide; c >= -1; --c)
    for (int n = 0; n < rows; ++n) {
      cells.push_back({left + cw * f(c), ch * f(n + 1) - l.offsetAffichageY});
      cells.push_back({left + cw * f(c), -l.offsetAffichageY - ch * f(n + kSide)});
    }
  return cells;
}

BoardPoint coverCellPosition(const BoardLayout& l, int column, int row) {
  return {l.offsetAffichageX - l.PanelGrilleWidth + l.newCaseWidth * f(column), -l.newCaseHeight * f(row)};
}

bool coverCellBlinks(const BoardLayout& layout, int column, int row) {
  const int rows = marginRows(layout);
  return column >= 0 && column < kSide && row >= rows - 1 && row <= rows + kSide - 2;
}
