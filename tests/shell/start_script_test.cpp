// The application object in a real engine: it wakes on the start screen,
// survives the change to the intro screen, keeps the run's state, and its
// bookkeeping operations reach the preference store.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "../platform/memory_files.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/layout_file.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "shell/preference_keys.h"
#include "shell/shell_scripts.h"
#include "shell/start_script.h"

namespace {

// Counts its wake-ups, to show that siblings of the application object still wake.
struct WakeCounter : platform::Script {
  // Static because the engine creates the instances and the test never holds them. The count is
  // therefore shared by every Shell in the process, and each new Shell sets it back to zero.
  static inline int wakes = 0;
  void awake() override { ++wakes; }
};

// A whole application around an in-memory store and a desktop device. Building one runs nothing of
// the app, so a test can first prepare the version, the store or setUp and then call start(). It
// is a plain class and not a gtest fixture, so that one test can build several, for instance one
// per case or two to play a first and a later start.
class Shell {
 public:
  Shell() : layouts(files) {
    WakeCounter::wakes = 0;
    registerShellScripts(registry);
    // As a front end hands its application object what the command line says.
    registry.add<StartScript>("StartScript", std::function<std::unique_ptr<StartScript>()>([this] {
                                auto app = std::make_unique<StartScript>();
                                // setUp is read when the engine creates the script, not when the
                                // factory is registered, so a test may assign it any time before
                                // start(). The factory keeps the address of this Shell, which must
                                // therefore stay where it was built.
                                if (setUp) setUp(*app);
                                return app;
                              }));
    registry.add<WakeCounter>("WakeCounter");
    files.putLayout("Screens/StartScene", R"({"root": {"name": "StartScene", "anchor": "stretch", "children": [
        {"name": "Application", "anchor": "stretch", "scripts": ["StartScript"]},
        {"name": "Logo", "scripts": ["WakeCounter"]},
        {"name": "Loading", "scripts": ["WakeCounter"]}]}})");
    files.putLayout("Screens/IntroScene", R"({"root": {"name": "IntroScene", "anchor": "stretch"}})");
    // The clock stands still at 11 June 2024. The expected "2024-06-11", and the cases where
    // yesterday is "2024-06-10", depend on this date.
    device.setNow(platform::LocalDateTime{2024, 6, 11, 9, 30, 0});
    // A fixed seed makes the drawn identifier the same in every run of the tests.
    device.seedRandom(7);
    platform::Services services;
    services.files = &files;
    services.prefs = &prefs;
    services.device = &device;
    // The services hold plain pointers to members of this object, so what a test later writes to
    // prefs or device is what the app sees.
    engine = std::make_unique<platform::Engine>(registry, layouts, services);
  }

  // The start screen, shown and awake; its application object, kept.
  StartScript* start() {
    // One frame is stepped and no more: the start screen is still shown when this returns, and
    // three further frames bring the intro screen. The result is null if no application object was
    // kept, which is why the tests assert on it before using it.
    engine->loadScreen("StartScene");
    engine->step(kDt);
    return app();
  }
  // The application object the engine keeps, as the screens find it.
  StartScript* app() const { return engine->findKept<StartScript>(); }
  // The app goes to the background, or comes back, and one frame passes.
  void pause(bool paused) {
    // The event alone is not enough for the tests, which read the store right after this call; the
    // frame that follows gives the app its turn to react.
    platform::InputEvent e;
    e.type = platform::InputEvent::Type::Pause;
    e.paused = paused;
    engine->handle(e);
    engine->step(kDt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(kDt);
  }

  // The store a second start of the app finds: what this one left.
  void copyStoreTo(platform::PreferenceStore& other) const {
    // Each value has to be read and written by its own type, since the tests also check the stored
    // type. Keys already in the other store that this one lacks are left alone.
    for (const std::string& key : prefs.keys()) {
      switch (prefs.typeOf(key)) {
        case platform::PreferenceType::Int: other.setInt(key, prefs.getInt(key, 0)); break;
        case platform::PreferenceType::Float: other.setFloat(key, prefs.getFloat(key, 0)); break;
        case platform::PreferenceType::String: other.setString(key, prefs.getString(key, "")); break;
        case platform::PreferenceType::None: break;
      }
    }
  }

  static constexpr float kDt = 1.0f / 60;
  // Optional: an empty function is skipped when the application object is created.
  std::function<void(StartScript&)> setUp;
  // The order of these members matters. The layout library is built from files, and the engine
  // uses the registry, the layouts, the store and the device. Declared last, the engine is
  // destroyed first, while everything it refers to still exists.
  testing_support::MemoryFileSystem files;
  platform::MemoryPreferenceStore prefs;
  platform::DesktopDevice device;
  platform::ScriptRegistry registry;
  platform::LayoutLibrary layouts;
  std::unique_ptr<platform::Engine> engine;
};

