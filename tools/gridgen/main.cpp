// wendrip-gridgen: the grid generator and grader.
//
//   wendrip-gridgen solve PUZZLE        the solution and the number of solutions (0, 1, 2 or more)
//   wendrip-gridgen rate PUZZLE         the grade, every step of the logical solve, the ranks, and
//                                       on levels 0 to 3 the grade as played after the pre-fill
//   wendrip-gridgen catalogue --out DIR [--jobs N] [--seed S]
//                                       makes every grid of the catalogue and the tutorial grid,
//                                       and writes them as the pack in DIR
//   wendrip-gridgen grids --pack DIR --out DIR
//                                       turns a pack into the grid files the game ships
//   wendrip-gridgen verify --pack DIR   checks a pack as a whole
//   wendrip-gridgen stats --pack DIR    clues, scores and techniques per level, as stored and,
//                                       on levels 0 to 3, as played
//
// A puzzle is 81 characters read row by row, "0" or "." for an empty cell. Exit status 0 on
// success, 1 on bad input or failure.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "gridgen/catalogue.h"
#include "gridgen/exact_solver.h"
#include "gridgen/grade.h"
#include "gridgen/grid_records.h"
#include "gridgen/pack.h"
#include "gridgen/prefill.h"
#include "platform/local_files.h"

using namespace gridgen;

