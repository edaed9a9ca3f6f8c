// The end of a grid as a player lives it, through the headless driver: the
// congratulation box, the best time over several finishes, the grid stored
// back as a fresh finished attempt, the win counters; the daily bonus over
// the days, with its coin panel; and the rating request.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

#include "app_fixture.h"
#include "board/grid_codec.h"
#include "board/time_to_string.h"
#include "board_json.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/renderer.h"
#include "play/main_scene.h"
#include "play/run_state.h"
#include "recording_renderer.h"
#include "shell/grid_button.h"

using nlohmann::json;
using testing_support::board;
using testing_support::cellCommand;
using testing_support::emptyCells;
using testing_support::GameFixture;

namespace {

constexpr const char* kGrid = "000-04-00002.grid";
constexpr const char* kOpen = "until playing 600\n";

std::filesystem::path freshFolder(const std::string& what) {
  auto p = std::filesystem::temp_directory_path() / ("wendrip-" + what + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  return p;
}

BinaryGrid savedGrid(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  BinaryGrid grid;
  std::string error;
  EXPECT_TRUE(decodeBinaryGrid(bytes, grid, error)) << error;
  return grid;
}

// Fills every empty cell with its solution, the last one after `seconds`
// more on the clock; the congratulation box is then up.
void solve(GameFixture& g, float seconds) {
  auto todo = emptyCells(board(g));
  ASSERT_FALSE(todo.empty());
  std::string script;
  for (std::size_t i = 0; i + 1 < todo.size(); ++i)
    script += cellCommand(todo[i]) + "press ButtonValue" + std::to_string(todo[i]["solution"].get<int>()) + "\n";
  script += "wait " + std::to_string(seconds) + "\n" + cellCommand(todo.back()) + "press ButtonValue" +
            std::to_string(todo.back()["solution"].get<int>()) + "\nuntil messagebox 30\n";
  g.run(script);
}

int pref(GameFixture& g, const char* key) { return g.app->prefs().getInt(key, -1); }

struct Finish {
  float solvingTime;
  float best;
  std::string boxText;
};

// One visit: open the grid, solve it in about `seconds`, acknowledge.
Finish finishOnce(const std::filesystem::path& data, float seconds) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, data});
  EXPECT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  json start = board(game);
  EXPECT_FLOAT_EQ(start["timeElapsedSinceStartOfTheGrid"].get<float>(), 0.0f) << "a fresh attempt starts at 0";
  solve(game, seconds);
  json b = board(game);
  Finish f{b["timeElapsedSinceStartOfTheGrid"], 0, game.one("dump messagebox")["messagebox"]["text"]};
  EXPECT_TRUE(b["timerInPause"]);
  EXPECT_TRUE(b["gridFinishing"]);
  game.run("answer ^CONTINUE\nuntil scene GridPicker 60\n");
  BinaryGrid saved = savedGrid(data / kGrid);
  EXPECT_TRUE(saved.finished);
  EXPECT_EQ(saved.duration, 0.0f);
  f.best = saved.bestDuration;
  // The grid picker shows it finished with its best time, without the pulse
  // of a grid in progress.
  game.run("frames 1\n");
  platform::Widget* root = game.app->engine().screenRoot();
  platform::Widget* shown = root ? root->findDescendant("BoutonGrille3") : nullptr;
  GridButton* button = shown ? shown->script<GridButton>() : nullptr;
  EXPECT_NE(button, nullptr);
  if (button) {
    EXPECT_EQ(button->grid, 2);
    EXPECT_EQ(button->ButtonStatus, 2);
    EXPECT_EQ(button->string1, TimeToString::ConvertTimeToString(saved.bestDuration));
    EXPECT_EQ(button->string2, button->string1);
    EXPECT_TRUE(button->IconFinished && button->IconFinished->activeSelf());
  }
  platform::Widget* finishedCount = root ? root->findDescendant("TextGrillesFinies") : nullptr;
  EXPECT_TRUE(finishedCount && finishedCount->label &&
              finishedCount->label->text == game.app->text().text("^AFFICHAGE_NOMBRE_DE_GRILLES_FINIES") + " 1 / 500");
  // Stored back from its givens: no cell to find holds a digit.
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (saved.laGrilleRang.at(x, y) != 99) {
        EXPECT_EQ(saved.laGrilleValeurs.at(x, y), 0) << x << "," << y;
      }
  return f;
}

}  // namespace