TEST(StartScript, WakesAsTheApplicationObjectAndSurvivesTheIntroScreen) {
  Shell shell;
  StartScript* app = shell.start();
  ASSERT_NE(app, nullptr);
  // The kept object can still be found by its name, and it is the very same widget, not a copy.
  EXPECT_EQ(&app->widget(), shell.engine->find("Application"));
  ASSERT_EQ(shell.engine->keptObjects().size(), 1u);
  EXPECT_EQ(shell.engine->keptObjects()[0].get(), &app->widget());
  EXPECT_EQ(shell.engine->screenName(), "StartScene");
  EXPECT_EQ(app->dataFolder, "/data");
  EXPECT_EQ(app->assetFolder, "/assets");
  // Moving the object out of the screen must not cost its siblings their wake-up.
  EXPECT_EQ(WakeCounter::wakes, 2);

  // These values cover a text, a number, the level table and an entry of the season list. All are
  // set before the screen changes, so an application object created anew on the intro screen would
  // show up as lost state.
  app->NomDeLaGrille = "000-03-00042.grid";
  app->DerniereSaisonJouee = 2;
  app->lastLevels.set(3, 2, 15);
  app->ListeSaisons[2].leNiveauEnCours = 4;
  shell.frames(3);
  ASSERT_EQ(shell.engine->screenName(), "IntroScene");
  // The address is compared as well as the contents, because the tests and the screens go on using
  // the pointer they got first.
  ASSERT_EQ(shell.app(), app);
  // The play screen reaches the same object as the run's state.
  EXPECT_EQ(shell.engine->findKept<RunState>(), static_cast<RunState*>(app));
  EXPECT_EQ(app->NomDeLaGrille, "000-03-00042.grid");
  EXPECT_EQ(app->DerniereSaisonJouee, 2);
  // Written through the lastLevels field and read back through the LastLevels() accessor, so both
  // have to reach the same table.
  EXPECT_EQ(app->LastLevels().get(3, 2), 15);
  EXPECT_EQ(app->ListeSaisons[2].leNiveauEnCours, 4);
}

TEST(StartScript, ASecondObjectLeavesTheFirstInCharge) {
  Shell shell;
  StartScript* first = shell.start();
  shell.frames(3);
  ASSERT_EQ(shell.engine->screenName(), "IntroScene");
  // A mark on the first object; reading 4 at the end shows that its state was not replaced by a
  // fresh one.
  first->DerniereSaisonJouee = 4;

  // The capture has to exist before the screen loads, since the message is logged while the second
  // object comes up.
  platform::LogCapture log;
  shell.engine->loadScreen("StartScene");
  // The first object needed four frames to leave this screen, one in start() and three after it.
  // Giving the second object the same four makes it meaningful that the start screen is still
  // showing.
  shell.frames(4);
  EXPECT_EQ(shell.app(), first);
  EXPECT_TRUE(log.contains("second application object"));
  EXPECT_EQ(shell.engine->keptObjects().size(), 1u);
  // Only the first one moves the run on to the intro screen.
  EXPECT_EQ(shell.engine->screenName(), "StartScene");

  // The second one goes with its screen without taking the first one's place away.
  shell.engine->loadScreen("IntroScene");
  // This frame lets the change of screen take effect before the kept object is looked up again.
  shell.frames(1);
  EXPECT_EQ(shell.app(), first);
  EXPECT_EQ(shell.app()->DerniereSaisonJouee, 4);
}

