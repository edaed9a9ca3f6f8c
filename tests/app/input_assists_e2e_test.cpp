// The assists that change how digits go in, played through the headless
// driver as a player plays them: AutoMarks (the Fill marks button, and placed
// digits clearing the marks of the cells they block) and DigitFirst (a long
// press locks a key of the keypad, then each touched cell takes it), each
// switched by its preference key as the settings would, and the undo history
// they leave checked step by step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "board_json.h"
#include "platform/engine.h"
#include "platform/widget.h"
#include "play/main_scene.h"
#include "progress/play_options.h"

using nlohmann::json;
using testing_support::board;
using testing_support::cellAt;
using testing_support::cellCommand;
using testing_support::emptyCells;
using testing_support::GameFixture;
using testing_support::undoSteps;

namespace {

constexpr const char* kGrid = "000-04-00001.grid";
constexpr const char* kOpen = "until playing 600\n";
// A press held past the keys' long press (half a second).
constexpr const char* kHold = "wait 0.6\n";

void setOption(GameFixture& game, OptionId id, bool on) {
  storeOption(game.app->prefs(), id, on ? 1 : 0);
  game.app->engine().announceOptionsChanged();
}

std::uint32_t bit(int digit) { return 1u << (digit - 1); }

int at(const json& c, const char* axis) { return c[axis].get<int>(); }

bool sharesAUnit(const json& a, const json& b) {
  const int ax = at(a, "x"), ay = at(a, "y"), bx = at(b, "x"), by = at(b, "y");
  return ax == bx || ay == by || (ax / 3 == bx / 3 && ay / 3 == by / 3);
}

// The digits no other cell of the row, the column or the block holds, from
// the dumped board.
std::uint32_t candidatesOf(const json& b, const json& cell) {
  std::uint32_t taken = 0;
  for (const auto& c : b["cells"]) {
    if (at(c, "x") > 8 || at(c, "y") > 8 || (c["x"] == cell["x"] && c["y"] == cell["y"])) continue;
    const int v = c["value"];
    if (sharesAUnit(c, cell) && v >= 1 && v <= 9) taken |= bit(v);
  }
  return 0x1FF & ~taken;
}

// What a player sees of the board, cell by cell: digit, pencil marks, and
// whether the marks show.
json playerView(const json& b) {
  json view = json::array();
  for (const auto& c : b["cells"]) view.push_back({c["x"], c["y"], c["value"], c["suppositions"], c["affichage"]});
  return view;
}

json undoList(GameFixture& game) { return game.one("dump undo")["undo"]["UndoList"]; }

json couple(const json& c) { return json::array({c["x"], c["y"]}); }

bool shown(GameFixture& game, const std::string& name) {
  platform::Widget* w = game.app->engine().find(name);
  return w && w->activeInHierarchy() && !w->destroyPending();
}

std::string keyColour(GameFixture& game, const std::string& key) {
  return game.one("dump widget " + key)["widget"]["color"];
}

int status(GameFixture& game, const std::string& script) {
  int s = 0;
  game.run(script, &s);
  return s;
}

// The first empty cell that shares no row, column or block with any of `others`.
json apartFrom(const json& b, const std::vector<json>& others) {
  for (const auto& c : emptyCells(b)) {
    bool apart = true;
    for (const auto& o : others) apart = apart && !sharesAUnit(c, o);
    if (apart) return c;
  }
  return {};
}

}  // namespace