TEST(EndOfGrid, TheBestTimeIsKeptOnASlowerFinishAndReplacedOnAFasterOne) {
  auto data = freshFolder("best");
  Finish first = finishOnce(data, 4);
  EXPECT_FLOAT_EQ(first.best, first.solvingTime);
  EXPECT_GT(first.solvingTime, 3.9f);
  Finish slower = finishOnce(data, 7);
  EXPECT_GT(slower.solvingTime, first.solvingTime);
  EXPECT_FLOAT_EQ(slower.best, first.solvingTime);
  Finish faster = finishOnce(data, 1);
  EXPECT_LT(faster.solvingTime, first.solvingTime);
  EXPECT_FLOAT_EQ(faster.best, faster.solvingTime);
  // The box says the solving time in whole seconds.
  EXPECT_NE(first.boxText.find("0:00:0" + std::to_string(int(first.solvingTime))), std::string::npos) << first.boxText;

  // Reopened, the finished grid starts fresh, its best time kept.
  GameFixture game(GameFixture::Setup{"EN", kGrid, data});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  json b = board(game);
  EXPECT_FLOAT_EQ(b["BestTimeForTheGrid"].get<float>(), faster.solvingTime);
  EXPECT_FALSE(b["gridFinishing"]);
  std::filesystem::remove_all(data);
}

TEST(EndOfGrid, OneCompletionCountsOneWinAndSavesOnce) {
  auto data = freshFolder("once");
  GameFixture game(GameFixture::Setup{"EN", kGrid, data});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  solve(game, 0.5f);
  EXPECT_EQ(pref(game, "NombreDePartiesGagnees"), 1);
  EXPECT_EQ(pref(game, "NombreDePartiesGagneesTotal"), 1);
  // Checks on the complete board while its box is up start nothing more.
  MainScene* scene = MainScene::current(game.app->engine());
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->CheckIfGridFinished());
  scene->CloseMenuAide();
  EXPECT_EQ(pref(game, "NombreDePartiesGagnees"), 1);
  int finished = 0;
  json reports = game.one("dump reports")["reports"];
  for (const auto& r : reports) finished += r["status"] == "Finished";
  EXPECT_EQ(finished, 1);
  // Every digit blinks while the box is up.
  json cells = board(game)["cells"];
  for (const auto& c : cells)
    if (c["type"] == 2) {
      EXPECT_TRUE(c["erreur"]);
    }
  // Answered, the fresh attempt is stored; closing the app before the next
  // screen comes writes nothing over it.
  game.run("answer ^CONTINUE\napp pause\n");
  EXPECT_TRUE(savedGrid(data / kGrid).finished);
  game.run("until scene GridPicker 60\n");
  std::filesystem::remove_all(data);
}

