#pragma once
// One cell of the board and a cell position.

#include <cstdint>

#include "base/color.h"

// Rank of a given: entry never changes such a cell.
inline constexpr std::int32_t kRangDonne = 99;
// Digit d is bit d − 1 of a digit mask; all nine digits are 0x1FF.
inline constexpr std::uint32_t kAllDigits = 0x1FF;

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
  std::int32_t value = 0;      // 0 = empty, 1 to 9
  std::int32_t rang = 0;       // 0 = none, 1 to 98 = solving order, kRangDonne = given
  std::int32_t solution = 0;   // 1 to 9 on playable cells
  std::int32_t affichage = 0;  // 0 = the digit, 1 = the pencil marks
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

  // Redraw at the next frame that redraws the board; the board view holds
  // the cell's widgets.
  bool modified = false;
  CoupleCase positionDansLaGrille;
  std::int32_t connected = 0;
};
