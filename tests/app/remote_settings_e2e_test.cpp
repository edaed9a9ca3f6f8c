// Remote settings in a whole game, against a real HTTP server on 127.0.0.1
// that the test starts: the start of the app fetches them, an update reaches
// the run's thresholds and the preference store, a broken document changes
// nothing, an extreme bonus is held at its bound, and each resume fetches
// again.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "board_json.h"
#include "local_http_server.h"
#include "platform/preferences.h"
#include "play/run_state.h"

using nlohmann::json;
using testing_support::GameFixture;
using testing_support::LocalHttpServer;

namespace {

constexpr const char* kPath = "/tuning.json";

// Every setting but the day threshold, which the run then reads as 0.
constexpr const char* kTuning = R"({"NombreDeLancementsAvantReview": 0, "NombreDeGrillesFiniesAvantReview": 1,
    "Bonus_Day": 5, "Bonus_Win": 2, "Bonus_RefundRate": 75,
    "Help-Cost-Check": 3, "Help-Cost-Fix": 4, "Help-Cost-Hint": 8})";

// A game whose remote settings come from the test's server, which is ready
// with its answer before the game starts and asks for them.
class TunedGame {
 public:
  explicit TunedGame(testing_support::ServerAnswer answer, std::string grid = {}) {
    server.setAnswer(kPath, std::move(answer));
    game = std::make_unique<GameFixture>(GameFixture::Setup{"EN", std::move(grid), {}}, std::filesystem::path(),
                                         std::vector<std::string>{"remote_settings_url=" + server.url(kPath)});
  }
  explicit TunedGame(std::string document, std::string grid = {})
      : TunedGame(testing_support::ServerAnswer{200, std::move(document), "application/json", {}}, std::move(grid)) {}

  // Steps frames through the driver, as a player's device would run them,
  // until `done` holds; false when five seconds pass first.
  bool framesUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      game->run("frames 1\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Every answer asked for so far has come back and been handed to the game.
  bool settled() { return game->app->http().pending() == 0; }
  RunState& run() { return *game->app->engine().findKept<RunState>(); }
  int pref(const char* key) { return game->app->prefs().getInt(key, -1); }

  LocalHttpServer server;
  std::unique_ptr<GameFixture> game;
};

TEST(RemoteSettingsE2E, AnUpdateOverHttpReachesTheNineDestinations) {
  TunedGame tuned(kTuning);
  ASSERT_TRUE(tuned.game->started) << tuned.game->startError;
  tuned.game->run("until scene IntroScene 600\n");
  ASSERT_TRUE(tuned.framesUntil([&] { return tuned.pref("Bonus_Day") == 5; }));

  auto requests = tuned.server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, kPath);
  EXPECT_EQ(tuned.run().NombreDeLancementsAvantReview, 0);
  EXPECT_EQ(tuned.run().NombreDeGrillesFiniesAvantReview, 1);
  EXPECT_EQ(tuned.run().NombreDeJoursDeJeuAvantReview, 0) << "missing from the document";
  // As the driver shows the store: every key with its type.
  json prefs = tuned.game->one("dump prefs")["prefs"]["values"];
  EXPECT_EQ(prefs["Bonus_Day"]["int"], 5) << prefs;
  EXPECT_EQ(prefs["Bonus_Win"]["int"], 2);
  EXPECT_EQ(prefs["Bonus_RefundRate"]["int"], 75);
  EXPECT_EQ(prefs["Help-Cost-Check"]["int"], 3);
  EXPECT_EQ(prefs["Help-Cost-Fix"]["int"], 4);
  EXPECT_EQ(prefs["Help-Cost-Hint"]["int"], 8);
}

TEST(RemoteSettingsE2E, LoweredThresholdsBringTheRatingRequestAfterTheFirstGrid) {
  TunedGame tuned(kTuning, "000-04-00002.grid");
  ASSERT_TRUE(tuned.game->started) << tuned.game->startError;
  tuned.game->app->prefs().setInt("EtatFeedback", 0);
  tuned.game->run("until playing 600\n");
  ASSERT_TRUE(tuned.framesUntil([&] { return tuned.run().NombreDeJoursDeJeuAvantReview == 0; }));

  std::string script;
  for (const auto& c : testing_support::emptyCells(testing_support::board(*tuned.game)))
    script += testing_support::cellCommand(c) + "press ButtonValue" + std::to_string(c["solution"].get<int>()) + "\n";
  tuned.game->run(script + "until messagebox 30\nanswer ^CONTINUE\nuntil messagebox 30\n");
  json box = tuned.game->one("dump messagebox")["messagebox"];
  EXPECT_EQ(box["title"], tuned.game->app->text().text("^RATE_TITLE")) << box;
}

