/*
 * Binds the named child widgets of a cell to pointers once, then shows, hides, tints and fills
 * them each time the cell is drawn. BoardView::reset sizes the store and fills it with empty
 * views, attach replaces one of them with a view over a real widget, and cell hands it out for
 * drawing. The pointers are borrowed from the widget tree, so a view must not be used once its
 * widget is gone; reset drops them without touching the widgets.
 */
#include "play/board_view.h"

#include "platform/engine.h"
#include "platform/widget.h"
#include "playmodel/cell_look.h"

using platform::Widget;

CellView::CellView(Widget* w) : ObjectCase(w) {
  if (!w) return;
  FondVide = w->findChild("0FondCase/0FondCaseVide");
  FondCurseur = w->findChild("0FondCase/3FondCaseCurseur");
  FondCaseColor = w->findChild("0FondCase/1FondCaseColor");
  // Read before draw can tint the background; taken later, a tint would be kept as the normal
  // colour.
  if (FondVide) FondVideColor = FondVide->color();
  FondErreur = w->findChild("0FondCase/4FondErreur");
  FondIndication = w->findChild("0FondCase/1FondCaseIndication");
  FondCaseNoire = w->findChild("0FondCase/2FondCaseNoire");
  FondLigneTop = w->findChild("0FondCase/LigneTop");
  FondLigneBottom = w->findChild("0FondCase/LigneBottom");
  FondLigneRight = w->findChild("0FondCase/LigneRight");
  FondLigneLeft = w->findChild("0FondCase/LigneLeft");
  CaseIndication = ValeurIndice = w->findChild("4CaseIndication");
  CaseIndication_H = w->findChild("4CaseIndication/H");
  CaseIndication_V = w->findChild("4CaseIndication/V");
  CaseNoire = w->findChild("2CaseNoire");
  CaseVide = Valeur = w->findChild("5CaseVide");
  CaseVide_Value = w->findChild("5CaseVide/Value");
  ValeurPossibles = w->findChild("3CaseValeursPossibles");
  // Nothing but the marks may follow this return, or a cell without the marks panel would miss it.
  // Marques[0] is "Value1" and Marques[8] is "Value9".
  if (!ValeurPossibles) return;
  for (std::size_t d = 0; d < Marques.size(); ++d)
    Marques[d] = ValeurPossibles->findChild("Value" + std::to_string(d + 1));
}

namespace {

// Shows or hides a line under an error; the line is made the first time it
// is to show.
void showLine(Widget*& line, Widget* parent, const char* templatePath, bool on) {
  // The line is a reference to the view's own field, so the widget made here is found again by the
  // next draw instead of being made twice.
  if (!line && on && parent && parent->engine()) line = parent->engine()->instantiate(templatePath, *parent);
  if (line) line->setActive(on);
}

}  // namespace

void CellView::draw(const CaseClass& cell, std::int32_t x, std::int32_t y, bool selected, const CellAssist& assist) {
  auto show = [](Widget* w, bool on) {
    if (w) w->setActive(on);
  };
  BlockLines lines = blockLines(x, y);
  show(FondLigneTop, lines.top);
  show(FondLigneLeft, lines.left);
  show(FondLigneBottom, lines.bottom);
  show(FondLigneRight, lines.right);
  // Block lines are drawn for every type of cell; the rest applies to value cells only.
  if (cell.type != etatCase::valeur) return;
  // All parts are hidden first, so the branches below only have to turn on what the present state
  // needs.
  show(FondVide, false);
  show(FondCurseur, false);
  show(ValeurPossibles, false);
  show(Valeur, false);
  show(selected ? FondCurseur : FondVide, true);
  // Set on every draw, so a tint goes away once its assist ends. The same-digit tint wins over the
  // area tint.
  if (FondVide) FondVide->setColor(assist.sameDigit ? kSameDigitTint : assist.areaTint ? kAreaTint : FondVideColor);
  showLine(SouligneValeur, CaseVide, "Prefabs/SouligneChiffre", assist.underlinedDigit);
  if (cell.affichage == 0) {
    // An empty cell has value 0 and keeps just its background.
    if (cell.value != 0) {
      show(Valeur, true);
      if (CaseVide_Value) {
        CaseVide_Value->setText(std::to_string(cell.value));
        if (CaseVide_Value->label) CaseVide_Value->label->color = assist.redDigit ? kCouleurErreur : cell.couleur;
      }
    }
  } else if (cell.affichage == 1) {
    show(ValeurPossibles, true);
    for (std::size_t d = 0; d < Marques.size(); ++d) {
      Widget* label = Marques[d];
      if (!label) continue;
      // Index 0 stands for digit 1, hence d + 1.
      PencilMarkLook mark = pencilMarkLook(cell, static_cast<std::int32_t>(d + 1), assist);
      label->setText(std::move(mark.text));
      if (label->label) label->label->face = mark.bold ? platform::FontFace::Bold : platform::FontFace::Regular;
      showLine(SouligneMarques[d], label, "Prefabs/SouligneMarque", mark.underlined);
    }
  }
}

void BoardView::reset(std::int32_t extentX, std::int32_t extentY) {
  built_ = false;
  extentX_ = extentX > 0 ? extentX : 0;
  extentY_ = extentY > 0 ? extentY : 0;
  // Cells are stored column after column: with an extentY_ of 10, cell (2, 3) is at 2 * 10 + 3 =
  // 23.
  cells_.assign(static_cast<std::size_t>(extentX_) * static_cast<std::size_t>(extentY_), CellView());
}

void BoardView::attach(std::int32_t x, std::int32_t y, Widget& widget) {
  if (x >= 0 && y >= 0 && x < extentX_ && y < extentY_)
    cells_[static_cast<std::size_t>(x) * static_cast<std::size_t>(extentY_) + static_cast<std::size_t>(y)] =
        CellView(&widget);
}

CellView* BoardView::cell(std::int32_t x, std::int32_t y) {
  // The cast to const picks the other overload; without it this method would call itself for ever.
  return const_cast<CellView*>(static_cast<const BoardView*>(this)->cell(x, y));
}

const CellView* BoardView::cell(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= extentX_ || y >= extentY_) return nullptr;
  return &cells_[static_cast<std::size_t>(x) * static_cast<std::size_t>(extentY_) + static_cast<std::size_t>(y)];
}