TEST(DailyBonus, ConsecutiveDaysAGapAndAClockSetBack) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.app->prefs().setInt("Bonus_Day", 1);
  game.app->prefs().setInt("Coins", 100);
  game.run(kOpen);
  const auto& texts = game.app->text();
  auto bonusBox = [&](const std::string& when) {
    game.run("now " + when + "\npress Pieces\nframes 2\n");
    json box = game.one("dump messagebox")["messagebox"];
    if (!box.is_null()) game.run("answer ^CONTINUE\nframes 20\n");
    return box;
  };
  // The first check on a device: no box, the date is stored.
  EXPECT_TRUE(bonusBox("2026-03-01T20:00:00").is_null());
  EXPECT_EQ(game.app->prefs().getString("DateDernierLancement", ""), "2026-03-01");
  // The next day: the daily bonus.
  json box = bonusBox("2026-03-02T08:00:00");
  ASSERT_FALSE(box.is_null());
  EXPECT_EQ(box["title"], texts.text("^BONUS_TITLE"));
  EXPECT_NE(box["text"].get<std::string>().find(texts.text("^BONUS_DAY") + ": 1"), std::string::npos) << box;
  EXPECT_EQ(pref(game, "Coins"), 101);
  EXPECT_EQ(pref(game, "NombreDeJoursDAffilee"), 1);
  // The same day again: nothing.
  EXPECT_TRUE(bonusBox("2026-03-02T22:00:00").is_null());
  EXPECT_EQ(pref(game, "Coins"), 101);
  // A third day in a row: twice the bonus.
  box = bonusBox("2026-03-03T09:30:00");
  ASSERT_FALSE(box.is_null());
  EXPECT_NE(box["text"].get<std::string>().find(texts.text("^BONUS_TWO_DAYS") + ": 2"), std::string::npos) << box;
  EXPECT_EQ(pref(game, "Coins"), 103);
  // After a gap the streak starts again.
  box = bonusBox("2026-03-06T09:30:00");
  ASSERT_FALSE(box.is_null());
  EXPECT_NE(box["text"].get<std::string>().find(texts.text("^BONUS_DAY") + ": 1"), std::string::npos) << box;
  EXPECT_EQ(pref(game, "NombreDeJoursDAffilee"), 0);
  EXPECT_EQ(pref(game, "Coins"), 104);
  // The clock set back: nothing, and the streak is reset.
  game.app->prefs().setInt("NombreDeJoursDAffilee", 5);
  EXPECT_TRUE(bonusBox("2026-03-04T09:30:00").is_null());
  EXPECT_EQ(pref(game, "NombreDeJoursDAffilee"), 0);
  EXPECT_EQ(pref(game, "Coins"), 104);
  EXPECT_EQ(game.app->prefs().getString("DateDernierLancement", ""), "2026-03-04");
}

TEST(DailyBonus, TheCoinPanelCountsThenFadesAndGoes) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  // The bonus as remote settings would have set it, once the start-up is over.
  game.run(kOpen);
  game.app->prefs().setInt("Bonus_Day", 7);
  game.app->prefs().setInt("Coins", 100);
  game.app->prefs().setString("DateDernierLancement", "2026-03-01");
  game.run("now 2026-03-02T08:00:00\npress Pieces\nframes 1\n");
  EXPECT_EQ(pref(game, "Coins"), 107);
  json panel = game.one("dump widget PanelDisplayCoins");
  ASSERT_TRUE(panel.contains("widget")) << panel;
  game.run("frames 40\n");
  EXPECT_EQ(game.one("dump widget AddOrSubstract")["widget"]["text"], "+7");
  EXPECT_EQ(game.one("dump widget FutureCoins")["widget"]["text"], "107Ж");
  int status = 0;
  game.run("wait 3.5\n");
  auto gone = game.run("dump widget PanelDisplayCoins\n", &status);
  EXPECT_NE(status, 0) << "the panel is gone after 3.2 s";
}

// The bonus box dims the board, not the coins it gives: the panel is drawn over
// the box's dimmer, at full strength, while the box is up, and goes back to its
// place on the play screen's canvas when the box has gone.
TEST(DailyBonus, TheCoinPanelShowsOverTheBonusBoxThenGoesBackToTheCanvas) {
  // The coin on the badge "Pieces" has the panel's border colour, but not its width.
  constexpr std::uint32_t kDimmer = 0x0B1020, kPanelBorder = 0xF2B84B;
  constexpr float kPanelWidth = 400;
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  game.app->prefs().setString("DateDernierLancement", "2026-03-01");
  game.run("now 2026-03-02T08:00:00\npress Pieces\nframes 1\n");
  ASSERT_FALSE(game.one("dump messagebox")["messagebox"].is_null());
  const float screenWidth = static_cast<float>(game.app->engine().screenWidth());
  testing_support::RecordingRenderer picture;
  for (int frame : {1, 40}) {
    SCOPED_TRACE(frame);
    const json panel = game.one("dump widget PanelDisplayCoins")["widget"];
    EXPECT_EQ(panel["path"], "Overlay/PanelDisplayCoins");
    EXPECT_EQ(game.one("dump widget Overlay")["widget"]["children"], json::array({"MessageBox", "PanelDisplayCoins"}));
    game.app->engine().draw(picture);
    const int dimmer = picture.lastFill(kDimmer, screenWidth), border = picture.lastFill(kPanelBorder, kPanelWidth);
    ASSERT_GE(dimmer, 0);
    ASSERT_GE(border, 0);
    EXPECT_GT(border, dimmer);
    EXPECT_EQ(picture.ops[static_cast<std::size_t>(border)].color.a, 255);
    game.run("frames 39\n");
  }
  const json lifted = game.one("dump widget PanelDisplayCoins")["widget"];
  game.run("answer ^CONTINUE\nframes 20\n");
  EXPECT_TRUE(game.one("dump messagebox")["messagebox"].is_null());
  const json home = game.one("dump widget PanelDisplayCoins")["widget"];
  EXPECT_EQ(home["path"], "MainScene/Canvas/PanelDisplayCoins");
  EXPECT_EQ(game.one("dump widget Canvas")["widget"]["children"].back(), "PanelDisplayCoins");
  EXPECT_EQ(home["rect"], lifted["rect"]);
  EXPECT_EQ(home["scale"], lifted["scale"]);
  game.app->engine().draw(picture);
  EXPECT_EQ(picture.lastFill(kDimmer, screenWidth), -1);
  EXPECT_GE(picture.lastFill(kPanelBorder, kPanelWidth), 0);
}

