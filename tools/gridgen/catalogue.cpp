#include "gridgen/catalogue.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "gridgen/exact_solver.h"
#include "gridgen/grade.h"

namespace gridgen {

const std::vector<Season>& seasons() {
  // Season, grids per level, levels present (bit L for level L).
  static const std::vector<Season> list = {
      {0, 500, 0b11111111111}, {1, 10, 0b11111111111}, {2, 20, 0b00000111111},
      {3, 20, 0b11111000000},  {4, 40, 0b11110000000},
  };
  return list;
}

std::string GridId::name() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%03d-%02d-%05d", season, level, number);
  return buffer;
}

std::vector<GridId> catalogueGrids() {
  std::vector<GridId> ids;
  for (const Season& s : seasons()) {
    for (int level = 0; level < kLevelCount; ++level) {
      if (!s.hasLevel(level)) {
        continue;
      }
      for (int n = 0; n < s.gridsPerLevel; ++n) {
        ids.push_back({s.number, level, n});
      }
    }
  }
  return ids;
}

namespace {

CatalogueEntry entryFrom(const GridId& id, int attempt, const MadePuzzle& made) {
  CatalogueEntry e;
  e.id = id;
  e.attempt = attempt;
  e.puzzle = made.puzzle;
  e.solution = made.grade.solution;
  e.ranks = made.grade.detail.ranks;
  e.hardest = made.grade.hardest;
  e.score = made.grade.score;
  return e;
}

}  // namespace

CatalogueEntry makeEntry(const GridId& id, std::uint64_t seed, int attempt) {
  Random random(mixSeed({seed, static_cast<std::uint64_t>(id.season), static_cast<std::uint64_t>(id.level),
                         static_cast<std::uint64_t>(id.number), static_cast<std::uint64_t>(attempt)}));
  PuzzleRequest request;
  request.level = id.level;
  return entryFrom(id, attempt, makePuzzle(request, random));
}

std::vector<std::uint16_t> sameness(const Digits& puzzle) {
  int rowCount[9] = {}, colCount[9] = {}, boxCount[9] = {}, digitCount[10] = {};
  for (int c = 0; c < kCellCount; ++c) {
    if (puzzle[c] != 0) {
      ++rowCount[rowOf(c)];
      ++colCount[colOf(c)];
      ++boxCount[boxOf(c)];
      ++digitCount[puzzle[c]];
    }
  }
  // Each clue seen through what every symmetry keeps: how full its lines (in either order, as a
  // transposition swaps them) and its box are, and how often its digit occurs.
  std::vector<std::uint16_t> key;
  for (int c = 0; c < kCellCount; ++c) {
    if (puzzle[c] == 0) {
      continue;
    }
    const int a = rowCount[rowOf(c)], b = colCount[colOf(c)];
    key.push_back(static_cast<std::uint16_t>(((std::min(a, b) * 10 + std::max(a, b)) * 10 + boxCount[boxOf(c)]) * 10 +
                                             digitCount[puzzle[c]]));
  }
  std::sort(key.begin(), key.end());
  return key;
}

namespace {

// Runs fn(i) for every index, `jobs` at a time. Where no further thread can be had (a
// WebAssembly build has none), the calling thread does the rest alone: same grids, more time.
template <typename Fn>
void parallelFor(int count, int jobs, Fn&& fn) {
  std::atomic<int> next{0};
  auto worker = [&] {
    for (int i = next++; i < count; i = next++) {
      fn(i);
    }
  };
  std::vector<std::thread> threads;
  const int n = std::max(1, std::min(jobs, count));
  for (int t = 1; t < n; ++t) {
    try {
      threads.emplace_back(worker);
    } catch (const std::system_error&) {
      break;
    }
  }
  worker();
  for (auto& t : threads) {
    t.join();
  }
}

}  // namespace

std::vector<CatalogueEntry> makeCatalogue(std::uint64_t seed, int jobs,
                                          const std::function<void(const CatalogueProgress&)>& progress) {
  return makeGrids(catalogueGrids(), seed, jobs, progress);
}

std::vector<CatalogueEntry> makeGrids(const std::vector<GridId>& ids, std::uint64_t seed, int jobs,
                                      const std::function<void(const CatalogueProgress&)>& progress) {
  const int total = static_cast<int>(ids.size());
  std::vector<CatalogueEntry> entries(ids.size());
  std::vector<int> todo(ids.size());
  for (int i = 0; i < total; ++i) {
    todo[static_cast<std::size_t>(i)] = i;
  }
  std::vector<int> attempt(ids.size(), 0);
  std::map<std::vector<std::uint16_t>, int> owner;  // sameness key -> grid index
  std::mutex lock;
  int done = 0;
  while (!todo.empty()) {
    parallelFor(static_cast<int>(todo.size()), jobs, [&](int k) {
      const int i = todo[static_cast<std::size_t>(k)];
      entries[static_cast<std::size_t>(i)] = makeEntry(ids[static_cast<std::size_t>(i)], seed,
                                                       attempt[static_cast<std::size_t>(i)]);
      if (progress) {
        std::lock_guard<std::mutex> guard(lock);
        progress({++done, total});
      }
    });
    // In catalogue order, a grid that repeats a puzzle already kept is made again; the
    // decision depends on the grids alone, never on which job finished first.
    std::vector<int> again;
    for (int i : todo) {
      auto [it, added] = owner.emplace(sameness(entries[static_cast<std::size_t>(i)].puzzle), i);
      if (!added) {
        ++attempt[static_cast<std::size_t>(i)];
        again.push_back(i);
      }
    }
    todo = std::move(again);
    done -= static_cast<int>(todo.size());
  }
  return entries;
}

CatalogueEntry makeTutorial(std::uint64_t seed) {
  Random random(mixSeed({seed, 0x7475746fu}));
  Digits fixed{};
  Cells keep;
  for (const TutorialCell& t : kTutorialCells) {
    fixed[cellAt(t.row, t.col)] = static_cast<std::uint8_t>(t.digit);
    keep.add(cellAt(t.row, t.col));
  }
  const GridId id{0, 0, 99999};
  while (true) {
    const Digits solution = randomSolution(random, &fixed);
    // The easiest kind of puzzle, with the tutorial's cells among its clues.
    const Digits puzzle = removeWhileSolvable(solution, random, techniquesUpToTier(0), kCellCount, keep);
    Grade g = grade(puzzle);
    if (g.level == 0) {
      MadePuzzle made;
      made.puzzle = puzzle;
      made.grade = std::move(g);
      return entryFrom(id, 0, made);
    }
  }
}

}  // namespace gridgen
