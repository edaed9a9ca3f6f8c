#include "gridgen/grid_records.h"

#include <algorithm>

#include "base/paths.h"
#include "board/case_class.h"
#include "board/grid_check.h"
#include "board/grid_codec.h"
#include "board/grid_names.h"
#include "gridgen/logical_solver.h"
#include "platform/atomic_write.h"

namespace gridgen {

namespace {

BinaryGrid emptyRecord(int level, int number) {
  BinaryGrid g;
  g.init(9, 9);
  g.sizeX = 9;
  g.sizeY = 9;
  g.level = level;
  g.gridNumber = number;
  return g;
}

}  // namespace

BinaryGrid gridRecord(const CatalogueEntry& e) {
  BinaryGrid g = emptyRecord(e.id.level, e.id.number);
  for (int c = 0; c < kCellCount; ++c) {
    // Records are indexed [column, row].
    const int x = colOf(c), y = rowOf(c);
    g.laGrilleValeurs.at(x, y) = e.puzzle[c];
    g.laGrilleRang.at(x, y) = e.ranks[c];
    g.laGrilleSolution.at(x, y) = e.solution[c];
  }
  return g;
}

BinaryGrid tutorialRecord(const CatalogueEntry& e) {
  BinaryGrid g = emptyRecord(0, 0);
  std::array<std::uint8_t, kCellCount> rank{};
  int next = 1;
  for (const TutorialCell& t : kTutorialCells) {
    rank[cellAt(t.row, t.col)] = static_cast<std::uint8_t>(next++);
  }
  for (int c = 0; c < kCellCount; ++c) {
    if (e.ranks[c] == kRangDonne && rank[c] == 0) {
      rank[c] = static_cast<std::uint8_t>(next++);
    }
  }
  const int clues = next - 1;
  for (int c = 0; c < kCellCount; ++c) {
    if (e.ranks[c] != kRangDonne) {
      rank[c] = static_cast<std::uint8_t>(e.ranks[c] + clues);
    }
  }
  for (int c = 0; c < kCellCount; ++c) {
    const int x = colOf(c), y = rowOf(c);
    g.laGrilleRang.at(x, y) = rank[c];
    g.laGrilleSolution.at(x, y) = e.solution[c];
  }
  return g;
}

std::string gridFileNameOf(const CatalogueEntry& e) {
  if (e.id.number == 99999) {
    return std::string(kTutorialGridName);
  }
  return gridFileName(e.id.season, e.id.level, e.id.number);
}

bool writeGridFiles(const Pack& pack, const std::string& folder, std::string& error) {
  std::vector<std::uint8_t> bytes;
  auto write = [&](const CatalogueEntry& e, const BinaryGrid& record, bool always) {
    const std::string name = gridFileNameOf(e);
    const std::vector<std::string> problems = findGridProblems(record);
    if (!problems.empty()) {
      error = name + ": " + problems.front();
      return false;
    }
    encodeBinaryGrid(record, bytes);
    const std::string path = base::joinPath(folder, name);
    // Unchanged files are left alone, so a rebuild touches nothing.
    const platform::ReadResult old = platform::readWholeFile(path, std::size_t{1} << 16);
    if (!always && old.status == platform::ReadStatus::Ok && old.bytes == bytes) {
      return true;
    }
    if (!platform::writeFileAtomically(path,
                                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
      error = "cannot write " + path;
      return false;
    }
    return true;
  };
  for (const CatalogueEntry& e : pack.grids) {
    if (!write(e, gridRecord(e), false)) {
      return false;
    }
  }
  if (!pack.tutorial) {
    error = "the pack has no tutorial grid";
    return false;
  }
  // The tutorial grid last and always: the build takes it as the sign that every file is there.
  return write(*pack.tutorial, tutorialRecord(*pack.tutorial), true);
}

}  // namespace gridgen
