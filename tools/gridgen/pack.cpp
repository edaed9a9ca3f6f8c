#include "gridgen/pack.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "base/paths.h"
#include "board/case_class.h"
#include "gridgen/exact_solver.h"
#include "gridgen/prefill.h"
#include "platform/atomic_write.h"

namespace gridgen {

namespace {

constexpr const char* kTutorialName = "00-99999";

std::string lineName(const CatalogueEntry& e) {
  return e.id.number == 99999 && e.id.season == 0 && e.id.level == 0 ? std::string(kTutorialName) : e.id.name();
}

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
      ++i;
    }
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      ++i;
    }
    if (i > start) {
      fields.push_back(line.substr(start, i - start));
    }
  }
  return fields;
}

std::string quote(std::string_view text) {
  std::string q(1, '\'');
  q.append(text);
  q += '\'';
  return q;
}

bool parseNumber(std::string_view text, int& out) {
  if (text.empty() || text.size() > 9) {
    return false;
  }
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

bool parseName(std::string_view text, GridId& id) {
  if (text == kTutorialName) {
    id = {0, 0, 99999};
    return true;
  }
  if (text.size() != 12 || text[3] != '-' || text[6] != '-') {
    return false;
  }
  return parseNumber(text.substr(0, 3), id.season) && parseNumber(text.substr(4, 2), id.level) &&
         parseNumber(text.substr(7, 5), id.number);
}

}  // namespace

std::string formatPackLine(const CatalogueEntry& e) {
  std::string line = lineName(e) + " a" + std::to_string(e.attempt) + " " + info(e.hardest).code + " " +
                     std::to_string(e.score) + " " + formatPuzzle(e.puzzle) + " ";
  for (auto r : e.ranks) {
    line += static_cast<char>('0' + r / 10);
    line += static_cast<char>('0' + r % 10);
  }
  return line;
}

std::optional<CatalogueEntry> parsePackLine(std::string_view line, std::string& error) {
  const std::vector<std::string_view> f = splitFields(line);
  if (f.size() != 6) {
    error = "a grid line has 6 fields (name, attempt, technique, score, puzzle, ranks); this one has " +
            std::to_string(f.size());
    return std::nullopt;
  }
  CatalogueEntry e;
  if (!parseName(f[0], e.id)) {
    error = quote(f[0]) + " is not a grid name like 001-02-00042";
    return std::nullopt;
  }
  if (f[1].size() < 2 || f[1][0] != 'a' || !parseNumber(f[1].substr(1), e.attempt)) {
    error = quote(f[1]) + " is not an attempt like a0";
    return std::nullopt;
  }
  if (!techniqueFromCode(f[2], e.hardest)) {
    error = quote(f[2]) + " is not a technique";
    return std::nullopt;
  }
  if (!parseNumber(f[3], e.score)) {
    error = quote(f[3]) + " is not a score";
    return std::nullopt;
  }
  std::string why;
  std::optional<Digits> puzzle = parsePuzzle(f[4], &why);
  if (!puzzle) {
    error = "puzzle: " + why;
    return std::nullopt;
  }
  e.puzzle = *puzzle;
  if (f[5].size() != 2 * kCellCount) {
    error = "ranks are 81 two-digit numbers";
    return std::nullopt;
  }
  for (int c = 0; c < kCellCount; ++c) {
    const char hi = f[5][2 * static_cast<std::size_t>(c)], lo = f[5][2 * static_cast<std::size_t>(c) + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') {
      error = "ranks are 81 two-digit numbers";
      return std::nullopt;
    }
    e.ranks[c] = static_cast<std::uint8_t>((hi - '0') * 10 + (lo - '0'));
  }
  if (countSolutions(e.puzzle, 2, &e.solution) != 1) {
    error = "the puzzle does not have exactly one solution";
    return std::nullopt;
  }
  // Givens carry 99; the cells to find carry 1, 2, ... each once.
  const int toFind = kCellCount - clueCount(e.puzzle);
  std::vector<bool> seen(static_cast<std::size_t>(toFind) + 1, false);
  for (int c = 0; c < kCellCount; ++c) {
    const int r = e.ranks[c];
    if (e.puzzle[c] != 0) {
      if (r != kRangDonne) {
        error = "the given at " + cellName(c) + " has rank " + std::to_string(r) + ", not 99";
        return std::nullopt;
      }
      continue;
    }
    if (r < 1 || r > toFind || seen[static_cast<std::size_t>(r)]) {
      error = "the cell to find at " + cellName(c) + " has rank " + std::to_string(r) +
              "; the cells to find are ranked 1 to " + std::to_string(toFind) + ", each rank once";
      return std::nullopt;
    }
    seen[static_cast<std::size_t>(r)] = true;
  }
  return e;
}