namespace {

constexpr const char* kUsage =
    "usage: wendrip-gridgen solve PUZZLE\n"
    "       wendrip-gridgen rate PUZZLE\n"
    "       wendrip-gridgen catalogue --out DIR [--jobs N] [--seed S]\n"
    "       wendrip-gridgen grids --pack DIR --out DIR\n"
    "       wendrip-gridgen verify --pack DIR\n"
    "       wendrip-gridgen stats --pack DIR\n"
    "PUZZLE: 81 characters, row by row, digits 1 to 9 and '0' or '.' for an empty cell\n";

int failure(const std::string& message) {
  std::fprintf(stderr, "wendrip-gridgen: %s\n", message.c_str());
  return 1;
}

int usage(const std::string& message) {
  std::fprintf(stderr, "wendrip-gridgen: %s\n%s", message.c_str(), kUsage);
  return 1;
}

// --name value options after the command, a later one of a name winning over an earlier one;
// false (with a message) on anything else.
bool readOptions(int argc, char** argv, int first, std::map<std::string, std::string>& options,
                 const std::vector<std::string>& known, std::string& error) {
  CLI::App cli{"", "wendrip-gridgen"};
  cli.set_help_flag();  // the usage text is the tool's own
  cli.allow_extras();   // refused below, by the word given
  std::map<std::string, CLI::Option*> given;
  for (const std::string& name : known) {
    // The one word after the name is its value, whatever that word looks like.
    given[name] = cli.add_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  std::vector<std::string> words;
  for (int i = argc - 1; i >= first; --i) words.emplace_back(argv[i]);  // read from the back
  try {
    cli.parse(words);
  } catch (const CLI::ArgumentMismatch& e) {
    // The line ended where a value was due: the message names the option.
    const std::string what = e.what();
    error = what;
    for (const std::string& name : known)
      if (what.rfind(name + ":", 0) == 0) error = "option " + name + " needs a value";
    return false;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return false;
  }
  if (!cli.remaining().empty()) {
    error = "unknown option '" + cli.remaining().front() + "'";
    return false;
  }
  for (const auto& [name, option] : given) {
    if (option->count() > 0) options[name] = option->as<std::string>();
  }
  return true;
}

bool readCount(const std::string& text, unsigned long long max, unsigned long long& out) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  errno = 0;
  out = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0 && out <= max;
}

std::optional<Digits> puzzleArgument(const char* text, std::string& error) {
  std::string why;
  std::optional<Digits> p = parsePuzzle(text, &why);
  if (!p) {
    error = "bad puzzle: " + why;
  }
  return p;
}

int solveCommand(const char* text) {
  std::string error;
  std::optional<Digits> p = puzzleArgument(text, error);
  if (!p) {
    return usage(error);
  }
  Digits solution{};
  const int n = countSolutions(*p, 2, &solution);
  if (n == 1) {
    std::printf("solution: %s\n", formatPuzzle(solution).c_str());
  } else if (n > 1) {
    std::printf("one of the solutions: %s\n", formatPuzzle(solution).c_str());
  }
  std::printf("solutions: %s\n", n == 0 ? "0" : n == 1 ? "1" : "2 or more");
  return 0;
}

std::string stepText(const Step& s) {
  std::string what;
  for (const CellDigit& p : s.placements) {
    what += (what.empty() ? "" : ", ") + cellName(p.cell) + "=" + std::to_string(p.digit);
  }
  for (const CellDigit& e : s.eliminations) {
    what += (what.empty() ? "" : ", ") + cellName(e.cell) + "<>" + std::to_string(e.digit);
  }
  return what;
}

int rateCommand(const char* text) {
  std::string error;
  std::optional<Digits> p = puzzleArgument(text, error);
  if (!p) {
    return usage(error);
  }
  Grade g = grade(*p, true);
  if (!g.unique) {
    const int n = countSolutions(*p, 2);
    return failure(std::string("the puzzle has ") + (n == 0 ? "no solution" : "more than one solution") +
                   "; only a puzzle with exactly one is rated");
  }
  if (!g.solved) {
    return failure("the logical solver could not finish the puzzle");
  }
  std::printf("level: %d\nhardest technique: %s\nscore: %d\nclues: %d\n", g.level, nameOf(g.hardest), g.score,
              clueCount(*p));
  // The easy levels are played after the game's pre-fill, which can leave the hardest step out.
  if (const int left = cellsLeftByGame(g.level); left >= 0) {
    const Grade played = gradeAsPlayed(*p, g.solution, g.level);
    std::printf("as played (%d cells left to find): level %d, hardest technique: %s, score: %d\n",
                std::min(left, kCellCount - clueCount(*p)), played.level, nameOf(played.hardest), played.score);
  }
  std::printf("techniques used:\n");
  for (int t = 0; t < kTechniqueCount; ++t) {
    if (g.detail.uses[t] > 0) {
      std::printf("  %-30s %3d step%s\n", nameOf(static_cast<Technique>(t)), g.detail.uses[t],
                  g.detail.uses[t] == 1 ? "" : "s");
    }
  }
  std::printf("steps:\n");
  int number = 0;
  for (const Step& s : g.detail.steps) {
    std::printf("  %3d  %-28s %s", ++number, nameOf(s.technique), stepText(s).c_str());
    if (!s.detail.empty()) {
      std::printf("  [%s]", s.detail.c_str());
    }
    std::printf("\n");
  }
  std::printf("ranks (99 for a given, 1 for the first cell found):\n");
  for (int r = 0; r < 9; ++r) {
    std::printf(" ");
    for (int c = 0; c < 9; ++c) {
      std::printf(" %2d", g.detail.ranks[cellAt(r, c)]);
    }
    std::printf("\n");
  }
  return 0;
}

int median(std::vector<int> v) {
  if (v.empty()) {
    return 0;
  }
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string techniqueList(const std::map<int, int>& counts) {
  std::string list;
  for (auto [t, n] : counts) {
    list += (list.empty() ? "" : ", ") + std::string(nameOf(static_cast<Technique>(t))) + " " + std::to_string(n);
  }
  return list;
}

// Per level, the grids as stored; for the levels the game pre-fills, also the grids as played.
void printStats(const std::vector<CatalogueEntry>& grids) {
  std::printf("level  grids  median clues  median score  hardest techniques\n");
  for (int level = 0; level < kLevelCount; ++level) {
    std::vector<int> clues, scores, playedScores;
    std::map<int, int> hardest, playedHardest;
    const bool prefilled = cellsLeftByGame(level) >= 0;
    for (const CatalogueEntry& e : grids) {
      if (e.id.level == level) {
        clues.push_back(clueCount(e.puzzle));
        scores.push_back(e.score);
        ++hardest[static_cast<int>(e.hardest)];
        if (prefilled) {
          const Grade played = gradeAsPlayed(e.puzzle, e.solution, level);
          playedScores.push_back(played.score);
          ++playedHardest[static_cast<int>(played.hardest)];
        }
      }
    }
    std::printf("%5d  %5zu  %12d  %12d  %s\n", level, clues.size(), median(clues), median(scores),
                techniqueList(hardest).c_str());
    if (prefilled) {
      std::printf("       as played: %d cells to find, median score %d: %s\n", cellsLeftByGame(level),
                  median(playedScores), techniqueList(playedHardest).c_str());
    }
  }
}

int catalogueCommand(int argc, char** argv) {
  std::map<std::string, std::string> options;
  std::string error;
  if (!readOptions(argc, argv, 2, options, {"--out", "--jobs", "--seed"}, error)) {
    return usage(error);
  }
  if (options.count("--out") == 0) {
    return usage("catalogue needs --out DIR");
  }
  unsigned long long jobs = std::max(1u, std::thread::hardware_concurrency());
  unsigned long long seed = kDefaultSeed;
  if (options.count("--jobs") && (!readCount(options["--jobs"], 256, jobs) || jobs == 0)) {
    return usage("--jobs takes a number from 1 to 256");
  }
  if (options.count("--seed") && !readCount(options["--seed"], ~0ull, seed)) {
    return usage("--seed takes a whole number");
  }
  const std::string out = options["--out"];
  if (!platform::createFolders(out)) {
    return failure("cannot create " + out);
  }
  const auto start = std::chrono::steady_clock::now();
  int lastShown = -1;
  std::vector<CatalogueEntry> grids = makeCatalogue(seed, static_cast<int>(jobs), [&](const CatalogueProgress& p) {
    const int percent = p.done * 100 / std::max(1, p.total);
    if (percent != lastShown) {
      lastShown = percent;
      std::fprintf(stderr, "\r%d%% (%d of %d grids)", percent, p.done, p.total);
    }
  });
  std::fprintf(stderr, "\n");
  const CatalogueEntry tutorial = makeTutorial(seed);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string command = "wendrip-gridgen catalogue --out DIR --seed " + std::to_string(seed);
  if (!writePack(out, grids, tutorial, command, error)) {
    return failure(error);
  }
  printStats(grids);
  std::printf("%zu grids and the tutorial grid in %.1f s with %llu jobs\n", grids.size(), seconds, jobs);
  return 0;
}

std::optional<Pack> packOption(std::map<std::string, std::string>& options, std::string& error) {
  if (options.count("--pack") == 0) {
    error = "needs --pack DIR";
    return std::nullopt;
  }
  return readPack(options["--pack"], error);
}

int gridsCommand(int argc, char** argv) {
  std::map<std::string, std::string> options;
  std::string error;
  if (!readOptions(argc, argv, 2, options, {"--pack", "--out"}, error)) {
    return usage(error);
  }
  if (options.count("--out") == 0) {
    return usage("grids needs --out DIR");
  }
  std::optional<Pack> pack = packOption(options, error);
  if (!pack) {
    return failure(error);
  }
  std::vector<std::string> problems = findPackProblems(*pack);
  if (!problems.empty()) {
    return failure("the pack is not sound: " + problems.front());
  }
  if (!platform::createFolders(options["--out"])) {
    return failure("cannot create " + options["--out"]);
  }
  if (!writeGridFiles(*pack, options["--out"], error)) {
    return failure(error);
  }
  return 0;
}

int verifyCommand(int argc, char** argv, bool stats) {
  std::map<std::string, std::string> options;
  std::string error;
  if (!readOptions(argc, argv, 2, options, {"--pack"}, error)) {
    return usage(error);
  }
  std::optional<Pack> pack = packOption(options, error);
  if (!pack) {
    return failure(error);
  }
  if (stats) {
    printStats(pack->grids);
    return 0;
  }
  std::vector<std::string> problems = findPackProblems(*pack);
  for (const std::string& p : problems) {
    std::fprintf(stderr, "%s\n", p.c_str());
  }
  if (!problems.empty()) {
    return 1;
  }
  std::printf("%zu grids and the tutorial grid: sound\n", pack->grids.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return usage("no command");
  }
  const std::string command = argv[1];
  try {
    if ((command == "solve" || command == "rate") && argc != 3) {
      return usage(command + " takes one puzzle");
    }
    if (command == "solve") {
      return solveCommand(argv[2]);
    }
    if (command == "rate") {
      return rateCommand(argv[2]);
    }
    if (command == "catalogue") {
      return catalogueCommand(argc, argv);
    }
    if (command == "grids") {
      return gridsCommand(argc, argv);
    }
    if (command == "verify" || command == "stats") {
      return verifyCommand(argc, argv, command == "stats");
    }
  } catch (const std::exception& e) {
    return failure(e.what());
  }
  return usage("unknown command '" + command + "'");
}
