// The rules on public puzzles with known solutions, where the shared data
// folder is present; skipped otherwise.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_strings.h"
#include "rules/checks.h"
#include "rules/connected.h"
#include "rules/simplify.h"

namespace {

namespace fs = std::filesystem;

struct Solved {
  std::string puzzle, solution;
};

// Lines "puzzle:count:solution"; only puzzles with one solution are kept.
std::vector<Solved> readSolvedPuzzles(const fs::path& file) {
  std::vector<Solved> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const auto a = line.find(':');
    const auto b = line.find(':', a == std::string::npos ? a : a + 1);
    if (a != 81 || b == std::string::npos || line.substr(a + 1, b - a - 1) != "1" || line.size() - b - 1 != 81)
      continue;
    out.push_back({line.substr(0, 81), line.substr(b + 1)});
  }
  return out;
}

class PublicPuzzles : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path file = fs::path(WENDRIP_PUBLIC_DATA_DIR) / "puzzles" / "tdoku_test_puzzles.txt";
    if (!fs::exists(file)) {
      GTEST_SKIP() << file << " is absent (the public data sets; see WENDRIP_PUBLIC_DATA_DIR)";
    }
    puzzles_ = readSolvedPuzzles(file);
    ASSERT_FALSE(puzzles_.empty());
  }
  std::vector<Solved> puzzles_;
};

TEST_F(PublicPuzzles, CandidatesNeverRuleOutTheSolution) {
  for (const Solved& p : puzzles_) {
    GameBoard b = boardFromStrings(p.puzzle, p.solution);
    EXPECT_FALSE(CheckIfGridFinished(b).finished);
    EXPECT_TRUE(flaggedCells(b).empty()) << p.puzzle;
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) {
        const CaseClass& c = b.Board.at(x, y);
        EXPECT_NE(ListPossibilities(b, x, y) & (1u << (c.solution - 1)), 0u) << p.puzzle << " " << x << "," << y;
      }
  }
}

TEST_F(PublicPuzzles, PreFilledBoardsStayConsistentAndPlayToTheEnd) {
  for (const Solved& p : puzzles_) {
    for (int level = 0; level <= 4; ++level) {
      GameBoard b = boardFromStrings(p.puzzle, p.solution);
      const int before = NombreDeCasesVides(b);
      SimplifieLaGrille(b, level);
      const auto keep = casesAGarderVidePourNiveau(level);
      EXPECT_EQ(NombreDeCasesVides(b), keep ? std::min(before, *keep) : before) << p.puzzle;
      EXPECT_EQ(CheckErrors(b, false), 0) << p.puzzle;
      // The rest, entered in solving order, finishes the grid on the last cell.
      while (auto cell = caseARemplirDePlusPetitRang(b)) {
        ASSERT_FALSE(CheckIfGridFinished(b).finished);
        CaseClass& c = b.Board[*cell];
        enter(b, cell->x, cell->y, c.solution);
      }
      EXPECT_TRUE(CheckIfGridFinished(b).finished) << p.puzzle;
    }
  }
}

}  // namespace