std::string packFileName(int season) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "season-%03d.txt", season);
  return buffer;
}

namespace {

bool readLines(const std::string& path, std::vector<CatalogueEntry>& out, std::string& error) {
  platform::ReadResult read = platform::readWholeFile(path);
  if (read.status != platform::ReadStatus::Ok) {
    error = path + ": " + (read.status == platform::ReadStatus::Missing ? std::string("no such file") : read.error);
    return false;
  }
  std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line[0] == '#' || line == "\r") {
      continue;
    }
    std::string why;
    std::optional<CatalogueEntry> e = parsePackLine(line, why);
    if (!e) {
      error = path + ":" + std::to_string(lineNumber) + ": " + why;
      return false;
    }
    out.push_back(*e);
  }
  return true;
}

}  // namespace

std::optional<Pack> readPack(const std::string& folder, std::string& error) {
  Pack pack;
  for (const Season& s : seasons()) {
    if (!readLines(base::joinPath(folder, packFileName(s.number)), pack.grids, error)) {
      return std::nullopt;
    }
  }
  std::vector<CatalogueEntry> tutorial;
  if (!readLines(base::joinPath(folder, kTutorialPackFile), tutorial, error)) {
    return std::nullopt;
  }
  if (tutorial.size() != 1) {
    error = base::joinPath(folder, kTutorialPackFile) + ": holds " + std::to_string(tutorial.size()) +
            " grids, not the one tutorial grid";
    return std::nullopt;
  }
  pack.tutorial = tutorial.front();
  return pack;
}

bool writePack(const std::string& folder, const std::vector<CatalogueEntry>& grids, const CatalogueEntry& tutorial,
               const std::string& command, std::string& error) {
  const std::string columns = "# name attempt hardest-technique score puzzle ranks\n";
  for (const Season& s : seasons()) {
    std::string text = "# Wendrip grids of season " + std::to_string(s.number) + ": " +
                       std::to_string(s.gridsPerLevel) + " per level.\n# Made by: " + command + "\n" + columns;
    for (const CatalogueEntry& e : grids) {
      if (e.id.season == s.number) {
        text += formatPackLine(e) + "\n";
      }
    }
    const std::string path = base::joinPath(folder, packFileName(s.number));
    if (!platform::writeFileAtomically(path, text)) {
      error = "cannot write " + path;
      return false;
    }
  }
  const std::string text = "# The tutorial grid.\n# Made by: " + command + "\n" + columns + formatPackLine(tutorial) +
                           "\n";
  const std::string path = base::joinPath(folder, kTutorialPackFile);
  if (!platform::writeFileAtomically(path, text)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

std::vector<std::string> findPackProblems(const Pack& pack) {
  std::vector<std::string> problems;
  const std::vector<GridId> ids = catalogueGrids();
  if (pack.grids.size() != ids.size()) {
    problems.push_back("the pack holds " + std::to_string(pack.grids.size()) + " grids; the catalogue has " +
                       std::to_string(ids.size()));
  }
  std::map<std::vector<std::uint16_t>, std::string> seen;
  for (std::size_t i = 0; i < pack.grids.size(); ++i) {
    const CatalogueEntry& e = pack.grids[i];
    const std::string name = e.id.name();
    if (i < ids.size() && !(e.id == ids[i])) {
      problems.push_back(name + " is where " + ids[i].name() + " belongs");
    }
    if (!fitsLevel(e.id.level, e.hardest, e.score)) {
      problems.push_back(name + ": " + info(e.hardest).name + " with score " + std::to_string(e.score) +
                         " is not a level " + std::to_string(e.id.level) + " grade");
    }
    const int left = cellsLeftByGame(e.id.level);
    if (left >= 0 && kCellCount - clueCount(e.puzzle) < left) {
      problems.push_back(name + " leaves fewer than " + std::to_string(left) + " cells to find");
    } else if (!fitsLevelAsPlayed(e.puzzle, e.solution, e.id.level)) {
      problems.push_back(name + " as played, after the game's pre-fill, is not a level " + std::to_string(e.id.level) +
                         " puzzle");
    }
    auto [it, added] = seen.emplace(sameness(e.puzzle), name);
    if (!added) {
      problems.push_back(name + " is the same puzzle as " + it->second);
    }
  }
  if (!pack.tutorial) {
    problems.push_back("the pack has no tutorial grid");
  } else {
    for (const TutorialCell& t : kTutorialCells) {
      if (pack.tutorial->solution[cellAt(t.row, t.col)] != t.digit) {
        problems.push_back("the tutorial's solution lacks " + std::to_string(t.digit) + " at column " +
                           std::to_string(t.col) + ", row " + std::to_string(t.row));
      }
    }
  }
  return problems;
}

}  // namespace gridgen
