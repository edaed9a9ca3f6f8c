#pragma once
// One cell of the board and a cell position.

#include <cstdint>

#include "base/color.h"

namespace platform {
class Widget;
}

// Cell kind.
enum class etatCase : std::int32_t {
  indice = 0,      // clue cell; no grid of this game has one
  nonjouable = 1,  // outside the puzzle: the extra last column and row
  valeur = 2,      // playable cell
};

struct CoupleCase {
  std::int32_t x = 0;  // column, 0 = leftmost
  std::int32_t y = 0;  // row, 0 = top
  friend bool operator==(CoupleCase, CoupleCase) = default;
};

class CaseClass {
 public:
  etatCase type = etatCase::indice;
  std::int32_t value = 0;     // 0 = empty, 1 to 9
  std::int32_t rang = 0;      // 0 = none, 1 to 98 = solving order, 99 = given
  std::int32_t solution = 0;  // 1 to 9 on playable cells
  std::int32_t affichage = 0; // 0 = the digit, 1 = the pencil marks
  bool erreur = false;
  base::Color couleur{0, 0, 0, 0};
  std::uint32_t suppositions = 0;        // pencil marks: bit d − 1 for digit d
  std::uint32_t suppositionsRED = 0;     // digits placed in the cell's row, column or block
  std::uint32_t suppositionREDTemp = 0;  // scratch of the red-mark computation
  // Clue sums and links of clue cells: no grid of this game has clue cells,
  // so these stay 0.
  std::int32_t vsum = 0;
  std::uint32_t vsumBinary = 0;
  std::int32_t hsum = 0;
  std::uint32_t hsumBinary = 0;
  CoupleCase caseIndiceDessus;
  CoupleCase caseIndiceGauche;
  CoupleCase NombreDeCasesHetV;

  // The cell's widget and its parts, found by the board view when it builds
  // the cell; empty until then. The widget tree owns them.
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
  platform::Widget* CaseIndication = nullptr;
  platform::Widget* ValeurIndice = nullptr;  // the same widget as CaseIndication
  platform::Widget* CaseIndication_H = nullptr;
  platform::Widget* CaseIndication_V = nullptr;
  platform::Widget* CaseNoire = nullptr;

  bool modified = false;  // redraw at the next frame that redraws the board
  CoupleCase positionDansLaGrille;
  std::int32_t connected = 0;
};