TEST(StartScript, RatingBookkeepingReachesTheStore) {
  Shell shell;
  StartScript* app = shell.start();
  ASSERT_NE(app, nullptr);

  app->SetEtatFeedback(3);
  // The setter must update both the field, which the running app reads, and the store, which the
  // next start reads.
  EXPECT_EQ(app->EtatFeedback, 3);
  EXPECT_EQ(shell.prefs.getInt("EtatFeedback", -1), 3);

  // Wins count from absent (0) and from what was stored.
  shell.prefs.setInt("NombreDePartiesGagneesTotal", 41);
  // The test changed the stored total behind the app's back, so these calls must read the store
  // each time and not a remembered number: 41 becomes 43 after two wins, and the other counter
  // goes from 0 to 2.
  app->NouvellePartieGagnee();
  app->NouvellePartieGagnee();
  EXPECT_EQ(shell.prefs.getInt("NombreDePartiesGagnees", -1), 2);
  EXPECT_EQ(shell.prefs.getInt("NombreDePartiesGagneesTotal", -1), 43);

  // Everything to be cleared gets a value other than its cleared one, so that each reset can be
  // seen.
  shell.prefs.setInt("NombreDeLancements", 12);
  shell.prefs.setInt("NombreDeJoursLances", 5);
  shell.prefs.setString("DernierJourLance", "2024-06-10");
  // The count is taken after the test's own writes, so the difference below belongs to the
  // clearing alone: several keys are changed but saved once, and nothing is left unsaved.
  int saves = shell.prefs.saveCount();
  app->ClearFeedbackPreferences();
  EXPECT_EQ(shell.prefs.getInt("NombreDeLancements", -1), 0);
  // The last day is overwritten with a text that equals no date; the key is not removed.
  EXPECT_EQ(shell.prefs.getString("DernierJourLance", ""), "---");
  EXPECT_EQ(shell.prefs.getInt("NombreDeJoursLances", -1), 0);
  EXPECT_EQ(shell.prefs.getInt("NombreDePartiesGagnees", -1), 0);
  // The total of wins is no rating counter.
  EXPECT_EQ(shell.prefs.getInt("NombreDePartiesGagneesTotal", -1), 43);
  EXPECT_EQ(shell.prefs.saveCount(), saves + 1);
  EXPECT_FALSE(shell.prefs.hasUnsavedChanges());
}

TEST(StartScript, TheRatingSettingsReachThePlayScreenAsTheRunsState) {
  Shell shell;
  StartScript* app = shell.start();
  ASSERT_NE(app, nullptr);
  // The store page is derived from the application id, so a change of id carries over to the link
  // without touching this test.
  EXPECT_EQ(app->PageDuStoreAndroid, storePageLink(kApplicationId));
  EXPECT_EQ(app->EtatFeedback, EtatFeedBackValues::ToBeAsked);
  // All three thresholds start at 100000, so a player does not reach them in ordinary use until
  // they are lowered.
  RatingThresholds atStart = app->ratingThresholds();
  EXPECT_EQ(atStart.days, 100000);
  EXPECT_EQ(atStart.launches, 100000);
  EXPECT_EQ(atStart.grids, 100000);

  // As the remote settings would lower them, each to its own value.
  app->NombreDeJoursDeJeuAvantReview = 3;
  // Three different numbers are used so that a mix-up between days, launches and grids would be
  // noticed.
  app->NombreDeLancementsAvantReview = 5;
  app->NombreDeGrillesFiniesAvantReview = 7;
  // This is the same object seen through its base type. The thresholds are put together when asked
  // for, so changes made to the fields after start-up still arrive.
  const RunState& run = *shell.engine->findKept<RunState>();
  RatingThresholds lowered = run.ratingThresholds();
  EXPECT_EQ(lowered.days, 3);
  EXPECT_EQ(lowered.launches, 5);
  EXPECT_EQ(lowered.grids, 7);
}

