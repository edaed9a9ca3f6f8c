// The play screen as a player uses it, through the headless driver: open a
// grid, touch cells, press keys, undo, leave and come back.

#include <fstream>

#include "../board/sample_grids.h"
#include "app_fixture.h"
#include "board/grid_codec.h"
#include "board_json.h"
#include "platform/log.h"
#include "play/main_scene.h"
#include "play/play_scripts.h"

using nlohmann::json;
using testing_support::GameFixture;

namespace {

constexpr const char* kLevel0Grid = "000-00-00001.grid";
constexpr const char* kLevel4Grid = "000-04-00001.grid";

// Lets the board be built and revealed, however many frames that takes.
constexpr const char* kOpen = "until playing 600\n";

using testing_support::board;
using testing_support::cellAt;
using testing_support::cellCommand;
using testing_support::emptyCells;

std::string at(const json& c) { return std::to_string(c["x"].get<int>()) + " " + std::to_string(c["y"].get<int>()); }

// A cell to find, with a digit that is not its solution.
int wrongDigit(const json& c) { return c["solution"].get<int>() % 9 + 1; }

}  // namespace

TEST(PlayScreen, AFreshLevel0GridPlaysToItsLastDigit) {
  GameFixture game(GameFixture::Setup{"EN", kLevel0Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  // Keys pressed while the cell widgets are still being built do nothing.
  game.run("frames 6\n");
  ASSERT_EQ(game.one("scene")["scene"], "MainScene");
  ASSERT_FALSE(board(game)["boardCreated"]);
  game.run("press ButtonValue5\npress ButtonSupp5\npress ButtonUndo\n");
  EXPECT_TRUE(game.one("dump undo")["undo"]["UndoList"].empty());
  game.run(kOpen);
  json b = board(game);
  ASSERT_EQ(b["NameOfTheCurrentFile"], kLevel0Grid);
  EXPECT_FALSE(b["timerInPause"]);  // revealed: the timer runs
  auto todo = emptyCells(b);
  ASSERT_EQ(todo.size(), 25u);
  // The first empty cell, row by row, is selected.
  json firstInRows = todo.front();
  for (const auto& c : todo)
    if (c["y"] < firstInRows["y"] || (c["y"] == firstInRows["y"] && c["x"] < firstInRows["x"])) firstInRows = c;
  EXPECT_EQ(b["Selected"], json::array({firstInRows["x"], firstInRows["y"]}));
  for (const auto& c : todo) EXPECT_NE(c["rang"], 99);

  std::string script;
  for (const auto& c : todo)
    script += "cell " + at(c) + "\npress ButtonValue" + std::to_string(c["solution"].get<int>()) + "\nframes 2\n";
  int status = 0;
  game.run(script, &status);
  ASSERT_EQ(status, 0);
  json done = board(game);
  EXPECT_TRUE(emptyCells(done).empty());
  EXPECT_TRUE(done["timerInPause"]);
  for (const auto& c : done["cells"]) {
    if (c["type"] == 2) {
      EXPECT_TRUE(c["erreur"]) << at(c);  // every digit blinks
    }
  }
  // The timer is frozen and the label shows whole seconds.
  float stopped = done["timeElapsedSinceStartOfTheGrid"];
  game.run("frames 120\n");
  EXPECT_EQ(board(game)["timeElapsedSinceStartOfTheGrid"].get<float>(), stopped);
  std::string label = game.one("dump widget Chrono")["widget"]["text"];
  EXPECT_EQ(label, "0:00:0" + std::to_string(static_cast<int>(stopped)));
}

TEST(PlayScreen, DigitsPencilMarksAndTheEraserFollowTheRules) {
  GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  json b = board(game);
  auto todo = emptyCells(b);
  ASSERT_GE(todo.size(), 2u);
  json c = todo[0];
  std::string cell = "cell " + at(c) + "\n";
  int x = c["x"], y = c["y"];

  // Marks 2 and 5, then digit 5 over them: the digit shows, the marks stay under it.
  game.run(cell + "press ButtonSupp2\npress ButtonSupp5\npress ButtonValue5\nframes 1\n");
  json cc = cellAt(board(game), x, y);
  EXPECT_EQ(cc["value"], 5);
  EXPECT_EQ(cc["affichage"], 0);
  EXPECT_EQ(cc["suppositions"], 0x12);
  // First eraser press removes the digit and shows the marks; the second the marks.
  game.run("press ButtonEraser\nframes 1\n");
  cc = cellAt(board(game), x, y);
  EXPECT_EQ(cc["value"], 0);
  EXPECT_EQ(cc["affichage"], 1);
  EXPECT_EQ(cc["suppositions"], 0x12);
  game.run("press ButtonEraser\nframes 1\n");
  EXPECT_EQ(cellAt(board(game), x, y)["suppositions"], 0);
  // A third press on the empty cell leaves no undo step.
  auto steps = game.one("dump undo")["undo"]["UndoList"].size();
  game.run("press ButtonEraser\n");
  EXPECT_EQ(game.one("dump undo")["undo"]["UndoList"].size(), steps);

  // The marks are drawn: plain, or red where a placed digit contradicts them.
  json given;
  json now = board(game);
  for (const auto& k : now["cells"])
    if (k["rang"] == 99 && (k["x"] == x || k["y"] == y)) given = k;
  ASSERT_FALSE(given.is_null());
  int blocked = given["value"];
  int free = 0;
  for (int d = 1; d <= 9 && !free; ++d)
    if (!(cellAt(board(game), x, y)["suppositionsRED"].get<unsigned>() & (1u << (d - 1))) && d != blocked) free = d;
  game.run("press ButtonSupp" + std::to_string(blocked) + "\npress ButtonSupp" + std::to_string(free) + "\nframes 2\n");
  json marks = board(game);
  EXPECT_NE(cellAt(marks, x, y)["suppositionsRED"].get<unsigned>() & (1u << (blocked - 1)), 0u);
  MainScene* scene = MainScene::current(game.app->engine());
  ASSERT_NE(scene, nullptr);
  platform::Widget* group = scene->boardView.cell(x, y)->ValeurPossibles;
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->activeSelf());
  for (int d = 1; d <= 9; ++d) {
    std::string text = group->findChild("Value" + std::to_string(d))->text();
    std::string expectedText = d == blocked ? "<color=red>" + std::to_string(d) + "</Color>"
                               : d == free  ? std::to_string(d)
                                            : "";
    EXPECT_EQ(text, expectedText) << d;
  }

  // A given refuses every key and leaves no undo step.
  steps = game.one("dump undo")["undo"]["UndoList"].size();
  game.run("cell " + at(given) + "\npress ButtonValue1\npress ButtonSupp1\npress ButtonEraser\nframes 1\n");
  json g2 = cellAt(board(game), given["x"], given["y"]);
  EXPECT_EQ(g2["value"], given["value"]);
  EXPECT_EQ(g2["suppositions"], 0);
  EXPECT_EQ(game.one("dump undo")["undo"]["UndoList"].size(), steps);
  // Touching a given selects it.
  EXPECT_EQ(board(game)["Selected"], json::array({given["x"], given["y"]}));
}

TEST(PlayScreen, OneHundredAndOneEntriesThenAsManyUndos) {
  GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  json first = emptyCells(board(game))[0];
  json second = emptyCells(board(game))[1];
  // The first change is on one cell, the next hundred on another.
  std::string script = "cell " + at(first) + "\npress ButtonValue" + std::to_string(wrongDigit(first)) + "\n";
  script += "cell " + at(second) + "\n";
  for (int i = 0; i < 100; ++i) script += "press ButtonValue" + std::to_string(i % 9 + 1) + "\n";
  game.run(script);
  EXPECT_EQ(game.one("dump undo")["undo"]["UndoList"].size(), 100u);
  std::string undos;
  for (int i = 0; i < 101; ++i) undos += "press ButtonUndo\n";
  game.run(undos + "frames 1\n");
  json b = board(game);
  EXPECT_EQ(cellAt(b, second["x"], second["y"])["value"], 0);  // back to empty
  EXPECT_EQ(cellAt(b, second["x"], second["y"])["affichage"], 1);
  // The first change fell out of the bounded history and stays.
  EXPECT_EQ(cellAt(b, first["x"], first["y"])["value"], wrongDigit(first));
  EXPECT_TRUE(game.one("dump undo")["undo"]["UndoList"].empty());
  // Undo ends on the restored cell.
  EXPECT_EQ(b["Selected"], json::array({second["x"], second["y"]}));
  // The undo plate is dimmed with nothing left to undo.
  EXPECT_FLOAT_EQ(game.one("dump widget RawImageButtonUndo")["widget"]["opacity"].get<float>(), 0.5f);
}

TEST(PlayScreen, PausingSavesAndTheGridResumesWithDigitsMarksAndTimer) {
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("wendrip-resume-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  json expected;
  {
    GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    json c = emptyCells(board(game))[0];
    game.run("cell " + at(c) + "\npress ButtonValue" + std::to_string(wrongDigit(c)) + "\n" + "cell " +
             at(emptyCells(board(game))[1]) + "\npress ButtonSupp3\npress ButtonSupp8\nwait 2\napp pause\n");
    expected = board(game);
    ASSERT_TRUE(std::filesystem::exists(data / kLevel4Grid));
  }
  GameFixture again(GameFixture::Setup{"EN", kLevel4Grid, data});
  ASSERT_TRUE(again.started) << again.startError;
  // While the board is built the timer holds the saved time.
  again.run("frames 8\n");
  ASSERT_EQ(again.one("scene")["scene"], "MainScene");
  float saved = expected["timeElapsedSinceStartOfTheGrid"];
  EXPECT_FLOAT_EQ(board(again)["timeElapsedSinceStartOfTheGrid"].get<float>(), saved);
  // Revealed, the clock runs on from the saved time.
  again.run(std::string(kOpen) + "wait 1\n");
  json b = board(again);
  for (const auto& c : expected["cells"]) {
    json r = cellAt(b, c["x"], c["y"]);
    EXPECT_EQ(r["value"], c["value"]) << at(c);
    EXPECT_EQ(r["rang"], c["rang"]) << at(c);
    EXPECT_EQ(r["suppositions"], c["suppositions"]) << at(c);
  }
  EXPECT_GT(b["timeElapsedSinceStartOfTheGrid"].get<float>(), saved);
  EXPECT_EQ(b["BestTimeForTheGrid"], expected["BestTimeForTheGrid"]);
  // The wrong digit entered before leaving is not flagged (no duplicate needed), but the checks ran.
  std::filesystem::remove_all(data);
}

TEST(PlayScreen, AGridThatCannotBeOpenedSaysSoAndSavesNothing) {
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("wendrip-broken-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  {
    GameFixture game(GameFixture::Setup{"EN", "000-00-99999.grid", data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until messagebox 600\n");
    json box = game.one("dump messagebox")["messagebox"];
    ASSERT_TRUE(box.is_object());
    EXPECT_EQ(box["title"], game.app->text().text("^GRID_UNAVAILABLE_TITLE"));
    // Input meanwhile does nothing, and pausing writes no saved grid.
    game.run("app pause\napp resume\n");
    EXPECT_FALSE(std::filesystem::exists(data / "000-00-99999.grid"));
    game.run("answer ^CONTINUE\nuntil scene GridPicker 600\n");
    EXPECT_EQ(game.one("scene")["scene"], "GridPicker");
  }
  std::filesystem::remove_all(data);
}

// Bytes that are no grid are set aside, each time under a name of its own,
// and the grid opens fresh; a saved grid whose reading fails is left where it
// is and the grid is not opened, so a save that could not be read for a
// moment is still there the next time.
TEST(PlayScreen, OnlyASavedGridThatIsNotAGridIsSetAside) {
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("wendrip-aside-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  const std::filesystem::path saved = data / kLevel0Grid;
  auto aside = [&](const char* suffix) { return data / (std::string(kLevel0Grid) + ".unreadable" + suffix); };
  // A stream the reader takes whose record the game refuses is no grid either.
  BinaryGrid refused = savedGridSample();
  refused.laGrilleValeurs.at(0, 0) = 12;
  const platform::Bytes refusedBytes = encodeBinaryGrid(refused);
  const std::string contents[] = {"not a grid", "still not a grid",
                                  std::string(refusedBytes.begin(), refusedBytes.end())};
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.substr(0, 16));
    std::ofstream(saved, std::ios::binary) << content;
    platform::LogCapture log;
    GameFixture game(GameFixture::Setup{"EN", kLevel0Grid, data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    EXPECT_EQ(emptyCells(board(game)).size(), 25u);
    EXPECT_TRUE(log.contains("set aside as")) << log.text();
  }
  const char* suffixes[] = {"", "-2", "-3"};
  for (int i = 0; i < 3; ++i) {
    std::ifstream copy(aside(suffixes[i]), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), contents[i]) << suffixes[i];
  }

  // A file that is there and whose every read fails with an I/O error, whoever
  // runs the test: the process's own memory at address 0.
  std::filesystem::remove(saved);
  std::filesystem::create_symlink("/proc/self/mem", saved);
  {
    GameFixture game(GameFixture::Setup{"EN", kLevel0Grid, data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until messagebox 600\n");
    json box = game.one("dump messagebox")["messagebox"];
    ASSERT_TRUE(box.is_object());
    EXPECT_EQ(box["title"], game.app->text().text("^GRID_UNAVAILABLE_TITLE"));
    game.run("app pause\napp resume\napp quit\n");
  }
  EXPECT_TRUE(std::filesystem::is_symlink(saved)) << "the saved grid that could not be read was replaced";
  EXPECT_FALSE(std::filesystem::exists(aside("-4")));
  std::filesystem::remove_all(data);
}

// A folder where the saved grid belongs is set aside, its contents kept, so
// that the grid opens fresh and its progress is saved.
TEST(PlayScreen, AFolderInTheSavedGridsPlaceIsSetAsideAndTheGridSaves) {
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("wendrip-folder-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::filesystem::path saved = data / kLevel0Grid;
  std::filesystem::create_directories(saved);
  std::ofstream(saved / "kept.txt") << "kept";
  json target;
  {
    platform::LogCapture log;
    GameFixture game(GameFixture::Setup{"EN", kLevel0Grid, data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    target = emptyCells(board(game)).front();
    game.run(cellCommand(target) + "press ButtonValue" + std::to_string(target["solution"].get<int>()) +
             "\napp quit\n");
    EXPECT_TRUE(log.contains("set aside as")) << log.text();
    EXPECT_FALSE(log.contains("could not be saved")) << log.text();
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(saved));
  std::ifstream in(saved, std::ios::binary);
  platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  BinaryGrid grid;
  std::string error;
  ASSERT_TRUE(decodeBinaryGrid(bytes, grid, error)) << error;
  EXPECT_EQ(grid.laGrilleValeurs.at(target["x"].get<int>(), target["y"].get<int>()), target["solution"].get<int>());
  std::ifstream kept(data / (std::string(kLevel0Grid) + ".unreadable") / "kept.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  std::filesystem::remove_all(data);
}

// A saved grid larger than any record the game writes is set aside unread,
// even when its bytes would make a well-formed record, and the grid opens fresh.
TEST(PlayScreen, ASavedGridLargerThanAnyRecordIsSetAsideUnread) {
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("wendrip-huge-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::filesystem::path saved = data / kLevel0Grid;
  {
    GameFixture game(GameFixture::Setup{"EN", kLevel0Grid, data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    json target = emptyCells(board(game)).front();
    game.run(cellCommand(target) + "press ButtonValue" + std::to_string(target["solution"].get<int>()) +
             "\napp quit\n");
  }
  // The game's own save of one digit, with its arrays made deep enough to pass the bound.
  std::ifstream in(saved, std::ios::binary);
  platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  BinaryGrid grid;
  std::string error;
  ASSERT_TRUE(decodeBinaryGrid(bytes, grid, error)) << error;
  const platform::Bytes huge = encodeBinaryGrid(deepened(grid, 7000));
  ASSERT_GT(huge.size(), kMaxGridRecordBytes);
  std::ofstream(saved, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(huge.data()), static_cast<std::streamsize>(huge.size()));
  {
    platform::LogCapture log;
    GameFixture game(GameFixture::Setup{"EN", kLevel0Grid, data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    EXPECT_EQ(emptyCells(board(game)).size(), 25u);
    EXPECT_TRUE(log.contains(std::to_string(huge.size()) + " bytes are more than a grid record can be")) << log.text();
    EXPECT_TRUE(log.contains("set aside as")) << log.text();
  }
  std::ifstream aside(data / (std::string(kLevel0Grid) + ".unreadable"), std::ios::binary);
  EXPECT_EQ(platform::Bytes((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>()), huge);
  std::filesystem::remove_all(data);
}

TEST(PlayScreen, HoldingACellReportsOnceAfterTwoSeconds) {
  GameFixture game(GameFixture::Setup{"EN", kLevel4Grid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  json c = emptyCells(board(game))[1];
  auto* scene = MainScene::current(game.app->engine());
  ASSERT_NE(scene, nullptr);
  platform::Widget* w = scene->boardView.cell(c["x"], c["y"])->ObjectCase;
  ASSERT_NE(w, nullptr);
  game.run("down " + w->name() + "\n");
  auto* touch = w->script<ScriptCase>();
  ASSERT_NE(touch, nullptr);
  EXPECT_TRUE(touch->pressed);
  EXPECT_EQ(board(game)["Selected"], json::array({c["x"], c["y"]}));  // selected on press
  game.run("frames 120\n");                                           // exactly 2.0 s: no hold yet
  EXPECT_TRUE(touch->pressed);
  EXPECT_EQ(scene->screen.holdCount, 0);
  game.run("frames 1\n");
  EXPECT_FALSE(touch->pressed);
  EXPECT_FLOAT_EQ(touch->timePressed, 0.0f);
  // The controller heard the hold, once, for that cell.
  EXPECT_EQ(scene->screen.holdCount, 1);
  EXPECT_EQ(scene->screen.lastHeldCell, (CoupleCase{c["x"], c["y"]}));
  game.run("frames 180\nup " + w->name() + "\n");
  EXPECT_EQ(scene->screen.holdCount, 1);
}