// Whatever the store holds (a hand-edited preference file, or a bonus at the
// very ends of the 32-bit range), the bonus box shows the amounts the rules
// give and the balance ends within 0 … 2147483647.
TEST(DailyBonus, HostileStoredValuesLeaveTheBalanceInRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    const char* what;
    std::int32_t bonusDay, streakBefore, coins, spent, rate;
    const char* dailyLine;  // the daily line's key and amount
    std::int32_t coinsAfter;
  };
  const Case cases[] = {
      {"the lowest bonus", kMin, 0, 100, 0, 50, "^BONUS_DAY: -2147483648", 0},
      {"a bonus that reaches the lowest when doubled", -1073741824, 1, 100, 0, 50, "^BONUS_TWO_DAYS: -2147483648", 0},
      {"a bonus just below the remote bound", -1000001, 0, 100, 0, 50, "^BONUS_DAY: -1000001", 0},
      {"the remote bound doubled", -1000000, 5, 3000000, 0, 50, "^BONUS_TWO_DAYS: -2000000", 1000000},
      {"no bonus", 0, 0, 100, 0, 50, "^BONUS_DAY: 0", 100},
      {"the upper remote bound doubled", 1000000, 1, 100, 0, 50, "^BONUS_TWO_DAYS: 2000000", 2000100},
      {"a bonus just above the remote bound", 1000001, 0, 100, 0, 50, "^BONUS_DAY: 1000001", 1000101},
      {"the highest bonus doubled", kMax, 1, 100, 0, 50, "^BONUS_TWO_DAYS: 2147483647", kMax},
      {"a balance stored at the lowest counts from none", 5, 0, kMin, 0, 50, "^BONUS_DAY: 5", 5},
      {"a balance stored below none counts from none", 5, 0, -1, 0, 50, "^BONUS_DAY: 5", 5},
      {"a full balance stays full", 5, 0, kMax, 0, 50, "^BONUS_DAY: 5", kMax},
      {"a full balance emptied by the lowest bonus", kMin, 0, kMax, 0, 50, "^BONUS_DAY: -2147483648", 0},
      {"the lowest refund", 0, 0, 100, kMin, 1000, "^BONUS_DAY: 0", 0},
      {"the highest refund", 0, 0, 100, kMax, kMax, "^BONUS_DAY: 0", kMax},
      {"a streak at its top", 3, kMax, 100, 0, 50, "^BONUS_TWO_DAYS: 6", 106},
  };
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  const auto& texts = game.app->text();
  platform::PreferenceStore& prefs = game.app->prefs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.setInt("Bonus_Day", c.bonusDay);
    prefs.setInt("NombreDeJoursDAffilee", c.streakBefore);
    prefs.setInt("Coins", c.coins);
    prefs.setInt("CoinsSpent", c.spent);
    prefs.setInt("Bonus_RefundRate", c.rate);
    prefs.setString("DateDernierLancement", "2026-03-01");
    game.run("now 2026-03-02T08:00:00\npress Pieces\nframes 2\n");
    json box = game.one("dump messagebox")["messagebox"];
    ASSERT_FALSE(box.is_null());
    std::string line = c.dailyLine;
    const std::string key = line.substr(0, line.find(':'));
    line.replace(0, key.size(), texts.text(key));
    EXPECT_NE(box["text"].get<std::string>().find(line), std::string::npos) << box;
    EXPECT_EQ(pref(game, "Coins"), c.coinsAfter);
    game.run("answer ^CONTINUE\nframes 2\n");
  }
}