TEST(PlayScreenAutoMarks, TheFillButtonShowsOnlyWithTheOptionAndFillsEveryCellsCandidatesInOneStep) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  // Off, as the game ships: no such button, and the row keeps its five.
  EXPECT_FALSE(shown(game, "ButtonFillMarks"));
  EXPECT_NE(status(game, "press ButtonFillMarks\n"), 0);

  // A mark pencilled, a digit placed: one step each.
  const auto todo = emptyCells(board(game));
  ASSERT_GE(todo.size(), 3u);
  game.run(cellCommand(todo[0]) + "press ButtonSupp1\npress ButtonSupp2\n" + cellCommand(todo[1]) +
           "press ButtonValue" + std::to_string(todo[1]["solution"].get<int>()) + "\n");
  ASSERT_EQ(undoSteps(game), 3u);

  setOption(game, OptionId::AutoMarks, true);
  game.run("frames 1\n");
  ASSERT_TRUE(shown(game, "ButtonFillMarks"));
  const json before = board(game);
  const json historyBefore = undoList(game);

  game.run("press ButtonFillMarks\nframes 1\n");
  const json after = board(game);
  // Every empty cell holds its candidates and shows them; the rest is as it was.
  std::vector<json> changed;
  for (const auto& c : after["cells"]) {
    const json was = cellAt(before, c["x"], c["y"]);
    if (c["type"] != 2 || c["value"] != 0) {
      EXPECT_EQ(c["suppositions"], was["suppositions"]) << c["x"] << " " << c["y"];
      continue;
    }
    EXPECT_EQ(c["suppositions"].get<std::uint32_t>(), candidatesOf(after, c)) << c["x"] << " " << c["y"];
    EXPECT_EQ(c["affichage"], 1);
    EXPECT_EQ(c["suppositions"].get<std::uint32_t>() & c["suppositionsRED"].get<std::uint32_t>(), 0u);  // none red
    if (c["suppositions"] != was["suppositions"]) changed.push_back(c);
  }
  ASSERT_GT(changed.size(), 10u);
  // One step more, holding each changed cell as it was, in the same order.
  const json history = undoList(game);
  ASSERT_EQ(history.size(), historyBefore.size() + 1);
  const json step = history.back();
  ASSERT_EQ(step.size(), changed.size());
  for (std::size_t i = 0; i < changed.size(); ++i) {
    EXPECT_EQ(step[i]["posX"], changed[i]["x"]);
    EXPECT_EQ(step[i]["posY"], changed[i]["y"]);
    EXPECT_EQ(step[i]["suppositions"], cellAt(before, changed[i]["x"], changed[i]["y"])["suppositions"]);
    EXPECT_EQ(step[i]["valeur"], 0);
  }

  // A second fill finds nothing to change: no step.
  game.run("press ButtonFillMarks\nframes 1\n");
  EXPECT_EQ(undoList(game).size(), history.size());

  // One undo takes the whole fill back: the board and the history as before it.
  game.run("press ButtonUndo\nframes 1\n");
  EXPECT_EQ(playerView(board(game)), playerView(before));
  EXPECT_EQ(undoList(game), historyBefore);
  // and the undo before it is the digit's, untouched by the fill.
  game.run("press ButtonUndo\nframes 1\n");
  EXPECT_EQ(cellAt(board(game), todo[1]["x"], todo[1]["y"])["value"], 0);
  EXPECT_EQ(undoList(game).size(), historyBefore.size() - 1);

  // Off again: the button goes and the row closes ranks; its operation,
  // should anything still ask for it, fills nothing.
  setOption(game, OptionId::AutoMarks, false);
  game.run("frames 1\n");
  EXPECT_FALSE(shown(game, "ButtonFillMarks"));
  EXPECT_NE(status(game, "press ButtonFillMarks\n"), 0);
  const std::size_t steps = undoSteps(game);
  game.app->engine().sendUpwards(*game.app->engine().screenRoot(), "AppuisBoutonFillMarks");
  EXPECT_EQ(undoSteps(game), steps);
}

TEST(PlayScreenAutoMarks, TheOptionIsReadWhenThePlayScreenIsBuilt) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  storeOption(game.app->prefs(), OptionId::AutoMarks, 1);  // before the screen comes
  game.run(kOpen);
  EXPECT_TRUE(shown(game, "ButtonFillMarks"));
  // The command row's six keys side by side, none over another.
  std::vector<platform::Rect> keys;
  for (const char* name : {"ButtonUndo", "ButtonEraser", "ButtonFillMarks", "ButtonHelp", "ButtonReset", "ButtonQuit"})
    keys.push_back(game.app->engine().find(name)->worldRect());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    EXPECT_GE(keys[i].x, keys[i - 1].x + keys[i - 1].w) << i;
    EXPECT_NEAR(keys[i].w, keys[0].w, 0.01f) << i;
  }
}

