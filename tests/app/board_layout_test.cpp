// The play zone's proportions on real screen sizes, and the cell scale for a
// given grid panel.

#include <optional>

#include "app_fixture.h"
#include "board_json.h"
#include "play/main_scene.h"

using testing_support::GameFixture;

namespace {

// Sets the window size before any scripted frame runs, so the wait for play goes through with that
// size in force. The wait is bounded at 600, and running out of it fails the test inside run()
// without stopping it, so callers still check the returned scene for null before using it.
MainScene* openAt(GameFixture& game, int w, int h) {
  game.app->engine().setScreenSize(w, h);
  game.run("until playing 600\n");
  return MainScene::current(game.app->engine());
}

}  // namespace

TEST(BoardLayout, PlayZoneIsNeverNarrowerThanNineBySixteenOnAPhoneAndFillsEveryOtherWindow) {
  struct Case {
    int w, h;
    std::optional<float> ratio;  // the zone fitted to these proportions; none: it fills the window
    bool scroll;
  };
  // The ratio is width over height: 1080 / 1920 and 720 / 1280 both give 0.5625, which is 9:16.
  // 1080 x 1850 gives about 0.584, a little wider than that, so the zone takes the window's own
  // proportions, and it is the one case here that expects scrolling.
  const Case cases[] = {{1080, 1920, 0.5625f, false},
                        {720, 1280, 0.5625f, false},
                        {1080, 1850, 1080.0f / 1850.0f, true},
                        {1080, 2340, std::nullopt, false},
                        {1536, 2048, std::nullopt, false},
                        {1000, 1000, std::nullopt, false},
                        {1920, 1080, std::nullopt, false}};
  for (const auto& c : cases) {
    // Each size starts a new game on its own fresh data folder, so no state saved under one size
    // reaches the next.
    GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
    ASSERT_TRUE(game.started) << game.startError;
    MainScene* scene = openAt(game, c.w, c.h);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->screen.ScrollRectActif, c.scroll) << c.w << "x" << c.h;
    platform::Widget* zone = scene->widget().findDescendant("ZoneJeu");
    // Fatal, since both branches below dereference the zone and its aspect.
    ASSERT_TRUE(zone && zone->aspect);
    if (c.ratio) {
      EXPECT_EQ(zone->aspect->mode, platform::AspectMode::FitInParent) << c.w << "x" << c.h;
      EXPECT_FLOAT_EQ(zone->aspect->aspectRatio, *c.ratio) << c.w << "x" << c.h;
    } else {
      EXPECT_EQ(zone->aspect->mode, platform::AspectMode::None) << c.w << "x" << c.h;
      // Compared with the canvas and not with c.w and c.h, because widget rectangles are in canvas
      // units while the case gives window pixels.
      EXPECT_EQ(zone->worldRect().w, game.app->engine().canvasSize().x) << c.w << "x" << c.h;
      EXPECT_EQ(zone->worldRect().h, game.app->engine().canvasSize().y) << c.w << "x" << c.h;
    }
    // Whatever the screen, the load leaves the panel at its top, not
    // scrollable, with both blur overlays hidden.
    EXPECT_FALSE(scene->widget().findDescendant("PanelGrille")->scroll->enabled);
    EXPECT_FALSE(scene->widget().findDescendant("BlurHaut")->activeSelf());
    EXPECT_FALSE(scene->widget().findDescendant("BlurBas")->activeSelf());
    // Nine cells fill the panel's width exactly.
    EXPECT_NEAR(scene->layout.newCaseWidth * 9, scene->layout.largeurPanelGrille, 1e-3f);
    // With nine cells taking the whole width, nothing is left over to split into side margins.
    EXPECT_NEAR(scene->layout.offsetAffichageX, 0.0f, 1e-3f);
  }
}

TEST(BoardLayout, APanelTallerThanWideScalesByItsWidth) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  MainScene* scene = openAt(game, 1080, 1920);
  ASSERT_NE(scene, nullptr);
  // A 900 x 1200 panel (no longer kept square) with the 100 x 100 cell template.
  scene->widget().findDescendant("PanelGrille")->aspect.reset();
  // With both anchors on the parent's centre, the size delta set next is the panel's whole size
  // and no longer an addition to a stretched one.
  scene->widget().findDescendant("PanelGrille")->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  scene->widget().findDescendant("PanelGrille")->setSizeDelta({900, 1200});
  // Called directly because the panel was changed by hand; the layout figures checked below are
  // those this call computes.
  scene->CalculeParametreDAffichageDeLaGrille();
  // 900 / 9 gives cells of 100, the template's own width, hence 1. Scaling by height would give
  // 1200 / 9 / 100, about 1.33, and nine such columns would overflow the width.
  EXPECT_FLOAT_EQ(scene->layout.scale, 1.0f);
  EXPECT_FLOAT_EQ(scene->layout.scaleY, 1.0f);
  EXPECT_FLOAT_EQ(scene->layout.nombreDeCasesX, 9.0f);
  // Counts how many cells of that size fit in the height, 1200 / 100 = 12, not the nine rows of
  // the board.
  EXPECT_FLOAT_EQ(scene->layout.nombreDeCasesY, 12.0f);
  EXPECT_FLOAT_EQ(scene->layout.offsetAffichageX, 0.0f);
  // The three spare rows, 300 units, are split evenly above and below the board.
  EXPECT_FLOAT_EQ(scene->layout.offsetAffichageY, 150.0f);
  // A square panel takes the height-based scale.
  scene->widget().findDescendant("PanelGrille")->setSizeDelta({450, 450});
  scene->CalculeParametreDAffichageDeLaGrille();
  // 450 / 9 = 50, half of the 100 unit template.
  EXPECT_FLOAT_EQ(scene->layout.scale, 0.5f);
  EXPECT_FLOAT_EQ(scene->layout.scaleY, 0.5f);
}

