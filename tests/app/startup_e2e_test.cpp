// The game as a player's app starts it, through the headless driver, from an
// empty data folder: what the store holds once the intro screen is up, a
// later start of a newer version, two starts on one day and a resume, and the
// start reports.

#include <string>
#include <vector>

#include "app/options.h"
#include "app_fixture.h"
#include "platform/device.h"
#include "shell/preference_keys.h"

using nlohmann::json;
using testing_support::GameFixture;

namespace {

constexpr const char* kToIntro = "until scene IntroScene 600\n";

std::filesystem::path freshFolder(const std::string& what) {
  auto p = std::filesystem::temp_directory_path() / ("wendrip-" + what + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  return p;
}

std::vector<std::string> statuses(GameFixture& game) {
  std::vector<std::string> out;
  const json reports = game.one("dump reports")["reports"];
  for (const auto& r : reports) out.push_back(r["kind"].get<std::string>() + " " + r["status"].get<std::string>());
  return out;
}

// One start of the game on `data`, as far as the intro screen.
std::unique_ptr<GameFixture> startOn(const std::filesystem::path& data, const std::string& version) {
  auto game = std::make_unique<GameFixture>(GameFixture::Setup{"EN", {}, data}, std::filesystem::path(),
                                            std::vector<std::string>{}, false, version);
  EXPECT_TRUE(game->started) << game->startError;
  // Every start of a test lies on one day, whatever the clock says, so a run
  // across midnight counts the same days.
  if (game->started) game->app->device().setNow(platform::LocalDateTime{2026, 6, 15, 12, 0, 0});
  game->run(kToIntro);
  return game;
}

TEST(StartUpE2E, AFirstStartFillsTheStoreWithEveryFirstStartValue) {
  auto data = freshFolder("first-start");
  {
    auto game = startOn(data, "1.3.0");
    json prefs = game->one("dump prefs")["prefs"]["values"];
    // Every key a first start writes, with the type the catalogue gives it.
    for (const PreferenceKeyInfo& key : preferenceKeys()) {
      if (!key.onFirstStart) continue;
      SCOPED_TRACE(std::string(key.name));
      ASSERT_TRUE(prefs.contains(std::string(key.name))) << prefs;
    }
    const std::pair<const char*, int> ints[] = {{"EtatFeedback", 0},
                                                {"NombreDePartiesGagneesTotal", 0},
                                                {"NombreDePartiesGagnees", 0},
                                                {"NombreDeLancements", 1},
                                                {"NombreDeJoursLances", 1},
                                                {"NombreDeJoursAvantDemandePrivacy", 1},
                                                {"Coins", 100},
                                                {"FirstVideoShown", 0},
                                                {"Bonus_Day", 1},
                                                {"Help-Cost-Check", 6}};
    for (auto [key, value] : ints) EXPECT_EQ(prefs[key]["int"], value) << key;
    const std::pair<const char*, const char*> texts[] = {{"PrivacyStatus", "UNDEFINED"},
                                                         {"FirstVersion", "1.3.0"},
                                                         {"Version", "1.3.0"},
                                                         {"CanHaveAds", "true"},
                                                         {"CanHaveInterstitials", "true"}};
    for (auto [key, value] : texts) EXPECT_EQ(prefs[key]["string"], value) << key;
    EXPECT_GE(prefs["RandomID"]["int"].get<int>(), 0);
    EXPECT_EQ(prefs["DernierJourLance"]["string"], "2026-06-15");
    EXPECT_EQ(statuses(*game), std::vector<std::string>{"start FirstStart"});
    // The store is on disk before the player does anything.
    EXPECT_TRUE(std::filesystem::exists(data / GameApp::kPreferenceFile));
  }
  std::filesystem::remove_all(data);
}

TEST(StartUpE2E, ALaterStartOfANewerVersionReportsTheUpdateAndCountsOneDayTwoLaunches) {
  auto data = freshFolder("later-start");
  int id = -1;
  {
    auto game = startOn(data, "1.3.0");
    id = game->app->prefs().getInt("RandomID", -1);
  }
  {
    auto game = startOn(data, "1.3.1");
    json prefs = game->one("dump prefs")["prefs"]["values"];
    EXPECT_EQ(prefs["Version"]["string"], "1.3.1");
    EXPECT_EQ(prefs["FirstVersion"]["string"], "1.3.0");
    EXPECT_EQ(prefs["RandomID"]["int"], id);
    EXPECT_EQ(prefs["NombreDeJoursLances"]["int"], 1);
    EXPECT_EQ(prefs["NombreDeLancements"]["int"], 2);
    EXPECT_EQ(statuses(*game), std::vector<std::string>{"start VersionUpdated"});
    // A resume counts as one more launch, on the same day.
    game->run("app pause\nframes 2\napp resume\nframes 2\n");
    EXPECT_EQ(game->app->prefs().getInt("NombreDeLancements", -1), 3);
    EXPECT_EQ(game->app->prefs().getInt("NombreDeJoursLances", -1), 1);
  }
  {
    // The same version again reports nothing.
    auto game = startOn(data, "1.3.1");
    EXPECT_EQ(statuses(*game), std::vector<std::string>{});
    EXPECT_EQ(game->app->prefs().getInt("NombreDeLancements", -1), 4);
  }
  std::filesystem::remove_all(data);
}

TEST(StartUpE2E, AGridNamedOnTheCommandLineStillOpensStraightAfterTheStartUp) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00002.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\n");
  EXPECT_EQ(game.one("scene")["scene"], "MainScene");
  EXPECT_EQ(game.app->prefs().getInt("NombreDeLancements", -1), 1);
}

TEST(StartUpE2E, TheGridNamedOnTheCommandLineShowsItsNumberCountedFromOne) {
  struct Case {
    const char* grid;
    const char* shown;
  };
  // The file names count a level's grids from 0, the player from 1.
  const Case cases[] = {
      {"000-04-00001.grid", "2"},
      {"000-00-00000.grid", "1"},
      {"001-10-00009.grid", "10"},
      {"000-10-00499.grid", "500"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<Options> options = parseOptions({"--grid", c.grid}, error);
    ASSERT_TRUE(options) << c.grid << ": " << error;
    GameFixture game(GameFixture::Setup{"EN", options->grid, {}});
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until playing 600\n");
    const json label = game.one("dump widget NoGrille");
    EXPECT_EQ(label["widget"]["text"], c.shown) << c.grid << ": " << label;
  }
}

}  // namespace