TEST(PlayScreenAutoMarks, APlacedDigitClearsItsMarkFromTheCellsItBlocksInTheDigitsOwnStep) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "with AutoMarks" : "without");
    GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    setOption(game, OptionId::AutoMarks, on);
    const json b = board(game);
    // A cell and a digit it may take without a duplicate: its solution.
    const json target = emptyCells(b)[0];
    const int digit = target["solution"];
    // Cells that share a unit with it and one apart, each pencilled with that
    // digit and another.
    std::vector<json> blocked;
    for (const auto& c : emptyCells(b))
      if (c != target && sharesAUnit(c, target) && blocked.size() < 3) blocked.push_back(c);
    ASSERT_EQ(blocked.size(), 3u);
    const json apart = apartFrom(b, {target});
    ASSERT_FALSE(apart.is_null());
    const int other = digit % 9 + 1;
    std::string pencil;
    for (const json& c : {blocked[0], blocked[1], blocked[2], apart})
      pencil += cellCommand(c) + "press ButtonSupp" + std::to_string(digit) + "\npress ButtonSupp" +
                std::to_string(other) + "\n";
    game.run(pencil);
    const json before = board(game);
    const std::size_t steps = undoSteps(game);

    game.run(cellCommand(target) + "press ButtonValue" + std::to_string(digit) + "\nframes 1\n");
    const json after = board(game);
    EXPECT_EQ(cellAt(after, target["x"], target["y"])["value"], digit);
    const std::uint32_t both = bit(digit) | bit(other);
    for (const json& c : blocked)
      EXPECT_EQ(cellAt(after, c["x"], c["y"])["suppositions"].get<std::uint32_t>(), on ? bit(other) : both);
    EXPECT_EQ(cellAt(after, apart["x"], apart["y"])["suppositions"].get<std::uint32_t>(), both);
    // One step: the blocked cells as they were, then the digit's cell.
    const json history = undoList(game);
    ASSERT_EQ(history.size(), steps + 1);
    const json step = history.back();
    ASSERT_EQ(step.size(), on ? 4u : 1u);
    EXPECT_EQ((json{step.back()["posX"], step.back()["posY"]}), couple(target));
    for (std::size_t i = 0; i + 1 < step.size(); ++i) {
      EXPECT_EQ(step[i]["suppositions"].get<std::uint32_t>(), both);
    }

    // The selection moves away; undo puts the marks back and the selection on
    // the digit's cell.
    game.run(cellCommand(apart) + "press ButtonUndo\nframes 1\n");
    const json undone = board(game);
    EXPECT_EQ(playerView(undone), playerView(before));
    EXPECT_EQ(undone["Selected"], couple(target));
    EXPECT_EQ(undoSteps(game), steps);
  }
}

TEST(PlayScreenAutoMarks, ADigitThatMakesADuplicateLeavesTheMarksForThePlayerToSee) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  setOption(game, OptionId::AutoMarks, true);
  const json b = board(game);
  // A given's digit, placed again in an empty cell of its row.
  json given, target;
  for (const auto& c : b["cells"])
    if (c["rang"] == 99 && given.is_null())
      for (const auto& e : emptyCells(b))
        if (e["y"] == c["y"] && target.is_null()) {
          given = c;
          target = e;
        }
  ASSERT_FALSE(target.is_null());
  const int digit = given["value"];
  json marked;
  for (const auto& e : emptyCells(b))
    if (e != target && e["x"] == target["x"] && marked.is_null()) marked = e;
  ASSERT_FALSE(marked.is_null());
  game.run(cellCommand(marked) + "press ButtonSupp" + std::to_string(digit) + "\n");
  const std::size_t steps = undoSteps(game);
  game.run(cellCommand(target) + "press ButtonValue" + std::to_string(digit) + "\nframes 1\n");
  const json after = board(game);
  EXPECT_TRUE(cellAt(after, target["x"], target["y"])["erreur"]);
  EXPECT_EQ(cellAt(after, marked["x"], marked["y"])["suppositions"].get<std::uint32_t>(), bit(digit));
  EXPECT_EQ(undoSteps(game), steps + 1);
  EXPECT_EQ(undoList(game).back().size(), 1u);
}