TEST(BoardLayout, CellWidgetsShowBlockLinesByPosition) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  MainScene* scene = openAt(game, 1080, 1920);
  ASSERT_NE(scene, nullptr);
  // Column 3, row 5: left and bottom lines; column 4, row 4: none.
  const CellView& a = *scene->boardView.cell(3, 5);
  // Column 3 is the first of its block (3 % 3 = 0) and row 5 the last of its block (5 % 3 = 2), so
  // just those two sides lie on a block edge.
  EXPECT_TRUE(a.FondLigneLeft->activeSelf());
  EXPECT_TRUE(a.FondLigneBottom->activeSelf());
  EXPECT_FALSE(a.FondLigneTop->activeSelf());
  EXPECT_FALSE(a.FondLigneRight->activeSelf());
  const CellView& b = *scene->boardView.cell(4, 4);
  EXPECT_FALSE(b.FondLigneLeft->activeSelf() || b.FondLigneBottom->activeSelf() || b.FondLigneTop->activeSelf() ||
               b.FondLigneRight->activeSelf());
  // Cell (x, y) sits x cells right of and y cells below cell (0, 0).
  scene->engine().layout();
  platform::Rect r00 = scene->boardView.cell(0, 0)->ObjectCase->worldRect();
  platform::Rect r35 = a.ObjectCase->worldRect();
  EXPECT_NEAR(r35.x - r00.x, 3 * r00.w, 0.01f);
  // World y grows upwards while row numbers grow downwards, so the subtraction is reversed
  // compared with x.
  EXPECT_NEAR(r00.y - r35.y, 5 * r00.h, 0.01f);
  // The cover board is gone and no cell is left to redraw.
  EXPECT_EQ(scene->widget().findDescendant("CoverBoard")->childCount(), 0u);
  EXPECT_FALSE(scene->timerInPause);
}

// Every cell widget lies where nine cells a side of its panel put it.
static void expectCellsFillThePanel(GameFixture& game, const std::string& where) {
  // Takes the cell side from the panel's width alone and measures rows down from its top edge, y +
  // h. In a panel 900 wide, cell (2, 1) must start 200 right of the left edge with its top 100
  // below the panel's. A failed ASSERT leaves this helper only; the calling test goes on.
  platform::Widget* panel = game.app->engine().find("PanelGrille");
  ASSERT_NE(panel, nullptr);
  const platform::Rect p = panel->worldRect();
  const float side = p.w / 9;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      platform::Widget* cell = game.app->engine().find("Case_" + std::to_string(x) + "_" + std::to_string(y));
      ASSERT_NE(cell, nullptr) << where;
      const platform::Rect r = cell->worldRect();
      EXPECT_NEAR(r.x, p.x + side * static_cast<float>(x), 0.5f) << where << " cell " << x << "," << y;
      EXPECT_NEAR(r.y + r.h, p.y + p.h - side * static_cast<float>(y), 0.5f) << where << " cell " << x << "," << y;
      EXPECT_NEAR(r.w, side, 0.5f) << where;
    }
}

TEST(BoardLayout, AWindowResizedInTheMiddleOfAGridKeepsTheGameAndPutsEveryCellBackInItsPanel) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  MainScene* scene = openAt(game, 1080, 1920);
  ASSERT_NE(scene, nullptr);
  auto todo = testing_support::emptyCells(testing_support::board(game));
  ASSERT_GE(todo.size(), 2u);
  const nlohmann::json played = todo[0], selected = todo[1];
  // Leaves one digit entered and a different cell selected, so the comparisons after each resize
  // have both a move and a selection to lose.
  game.run(testing_support::cellCommand(played) + "key " + std::to_string(played["solution"].get<int>()) + "\n" +
           testing_support::cellCommand(selected) + "wait 2\n");
  nlohmann::json before = testing_support::board(game);
  expectCellsFillThePanel(game, "1080x1920");
  // Ends on the starting size, so the way back is checked as well as the way out.
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1536, 2048}, std::pair{1000, 1000}, std::pair{1080, 2340},
                      std::pair{1080, 1920}}) {
    const std::string where = std::to_string(w) + "x" + std::to_string(h);
    game.app->engine().setScreenSize(w, h);
    game.run("wait 1\n");
    EXPECT_EQ(MainScene::current(game.app->engine()), scene) << where << ": the screen was not built again";
    nlohmann::json now = testing_support::board(game);
    // Compares the full dump of the cells, their drawn look included. The digit entered is the
    // solution's, so no error blink can make two dumps differ.
    EXPECT_EQ(now["cells"], before["cells"]) << where;
    EXPECT_EQ(now["Selected"], before["Selected"]) << where;
    EXPECT_GT(now["timeElapsedSinceStartOfTheGrid"].get<double>(), before["timeElapsedSinceStartOfTheGrid"].get<double>())
        << where << ": the clock carries on";
    expectCellsFillThePanel(game, where);
    // Each size is compared with the one before it, so the clock has to advance across every
    // resize and not just since the first.
    before = now;
  }
  // A touch finds the cell where it now is.
  game.app->engine().setScreenSize(1920, 1080);
  // The other cell was selected until now, so the selection can match only if this touch reached
  // its target.
  game.run("wait 1\n" + testing_support::cellCommand(played));
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(testing_support::board(game)["Selected"], (nlohmann::json{played["x"], played["y"]}));
}