TEST(RatingRequest, AskedOnceTheThresholdsAreMetAndAnsweredForGood) {
  struct Case {
    const char* answer;
    int state;
    bool linkOpened;
    int winsAfter;
  };
  for (const Case& c : {Case{"^RATE_ANSWER_YES", 1, true, 1}, Case{"^RATE_ANSWER_NO", 2, false, 1},
                        Case{"^RATE_ANSWER_LATER", 0, false, 0}}) {
    SCOPED_TRACE(c.answer);
    auto data = freshFolder("rate");
    GameFixture game(GameFixture::Setup{"EN", kGrid, data});
    ASSERT_TRUE(game.started) << game.startError;
    std::vector<std::string> links;
    game.app->device().setLinkLauncher([&links](const std::vector<std::string>& argv) {
      links.push_back(argv.back());
      return true;
    });
    game.app->prefs().setInt("EtatFeedback", 0);
    game.run(kOpen);
    // Thresholds as remote settings may lower them.
    RunState* run = game.app->engine().findKept<RunState>();
    ASSERT_NE(run, nullptr);
    run->NombreDeJoursDeJeuAvantReview = 0;
    run->NombreDeLancementsAvantReview = 0;
    run->NombreDeGrillesFiniesAvantReview = 1;
    solve(game, 0.5f);
    game.run("answer ^CONTINUE\nuntil messagebox 30\n");
    const auto& texts = game.app->text();
    json box = game.one("dump messagebox")["messagebox"];
    EXPECT_EQ(box["title"], texts.text("^RATE_TITLE"));
    EXPECT_EQ(box["buttons"], json::array({texts.text("^RATE_ANSWER_YES"), texts.text("^RATE_ANSWER_NO"),
                                           texts.text("^RATE_ANSWER_LATER")}));
    // The finished grid is saved before the question and nothing writes over it.
    EXPECT_TRUE(savedGrid(data / kGrid).finished);
    game.run("app pause\n");
    EXPECT_TRUE(savedGrid(data / kGrid).finished);
    game.run(std::string("answer ") + c.answer + "\nuntil scene GridPicker 60\n");
    EXPECT_EQ(pref(game, "EtatFeedback"), c.state);
    EXPECT_EQ(run->EtatFeedback, c.state);
    EXPECT_EQ(links.size(), c.linkOpened ? 1u : 0u);
    if (c.linkOpened) {
      EXPECT_EQ(links[0], run->PageDuStoreAndroid);
    }
    EXPECT_EQ(pref(game, "NombreDePartiesGagnees"), c.winsAfter);
    if (c.state == 0) {
      EXPECT_EQ(game.app->prefs().getString("DernierJourLance", ""), "---");
    }
    std::filesystem::remove_all(data);
  }
}

TEST(RatingRequest, NeverAskedWithTheThresholdsOfAStart) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.app->prefs().setInt("EtatFeedback", 0);
  game.run(kOpen);
  solve(game, 0.5f);
  game.run("answer ^CONTINUE\nuntil scene GridPicker 60\n");
  EXPECT_EQ(pref(game, "EtatFeedback"), 0);
}