TEST(StartScript, RandomIdIsDrawnOnlyWhenTheStoreHasNone) {
  Shell shell;
  StartScript* app = shell.start();
  ASSERT_NE(app, nullptr);
  app->GetRandomID();
  ASSERT_TRUE(shell.prefs.hasKey("RandomID"));
  // The fallback of -1 lies outside the valid range, so a missing key cannot pass for a drawn
  // identifier.
  std::int32_t drawn = shell.prefs.getInt("RandomID", -1);
  EXPECT_EQ(app->RandomID, drawn);
  EXPECT_GE(drawn, 0);
  EXPECT_LT(drawn, kRandomIdBound);

  // Present: neither the store nor the field changes.
  app->RandomID = 5;
  // The field is deliberately set to differ from the store. With the key present the call does
  // nothing at all; in particular it does not reload the field from the store.
  app->GetRandomID();
  EXPECT_EQ(shell.prefs.getInt("RandomID", -1), drawn);
  EXPECT_EQ(app->RandomID, 5);

  // Removed while the app runs: the next call draws a new one.
  shell.prefs.deleteKey("RandomID");
  app->GetRandomID();
  EXPECT_TRUE(shell.prefs.hasKey("RandomID"));
  EXPECT_EQ(app->RandomID, shell.prefs.getInt("RandomID", -1));
}

