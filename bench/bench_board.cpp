// Reading and writing one saved grid (10 × 10 arrays, about a kilobyte): the
// pickers read one per grid button, so both stay well under 2 µs.

#include <benchmark/benchmark.h>

#include "board/grid_codec.h"

namespace {

BinaryGrid savedGrid() {
  BinaryGrid g;
  g.init(10, 10);
  g.sizeX = 9;
  g.sizeY = 9;
  g.duration = 1234.5f;
  g.bestDuration = 600.25f;
  g.level = 2;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      int solution = (x + 3 * (y % 3) + y / 3) % 9 + 1;
      g.laGrilleSolution.at(x, y) = std::uint8_t(solution);
      g.laGrilleValeurs.at(x, y) = std::uint8_t((x + y) % 2 ? 0 : solution);
      g.laGrilleRang.at(x, y) = std::uint8_t((x + y) % 2 ? x * 9 + y + 1 : 99);
      g.laGrilleSuppositions.at(x, y) = std::uint16_t((x + y) % 2 ? 0x111 : 0);
    }
  return g;
}

void DecodeSavedGrid(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = encodeBinaryGrid(savedGrid());
  for (auto _ : state) {
    BinaryGrid grid;
    std::string error;
    bool ok = decodeBinaryGrid(bytes, grid, error);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(grid);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(DecodeSavedGrid);

void EncodeSavedGrid(benchmark::State& state) {
  const BinaryGrid grid = savedGrid();
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    encodeBinaryGrid(grid, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(EncodeSavedGrid);

}  // namespace
