// The wendrip-grid command, run for real on files in a fresh folder: its answers, and for bad
// input a message naming the file, exit status 1 and no output file, new or half-written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "../board/sample_grids.h"
#include "../platform/temp_folder.h"
#include "board/grid_codec.h"
#include "board/grid_json.h"

namespace {

using testing_support::TempFolder;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class GridCommand : public ::testing::Test {
 protected:
  TempFolder folder;

  // Runs the tool with `arguments`, each passed as one word.
  Outcome run(const std::vector<std::string>& arguments) {
    std::string command = WENDRIP_GRID_TOOL;
    for (const std::string& a : arguments) command += " '" + a + "'";
    const std::string out = folder / "stdout.txt", err = folder / "stderr.txt";
    command += " >" + out + " 2>" + err;
    Outcome r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = TempFolder::readText(out);
    r.err = TempFolder::readText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
  }

  std::string writeGrid(const std::string& name, const BinaryGrid& grid) {
    const std::vector<std::uint8_t> bytes = encodeBinaryGrid(grid);
    const std::string path = folder / name;
    TempFolder::writeText(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(GridCommand, DecodeWritesJsonThatEncodesBackToTheSameBytes) {
  struct Case {
    const char* name;
    BinaryGrid grid;
    int extent;
  };
  const Case cases[] = {{"file.grid", gridFileSample(), 9}, {"saved.grid", savedGridSample(), 10}};
  for (const Case& c : cases) {
    const std::string grid = writeGrid(c.name, c.grid);
    Outcome decoded = run({"decode", grid});
    ASSERT_EQ(decoded.status, 0) << c.name << ": " << decoded.err;
    EXPECT_EQ(decoded.err, "");
    const nlohmann::json j = nlohmann::json::parse(decoded.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << decoded.out;
    EXPECT_EQ(j["sizeX"], 9);
    EXPECT_EQ(j["level"], c.grid.level);
    EXPECT_EQ(j["laGrilleRang"]["extents"], nlohmann::json({c.extent, c.extent}));
    EXPECT_EQ(j["laGrilleRang"]["items"][1][2], c.grid.laGrilleRang.at(1, 2)) << "arrays are indexed [x][y]";

    const std::string json = folder / "grid.json", again = folder / "again.grid";
    TempFolder::writeText(json, decoded.out);
    Outcome encoded = run({"encode", json, again});
    ASSERT_EQ(encoded.status, 0) << c.name << ": " << encoded.err;
    EXPECT_EQ(encoded.out, "");
    EXPECT_EQ(TempFolder::readText(again), TempFolder::readText(grid)) << c.name;
  }
}

// Arrays of two billion columns of nothing: a 450-byte stream, a few hundred bytes of JSON.
TEST_F(GridCommand, DecodeOfArraysWithoutItemsStaysSmallAndEncodesBack) {
  BinaryGrid g;
  g.laGrilleValeurs.resize(2147483647, 0);
  g.laGrilleSuppositions.resize(0, 2147483647);
  const std::string grid = writeGrid("no-items.grid", g), json = folder / "no-items.json",
                    again = folder / "again.grid";
  Outcome decoded = run({"decode", grid});
  ASSERT_EQ(decoded.status, 0) << decoded.err;
  EXPECT_LT(decoded.out.size(), 1000u);
  TempFolder::writeText(json, decoded.out);
  Outcome encoded = run({"encode", json, again});
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  EXPECT_EQ(TempFolder::readText(again), TempFolder::readText(grid));
}

TEST_F(GridCommand, CheckSaysOkForASoundGridAndNamesEveryProblemOtherwise) {
  const std::string sound = writeGrid("sound.grid", gridFileSample());
  Outcome ok = run({"check", sound});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, sound + ": ok\n");

  BinaryGrid broken = gridFileSample();
  broken.laGrilleValeurs.at(0, 0) = std::uint8_t(broken.laGrilleSolution.at(0, 0) % 9 + 1);  // a given gone wrong
  broken.laGrilleRang.at(1, 0) = broken.laGrilleRang.at(2, 0);                               // two cells, one rank
  const std::string bad = writeGrid("broken.grid", broken);
  Outcome r = run({"check", bad});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(bad + ": cell [0, 0]: placed digit"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(bad + ": cell [1, 0] and cell [2, 0] to find share rank"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << "one line per problem, no ok: " << r.out;
}

TEST_F(GridCommand, BadArgumentsGetTheUsageAndStatusOne) {
  const std::string grid = writeGrid("a.grid", gridFileSample());
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"decode"},
      {"decode", grid, grid},
      {"encode", grid},
      {"encode", grid, grid, grid},
      {"check"},
      {"check", grid, grid},
      {"frobnicate", grid},
      {"--help"},
  };
  for (const auto& arguments : cases) {
    Outcome r = run(arguments);
    const std::string shown = arguments.empty() ? "(none)" : arguments[0] + " …" + std::to_string(arguments.size());
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_NE(r.err.find("usage: wendrip-grid decode FILE"), std::string::npos) << shown << ": " << r.err;
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"a.grid"}));
}

TEST_F(GridCommand, AMissingOrMalformedInputIsNamedAndWritesNothing) {
  const std::vector<std::uint8_t> sound = encodeBinaryGrid(gridFileSample());
  const std::string truncated(sound.begin(), sound.begin() + long(sound.size() / 2));
  nlohmann::ordered_json json =
      nlohmann::ordered_json::parse(run({"decode", writeGrid("s.grid", gridFileSample())}).out);
  std::filesystem::remove(folder / "s.grid");
  nlohmann::ordered_json noLevel = json, digitTooLarge = json;
  noLevel.erase("level");
  digitTooLarge["laGrilleValeurs"]["items"][4][5] = 300;

  enum class Input { Missing, Text, TooLarge, PastARecord };
  struct Case {
    const char* command;
    Input input;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"decode", Input::Missing, "", "no such file"},
      {"decode", Input::Text, "not a grid at all", "not a grid"},
      {"check", Input::Missing, "", "no such file"},
      {"check", Input::Text, truncated, "not a grid"},
      {"check", Input::TooLarge, "", "too large for a grid file"},
      {"decode", Input::PastARecord, "", "too large for a grid file"},
      {"encode", Input::Missing, "", "no such file"},
      {"encode", Input::Text, "{\"sizeX\": 9,", "not valid JSON"},
      {"encode", Input::Text, "[1, 2, 3]", "not a JSON object"},
      {"encode", Input::Text, "{\"sizeX\": " + std::string(9, '[') + std::string(9, ']') + "}",
       "nested more than 8 deep"},
      {"encode", Input::Text, std::string(1000000, '['), "nested more than 8 deep"},
      {"encode", Input::Text, "{\"sizeX\": \"\\\"" + std::string(9, '[') + "\"}", "member \"sizeY\" is missing"},
      {"encode", Input::Text, noLevel.dump(), "member \"level\" is missing"},
      {"encode", Input::Text, digitTooLarge.dump(), "laGrilleValeurs[4][5]"},
      {"encode", Input::TooLarge, "", "too large for a grid file"},
  };
  const std::string input = folder / "input", kept = folder / "kept.grid", fresh = folder / "fresh.grid";
  const std::string old = "the grid that was there";
  for (const Case& c : cases) {
    if (c.input == Input::Text) TempFolder::writeText(input, c.text);
    if (c.input == Input::TooLarge) {
      TempFolder::writeText(input, "");
      std::filesystem::resize_file(input, std::uintmax_t{17} << 20);  // sparse: past the budget, not on disk
    }
    if (c.input == Input::PastARecord) {
      // A record's own bytes, then more than any record can hold.
      TempFolder::writeText(input, std::string(sound.begin(), sound.end()));
      std::filesystem::resize_file(input, kMaxGridRecordBytes + 1);
    }
    TempFolder::writeText(kept, old);
    const bool encode = c.command == std::string("encode");
    const std::string shown = std::string(c.command) + " of " + c.text.substr(0, 40) + " (" + c.says + ")";
    for (const std::string& out : {kept, fresh}) {
      Outcome r = encode ? run({c.command, input, out}) : run({c.command, input});
      EXPECT_EQ(r.status, 1) << shown;
      EXPECT_EQ(r.out, "") << shown;
      EXPECT_NE(r.err.find("wendrip-grid: " + input + ": "), std::string::npos) << shown << ": " << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << ": " << r.err;
      if (!encode) break;
    }
    EXPECT_EQ(TempFolder::readText(kept), old) << shown;
    const std::vector<std::string> left = c.input == Input::Missing ? std::vector<std::string>{"kept.grid"}
                                                                    : std::vector<std::string>{"input", "kept.grid"};
    EXPECT_EQ(names(), left) << shown << ": nothing new, no temporary file";
    std::filesystem::remove(input);
  }
}

// A record the reader would refuse is not written: encode gives the very reason
// check gives for the stream of that record, exits 1 and leaves no file.
TEST_F(GridCommand, EncodeRefusesWhatTheReaderRefusesWithTheReasonCheckGives) {
  struct Case {
    const char* name;
    std::function<void(BinaryGrid&)> spoil;
    const char* says;
  };
  const Case cases[] = {
      {"negative width", [](BinaryGrid& g) { g.sizeX = -1; }, "is negative"},
      {"negative height", [](BinaryGrid& g) { g.sizeY = -9; }, "is negative"},
      {"grid wider than its arrays", [](BinaryGrid& g) { g.sizeX = 10; }, "smaller than the grid's"},
      {"one array too short", [](BinaryGrid& g) { g.laGrilleSolution.resize(9, 8); }, "smaller than the grid's"},
      {"an empty array", [](BinaryGrid& g) { g.laGrilleSuppositions.resize(2147483647, 0); },
       "smaller than the grid's"},
  };
  const std::string json = folder / "bad.json", stream = folder / "bad.grid", out = folder / "out.grid";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BinaryGrid g = gridFileSample();
    c.spoil(g);
    TempFolder::writeText(json, gridToJson(g).dump());
    const std::vector<std::uint8_t> bytes = encodeBinaryGrid(g);
    TempFolder::writeText(stream, std::string(bytes.begin(), bytes.end()));

    Outcome checked = run({"check", stream});
    ASSERT_EQ(checked.status, 1);
    const std::string prefix = "wendrip-grid: " + stream + ": not a grid: ";
    ASSERT_EQ(checked.err.rfind(prefix, 0), 0u) << checked.err;
    const std::string reason = checked.err.substr(prefix.size());
    EXPECT_NE(reason.find(c.says), std::string::npos) << reason;

    Outcome encoded = run({"encode", json, out});
    ASSERT_EQ(encoded.status, 1) << "written: " << encoded.err;
    EXPECT_EQ(encoded.out, "");
    EXPECT_EQ(encoded.err, "wendrip-grid: " + json + ": not a grid: " + reason);
    EXPECT_EQ(names(), (std::vector<std::string>{"bad.grid", "bad.json"})) << "nothing written";
  }
}

TEST_F(GridCommand, AnOutputThatCannotBeWrittenIsNamedAndLeavesNothing) {
  const std::string json = folder / "grid.json";
  TempFolder::writeText(json, run({"decode", writeGrid("a.grid", gridFileSample())}).out);
  const std::string out = folder / "no-such-folder/out.grid";
  Outcome r = run({"encode", json, out});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("wendrip-grid: " + out + ": cannot be written"), std::string::npos) << r.err;
  EXPECT_EQ(names(), (std::vector<std::string>{"a.grid", "grid.json"}));
}

}  // namespace
