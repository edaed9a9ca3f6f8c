#pragma once
// The application object: created on the start screen and kept across every
// later screen by its engine, where the screens find it. It carries the run's
// state from one screen to the next.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/script.h"
#include "play/run_state.h"
#include "progress/configuration_remote_settings.h"
#include "progress/rating.h"
#include "reporting/report_tables.h"
#include "shell/grid_picker_logic.h"
#include "shell/season_catalogue.h"

namespace platform {
class PreferenceStore;
}  // namespace platform

// The fields the play screen uses come from RunState.
class StartScript : public platform::Script, public RunState {
 public:
  using structSaison = ::structSaison;

  // A grid file named on the command line ("--grid 000-04-00001.grid"),
  // handed over by the front end that makes this object: the run opens it on
  // the play screen instead of the intro screen, at the level its name gives.
  std::string gridToOpenAtStart;
  // Set by a front end whose command line did not force a language: the
  // start-up hands it the system language to show the texts in.
  std::function<void(const std::string& code)> chooseLanguage;
  // The diagnostic log goes off at the end of the start-up only when this is
  // false: the front end clears it for a player's release run, and keeps it
  // for tests, tools and debug builds, which read the log.
  bool keepDiagnosticLog = true;

  std::int32_t NombreDeNiveaux = kLevelsPerSeason;
  std::int32_t NombreDeGrillesParNiveaux = kMaxGridsPerLevel;
  std::int32_t DerniereGrilleJouee = 0;
  std::int32_t DerniereSaisonJouee = 0;
  std::string TitreDeLaSaison;
  LastLevelsTable lastLevels;
  std::string dataFolder;
  std::string assetFolder;
  // The anonymous player identifier; -1 until it is read from "RandomID".
  std::int32_t RandomID = -1;
  std::int32_t TestCounter = 0;
  std::vector<structSaison> ListeSaisons = buildSeasonCatalogue();

  // Bookkeeping of the advertising hooks; nothing else reads it.
  std::int32_t bannerState = -1;
  std::int32_t secondBannerState = -1;
  float playTimeAllowance = 1000000;
  std::int32_t firstVideoShown = 0;

  StartScript() = default;
  StartScript(const StartScript&) = delete;
  StartScript& operator=(const StartScript&) = delete;

  // The start-up sequence, in the first application object only.
  void awake() override;
  // Goes straight to the play screen on that grid file.
  void openGridAtStart(const std::string& fileName);
  void start() override;
  // A resume draws an identifier if the store lost it, asks for the remote
  // settings again and counts one more launch.
  void onApplicationPause(bool paused) override;
  // The options the engine itself carries (the keyboard's focus) follow the
  // store: read at the start-up and again at each change.
  void onOptionsChanged() override;
  // The frame counter, the advertising timer saved every 50th frame, and the
  // space key's screen capture.
  void update() override;

  const LastLevelsTable& LastLevels() const { return lastLevels; }
  void LastLevels(const LastLevelsTable& table) { lastLevels = table; }

  // The rating-request bookkeeping.
  void SetEtatFeedback(std::int32_t state);
  void ClearFeedbackPreferences();
  // A grid was finished: one more win in both win counters.
  void NouvellePartieGagnee();

  // Draws the anonymous player identifier when the store has none.
  void GetRandomID();
  // The launch and day counters, and the privacy question's reset.
  void CommonStartTasks();
  // Exclusive full screen, whatever the argument.
  void ToggleFullscreen(bool fullscreen);

  // One web report: its fields go to the report endpoint as a form, and the
  // call returns at once. The outcome is only logged.
  void sendXMLtoHTTP(const platform::FormFields& fields);
  // The report itself, through the engine's web client and the build's
  // settings (reporting::WebReportSender).
  void SaveXml2(const platform::FormFields& fields);

  // What the reports read of the run: the identifier, the last season, level
  // and grid, and the counters of the store as reports read them.
  reporting::RunFacts reportFacts() const;

 private:
  void applyEngineOptions();
  // The engine's preference store, or null (logged) when it has none.
  platform::PreferenceStore* prefs(const char* forWhat) const;

  // Subscribes this run to the remote settings and asks for them, when the
  // engine has the service.
  void startRemoteSettings();
  // The store's part of the start-up: the first-start values, the version
  // bookkeeping and the values written when absent.
  void prepareStore(platform::PreferenceStore& store);
  // The tuning values every start writes, for the remote settings to replace.
  void writeEveryStartValues(platform::PreferenceStore& store) const;
  // The device's version string; empty without a device.
  std::string appVersion() const;

  // False on a second application object, which leaves the run to the first.
  bool inCharge_ = false;
  // The run's copy of the remote settings; null without a service and on a
  // second application object.
  std::unique_ptr<ConfigurationRemoteSettings> remoteSettings_;
};

// The identifier's draw excludes this upper bound.
inline constexpr std::int32_t kRandomIdBound = 2147483637;

// The start reports' statuses.
inline constexpr char kFirstStartStatus[] = "FirstStart";
inline constexpr char kVersionUpdatedStatus[] = "VersionUpdated";
// The advertising timer is saved on every frame whose count is a multiple of this.
inline constexpr std::int32_t kVideoTimerSaveFrames = 50;
