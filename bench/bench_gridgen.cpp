// The grid generator's speed.
//
// ExactSolver/<set>: the solution counter (up to two, as the uniqueness check counts) over a
// public hard set, read at run time from puzzles/ in the public data folder (WENDRIP_PUBLIC_DATA_DIR, by default
// shared/data beside the checkout) and skipped, with a note, when absent:
// 17_clue_5k (5000 of the known 17-clue puzzles), magictour_top1465, forum_hardest_1905_11plus_3k,
// serg_benchmark_3k (puzzles with several solutions). ExactSolver/catalogue: the same over the
// 5 990 puzzles of the committed pack. Items per second are puzzles per second, one thread.
//
// Generate/<level>: making one grid of the level as the catalogue makes it; items per second
// are grids per second, one thread.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "gridgen/catalogue.h"
#include "gridgen/exact_solver.h"
#include "gridgen/pack.h"

using namespace gridgen;

namespace {

std::vector<Digits> readSet(const std::string& name) {
  std::vector<Digits> puzzles;
  if (name == "catalogue") {
    std::string error;
    std::optional<Pack> pack = readPack(WENDRIP_GRIDGEN_PACK, error);
    if (pack) {
      for (const CatalogueEntry& e : pack->grids) {
        puzzles.push_back(e.puzzle);
      }
    }
    return puzzles;
  }
  std::ifstream in(WENDRIP_PUBLIC_DATA_DIR "/puzzles/" + name);
  std::string line;
  while (std::getline(in, line)) {
    if (std::optional<Digits> p = parsePuzzle(line.substr(0, 81))) {
      puzzles.push_back(*p);
    }
  }
  return puzzles;
}

void ExactSolver(benchmark::State& state, const std::string& set) {
  const std::vector<Digits> puzzles = readSet(set);
  if (puzzles.empty()) {
    const std::string where = set == "catalogue" ? WENDRIP_GRIDGEN_PACK : WENDRIP_PUBLIC_DATA_DIR "/puzzles";
    state.SkipWithError((set + " is absent from " + where + ": skipped").c_str());
    return;
  }
  std::size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    found += countSolutions(puzzles[i], 2);
    i = i + 1 == puzzles.size() ? 0 : i + 1;
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void Generate(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  int number = 0;
  for (auto _ : state) {
    CatalogueEntry e = makeEntry({0, level, number++}, kDefaultSeed, 0);
    benchmark::DoNotOptimize(e.puzzle);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

}  // namespace

BENCHMARK_CAPTURE(ExactSolver, 17_clue_5k, std::string("17_clue_5k.txt"));
BENCHMARK_CAPTURE(ExactSolver, magictour_top1465, std::string("magictour_top1465.txt"));
BENCHMARK_CAPTURE(ExactSolver, forum_hardest_1905_11plus, std::string("forum_hardest_1905_11plus_3k.txt"));
BENCHMARK_CAPTURE(ExactSolver, serg_benchmark_3k, std::string("serg_benchmark_3k.txt"));
BENCHMARK_CAPTURE(ExactSolver, catalogue, std::string("catalogue"));
BENCHMARK(Generate)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->MinTime(2.0);
