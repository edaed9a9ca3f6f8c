// The tutorial on the play screen as a player goes through it, in the
// headless driver: the step panels, the digits typed on the panels' own keys,
// a wrong digit, the end that gives the board to the player, stopping it, and
// the self-filling board of the first step.

#include <filesystem>
#include <set>

#include "app_fixture.h"
#include "board/grid_names.h"
#include "board_json.h"
#include "platform/engine.h"
#include "platform/text_table.h"
#include "play/main_scene.h"
#include "play/run_state.h"

using nlohmann::json;
using testing_support::board;
using testing_support::cellAt;
using testing_support::GameFixture;

namespace {

const std::string kTutorial(kTutorialGridName);

MainScene& scene(GameFixture& g) {
  MainScene* s = MainScene::current(g.app->engine());
  EXPECT_NE(s, nullptr);
  return *s;
}

RunState& run(GameFixture& g) { return *g.app->engine().findKept<RunState>(); }

bool shown(GameFixture& g, const std::string& name) { return g.one("dump widget " + name)["widget"]["visible"]; }

json selected(GameFixture& g) { return board(g)["Selected"]; }

int valueAt(const json& b, int x, int y) { return cellAt(b, x, y)["value"]; }

// The cells of the grid proper that hold a digit.
std::set<std::pair<int, int>> filled(const json& b) {
  std::set<std::pair<int, int>> out;
  for (const auto& c : b["cells"])
    if (c["type"] == 2 && c["value"] != 0) out.insert({c["x"].get<int>(), c["y"].get<int>()});
  return out;
}

std::vector<json> misc(GameFixture& g) {
  std::vector<json> out;
  const json reports = g.one("dump reports")["reports"];
  for (const auto& r : reports)
    if (r["kind"] == "misc") out.push_back(r);
  return out;
}

// Continue pressed until the panel of `panel` shows.
void continueTo(GameFixture& g, const std::string& panel) {
  for (int i = 0; i < 11 && !shown(g, panel); ++i) g.run("press ButtonDidactContinuer\n");
  g.run("until widget " + panel + " 10\n");
}

}  // namespace

