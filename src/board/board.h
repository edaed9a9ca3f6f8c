#pragma once
// The board of the grid being played: cells indexed [x, y], the board's
// geometry and the digit colours, as the play screen holds them. The rules and
// the board view work on it; it knows no widget and no file.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/color.h"
#include "board/binary_grid.h"
#include "board/case_class.h"

// The cells, indexed [x, y]. Each position holds its own heap cell, so a
// reference to a cell stays valid as long as the board does.
class CaseBoard {
 public:
  CaseBoard() = default;
  // Every position gets a new cell of kind nonjouable, every other field 0,
  // false or empty. Negative extents count as 0.
  CaseBoard(std::int32_t sizeTotalX, std::int32_t sizeTotalY);

  std::int32_t extentX() const { return extentX_; }
  std::int32_t extentY() const { return extentY_; }
  bool empty() const { return cells_.empty(); }
  bool contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < extentX_ && y < extentY_; }

  // Callers stay inside the extents.
  CaseClass& at(std::int32_t x, std::int32_t y) { return *cells_[index(x, y)]; }
  const CaseClass& at(std::int32_t x, std::int32_t y) const { return *cells_[index(x, y)]; }
  CaseClass& operator[](CoupleCase p) { return at(p.x, p.y); }
  const CaseClass& operator[](CoupleCase p) const { return at(p.x, p.y); }

 private:
  std::size_t index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(extentY_) + static_cast<std::size_t>(y);
  }

  std::int32_t extentX_ = 0;
  std::int32_t extentY_ = 0;
  std::vector<std::unique_ptr<CaseClass>> cells_;
};

// Digit colours.
inline constexpr base::Color kCouleurNormale{0, 0, 0, 255};      // digits of non-given cells
inline constexpr base::Color kCouleurCaseFixe{80, 80, 80, 255};  // digits of givens
inline constexpr base::Color kCouleurErreur{255, 0, 0, 255};     // digits found wrong by the check

struct GameBoard {
  CaseBoard Board;
  // Array extents, the extra last column and row included.
  std::int32_t sizeTotalX = 10;
  std::int32_t sizeTotalY = 10;
  // Index of the last playable column and row.
  std::int32_t sizeX = 8;
  std::int32_t sizeY = 8;
  base::Color CouleurNormale = kCouleurNormale;
  base::Color CouleurCaseFixe = kCouleurCaseFixe;
  base::Color CouleurErreur = kCouleurErreur;
  // Some cell's `modified` is set and the next frame must redraw.
  bool GridModified = false;

  // A new board of sizeTotalX × sizeTotalY cells, all of kind nonjouable.
  void createBoard();

  // The digit colour a cell's rank gives it: grey for givens, the normal
  // colour for every other cell.
  base::Color colourForRank(const CaseClass& cell) const {
    return cell.rang == kRangDonne ? CouleurCaseFixe : CouleurNormale;
  }

  // Makes the cell [x, y] a playable cell holding the record's entries [x, y]:
  // solution, digit, rank and pencil marks; red marks and error cleared;
  // colour by rank (givens grey); marked for redraw; pencil marks shown when
  // it holds no digit. Does nothing and returns false when [x, y] is outside
  // the board or the record's arrays.
  bool fillCell(std::int32_t x, std::int32_t y, const BinaryGrid& grid);
};
