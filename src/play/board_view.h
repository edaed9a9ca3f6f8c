#pragma once
// The board drawn as widgets: one view per cell, holding the cell widget and
// the parts the drawing shows and hides. The widget tree owns the widgets;
// the view is rebuilt with them and can be dropped at any time.

#include <array>
#include <cstdint>
#include <vector>

#include "board/case_class.h"
#include "platform/geometry.h"
#include "playmodel/board_assists.h"

namespace platform {
class Widget;
}

// The cell widget and its parts, found by their child names.
struct CellView {
  platform::Widget* ObjectCase = nullptr;
  platform::Widget* FondVide = nullptr;
  platform::Widget* FondCurseur = nullptr;
  platform::Widget* FondCaseColor = nullptr;
  platform::Widget* FondErreur = nullptr;
  platform::Widget* FondIndication = nullptr;
  platform::Widget* FondCaseNoire = nullptr;
  platform::Widget* FondLigneTop = nullptr;
  platform::Widget* FondLigneBottom = nullptr;
  platform::Widget* FondLigneRight = nullptr;
  platform::Widget* FondLigneLeft = nullptr;
  platform::Widget* CaseVide = nullptr;
  platform::Widget* Valeur = nullptr;  // the same widget as CaseVide
  platform::Widget* CaseVide_Value = nullptr;
  platform::Widget* ValeurPossibles = nullptr;
  // The pencil-mark labels "Value1" … "Value9".
  std::array<platform::Widget*, 9> Marques{};
  // The normal background's colour as the layout gives it; the assists
  // tint it instead.
  platform::Color FondVideColor;
  // The lines under an error, made the first time one is drawn ("Souligne"
  // in "5CaseVide", from Prefabs/SouligneChiffre, and in each mark's label,
  // from Prefabs/SouligneMarque): a board never drawn with steady errors has none.
  platform::Widget* SouligneValeur = nullptr;
  std::array<platform::Widget*, 9> SouligneMarques{};
  platform::Widget* CaseIndication = nullptr;
  platform::Widget* ValeurIndice = nullptr;  // the same widget as CaseIndication
  platform::Widget* CaseIndication_H = nullptr;
  platform::Widget* CaseIndication_V = nullptr;
  platform::Widget* CaseNoire = nullptr;

  // The parts of a freshly made cell widget.
  explicit CellView(platform::Widget* widget = nullptr);

  // Draws a playable cell as its state says: block lines, the cursor or the
  // normal background, then its digit or its pencil marks; and what the
  // assists add, none of it without them.
  void draw(const CaseClass& cell, std::int32_t x, std::int32_t y, bool selected, const CellAssist& assist = {});
};

class BoardView {
 public:
  // Every cell without a widget, over a board of these extents.
  void reset(std::int32_t extentX, std::int32_t extentY);
  void attach(std::int32_t x, std::int32_t y, platform::Widget& widget);
  // Null off the board; a view with no widgets before its cell is built.
  const CellView* cell(std::int32_t x, std::int32_t y) const;
  CellView* cell(std::int32_t x, std::int32_t y);
  // Every cell widget of the board is made.
  void markBuilt() { built_ = true; }
  bool built() const { return built_; }

 private:
  bool built_ = false;
  std::int32_t extentX_ = 0;
  std::int32_t extentY_ = 0;
  std::vector<CellView> cells_;
};