TEST(Tutorial, PlayedThroughEveryStepWithAWrongDigitItGivesTheBoardToThePlayer) {
  GameFixture game(GameFixture::Setup{"EN", kTutorial, {}});
  ASSERT_TRUE(game.started) << game.startError;
  // Continue waits for the board: before its cells exist the first step stays.
  game.run("until scene MainScene 60\n");
  ASSERT_FALSE(board(game)["boardCreated"]);
  game.run("press ButtonDidactContinuer\n");
  EXPECT_EQ(scene(game).screen.DidacticielCompteurDEtapes, 0);
  // Nor once they exist but before the set-up has put the cursor in its
  // corner: a step's selection made then would be undone by it.
  game.run("until ready 900\n");
  if (!scene(game).ready()) {
    game.run("press ButtonDidactContinuer\n");
    EXPECT_EQ(scene(game).screen.DidacticielCompteurDEtapes, 0);
  }
  game.run("until playing 900\n");
  EXPECT_EQ(run(game).GrilleDidacticiel, etatTutoriel::InProgress);
  EXPECT_TRUE(shown(game, "PanelDidact"));
  EXPECT_TRUE(shown(game, "PanelEtape010"));
  EXPECT_FALSE(shown(game, "PanelCommandBas"));
  EXPECT_EQ(game.one("dump widget Canvas/ZoneJeu/PanelDidact/PanelEtape010/Text")["widget"]["text"],
            game.app->engine().text().text("^PanelEtape010"));
  // The first step's board is the cursor's (0, 0); touches leave it there.
  EXPECT_EQ(selected(game), json::array({0, 0}));
  game.run("cell 4 4\n");
  EXPECT_EQ(selected(game), json::array({0, 0}));

  continueTo(game, "PanelEtape030");
  json mistakes = board(game);
  EXPECT_EQ(filled(mistakes), (std::set<std::pair<int, int>>{{5, 5}, {6, 5}, {4, 7}, {4, 8}}));
  EXPECT_EQ(valueAt(mistakes, 5, 5), 2);
  EXPECT_EQ(valueAt(mistakes, 6, 5), 2);
  EXPECT_EQ(valueAt(mistakes, 4, 7), 1);
  EXPECT_EQ(valueAt(mistakes, 4, 8), 1);
  for (auto [x, y] : filled(mistakes)) EXPECT_TRUE(cellAt(mistakes, x, y)["erreur"]) << x << "," << y;

  continueTo(game, "PanelEtape040");
  EXPECT_EQ(selected(game), json::array({7, 6}));
  EXPECT_TRUE(filled(board(game)).empty());
  continueTo(game, "PanelEtape050");
  EXPECT_EQ(selected(game), json::array({7, 6}));
  EXPECT_EQ(scene(game).screen.DidacticielCompteurDEtapes, 4);
  game.run("cell 2 2\n");
  EXPECT_EQ(selected(game), json::array({7, 6}));

  // A wrong digit stays in the cell; a box says so and the step waits.
  game.run("press ButtonValue7\nuntil messagebox 10\n");
  json box = game.one("dump messagebox")["messagebox"];
  EXPECT_EQ(box["title"], game.app->engine().text().text("^TITRE_ERREUR_SAISIE_DIDACT"));
  EXPECT_EQ(box["text"], game.app->engine().text().text("^SOUS_TITRE_ERREUR_SAISIE_DIDACT"));
  EXPECT_EQ(box["buttons"], json::array({"Continue"}));
  EXPECT_EQ(valueAt(board(game), 7, 6), 7);
  EXPECT_EQ(scene(game).screen.DidacticielCompteurDEtapes, 4);
  EXPECT_TRUE(game.one("dump widget PanelHideInteractions")["widget"]["touch"]);
  game.run("answer ^CONTINUE\n");
  EXPECT_FALSE(game.one("dump widget PanelHideInteractions")["widget"]["touch"]);
  EXPECT_TRUE(shown(game, "PanelEtape050"));
  EXPECT_EQ(scene(game).screen.DidacticielCompteurDEtapes, 4);

  // The right digit moves on, and each digit asked for stays on the board.
  const struct {
    int digit;
    const char* next;
    int x, y;
  } typed[] = {{1, "PanelEtape060", 6, 6},
               {3, "PanelEtape070", 7, 5},
               {2, "PanelEtape080", 5, 5},
               {1, "PanelEtape090", 6, 5},
               {4, "PanelEtape100", 5, 4}};
  for (const auto& t : typed) {
    SCOPED_TRACE(t.next);
    game.run("press ButtonValue" + std::to_string(t.digit) + "\nuntil widget " + t.next + " 10\n");
    EXPECT_EQ(selected(game), json::array({t.x, t.y}));
  }
  EXPECT_EQ(game.one("dump messagebox")["messagebox"], nullptr);  // only the 7 was wrong
  json b = board(game);
  EXPECT_EQ(filled(b), (std::set<std::pair<int, int>>{{7, 6}, {6, 6}, {7, 5}, {5, 5}, {6, 5}}));
  EXPECT_EQ(valueAt(b, 7, 6), 1);
  EXPECT_EQ(valueAt(b, 6, 6), 3);
  EXPECT_EQ(valueAt(b, 7, 5), 2);
  EXPECT_EQ(valueAt(b, 5, 5), 1);
  EXPECT_EQ(valueAt(b, 6, 5), 4);
  EXPECT_TRUE(misc(game).empty());

  // The last panel's continue gives the board to the player.
  game.run("wait 2\npress ButtonDidactContinuer\nuntil widget PanelCommandBas 10\n");
  EXPECT_EQ(run(game).GrilleDidacticiel, etatTutoriel::Ended);
  EXPECT_LT(board(game)["timeElapsedSinceStartOfTheGrid"].get<float>(), 0.1f);
  for (int i = 1; i <= 10; ++i) {
    std::string panel = "PanelEtape" + std::string(i < 10 ? "0" : "") + std::to_string(i * 10);
    EXPECT_FALSE(shown(game, panel)) << panel;
  }
  game.run("cell 0 8\n");
  EXPECT_EQ(selected(game), json::array({0, 8}));
  game.run("press ButtonValue5\nwait 1\n");
  b = board(game);
  EXPECT_EQ(valueAt(b, 0, 8), 5);
  EXPECT_GT(b["timeElapsedSinceStartOfTheGrid"].get<float>(), 0.9f);
  auto reports = misc(game);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["status"], "tuto-fin");
  EXPECT_EQ(reports[0]["sendAll"], false);

  // The tutorial grid is never saved, not even once it is the player's, and
  // its quit button says so.
  game.run("app pause\napp resume\n");
  EXPECT_FALSE(std::filesystem::exists(game.dataDir / kTutorial));
  game.run("press ButtonQuit\nuntil messagebox 60\n");
  EXPECT_EQ(game.one("dump messagebox")["messagebox"]["text"], game.app->engine().text().text("^QuitTutoSubTitle"));
  game.run("answer ^NO\nframes 1\n");

  // Finished, the board it handed over leads back to the title, still unsaved.
  std::string script;
  for (const auto& c : testing_support::emptyCells(board(game)))
    script += testing_support::cellCommand(c) + "press ButtonValue" + std::to_string(c["solution"].get<int>()) + "\n";
  game.run(script + "until messagebox 30\n");
  EXPECT_EQ(game.one("dump messagebox")["messagebox"]["title"], game.app->engine().text().text("^TITRE_BRAVO"));
  game.run("answer ^CONTINUE\nuntil scene IntroScene 60\n");
  EXPECT_EQ(game.one("scene")["scene"], "IntroScene");
  EXPECT_FALSE(std::filesystem::exists(game.dataDir / kTutorial));
}