// A screen without its message box template asks nothing: reset and quit
// stop after their first step, a finished grid stays on screen with its
// clock stopped and counts one win however often it is checked, and is
// saved as the player leaves it; the daily bonus still adds its coins.
TEST(EndOfGrid, WithoutAMessageBoxNothingIsAskedAndNothingBreaks) {
  auto assets = freshFolder("no-box-assets");
  std::filesystem::copy(WENDRIP_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
  std::filesystem::remove(assets / "layouts" / "Prefabs" / "MessageBox.json");
  auto data = freshFolder("no-box");
  json firstCellToFind;
  {
    GameFixture game(GameFixture::Setup{"EN", kGrid, data}, assets);
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    game.app->prefs().setInt("Bonus_Day", 2);
    game.app->prefs().setInt("Coins", 10);
    game.app->prefs().setString("DateDernierLancement", "2026-03-01");
    game.run("press ButtonReset\npress ButtonQuit\nkey back\nframes 2\n");
    EXPECT_EQ(game.one("scene")["scene"], "MainScene");
    EXPECT_FALSE(game.one("dump widget PanelHideInteractions")["widget"]["touch"]);
    game.run("now 2026-03-02T10:00:00\npress Pieces\nframes 2\n");
    EXPECT_EQ(pref(game, "Coins"), 12);

    auto todo = emptyCells(board(game));
    firstCellToFind = todo.front();
    std::string script;
    for (const auto& c : todo)
      script += cellCommand(c) + "press ButtonValue" + std::to_string(c["solution"].get<int>()) + "\n";
    game.run(script + "frames 5\n");
    json b = board(game);
    EXPECT_TRUE(b["timerInPause"]);
    EXPECT_TRUE(emptyCells(b).empty());
    EXPECT_FALSE(game.one("dump widget PanelHideInteractions")["widget"]["touch"]);
    // Selecting cells runs the check again on the complete board.
    game.run(cellCommand(todo.front()) + cellCommand(todo.back()) + "frames 2\n");
    EXPECT_EQ(pref(game, "NombreDePartiesGagnees"), 1);
    EXPECT_EQ(game.one("scene")["scene"], "MainScene");
    // The board stays the player's: a digit changed now is saved as the game closes.
    const json& changed = todo.front();
    int wrong = changed["solution"].get<int>() % 9 + 1;
    game.run(cellCommand(changed) + "key delete\npress ButtonValue" + std::to_string(wrong) + "\napp quit\n");
  }
  BinaryGrid saved = savedGrid(data / kGrid);
  const json& changed = firstCellToFind;
  EXPECT_EQ(saved.laGrilleValeurs.at(changed["x"].get<int>(), changed["y"].get<int>()),
            changed["solution"].get<int>() % 9 + 1);
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(assets);
}

// A hint that fills the last empty cell does not end the grid itself; the
// check that runs as the help menu closes does.
TEST(EndOfGrid, AHintOnTheLastCellEndsTheGridAsTheHelpMenuCloses) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run(kOpen);
  auto todo = emptyCells(board(game));
  std::string script;
  for (std::size_t i = 0; i + 1 < todo.size(); ++i)
    script += cellCommand(todo[i]) + "press ButtonValue" + std::to_string(todo[i]["solution"].get<int>()) + "\n";
  game.run(script + "press ButtonReset\nuntil messagebox 60\nanswer ^HELP_ZONE_TITLE\npress BoutonConseil\nframes 2\n");
  EXPECT_TRUE(emptyCells(board(game)).empty());
  EXPECT_TRUE(game.one("dump messagebox")["messagebox"].is_null());
  // Still the first start's 0: no win is counted while the menu is open.
  EXPECT_EQ(pref(game, "NombreDePartiesGagnees"), 0);
  game.run("press BoutonFermerMenu\nuntil messagebox 30\n");
  EXPECT_EQ(game.one("dump messagebox")["messagebox"]["title"], game.app->text().text("^TITRE_BRAVO"));
  EXPECT_EQ(pref(game, "NombreDePartiesGagnees"), 1);
}