TEST(PlayScreenDigitFirst, ALongPressLocksADigitAndEachTouchedCellTakesItAsItsOwnStep) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  setOption(game, OptionId::DigitFirst, true);
  const std::string plate = keyColour(game, "Chiffre5");
  const json selected = board(game)["Selected"];

  // The long press locks the key, draws it locked, and enters nothing.
  game.run("down Chiffre5\n" + std::string(kHold) + "up Chiffre5\nframes 1\n");
  json b = board(game);
  EXPECT_EQ(b["lockedKey"], (json{{"row", "digits"}, {"digit", 5}}));
  EXPECT_EQ(undoSteps(game), 0u);
  EXPECT_EQ(b["Selected"], selected);
  EXPECT_NE(keyColour(game, "Chiffre5"), plate);
  EXPECT_EQ(keyColour(game, "Chiffre5"), "#3B6FE0FF");

  // Three touched cells take the 5, one step each, the selection with them.
  std::vector<json> cells = {emptyCells(b)[0], emptyCells(b)[5], emptyCells(b)[9]};
  json given;
  for (const auto& c : b["cells"])
    if (c["rang"] == 99 && given.is_null()) given = c;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    game.run(cellCommand(cells[i]) + "frames 1\n");
    b = board(game);
    EXPECT_EQ(cellAt(b, cells[i]["x"], cells[i]["y"])["value"], 5) << i;
    EXPECT_EQ(b["Selected"], couple(cells[i]));
    const json history = undoList(game);
    ASSERT_EQ(history.size(), i + 1);
    EXPECT_EQ(history.back(),
              (json::array({{{"posX", cells[i]["x"]}, {"posY", cells[i]["y"]}, {"suppositions", 0}, {"valeur", 0}}})));
  }
  // Each 5 is judged as a typed one: where it repeats another 5 both are flagged.
  for (const auto& c : cells) {
    bool repeats = false;
    for (const auto& o : b["cells"])
      if (o["value"] == 5 && o != cellAt(b, c["x"], c["y"]) && at(o, "x") < 9 && at(o, "y") < 9 && sharesAUnit(o, c))
        repeats = true;
    EXPECT_EQ(cellAt(b, c["x"], c["y"])["erreur"].get<bool>(), repeats) << c["x"] << " " << c["y"];
  }
  // A given refuses and leaves no step.
  game.run(cellCommand(given) + "frames 1\n");
  EXPECT_EQ(cellAt(board(game), given["x"], given["y"])["value"], given["value"]);
  EXPECT_EQ(undoSteps(game), 3u);
  // Undo takes the last one back, and the lock stays.
  game.run("press ButtonUndo\nframes 1\n");
  b = board(game);
  EXPECT_EQ(cellAt(b, cells[2]["x"], cells[2]["y"])["value"], 0);
  EXPECT_EQ(b["lockedKey"]["digit"], 5);
  EXPECT_EQ(undoSteps(game), 2u);

  // The keyboard's digits still go into the selected cell.
  const json typed = emptyCells(b)[1];
  game.run(cellCommand(typed) + "frames 1\n");  // takes the 5
  game.run("key 7\nframes 1\n");
  EXPECT_EQ(cellAt(board(game), typed["x"], typed["y"])["value"], 7);
  EXPECT_EQ(board(game)["lockedKey"]["digit"], 5);

  // A short press on the locked key lets it go; the key looks as it did.
  const std::size_t steps = undoSteps(game);
  game.run("press Chiffre5\nframes 1\n");
  EXPECT_TRUE(board(game)["lockedKey"].is_null());
  EXPECT_EQ(keyColour(game, "Chiffre5"), plate);
  EXPECT_EQ(undoSteps(game), steps);
  // Then the keypad types into the selected cell again.
  game.run("press Chiffre4\nframes 1\n");
  EXPECT_EQ(cellAt(board(game), typed["x"], typed["y"])["value"], 4);
}