TEST(StartScript, DailyTasksCountLaunchesDaysAndResetThePrivacyQuestion) {
  // In the columns for the state before, -1 or null means the key is not written at all, which is
  // different from a stored 0.
  struct Case {
    const char* what;
    const char* lastDay;  // null: absent
    std::int32_t days, launches, privacyDays;
    const char* privacy;
    // Afterwards.
    std::int32_t daysAfter, launchesAfter, privacyDaysAfter;
    // Null here means that the key must still be absent: the daily tasks do not create a privacy
    // status of their own.
    const char* privacyAfter;
  };
  // Must equal the date the Shell gives its device, in the form the app stores it.
  const char* today = "2024-06-11";
  // Every call adds a launch, but the two day counters rise only if the stored day is not today.
  // With yesterday stored, 3 days and 8 launches become 4 and 9; with today stored, only the
  // launches move. The privacy days are raised first and compared afterwards: 4 becomes 5 and the
  // requested state stays, while 5 becomes 6, which sets the counter to 0 and the status to
  // UNDEFINED. Without the requested state the counter simply goes on, as 9 to 10 shows.
  const Case cases[] = {
      {"an empty store", nullptr, -1, -1, -1, nullptr, 1, 1, 1, nullptr},
      {"a second launch on the same day", today, 1, 1, 1, "UNDEFINED", 1, 2, 1, "UNDEFINED"},
      {"a new day", "2024-06-10", 3, 8, 2, "UNDEFINED", 4, 9, 3, "UNDEFINED"},
      {"a question asked five days ago stays", "2024-06-10", 3, 8, 4, "PRIVACY_REQUESTED", 4, 9, 5,
       "PRIVACY_REQUESTED"},
      {"a question asked six days ago is asked again", "2024-06-10", 3, 8, 5, "PRIVACY_REQUESTED", 4, 9, 0,
       "UNDEFINED"},
      {"the reset needs the requested state", "2024-06-10", 3, 8, 9, "PRIVACY_NOT_REQUESTED", 4, 9, 10,
       "PRIVACY_NOT_REQUESTED"},
      {"counters at their top stay there", "2024-06-10", std::numeric_limits<std::int32_t>::max(),
       std::numeric_limits<std::int32_t>::max(), 0, nullptr, std::numeric_limits<std::int32_t>::max(),
       std::numeric_limits<std::int32_t>::max(), 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets an application of its own, so no counter carries over from the row before.
    Shell shell;
    StartScript* app = shell.start();
    ASSERT_NE(app, nullptr);
    // The counters as the case has them, whatever the start-up wrote.
    shell.prefs.deleteAll();
    if (c.lastDay) shell.prefs.setString("DernierJourLance", c.lastDay);
    if (c.days >= 0) shell.prefs.setInt("NombreDeJoursLances", c.days);
    if (c.launches >= 0) shell.prefs.setInt("NombreDeLancements", c.launches);
    // A stored 0 counts as present, so the last row starts from a real zero and not from a missing
    // key.
    if (c.privacyDays >= 0) shell.prefs.setInt("NombreDeJoursAvantDemandePrivacy", c.privacyDays);
    if (c.privacy) shell.prefs.setString("PrivacyStatus", c.privacy);
    // Called directly, because going through start() again would also write the start-up values
    // and hide what this step does alone.
    app->CommonStartTasks();
    EXPECT_EQ(shell.prefs.getString("DernierJourLance", ""), today);
    EXPECT_EQ(shell.prefs.getInt("NombreDeJoursLances", -1), c.daysAfter);
    EXPECT_EQ(shell.prefs.getInt("NombreDeLancements", -1), c.launchesAfter);
    EXPECT_EQ(shell.prefs.getInt("NombreDeJoursAvantDemandePrivacy", -1), c.privacyDaysAfter);
    if (c.privacyAfter) {
      EXPECT_EQ(shell.prefs.getString("PrivacyStatus", ""), c.privacyAfter);
    } else {
      EXPECT_FALSE(shell.prefs.hasKey("PrivacyStatus"));
    }
  }
}

TEST(StartScript, FullScreenWhateverTheArgument) {
  Shell shell;
  StartScript* app = shell.start();
  ASSERT_NE(app, nullptr);
  // False is the argument that would be expected to leave full screen, so it is the telling one to
  // try.
  app->ToggleFullscreen(false);
  EXPECT_TRUE(shell.device.fullScreen());
}

// What a first start leaves in the store: every first-start value of the
// catalogue, then the counting of this first launch.
TEST(StartUp, AFirstStartFillsTheStoreFromTheCatalogue) {
  Shell shell;
  // The version has to be set before start(), because the start-up copies it into the store.
  shell.device.setAppVersion("1.2.0");
  StartScript* app = shell.start();
  ASSERT_NE(app, nullptr);
  // The expectation is taken from the catalogue itself: a key with any of the three flags must
  // exist with its declared type, and every other key must be absent. A new catalogue entry is
  // thus checked without a change here, while its value needs a row in the tables below.
  for (const PreferenceKeyInfo& key : preferenceKeys()) {
    const std::string name(key.name);
    SCOPED_TRACE(name);
    if (key.onFirstStart || key.whenAbsent || key.atEveryStart) {
      EXPECT_TRUE(shell.prefs.hasKey(name));
      EXPECT_EQ(shell.prefs.typeOf(name), key.type);
    } else {
      EXPECT_FALSE(shell.prefs.hasKey(name));
    }
  }
  const std::int32_t id = shell.prefs.getInt("RandomID", -1);
  // The identifier is drawn, so it can only be checked for being valid and for matching the field.
  EXPECT_GE(id, 0);
  EXPECT_EQ(app->RandomID, id);
  EXPECT_EQ(app->EtatFeedback, 0);
  // The launch, day and privacy counters stand at 1 and not 0, because this first launch is
  // counted after the initial values are written.
  const std::pair<const char*, std::int32_t> ints[] = {{"EtatFeedback", 0},
                                                       {"NombreDePartiesGagneesTotal", 0},
                                                       {"NombreDePartiesGagnees", 0},
                                                       {"NombreDeLancements", 1},
                                                       {"NombreDeJoursLances", 1},
                                                       {"NombreDeJoursAvantDemandePrivacy", 1},
                                                       {"Coins", 100},
                                                       {"FirstVideoShown", 0},
                                                       {"Bonus_Day", 1},
                                                       {"Bonus_Win", 0},
                                                       {"Bonus_RefundRate", 50},
                                                       {"Help-Cost-Check", 6},
                                                       {"Help-Cost-Fix", 10},
                                                       {"Help-Cost-Hint", 10}};
  // No expected value is -7, so a missing key fails instead of passing through the fallback.
  for (auto [key, value] : ints) EXPECT_EQ(shell.prefs.getInt(key, -7), value) << key;
  const std::pair<const char*, const char*> texts[] = {{"DernierJourLance", "2024-06-11"},
                                                       {"PrivacyStatus", "UNDEFINED"},
                                                       {"FirstVersion", "1.2.0"},
                                                       {"Version", "1.2.0"},
                                                       {"CanHaveAds", "true"},
                                                       {"CanHaveInterstitials", "true"}};
  for (auto [key, value] : texts) EXPECT_EQ(shell.prefs.getString(key, "?"), value) << key;
  EXPECT_EQ(shell.prefs.getFloat("TimeSpentBetweenVideos", -1), 0.0f);
  // The run's state starts where a player's run starts.
  EXPECT_EQ(app->DernierNiveauJoue, -1);
  EXPECT_EQ(app->NombreDeGrillesParNiveaux, 500);
  EXPECT_EQ(app->NombreDeNiveaux, 11);
  // A normal start leaves both system bars showing.
  EXPECT_TRUE(shell.device.systemBars().statusBarVisible);
  EXPECT_TRUE(shell.device.systemBars().navigationBarVisible);
}

TEST(StartUp, ALaterStartKeepsTheFirstValuesAndRefreshesTheStartOnes) {
  Shell first;
  first.device.setAppVersion("1.0.5");
  ASSERT_NE(first.start(), nullptr);
  const std::int32_t id = first.prefs.getInt("RandomID", -1);

  // A second Shell with the first one's store plays the app being closed and opened again; only
  // the stored values pass from one to the other.
  Shell second;
  first.copyStoreTo(second.prefs);
  // A remote value stored in the last run, and coins spent.
  second.prefs.setInt("Bonus_Day", 9);
  // The coins differ from the initial 100, so granting them again at this start would be noticed.
  second.prefs.setInt("Coins", 40);
  // Changed from the first start's UNDEFINED, so that a status written again would show.
  second.prefs.setString("PrivacyStatus", "PRIVACY_NOT_REQUESTED");
  second.device.setAppVersion("1.0.12");
  StartScript* app = second.start();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->RandomID, id);
  EXPECT_EQ(second.prefs.getInt("RandomID", -1), id);
  // The stored 9 is replaced by 1, since this value is written at every start; the coins beside it
  // are written only when they are missing.
  EXPECT_EQ(second.prefs.getInt("Bonus_Day", -1), 1);
  EXPECT_EQ(second.prefs.getInt("Coins", -1), 40);
  EXPECT_EQ(second.prefs.getString("PrivacyStatus", ""), "PRIVACY_NOT_REQUESTED");
  // The first version is fixed by the very first start, while Version follows the app that is
  // running now.
  EXPECT_EQ(second.prefs.getString("FirstVersion", ""), "1.0.5");
  EXPECT_EQ(second.prefs.getString("Version", ""), "1.0.12");
  // The same day: one day, two launches.
  EXPECT_EQ(second.prefs.getInt("NombreDeJoursLances", -1), 1);
  EXPECT_EQ(second.prefs.getInt("NombreDeLancements", -1), 2);
  EXPECT_EQ(second.prefs.getString("CanHaveAds", ""), "true");
}