TEST(Tutorial, StoppedAtStep6ItReportsTheStepAndGoesToTheTitleScreen) {
  GameFixture game(GameFixture::Setup{"EN", kTutorial, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 900\n");
  continueTo(game, "PanelEtape050");
  game.run("press ButtonValue1\nuntil widget PanelEtape060 10\npress ButtonValue3\nuntil widget PanelEtape070 10\n");
  json before = board(game);

  // "No" changes nothing.
  game.run("press ButtonDidactPasser\nuntil messagebox 10\n");
  json box = game.one("dump messagebox")["messagebox"];
  EXPECT_EQ(box["title"], game.app->engine().text().text("^STOP_TUTO"));
  EXPECT_EQ(box["text"], game.app->engine().text().text("^STOP_TUTO_MESSAGE"));
  EXPECT_EQ(box["buttons"], json::array({"Yes", "No"}));
  game.run("answer ^NO\n");
  EXPECT_EQ(game.one("scene")["scene"], "MainScene");
  EXPECT_TRUE(shown(game, "PanelEtape070"));
  EXPECT_FALSE(game.one("dump widget PanelHideInteractions")["widget"]["touch"]);
  EXPECT_EQ(filled(board(game)), filled(before));
  EXPECT_TRUE(misc(game).empty());

  // "Yes" reports the step and leaves for the title screen, saving nothing.
  game.run("press ButtonDidactPasser\nuntil messagebox 10\nanswer ^YES\nuntil scene IntroScene 60\n");
  auto reports = misc(game);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["status"], "tuto070");
  EXPECT_EQ(reports[0]["sendAll"], false);
  EXPECT_EQ(run(game).GrilleDidacticiel, etatTutoriel::InProgress);
  game.run("app pause\napp quit\n");
  EXPECT_FALSE(std::filesystem::exists(game.dataDir / kTutorial));
}

TEST(Tutorial, TheFirstStepsBoardFillsItselfOneCellEveryThirdFrameInALoop) {
  GameFixture game(GameFixture::Setup{"EN", kTutorial, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 900\n");
  MainScene& s = scene(game);
  // Frames are the subject here: one cell is revealed on every third.
  std::vector<std::size_t> left{s.screen.ListeDesCases.size()};
  for (int i = 0; i < 6; ++i) {
    game.run("frames 1\n");
    left.push_back(s.screen.ListeDesCases.size());
  }
  int reveals = 0;
  for (std::size_t i = 1; i < left.size(); ++i) {
    EXPECT_LE(left[i - 1] - left[i], 1u);
    reveals += static_cast<int>(left[i - 1] - left[i]);
  }
  EXPECT_EQ(reveals, 2);
  // Each revealed cell shows its solution; the others are empty.
  json b = board(game);
  std::size_t shownCells = 0;
  for (const auto& c : b["cells"]) {
    if (c["type"] != 2 || c["value"] == 0) continue;
    ++shownCells;
    EXPECT_EQ(c["value"], c["solution"]);
  }
  EXPECT_EQ(shownCells + s.screen.ListeDesCases.size(), 81u);
  // In random order, not the board's own: the first column's top cells are not the ones out.
  EXPECT_NE(filled(b), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}}));
  // Once every cell is shown the board empties and fills again.
  auto shownNow = [&s] {
    int n = 0;
    for (std::int32_t x = 0; x < 9; ++x)
      for (std::int32_t y = 0; y < 9; ++y) n += s.model.Board.at(x, y).value != 0 ? 1 : 0;
    return n;
  };
  bool full = false, again = false;
  for (int i = 0; i < 3 * 81 + 6 && !again; ++i) {
    game.run("frames 1\n");
    int n = shownNow();
    if (n == 81) full = true;
    if (full && n < 81) again = true;
  }
  EXPECT_TRUE(full);
  EXPECT_TRUE(again);
  EXPECT_GE(s.screen.ListeDesCases.size(), 80u);
  EXPECT_EQ(s.screen.DidacticielCompteurDEtapes, 0);
}