// A bonus from afar at either end of the 32-bit range is held to its bound as
// it arrives, and the bonus box on the play screen gives that bound, doubled
// on a streak, leaving the balance in range.
TEST(RemoteSettingsE2E, AnExtremeBonusIsHeldAtItsBoundOnThePlayScreen) {
  struct Case {
    const char* document;
    int stored;
    const char* amount;  // in the box, doubled by the streak
    int coinsAfter;
  };
  const Case cases[] = {
      {R"({"Bonus_Day": -2147483648})", -1000000, ": -2000000", 0},
      {R"({"Bonus_Day": 2147483647})", 1000000, ": 2000000", 2000100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    TunedGame tuned(c.document, "000-04-00002.grid");
    ASSERT_TRUE(tuned.game->started) << tuned.game->startError;
    tuned.game->run("until playing 600\n");
    ASSERT_TRUE(tuned.framesUntil([&] { return tuned.pref("Bonus_Day") == c.stored; }));
    platform::PreferenceStore& prefs = tuned.game->app->prefs();
    prefs.setInt("Coins", 100);
    prefs.setInt("NombreDeJoursDAffilee", 1);
    prefs.setString("DateDernierLancement", "2026-03-01");
    tuned.game->run("now 2026-03-02T08:00:00\npress Pieces\nframes 2\n");
    json box = tuned.game->one("dump messagebox")["messagebox"];
    ASSERT_FALSE(box.is_null());
    const std::string line = tuned.game->app->text().text("^BONUS_TWO_DAYS") + c.amount;
    EXPECT_NE(box["text"].get<std::string>().find(line), std::string::npos) << box;
    EXPECT_EQ(tuned.pref("Coins"), c.coinsAfter);
  }
}

TEST(RemoteSettingsE2E, ABrokenDocumentFromTheServerChangesNothing) {
  for (const char* body : {R"({"Bonus_Day": 5, "NombreDeLancementsAvantReview": 0)", R"([5])", ""}) {
    SCOPED_TRACE(body);
    TunedGame tuned(body);
    ASSERT_TRUE(tuned.game->started) << tuned.game->startError;
    tuned.game->run("until scene IntroScene 600\n");
    int bonusBefore = tuned.pref("Bonus_Day");
    ASSERT_TRUE(tuned.framesUntil([&] { return tuned.server.requestCount() == 1 && tuned.settled(); }));
    tuned.game->run("frames 10\n");
    EXPECT_EQ(tuned.pref("Bonus_Day"), bonusBefore);
    EXPECT_EQ(tuned.run().NombreDeLancementsAvantReview, 100000);
    EXPECT_EQ(tuned.run().NombreDeJoursDeJeuAvantReview, 100000);
  }
}

TEST(RemoteSettingsE2E, AResumeFetchesAgainAndTheNewValuesApply) {
  TunedGame tuned(kTuning);
  ASSERT_TRUE(tuned.game->started) << tuned.game->startError;
  tuned.game->run("until scene IntroScene 600\n");
  ASSERT_TRUE(tuned.framesUntil([&] { return tuned.pref("Bonus_Day") == 5; }));

  tuned.server.serve(kPath, R"({"Bonus_Day": 7, "NombreDeJoursDeJeuAvantReview": 9})");
  tuned.game->run("app pause\nframes 30\n");
  EXPECT_EQ(tuned.server.requestCount(), 1u) << "a pause fetches nothing";
  tuned.game->run("app resume\n");
  ASSERT_TRUE(tuned.framesUntil([&] { return tuned.pref("Bonus_Day") == 7; }));
  EXPECT_EQ(tuned.server.requestCount(), 2u);
  EXPECT_EQ(tuned.run().NombreDeJoursDeJeuAvantReview, 9);
  EXPECT_EQ(tuned.run().NombreDeLancementsAvantReview, 0) << "missing from the new document";
  EXPECT_EQ(tuned.pref("Help-Cost-Hint"), 0);
}

TEST(RemoteSettingsE2E, AGameThatClosesWhileTheServerHoldsTheAnswerDoesNotWaitForIt) {
  TunedGame tuned(testing_support::ServerAnswer{200, kTuning, "application/json", std::chrono::seconds(4)});
  ASSERT_TRUE(tuned.game->started) << tuned.game->startError;
  tuned.game->run("until scene IntroScene 600\n");
  ASSERT_TRUE(tuned.framesUntil([&] { return tuned.server.requestCount() == 1; }));
  tuned.game->run("frames 30\n");
  EXPECT_EQ(tuned.run().NombreDeLancementsAvantReview, 100000);

  auto before = std::chrono::steady_clock::now();
  tuned.game->run("app quit\n");
  tuned.game->app.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2)) << "the held answer is not waited for";
}

}  // namespace