TEST(StartUp, AStoreOfAnOldVersionGetsWhatItLacksAndIsNoFirstStart) {
  Shell shell;
  // With an identifier already in the store the start does not count as a first one, even though
  // most of the newer keys are missing.
  shell.prefs.setInt("RandomID", 1234);
  shell.prefs.setInt("NombreDeLancements", 30);
  shell.prefs.setInt("NombreDePartiesGagnees", 8);
  shell.prefs.setInt("EtatFeedback", 2);
  shell.device.setAppVersion("1.0.4");
  StartScript* app = shell.start();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->RandomID, 1234);
  EXPECT_EQ(shell.prefs.getString("FirstVersion", ""), "1.0.4.0");
  EXPECT_EQ(shell.prefs.getInt("Coins", -1), 100);
  // A store from an old version gets PRIVACY_NOT_REQUESTED, where a real first start writes
  // UNDEFINED.
  EXPECT_EQ(shell.prefs.getString("PrivacyStatus", ""), "PRIVACY_NOT_REQUESTED");
  EXPECT_EQ(shell.prefs.getInt("NombreDeJoursAvantDemandePrivacy", -1), 1);
  EXPECT_EQ(shell.prefs.getString("Version", ""), "1.0.4");
  // None of the first start's resets.
  EXPECT_EQ(shell.prefs.getInt("NombreDeLancements", -1), 31);
  EXPECT_EQ(shell.prefs.getInt("NombreDePartiesGagnees", -1), 8);
  EXPECT_EQ(shell.prefs.getInt("EtatFeedback", -1), 2);
  // This key belongs to the first start only, so it is not filled in later for an older store.
  EXPECT_FALSE(shell.prefs.hasKey("CanHaveAds"));
  EXPECT_EQ(shell.prefs.getString("CanHaveInterstitials", "?"), "");
}

