// The wendrip-gridgen command: its answers, and a clear message with exit status 1 for bad
// input.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Outcome run(const std::string& arguments) {
  const std::string base =
      (std::filesystem::temp_directory_path() / ("gridgen-command-" + std::to_string(::getpid()))).string();
  const std::string command = std::string(WENDRIP_GRIDGEN_TOOL) + " " + arguments + " >" + base + ".out 2>" + base +
                              ".err";
  Outcome r;
  const int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(base + ".out");
  r.err = slurp(base + ".err");
  std::remove((base + ".out").c_str());
  std::remove((base + ".err").c_str());
  return r;
}

constexpr const char* kPointing = "......8.41.967......854....7.615.....5.4.3...42..9..........925.15.....79........";

}  // namespace

TEST(Command, SolvesAndCountsSolutions) {
  struct Case {
    const char* puzzle;
    const char* says;
  };
  const Case cases[] = {
      {kPointing, "solutions: 1"},
      {"000000000000000000000000000000000000000000000000000000000000000000000000000000000", "solutions: 2 or more"},
      {"11...............................................................................", "solutions: 0"},
  };
  for (const Case& c : cases) {
    Outcome r = run(std::string("solve ") + c.puzzle);
    EXPECT_EQ(r.status, 0) << c.puzzle << r.err;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  Outcome r = run(std::string("solve ") + kPointing);
  EXPECT_NE(r.out.find("solution: 567239814149678253238541679796152438851463792423897561384716925615924387972385146"),
            std::string::npos)
      << r.out;
}

TEST(Command, RatesAPuzzleWithItsStepsAndRanks) {
  Outcome r = run(std::string("rate ") + kPointing);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* part : {"level: 2", "hardest technique: pointing", "score: ", "steps:", "ranks",
                           "as played (40 cells left to find): level "}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  }
  // A level the game plays as delivered has no grade as played.
  r = run("rate ....4..7.79....83....9.......8...5.....36....6..8.2....7.....8..32..4.1.5.4.2...6");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("as played"), std::string::npos) << r.out;
}

TEST(Command, StatsShowTheEasyLevelsAsStoredAndAsPlayed) {
  Outcome r = run(std::string("stats --pack ") + WENDRIP_SOURCE_DIR + "/tools/gridgen/pack");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* part : {"as played: 25 cells to find", "as played: 30 cells to find", "as played: 40 cells to find",
                           "as played: 45 cells to find"}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("as played: -1"), std::string::npos) << r.out;
  // Every level 2 grid still needs locked candidates once pre-filled, none only singles.
  const std::size_t level2 = r.out.find("as played: 40 cells to find");
  const std::string line = r.out.substr(level2, r.out.find('\n', level2) - level2);
  EXPECT_EQ(line.find("single"), std::string::npos) << line;
}

TEST(Command, ALaterOptionOfTheSameNameWins) {
  Outcome r = run(std::string("verify --pack /nonexistent-pack --pack ") + WENDRIP_SOURCE_DIR + "/tools/gridgen/pack");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("sound"), std::string::npos) << r.out;
}

TEST(Command, BadInputGetsAMessageAndStatusOne) {
  struct Case {
    std::string arguments;
    const char* says;
  };
  const Case cases[] = {
      {"", "no command"},
      {"shuffle", "unknown command"},
      {"solve", "one puzzle"},
      {"solve 123", "81 characters"},
      {std::string("solve ") + std::string(80, '.') + "x", "'x'"},
      {"rate .................................................................................",
       "more than one solution"},
      {"catalogue --jobs 2", "needs --out"},
      {"catalogue --out /tmp --jobs zero", "--jobs"},
      {"catalogue --out /tmp --colour red", "unknown option"},
      {"grids --pack /nonexistent-pack --out /tmp/x", "no such file"},
      {"verify", "needs --pack"},
      {"verify --pack", "option --pack needs a value"},
      {"grids --pack /nonexistent-pack --out /tmp/x extra", "unknown option 'extra'"},
  };
  for (const Case& c : cases) {
    Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, 1) << c.arguments;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.arguments << ": " << r.err;
  }
}