TEST(PlayScreenDigitFirst, PressesWhileAKeyIsLockedMoveTheLockOrLetItGo) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  setOption(game, OptionId::DigitFirst, true);
  const std::string digitPlate = keyColour(game, "Chiffre5"), pencilPlate = keyColour(game, "Supposition3");
  auto lock = [&] { return board(game)["lockedKey"]; };
  const struct {
    const char* what;
    std::string script;
    json after;
  } steps[] = {
      {"a long press locks",
       "down Chiffre5\n" + std::string(kHold) + "up Chiffre5\n",
       {{"row", "digits"}, {"digit", 5}}},
      {"a short press on another digit moves the lock", "press Chiffre7\n", {{"row", "digits"}, {"digit", 7}}},
      {"a long press on a pencil key moves it to the pencil row",
       "down Supposition3\n" + std::string(kHold) + "up Supposition3\n",
       {{"row", "pencil"}, {"digit", 3}}},
      {"a long press on the locked key lets it go", "down Supposition3\n" + std::string(kHold) + "up Supposition3\n",
       nullptr},
      {"a press held under half a second with nothing locked is an ordinary press, and stays one",
       "down Chiffre2\nwait 0.3\nup Chiffre2\nwait 0.6\n", nullptr},
      {"a long press released off its key still locks it",
       "down Chiffre6\n" + std::string(kHold) + "up Chiffre9\n",
       {{"row", "digits"}, {"digit", 6}}},
      {"and the next press on it is a press of its own", "press Chiffre6\n", nullptr},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    game.run(s.script + "frames 1\n");
    EXPECT_EQ(lock(), s.after);
    // Only the locked key is drawn locked.
    const json digit5 = {{"row", "digits"}, {"digit", 5}}, pencil3 = {{"row", "pencil"}, {"digit", 3}};
    EXPECT_EQ(keyColour(game, "Chiffre5") == digitPlate, s.after != digit5);
    EXPECT_EQ(keyColour(game, "Supposition3") == pencilPlate, s.after != pencil3);
  }
  // Of all those presses only the ordinary one wrote a digit.
  ASSERT_EQ(undoSteps(game), 1u);
  EXPECT_EQ(undoList(game).back()[0]["valeur"], 0);
  EXPECT_EQ(cellAt(board(game), board(game)["Selected"][0], board(game)["Selected"][1])["value"], 2);
}

TEST(PlayScreenDigitFirst, ALockedPencilKeyTogglesItsMarkInEachTouchedCell) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  setOption(game, OptionId::DigitFirst, true);
  const json cell = emptyCells(board(game))[3];
  game.run("down Supposition4\n" + std::string(kHold) + "up Supposition4\n" + cellCommand(cell) + "frames 1\n");
  EXPECT_EQ(cellAt(board(game), cell["x"], cell["y"])["suppositions"], bit(4));
  game.run(cellCommand(cell) + "frames 1\n");
  EXPECT_EQ(cellAt(board(game), cell["x"], cell["y"])["suppositions"], 0);
  const json history = undoList(game);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0],
            (json::array({{{"posX", cell["x"]}, {"posY", cell["y"]}, {"suppositions", 0}, {"valeur", 0}}})));
  EXPECT_EQ(history[1][0]["suppositions"], bit(4));
}

TEST(PlayScreenDigitFirst, WithTheOptionOffALongPressIsAnOrdinaryPress) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  const json selected = board(game)["Selected"];
  const std::string plate = keyColour(game, "Chiffre5");
  game.run("down Chiffre5\n" + std::string(kHold) + "up Chiffre5\nframes 1\n");
  json b = board(game);
  EXPECT_TRUE(b["lockedKey"].is_null());
  EXPECT_EQ(cellAt(b, selected[0], selected[1])["value"], 5);
  EXPECT_EQ(keyColour(game, "Chiffre5"), plate);
  // A touched cell is only selected.
  const json other = emptyCells(b)[2];
  game.run(cellCommand(other) + "frames 1\n");
  EXPECT_EQ(cellAt(board(game), other["x"], other["y"])["value"], 0);
  EXPECT_EQ(undoSteps(game), 1u);
}

TEST(PlayScreenDigitFirst, TurningTheOptionOffLetsTheLockGo) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  storeOption(game.app->prefs(), OptionId::DigitFirst, 1);  // read as the screen is built
  game.run(kOpen);
  const std::string plate = keyColour(game, "Chiffre8");
  game.run("down Chiffre8\n" + std::string(kHold) + "up Chiffre8\nframes 1\n");
  ASSERT_EQ(board(game)["lockedKey"]["digit"], 8);
  setOption(game, OptionId::DigitFirst, false);
  game.run("frames 1\n");
  EXPECT_TRUE(board(game)["lockedKey"].is_null());
  EXPECT_EQ(keyColour(game, "Chiffre8"), plate);
  const json cell = emptyCells(board(game))[0];
  game.run(cellCommand(cell) + "frames 1\n");
  EXPECT_EQ(cellAt(board(game), cell["x"], cell["y"])["value"], 0);
}