// A fresh attempt of an easy grid is stored pre-filled for its level, as a
// first opening would make it: level 0 keeps 25 cells to find.
TEST(EndOfGrid, AnEasyGridIsStoredBackPreFilledForItsLevel) {
  constexpr const char* kEasy = "000-00-00002.grid";
  auto data = freshFolder("easy");
  {
    GameFixture game(GameFixture::Setup{"EN", kEasy, data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(kOpen);
    EXPECT_EQ(emptyCells(board(game)).size(), 25u);
    solve(game, 0.5f);
    game.run("answer ^CONTINUE\nuntil scene GridPicker 60\n");
  }
  BinaryGrid saved = savedGrid(data / kEasy);
  EXPECT_TRUE(saved.finished);
  int toFind = 0;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) toFind += saved.laGrilleValeurs.at(x, y) == 0 ? 1 : 0;
  EXPECT_EQ(toFind, 25);
  std::filesystem::remove_all(data);
}

// A saved grid whose board is complete, though not stored as finished, is
// congratulated as it opens; its clock stays stopped under the box, even as
// the cover finishes dissolving.
TEST(EndOfGrid, ABoardCompleteAsItOpensKeepsItsClockStoppedUnderItsCongratulation) {
  auto data = freshFolder("complete");
  {
    GameFixture game(GameFixture::Setup{"EN", kGrid, data});
    ASSERT_TRUE(game.started) << game.startError;
    game.run(std::string(kOpen) + "app quit\n");
  }
  BinaryGrid grid = savedGrid(data / kGrid);
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) grid.laGrilleValeurs.at(x, y) = grid.laGrilleSolution.at(x, y);
  grid.duration = 42;
  {
    std::vector<std::uint8_t> bytes = encodeBinaryGrid(grid);
    std::ofstream out(data / kGrid, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  GameFixture game(GameFixture::Setup{"EN", kGrid, data});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until messagebox 600\nwait 3\n");
  json b = board(game);
  EXPECT_EQ(b["phase"], "finishing");
  EXPECT_TRUE(b["timerInPause"]);
  EXPECT_FLOAT_EQ(b["timeElapsedSinceStartOfTheGrid"].get<float>(), 42.0f);
  EXPECT_EQ(game.one("dump widget CoverBoard")["widget"]["children"].size(), 0u);
  EXPECT_EQ(game.one("dump messagebox")["messagebox"]["title"], game.app->text().text("^TITRE_BRAVO"));
}

// A screen that cannot be loaded (here the grid picker's layout is missing)
// does not keep the player on a grid already left: the title comes instead.
TEST(PlayScreen, LeavingForAScreenThatCannotBeLoadedGoesToTheTitle) {
  auto assets = freshFolder("no-picker-assets");
  std::filesystem::copy(WENDRIP_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
  std::filesystem::remove(assets / "layouts" / "Screens" / "GridPicker.json");
  {
    GameFixture game(GameFixture::Setup{"EN", kGrid, {}}, assets);
    ASSERT_TRUE(game.started) << game.startError;
    game.run(std::string(kOpen) + "press ButtonQuit\nuntil messagebox 60\nanswer ^YES\nuntil scene IntroScene 60\n");
    EXPECT_EQ(game.one("scene")["scene"], "IntroScene");
  }
  std::filesystem::remove_all(assets);
}

// However the game ends while the congratulation is up (a pause and a close,
// or a close alone), the saved grid is what its answer would have stored, and
// the grid opened again is a fresh attempt, congratulated and counted no more.
TEST(EndOfGrid, AWinIsCountedOnceWhateverEndsTheGameUnderItsCongratulation) {
  const struct {
    const char* what;
    std::string end;
  } cases[] = {
      {"a pause, then a close", "app pause\napp resume\napp quit\n"},
      {"a close", "app quit\n"},
      {"a pause, then the answer", "app pause\napp resume\nanswer ^CONTINUE\nuntil scene GridPicker 60\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = freshFolder("once-closed");
    float solvingTime = 0;
    BinaryGrid answered;
    {
      GameFixture game(GameFixture::Setup{"EN", kGrid, data});
      ASSERT_TRUE(game.started) << game.startError;
      game.run(kOpen);
      solve(game, 1.0f);
      solvingTime = board(game)["timeElapsedSinceStartOfTheGrid"];
      game.run(c.end);
      EXPECT_EQ(pref(game, "NombreDePartiesGagnees"), 1);
    }
    BinaryGrid saved = savedGrid(data / kGrid);
    EXPECT_TRUE(saved.finished);
    EXPECT_EQ(saved.duration, 0.0f);
    EXPECT_FLOAT_EQ(saved.bestDuration, solvingTime);
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y)
        if (saved.laGrilleRang.at(x, y) != 99) {
          EXPECT_EQ(saved.laGrilleValeurs.at(x, y), 0) << x << "," << y;
        }
    GameFixture again(GameFixture::Setup{"EN", kGrid, data});
    ASSERT_TRUE(again.started) << again.startError;
    again.run(std::string(kOpen) + "frames 30\n");
    EXPECT_TRUE(again.one("dump messagebox")["messagebox"].is_null());
    EXPECT_FALSE(board(again)["gridFinishing"]);
    EXPECT_FALSE(emptyCells(board(again)).empty());
    EXPECT_EQ(pref(again, "NombreDePartiesGagnees"), 1);
    std::filesystem::remove_all(data);
  }
}
