// The assists that change what the board shows, decided on small boards:
// the cells the selection tints, the copies of the digit in focus, the errors
// held red and underlined, the counts of the digit keys, and the labels.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../rules/board_strings.h"
#include "playmodel/board_assists.h"
#include "playmodel/cell_look.h"
#include "rules/checks.h"

namespace {

// A digit that a case writes through enter() once the puzzle is loaded, so it is a player's digit
// and not a given.
struct Entry {
  int x, y, v;
};

// Pencil marks as a bit mask in which digit d is bit d - 1: 0x11 is 1 and 5, 0x03 is 1 and 2.
struct Marks {
  int x, y;
  std::uint32_t marks;
};

using MarkMap = std::map<std::pair<int, int>, std::uint32_t>;

// A look read back as sets, so a case states only what shows.
struct Seen {
  // The cells whose flag of that kind is set.
  CellSet area, same, red, underlined;
  // Only non-zero masks are kept, so a cell missing from a map has no such marks and an empty map
  // means none on the board.
  MarkMap focusMarks, underlinedMarks;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Runs over the look's own extent rather than a fixed 9 by 9, so an assist set on a cell outside
// the grid proper would land in a set and fail the case.
Seen seen(const BoardLook& look) {
  Seen s;
  for (int x = 0; x < look.extentX(); ++x)
    for (int y = 0; y < look.extentY(); ++y) {
      const CellAssist& a = look.at(x, y);
      if (a.areaTint) s.area.insert({x, y});
      if (a.sameDigit) s.same.insert({x, y});
      if (a.redDigit) s.red.insert({x, y});
      if (a.underlinedDigit) s.underlined.insert({x, y});
      if (a.focusMarks) s.focusMarks[{x, y}] = a.focusMarks;
      if (a.underlinedMarks) s.underlinedMarks[{x, y}] = a.underlinedMarks;
    }
  return s;
}

// Text for failure messages, such as "(3,1)(6,2)"; an empty set gives an empty string.
std::string describe(const CellSet& cells) {
  std::string out;
  for (auto [x, y] : cells) out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return out;
}

// Row 4, column 4 and the middle block, but for (4, 4) itself.
CellSet areaOf(int cx, int cy) {
  CellSet s;
  // Integer division by 3 names the block: 4 / 3 is 1, which covers 3 to 5. For (4, 4) that makes
  // 8 cells in the column, 8 in the row and 4 more in the block, 20 in all.
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if ((x == cx || y == cy || (x / 3 == cx / 3 && y / 3 == cy / 3)) && !(x == cx && y == cy)) s.insert({x, y});
  return s;
}

constexpr BoardAssists kOff{};
// The flags are positional: area, same digit, steady errors. Reordering the fields of BoardAssists
// would still compile but would change what these constants switch on.
constexpr BoardAssists kArea{true, false, false};
constexpr BoardAssists kSame{false, true, false};
constexpr BoardAssists kSteady{false, false, true};
constexpr BoardAssists kAll{true, true, true};

// Givens 1 at (0, 0), (3, 1), (6, 2) and 5 at (4, 4).
constexpr std::string_view kOnesAndAFive =
    "1........"
    "...1....."
    "......1.."
    "........."
    "....5...."
    "........."
    "........."
    "........."
    ".........";

// Each case builds a board, runs one of the checks, takes the look and compares it kind by kind,
// so an assist that shows too much fails as surely as one that shows too little.
TEST(BoardAssists, EachCellShowsWhatTheSelectionTheFocusAndTheErrorsAsk) {
  struct Case {
    const char* what;
    std::string_view puzzle;
    std::vector<Entry> entries;
    std::vector<Marks> marks;
    CoupleCase selected;
    // The last digit key pressed, 0 for none. It counts only when the selected cell gives no
    // digit.
    std::int32_t lastKey;
    BoardAssists assists;
    // Chooses the check that is run and is also handed to boardLook.
    bool finishing;
    // In the order of the fields of Seen: area, same, red, underlined, focusMarks,
    // underlinedMarks. An empty {} expects that nothing shows.
    Seen expected;
  };
  // In the steady errors case, the 5 entered at (1, 4) meets the given 5 at (4, 4) in row 4. The
  // marks 0x11 at (2, 4) are 1 and 5, and only the 5 is contradicted, hence 0x10. The mark 3 at
  // (8, 0) shares no row, column or block with the 3 at (7, 7), so it stays out.
  const Case cases[] = {
      {"every assist off shows nothing, duplicates and marks and all",
       kOnesAndAFive,
       {{1, 4, 5}, {0, 8, 1}},
       {{2, 2, 0x11}},
       {1, 4},
       5,
       kOff,
       false,
       {}},
      {"the area of an empty cell: its row, column and block, 20 cells",
       kEmptyPuzzle,
       {},
       {},
       {4, 4},
       0,
       kArea,
       false,
       {areaOf(4, 4), {}, {}, {}, {}, {}}},
      {"the area of a given in a corner",
       kOnesAndAFive,
       {},
       {},
       {0, 0},
       0,
       kArea,
       false,
       {areaOf(0, 0), {}, {}, {}, {}, {}}},
      {"a selection off the grid proper tints nothing", kEmptyPuzzle, {}, {}, {9, 9}, 0, kArea, false, {}},
      {"the selected given's digit marks its other copies and the pencil marks of it",
       kOnesAndAFive,
       {},
       {{2, 2, 0x01}, {8, 8, 0x03}, {5, 5, 0x02}},
       {0, 0},
       0,
       kSame,
       false,
       {{}, {{3, 1}, {6, 2}}, {}, {}, {{{2, 2}, 0x01}, {{8, 8}, 0x01}}, {}}},
      {"the cell's digit wins over the last key pressed",
       kOnesAndAFive,
       {{7, 7, 5}},
       {},
       {7, 7},
       1,
       kSame,
       false,
       {{}, {{4, 4}}, {}, {}, {}, {}}},
      {"an empty cell takes the last key pressed",
       kOnesAndAFive,
       {{7, 7, 5}},
       {{7, 6, 0x10}},
       {8, 8},
       5,
       kSame,
       false,
       {{}, {{4, 4}, {7, 7}}, {}, {}, {{{7, 6}, 0x10}}, {}}},
      {"an empty cell and no key: no digit in focus", kOnesAndAFive, {}, {{7, 6, 0x10}}, {8, 8}, 0, kSame, false, {}},
      {"marks kept under a digit are not drawn, so not marked",
       kOnesAndAFive,
       {{2, 2, 7}},
       {{2, 2, 0x01}},
       {0, 0},
       0,
       kSame,
       false,
       {{}, {{3, 1}, {6, 2}}, {}, {}, {}, {}}},
      {"steady errors: duplicates red and underlined, red marks underlined (the 1 is not red)",
       kOnesAndAFive,
       {{1, 4, 5}, {7, 7, 3}},
       {{2, 4, 0x11}, {8, 0, 0x04}},
       {7, 7},
       0,
       kSteady,
       false,
       {{}, {}, {{1, 4}, {4, 4}}, {{1, 4}, {4, 4}}, {}, {{{2, 4}, 0x10}}}},
      {"steady errors while the finish blinks: no duplicate, nothing red",
       kSolution,
       {},
       {},
       {0, 0},
       0,
       kSteady,
       true,
       {}},
      {"everything at once",
       kOnesAndAFive,
       {{1, 4, 5}},
       {{2, 4, 0x11}},
       {1, 4},
       0,
       kAll,
       false,
       {areaOf(1, 4), {{4, 4}}, {{1, 4}, {4, 4}}, {{1, 4}, {4, 4}}, {{{2, 4}, 0x10}}, {{{2, 4}, 0x10}}}},
  };
  for (const Case& c : cases) {
    GameBoard b = boardFromStrings(c.puzzle);
    for (Entry e : c.entries) enter(b, e.x, e.y, e.v);
    // Written straight into the cell after the entries, which lets a case put mark 1 beneath the 7
    // at (2, 2).
    for (Marks m : c.marks) b.Board.at(m.x, m.y).suppositions = m.marks;
    // The check has to come before the look, which is taken from the board as the check leaves it.
    if (c.finishing)
      CheckIfGridFinished(b);
    else
      CheckNumbers(b);
    // The focus is worked out by digitInFocus and not stated by the case, so these cases also
    // cover how the two functions fit together.
    const Seen got = seen(boardLook(b, c.selected, digitInFocus(b, c.selected, c.lastKey), c.assists, c.finishing));
    EXPECT_EQ(got.area, c.expected.area) << c.what << ": " << describe(got.area);
    EXPECT_EQ(got.same, c.expected.same) << c.what << ": " << describe(got.same);
    EXPECT_EQ(got.red, c.expected.red) << c.what << ": " << describe(got.red);
    EXPECT_EQ(got.underlined, c.expected.underlined) << c.what << ": " << describe(got.underlined);
    EXPECT_EQ(got.focusMarks, c.expected.focusMarks) << c.what;
    EXPECT_EQ(got.underlinedMarks, c.expected.underlinedMarks) << c.what;
  }
}

TEST(BoardAssists, DigitsTheFixTurnedRedAreUnderlinedWithSteadyErrorsOnly) {
  GameBoard b = boardFromStrings(kEmptyPuzzle);
  enter(b, 2, 3, 9);  // the solution has 4 there
  enter(b, 0, 0, 1);  // right
  // Only the 9 counts as an error. The assertion stops the test here if the count differs, since
  // the expectations below rest on that one cell.
  ASSERT_EQ(CheckErrors(b, true), 1);
  CheckNumbers(b);
  // The underline must be the same with and without the finishing blink.
  for (bool finishing : {false, true}) {
    const Seen steady = seen(boardLook(b, {0, 0}, 0, kSteady, finishing));
    EXPECT_EQ(steady.underlined, (CellSet{{2, 3}})) << finishing;
    EXPECT_TRUE(steady.red.empty()) << "red by its own colour already";
  }
  // With the assists off, the same wrong digit gets no underline.
  EXPECT_EQ(seen(boardLook(b, {0, 0}, 0, kOff, false)), Seen{});
}

TEST(BoardAssists, TheDigitInFocus) {
  GameBoard b = boardFromStrings(kOnesAndAFive);
  enter(b, 7, 7, 3);
  // The cell holds only pencil mark 5. With no key pressed the focus must still be 0, so a mark
  // never stands in for a digit.
  b.Board.at(6, 6).suppositions = 0x10;
  b.Board.at(6, 6).affichage = 1;
  // A digit in the cell beats the key: (7, 7) holds 3, so key 9 still gives 3. Keys outside 1 to
  // 9, such as 10 and -3, give no focus. Selections outside the grid, (9, 9) and (-1, 4), are
  // treated like an empty cell and take key 2.
  const struct {
    CoupleCase selected;
    std::int32_t lastKey, focus;
  } cases[] = {
      {{0, 0}, 0, 1},  {{0, 0}, 4, 1},  {{7, 7}, 9, 3}, {{6, 6}, 5, 5},  {{6, 6}, 0, 0},
      {{6, 6}, 10, 0}, {{6, 6}, -3, 0}, {{9, 9}, 2, 2}, {{-1, 4}, 2, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(digitInFocus(b, c.selected, c.lastKey), c.focus)
        << c.selected.x << "," << c.selected.y << " key " << c.lastKey;
}

TEST(BoardAssists, TheDigitsLeftCountWhatTheGridShows) {
  const struct {
    const char* what;
    std::string_view puzzle;
    std::vector<Entry> entries;
    // Index 0 is digit 1. In the second case three givens of 1 leave 6, two 5s leave 7 and one 9
    // leaves 8.
    std::array<std::int32_t, 9> left;
  } cases[] = {
      {"an empty grid", kEmptyPuzzle, {}, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
      {"givens and the player's digits alike", kOnesAndAFive, {{8, 8, 5}, {8, 7, 9}}, {6, 9, 9, 9, 7, 9, 9, 9, 8}},
      {"a solved grid", kSolution, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a tenth 1 never counts below none", kSolution, {{1, 0, 1}}, {0, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  // In the last case the entry overwrites a 2 of the solution with a tenth 1: one 2 is now left to
  // place, and 9 - 10 is held at 0.
  for (const auto& c : cases) {
    GameBoard b = boardFromStrings(c.puzzle);
    for (Entry e : c.entries) enter(b, e.x, e.y, e.v);
    EXPECT_EQ(digitsLeft(b), c.left) << c.what;
  }
  // Pencil marks are no digits, and neither is anything outside the grid proper.
  GameBoard b = boardFromStrings(kEmptyPuzzle);
  b.Board.at(3, 3).suppositions = kAllDigits;
  // Column 9 and row 9 exist in the board's storage but lie outside the 9 by 9 grid. If these two
  // 4s were counted, the fourth entry would be 7.
  b.Board.at(9, 2).value = 4;
  b.Board.at(2, 9).value = 4;
  EXPECT_EQ(digitsLeft(b), (std::array<std::int32_t, 9>{9, 9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST(BoardAssists, ADigitKeyShowsItsCountAndDimsAtNone) {
  // A negative count is shown as "0" and dimmed, just like none left.
  const struct {
    std::int32_t left;
    DigitKeyLook look;
  } cases[] = {{9, {"9", false}}, {1, {"1", false}}, {0, {"0", true}}, {-2, {"0", true}}};
  for (const auto& c : cases) EXPECT_EQ(digitKeyLook(c.left), c.look) << c.left;
}

TEST(BoardAssists, SteadyErrorsKeepTheFlaggedDigitsOnTheirLabel) {
  CaseClass flagged;
  flagged.type = etatCase::valeur;
  flagged.value = 6;
  flagged.erreur = true;
  // Copied from the flagged cell, so the two differ in erreur alone.
  CaseClass plain = flagged;
  plain.erreur = false;
  // The table below relies on 0.2 falling in the hidden part of the blink and 0.7 in the visible
  // part, so both are asserted first.
  ASSERT_TRUE(errorBlinkHidesDigits(0.2f));
  ASSERT_FALSE(errorBlinkHidesDigits(0.7f));
  const struct {
    const CaseClass* cell;
    float time;
    bool blink;
    const char* text;
  } cases[] = {
      {&flagged, 0.2f, true, ""}, {&flagged, 0.7f, true, "6"}, {&flagged, 0.2f, false, "6"},
      {&plain, 0.2f, true, "6"},  {&plain, 0.2f, false, "6"},
  };
  // The label is blank only when three things meet: the cell is flagged, the time is in the hidden
  // part, and blinking is on.
  for (const auto& c : cases) EXPECT_EQ(digitLabel(*c.cell, c.time, c.blink), c.text) << c.time << c.blink;
  EXPECT_TRUE(errorsBlink(kOff, false));
  EXPECT_TRUE(errorsBlink(kArea, false));
  EXPECT_FALSE(errorsBlink(kSteady, false));
  EXPECT_TRUE(errorsBlink(kSteady, true));  // the finishing blink stays
}

TEST(BoardAssists, APencilMarkLabelTakesTheFocusAndTheUnderline) {
  CaseClass cell;
  cell.type = etatCase::valeur;
  cell.affichage = 1;
  cell.suppositions = 0x16;     // 2, 3, 5
  cell.suppositionsRED = 0x14;  // 3 and 5 placed around it
  const std::string focus = std::string("<color=") + kFocusMarkColour + ">2</color>";
  // Red text wins over the focus colour, yet the second field of the look still reports the focus,
  // as for 5. A digit that is not pencilled gives an empty look even when the assist names it. The
  // mask 0x14 is 3 and 5, so the 2 gets no underline.
  const struct {
    std::int32_t digit;
    CellAssist assist;
    PencilMarkLook look;
  } cases[] = {
      {2, {}, {"2", false, false}},
      {3, {}, {"<color=red>3</Color>", false, false}},
      {1, {.focusMarks = 0x01}, {"", false, false}},  // not pencilled
      {2, {.focusMarks = 0x02}, {focus, true, false}},
      {5, {.focusMarks = 0x10, .underlinedMarks = 0x14}, {"<color=red>5</Color>", true, true}},
      {3, {.underlinedMarks = 0x14}, {"<color=red>3</Color>", false, true}},
      {2, {.underlinedMarks = 0x14}, {"2", false, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(pencilMarkLook(cell, c.digit, c.assist), c.look) << c.digit;
}

// (2, 2) and (3, 3) touch at a corner but lie in different blocks, so they share no area.
TEST(BoardAssists, AreasAreRowsColumnsAndBlocks) {
  EXPECT_TRUE(sharesArea({0, 0}, {8, 0}));
  EXPECT_TRUE(sharesArea({4, 0}, {4, 8}));
  EXPECT_TRUE(sharesArea({3, 3}, {5, 5}));
  EXPECT_FALSE(sharesArea({2, 2}, {3, 3}));
  EXPECT_FALSE(sharesArea({0, 0}, {4, 4}));
  // Guards the helper that supplies the expected areas above.
  EXPECT_EQ(areaOf(4, 4).size(), 20u);
}

}  // namespace