TEST(PlayScreenDigitFirst, WithBothAssistsALockedDigitClearsMarksAndFinishesTheGrid) {
  GameFixture game(GameFixture::Setup{"EN", "000-00-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  setOption(game, OptionId::AutoMarks, true);
  setOption(game, OptionId::DigitFirst, true);
  game.run("press ButtonFillMarks\nframes 1\n");
  ASSERT_EQ(undoSteps(game), 1u);
  // Each digit locked in turn, and the cells it solves touched.
  const auto todo = emptyCells(board(game));
  std::size_t touched = 0;
  for (int d = 1; d <= 9; ++d) {
    std::string script = "down Chiffre" + std::to_string(d) + "\n" + kHold + "up Chiffre" + std::to_string(d) + "\n";
    for (const auto& c : todo)
      if (c["solution"] == d) {
        script += cellCommand(c);
        ++touched;
      }
    int s = 0;
    game.run(script + "frames 1\n", &s);
    ASSERT_EQ(s, 0) << d;
    if (d < 9) {
      // No mark of a placed digit is left in the cells it blocks.
      const json b = board(game);
      for (const auto& c : emptyCells(b))
        for (const auto& o : b["cells"])
          if (o["value"] == d && at(o, "x") < 9 && at(o, "y") < 9 && sharesAUnit(o, c)) {
            EXPECT_EQ(c["suppositions"].get<std::uint32_t>() & bit(d), 0u) << d;
          }
    }
  }
  EXPECT_EQ(touched, todo.size());
  // One step for the fill and one for each digit; the grid is done.
  EXPECT_EQ(undoSteps(game), 1 + todo.size());
  const json done = board(game);
  EXPECT_TRUE(emptyCells(done).empty());
  EXPECT_TRUE(done["timerInPause"]);
  EXPECT_EQ(done["phase"], "finishing");
}

TEST(PlayScreenInputAssists, TheTutorialTeachesTheGameAsItShips) {
  GameFixture game(GameFixture::Setup{"EN", "00-99999.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  storeOption(game.app->prefs(), OptionId::AutoMarks, 1);
  storeOption(game.app->prefs(), OptionId::DigitFirst, 1);
  game.run("until scene MainScene 600\nuntil playing 900\n");
  MainScene* scene = MainScene::current(game.app->engine());
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->tutorialInProgress());
  auto slotShows = [&] {
    platform::Widget* slot = game.app->engine().find("FillMarksSlot");
    return slot && slot->activeSelf();
  };
  EXPECT_FALSE(slotShows());
  EXPECT_FALSE(scene->autoMarksOn());
  EXPECT_FALSE(scene->digitFirstOn());
  game.app->engine().announceOptionsChanged();
  game.run("frames 1\n");
  EXPECT_FALSE(slotShows());
  EXPECT_FALSE(scene->autoMarksOn());
  EXPECT_FALSE(scene->digitFirstOn());
}

TEST(PlayScreenAutoMarks, InALandscapeWindowTheFillButtonGivesTheCleanButtonItsPlace) {
  const struct {
    int width, height;
    bool shares;
  } windows[] = {{1024, 768, true}, {1620, 1080, true}, {1920, 1080, false}, {1080, 1920, false}, {1536, 2048, false}};
  for (const auto& w : windows) {
    SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
    GameFixture::Setup setup{"EN", kGrid, {}};
    setup.width = w.width;
    setup.height = w.height;
    GameFixture game(setup);
    ASSERT_TRUE(game.started) << game.startError;
    storeOption(game.app->prefs(), OptionId::AutoMarks, 1);
    game.run(kOpen);
    ASSERT_TRUE(shown(game, "ButtonFillMarks"));
    ASSERT_FALSE(shown(game, "ButtonClean"));
    // A mark that a given of its row contradicts brings the clean button.
    const json b = board(game);
    json given, cell;
    for (const auto& c : b["cells"])
      if (c["rang"] == 99 && given.is_null())
        for (const auto& e : emptyCells(b))
          if (e["y"] == c["y"] && cell.is_null()) {
            given = c;
            cell = e;
          }
    ASSERT_FALSE(cell.is_null());
    game.run(cellCommand(cell) + "press ButtonSupp" + std::to_string(given["value"].get<int>()) + "\nframes 1\n");
    ASSERT_TRUE(shown(game, "ButtonClean"));
    EXPECT_EQ(shown(game, "ButtonFillMarks"), !w.shares);
    // Cleaned, the fill button is back in its place.
    game.run("press ButtonClean\nframes 1\n");
    EXPECT_FALSE(shown(game, "ButtonClean"));
    EXPECT_TRUE(shown(game, "ButtonFillMarks"));
    if (w.shares) {
      // The place is the clean button's own.
      const platform::Rect fill = game.app->engine().find("ButtonFillMarks")->worldRect();
      const platform::Rect clean = game.app->engine().find("ButtonClean")->worldRect();
      EXPECT_NEAR(fill.x, clean.x, 0.01f);
      EXPECT_NEAR(fill.y, clean.y, 0.01f);
      EXPECT_NEAR(fill.w, clean.w, 0.01f);
      EXPECT_NEAR(fill.h, clean.h, 0.01f);
    }
  }
}

TEST(PlayScreenInputAssists, WithTheOptionsOffTheCommandsLieWhereTheyAlwaysDid) {
  // Undo, erase, help, restart and quit in canvas units, as the layout
  // placed them before the command row could take a sixth button.
  using R = platform::Rect;
  const struct {
    int width, height;
    R keys[5];
  } windows[] = {
      {1080,
       1920,
       {{18.00f, 368.01f, 202.40f, 170.05f},
        {228.40f, 368.01f, 202.40f, 170.05f},
        {438.80f, 368.01f, 202.40f, 170.05f},
        {649.20f, 368.01f, 202.40f, 170.05f},
        {859.60f, 368.01f, 202.40f, 170.05f}}},
      {1080,
       2340,
       {{18.00f, 620.00f, 202.40f, 170.00f},
        {228.40f, 620.00f, 202.40f, 170.00f},
        {438.80f, 620.00f, 202.40f, 170.00f},
        {649.20f, 620.00f, 202.40f, 170.00f},
        {859.60f, 620.00f, 202.40f, 170.00f}}},
      {1536,
       2048,
       {{18.00f, 248.08f, 202.40f, 118.04f},
        {228.40f, 248.08f, 202.40f, 118.04f},
        {438.80f, 248.08f, 202.40f, 118.04f},
        {649.20f, 248.08f, 202.40f, 118.04f},
        {859.60f, 248.08f, 202.40f, 118.04f}}},
      {1000,
       1064,
       {{18.00f, 202.14f, 202.40f, 119.85f},
        {228.40f, 202.14f, 202.40f, 119.85f},
        {438.80f, 202.14f, 202.40f, 119.85f},
        {649.20f, 202.14f, 202.40f, 119.85f},
        {859.60f, 202.14f, 202.40f, 119.85f}}},
      {1000,
       1000,
       {{728.00f, 802.80f, 332.00f, 127.20f},
        {728.00f, 671.60f, 332.00f, 127.20f},
        {728.00f, 540.40f, 332.00f, 127.20f},
        {728.00f, 409.20f, 332.00f, 127.20f},
        {728.00f, 278.00f, 332.00f, 127.20f}}},
      {1024,
       768,
       {{1004.00f, 958.01f, 204.00f, 111.99f},
        {1216.00f, 958.01f, 204.00f, 111.99f},
        {1004.00f, 841.99f, 204.00f, 112.02f},
        {1216.00f, 841.99f, 204.00f, 112.02f},
        {1004.00f, 726.00f, 204.00f, 111.99f}}},
      {1920,
       1080,
       {{1004.00f, 807.00f, 293.30f, 136.00f},
        {1305.30f, 807.00f, 293.39f, 136.00f},
        {1606.70f, 807.00f, 293.30f, 136.00f},
        {1004.00f, 667.00f, 293.30f, 136.00f},
        {1305.30f, 667.00f, 293.39f, 136.00f}}},
      {1440,
       900,
       {{1004.00f, 807.00f, 229.31f, 136.00f},
        {1241.31f, 807.00f, 229.38f, 136.00f},
        {1478.69f, 807.00f, 229.31f, 136.00f},
        {1004.00f, 667.00f, 229.31f, 136.00f},
        {1241.31f, 667.00f, 229.38f, 136.00f}}},
  };
  const char* names[] = {"ButtonUndo", "ButtonEraser", "ButtonHelp", "ButtonReset", "ButtonQuit"};
  for (const auto& w : windows) {
    SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
    GameFixture::Setup setup{"EN", kGrid, {}};
    setup.width = w.width;
    setup.height = w.height;
    GameFixture game(setup);
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(names[i]);
      const R r = game.app->engine().find(names[i])->worldRect();
      EXPECT_NEAR(r.x, w.keys[i].x, 0.01f);
      EXPECT_NEAR(r.y, w.keys[i].y, 0.01f);
      EXPECT_NEAR(r.w, w.keys[i].w, 0.01f);
      EXPECT_NEAR(r.h, w.keys[i].h, 0.01f);
    }
  }
}
