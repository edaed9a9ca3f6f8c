// The rules that run on every entry: the completion check (twice per digit)
// and the help zone's candidates and text (every selection change). Both stay
// in the low microseconds; the pre-fill runs once per opened grid.

#include <benchmark/benchmark.h>

#include "rules/checks.h"
#include "rules/connected.h"
#include "rules/simplify.h"

namespace {

// Half the cells given, the others empty with pencil marks.
GameBoard halfFilledBoard() {
  BinaryGrid g;
  g.init(9, 9);
  g.sizeX = g.sizeY = 9;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      const int solution = (x + 3 * (y % 3) + y / 3) % 9 + 1;
      const bool given = (x + y) % 2 == 0;
      g.laGrilleSolution.at(x, y) = std::uint8_t(solution);
      g.laGrilleValeurs.at(x, y) = std::uint8_t(given ? solution : 0);
      g.laGrilleRang.at(x, y) = std::uint8_t(given ? 99 : x * 9 + y + 1);
      g.laGrilleSuppositions.at(x, y) = std::uint16_t(given ? 0 : 0x155);
    }
  GameBoard b;
  b.createBoard();
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) b.fillCell(x, y, g);
  return b;
}

void CompletionCheck(benchmark::State& state) {
  GameBoard b = halfFilledBoard();
  for (auto _ : state) benchmark::DoNotOptimize(CheckIfGridFinished(b));
}
BENCHMARK(CompletionCheck);

void HelpZoneCandidates(benchmark::State& state) {
  GameBoard b = halfFilledBoard();
  for (auto _ : state) {
    std::string text = possibilitiesText(ListPossibilities(b, 3, 4));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(HelpZoneCandidates);

void PreFillLevel0(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    GameBoard b = halfFilledBoard();
    state.ResumeTiming();
    SimplifieLaGrille(b, 0);
    benchmark::DoNotOptimize(b.Board.at(0, 0).value);
  }
}
BENCHMARK(PreFillLevel0);

}  // namespace