TEST(StartUp, InterstitialsComeWithTheVersionsAfter104ComparedAsNumbers) {
  const std::pair<const char*, const char*> cases[] = {{"1.0.4", ""},     {"1.0.4.0", ""},    {"1.0.3.9", ""},
                                                       {"1.0.5", "true"}, {"1.0.10", "true"}, {"1.0.4.1", "true"},
                                                       {"2.0", "true"},   {"1.0", ""},        {"not a version", ""}};
  for (auto [version, flag] : cases) {
    SCOPED_TRACE(version);
    // A new store for each version, so every row is a first start and no flag is left from the row
    // before.
    Shell shell;
    shell.device.setAppVersion(version);
    ASSERT_NE(shell.start(), nullptr);
    EXPECT_EQ(shell.prefs.getString("CanHaveInterstitials", "?"), flag);
  }
}

TEST(StartUp, AResumeCountsALaunchAndDrawsALostIdentifier) {
  Shell shell;
  StartScript* app = shell.start();
  ASSERT_NE(app, nullptr);
  shell.pause(true);
  EXPECT_EQ(shell.prefs.getInt("NombreDeLancements", -1), 1) << "a pause counts nothing";
  // The identifier is removed while the app is in the background, so only the return can draw a
  // new one.
  shell.prefs.deleteKey("RandomID");
  shell.pause(false);
  // Coming back counts as a launch, 1 to 2, but on the same date the number of days stays at 1.
  EXPECT_EQ(shell.prefs.getInt("NombreDeLancements", -1), 2);
  EXPECT_EQ(shell.prefs.getInt("NombreDeJoursLances", -1), 1);
  EXPECT_TRUE(shell.prefs.hasKey("RandomID"));
  EXPECT_EQ(app->RandomID, shell.prefs.getInt("RandomID", -1));
}

TEST(StartUp, TheAdvertisingTimerIsSavedEveryFiftiethFrame) {
  Shell shell;
  StartScript* app = shell.start();
  ASSERT_NE(app, nullptr);
  // The start has already used up some frames, so the rest is worked out from the counter and not
  // assumed.
  const int counted = app->TestCounter;
  app->timeSpentBetweenVideos = 12.5f;
  // This stops one frame short of the save, so the store must still hold the 0 from the first
  // start although the field is already 12.5.
  shell.frames(kVideoTimerSaveFrames - counted - 1);
  EXPECT_EQ(shell.prefs.getFloat("TimeSpentBetweenVideos", -1), 0.0f);
  shell.frames(1);
  // The counter still shows the full number right after the saving frame; it is not back at zero
  // yet.
  EXPECT_EQ(app->TestCounter, kVideoTimerSaveFrames);
  EXPECT_EQ(shell.prefs.getFloat("TimeSpentBetweenVideos", -1), 12.5f);
}

TEST(StartUp, TheLanguageAndTheLogFollowTheFrontEnd) {
  std::string chosen;
  {
    // The inner block ends this application before the second one below is built.
    Shell shell;
    // It must be assigned before start(), as the object is configured while it is being created.
    // The chosen code is kept outside the block so that it outlives both the lambda and the Shell.
    shell.setUp = [&chosen](StartScript& app) {
      app.chooseLanguage = [&chosen](const std::string& code) { chosen = code; };
      app.keepDiagnosticLog = false;
    };
    platform::LogCapture log;
    ASSERT_NE(shell.start(), nullptr);
    EXPECT_FALSE(platform::Log::enabled()) << "a release run switches the log off";
    // The switch is global to the process, so it is turned on again here; otherwise the second
    // half and later tests would run without a log.
    platform::Log::setEnabled(true);
  }
  // A newly built device reports the same default language as the one inside the Shell, so it can
  // supply the expected code.
  EXPECT_EQ(chosen, platform::DesktopDevice().systemLanguage());
  // Without a chooser the language the front end forced stays, and the log is kept.
  Shell shell;
  // No setUp is given this time, so the start must cope with an empty chooser.
  ASSERT_NE(shell.start(), nullptr);
  EXPECT_TRUE(platform::Log::enabled());
}

}  // namespace