TEST(Tutorial, OpenedAfterALevel1GridItsGridIsNotPreFilled) {
  GameFixture game(GameFixture::Setup{"EN", "000-01-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 900\n");
  ASSERT_EQ(run(game).DernierNiveauJoue, 1);
  // Back to the title as a player goes, then learn to play.
  game.run(
      "press ButtonQuit\nuntil messagebox 60\nanswer ^YES\nuntil scene GridPicker 600\n"
      "press ButtonBack\nuntil scene LevelPicker 120\nkey back\nuntil scene IntroScene 120\n"
      "press ButtonDidact\nuntil scene MainScene 120\n");
  ASSERT_EQ(run(game).GrilleDidacticiel, etatTutoriel::InProgress);
  ASSERT_EQ(run(game).DernierNiveauJoue, 1);
  game.run("until playing 900\n");
  json b = board(game);
  ASSERT_EQ(b["NameOfTheCurrentFile"], kTutorial);
  for (const auto& c : b["cells"]) {
    if (c["type"] != 2) continue;
    EXPECT_NE(c["rang"], 99) << c["x"] << "," << c["y"];
  }
  // Every cell the tutorial asks for takes its digit.
  continueTo(game, "PanelEtape050");
  game.run("press ButtonValue1\nuntil widget PanelEtape060 10\n");
  EXPECT_EQ(valueAt(board(game), 7, 6), 1);
}

// The tutorial as the title's learn-to-play opens it: its title is the
// tutorial's name alone, and the back key's question says that nothing is kept
// and where it starts again; a grid of a level still says its progress is
// saved.
TEST(Tutorial, ItsTitleHasNoGridNumberAndItsQuitBoxSaysItStartsAgainFromTheTitle) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  const platform::TextTable& texts = game.app->engine().text();
  game.run("until scene IntroScene 600\npress ButtonDidact\nuntil scene MainScene 600\nuntil playing 900\n");
  EXPECT_EQ(game.one("dump widget NoGrille")["widget"]["text"], texts.text("^Level-01"));

  game.run("key back\nuntil messagebox 60\n");
  EXPECT_EQ(game.one("dump messagebox")["messagebox"],
            json({{"title", texts.text("^QuitGrid")},
                  {"text", texts.text("^QuitTutoSubTitle")},
                  {"buttons", {texts.text("^YES"), texts.text("^NO"), texts.text("^HELP_ZONE_TITLE")}}}));
  // The answers do what they did: "No" stays, "Yes" leaves for the title.
  game.run("answer ^NO\nframes 1\n");
  EXPECT_EQ(game.one("scene")["scene"], "MainScene");
  game.run("key back\nuntil messagebox 60\nanswer ^YES\nuntil scene IntroScene 120\n");

  // A grid of a level, from the pickers: its number in the title, and its
  // progress kept.
  game.run(
      "press ButtonPlay\nuntil scene LevelPicker 120\nwait 2\npress BoutonNiveau0\nuntil scene GridPicker 120\n"
      "frames 1\npress BoutonGrille2\nuntil scene MainScene 120\nuntil playing 900\n");
  EXPECT_EQ(game.one("dump widget NoGrille")["widget"]["text"], texts.text("^Level00") + " #2");
  game.run("key back\nuntil messagebox 60\n");
  EXPECT_EQ(game.one("dump messagebox")["messagebox"]["text"], texts.text("^QuitGridSubTitle"));
}
