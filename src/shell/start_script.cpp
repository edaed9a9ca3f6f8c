#include "shell/start_script.h"

#include <cstdio>

#include "base/saturating.h"
#include "board/grid_names.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/remote_settings.h"
#include "platform/settings.h"
#include "progress/play_options.h"
#include "reporting/analytics_static_class.h"
#include "reporting/web_report.h"
#include "shell/preference_keys.h"
#include "shell/screenshots.h"

using platform::Log;

namespace {

// Counters read from the store may hold anything; one more never overflows.
void addOne(platform::PreferenceStore& prefs, const char* key, PrefReader reader) {
  prefs.setInt(key, base::saturatingAdd(prefs.getInt(key, defaultInt(key, reader)), 1));
}

}  // namespace

void StartScript::awake() {
  if (StartScript* first = engine().findKept<StartScript>(); first && first != this) {
    // Two application objects would split the run's state between them.
    Log::warning("a second application object woke on screen \"" + engine().screenName() + "\"; the first one stays");
    return;
  }
  inCharge_ = true;
  // Every screen of the run reports through these reports, and their web
  // reports go out through this object, so they outlive any change of screen.
  analytics = std::make_shared<reporting::AnalyticsStaticClass>(
      engine(),
      reporting::AnalyticsStaticClass::Sources{[this] { return reportFacts(); },
                                               [this](const platform::FormFields& fields) { sendXMLtoHTTP(fields); }});
  platform::Device* device = engine().services().device;
  if (device) {
    device->setNavigationBarVisible(true);
    device->setStatusBarVisible(true);
    if (chooseLanguage) chooseLanguage(device->systemLanguage());
  }
  NombreDeGrillesParNiveaux = kMaxGridsPerLevel;
  if (const platform::FileSystem* files = engine().services().files) {
    dataFolder = files->dataFolder();
    assetFolder = files->assetFolder();
  } else {
    Log::error("the application object has no folders: the engine has no file system");
  }
  NombreDeNiveaux = kLevelsPerSeason;
  lastLevels.clear();
  DerniereSaisonJouee = 0;
  DernierNiveauJoue = -1;
  platform::PreferenceStore* store = prefs("the start-up");
  if (store) prepareStore(*store);
  NombreDeLancementsAvantReview = 100000;
  NombreDeGrillesFiniesAvantReview = 100000;
  NombreDeJoursDeJeuAvantReview = 100000;
  // The store page is a setting of the build; a run without settings (a
  // test's engine) keeps the built-in link.
  const platform::Settings* settings = engine().services().settings;
  PageDuStoreAndroid = settings ? settings->get(platform::SettingKeys::StoreUrl) : storePageLink(kApplicationId);
  if (store) writeEveryStartValues(*store);
  applyEngineOptions();
  startRemoteSettings();
  CommonStartTasks();
  // Sent at every start, with nothing in it: the endpoint counts the starts.
  sendXMLtoHTTP({});
  if (!keepDiagnosticLog) {
    Log::info("the diagnostic log is off for the rest of the run");
    Log::setEnabled(false);
  }
  // The switch happens at a later frame boundary, after everything set up here.
  if (!gridToOpenAtStart.empty()) {
    openGridAtStart(gridToOpenAtStart);
    return;
  }
  engine().loadScreenAsync("IntroScene");
}

void StartScript::openGridAtStart(const std::string& fileName) {
  // "SSS-LL-NNNNN.grid": season, level, 0-based grid number.
  int season = 0, level = 0, number = 0;
  char tail[8] = {};
  if (fileName == kTutorialGridName) {
    // The tutorial, as the title screen's learn-to-play opens it.
    GrilleDidacticiel = etatTutoriel::InProgress;
    Log::info("the tutorial opens on its grid " + fileName);
  } else if (std::sscanf(fileName.c_str(), "%3d-%2d-%5d%6s", &season, &level, &number, tail) == 4 &&
             std::string(tail) == ".grid") {
    DerniereSaisonJouee = season;
    DernierNiveauJoue = level;
    DerniereGrilleJouee = number;
    NoDeLaGrille = std::to_string(number + 1);
  } else {
    DernierNiveauJoue = 0;
    Log::info("the grid " + fileName + " opens at level 0: its name gives no level");
  }
  NomDeLaGrille = fileName;
  engine().loadScreenAsync("MainScene");
}

void StartScript::start() {
  // Kept from here rather than while the screen is still waking: leaving the
  // tree in the middle of that pass would cost the next sibling its wake-up.
  // Either way it is kept long before the intro screen replaces this one.
  if (inCharge_) engine().keepAcrossScreens(widget());
}

void StartScript::onOptionsChanged() {
  if (inCharge_) applyEngineOptions();
}

void StartScript::applyEngineOptions() {
  const platform::PreferenceStore* store = engine().services().prefs;
  engine().setKeyboardFocus(store && readPlayOptions(*store).keyboardFocus);
}

void StartScript::startRemoteSettings() {
  platform::RemoteSettingsService* service = engine().services().remoteSettings;
  if (!service) {
    Log::info("no remote-settings service: the local tuning values stay for the run");
    return;
  }
  platform::PreferenceStore* store = prefs("the remote settings");
  if (!store) return;
  remoteSettings_ = std::make_unique<ConfigurationRemoteSettings>(
      *service,
      ConfigurationRemoteSettings::Thresholds{NombreDeLancementsAvantReview, NombreDeGrillesFiniesAvantReview,
                                              NombreDeJoursDeJeuAvantReview},
      *store);
  remoteSettings_->GetRemoteSettings();
  remoteSettings_->UpdateRemoteSettings();
}

void StartScript::onApplicationPause(bool paused) {
  // The play screen saves its own grid on a pause; only a resume has work here.
  if (paused || !inCharge_) return;
  GetRandomID();
  // Values changed on the maker's side while the app slept arrive at a later frame.
  if (remoteSettings_) remoteSettings_->UpdateRemoteSettings();
  CommonStartTasks();
}

void StartScript::update() {
  if (!inCharge_) return;
  TestCounter = base::saturatingAdd(TestCounter, 1);
  if (TestCounter % kVideoTimerSaveFrames == 0)
    if (platform::PreferenceStore* store = engine().services().prefs)
      store->setFloat(PrefKeys::TimeSpentBetweenVideos, timeSpentBetweenVideos);
  if (engine().keyPressed(platform::Key::Space)) Screenshots::TakeScreenshot(engine());
}

std::string StartScript::appVersion() const {
  const platform::Device* device = engine().services().device;
  return device ? device->appVersion() : std::string();
}

platform::PreferenceStore* StartScript::prefs(const char* forWhat) const {
  platform::PreferenceStore* store = engine().services().prefs;
  if (!store) Log::error(std::string(forWhat) + ": the engine has no preference store");
  return store;
}

void StartScript::SetEtatFeedback(std::int32_t state) {
  EtatFeedback = state;
  if (auto* p = prefs("SetEtatFeedback")) storeFeedbackState(*p, state);
}

void StartScript::ClearFeedbackPreferences() {
  if (auto* p = prefs("ClearFeedbackPreferences")) clearFeedbackCounters(*p);
}

void StartScript::NouvellePartieGagnee() {
  if (auto* p = prefs("NouvellePartieGagnee")) countWonGrid(*p);
}

void StartScript::GetRandomID() {
  auto* p = prefs("GetRandomID");
  if (!p || p->hasKey(PrefKeys::RandomID)) return;
  platform::Device* device = engine().services().device;
  if (!device) {
    Log::error("GetRandomID: the engine has no device to draw from");
    return;
  }
  RandomID = device->randomInt(0, kRandomIdBound);
  p->setInt(PrefKeys::RandomID, RandomID);
}

void StartScript::CommonStartTasks() {
  auto* p = prefs("CommonStartTasks");
  platform::Device* device = engine().services().device;
  if (!p) return;
  if (!device) {
    Log::error("CommonStartTasks: the engine has no device to tell the date");
    return;
  }
  const PrefReader reader = PrefReader::DailyTasks;
  std::string today = platform::formatDate(device->now());
  if (today != p->getString(PrefKeys::DernierJourLance, defaultString(PrefKeys::DernierJourLance, reader))) {
    p->setString(PrefKeys::DernierJourLance, today);
    addOne(*p, PrefKeys::NombreDeJoursLances, reader);
    addOne(*p, PrefKeys::NombreDeJoursAvantDemandePrivacy, reader);
  }
  addOne(*p, PrefKeys::NombreDeLancements, reader);
  // A privacy question asked more than five play days ago is asked again.
  if (p->getString(PrefKeys::PrivacyStatus, defaultString(PrefKeys::PrivacyStatus, reader)) ==
          PrivacyStates::Requested &&
      p->getInt(PrefKeys::NombreDeJoursAvantDemandePrivacy,
                defaultInt(PrefKeys::NombreDeJoursAvantDemandePrivacy, reader)) > 5) {
    p->setInt(PrefKeys::NombreDeJoursAvantDemandePrivacy, 0);
    p->setString(PrefKeys::PrivacyStatus, PrivacyStates::Undefined);
  }
}

void StartScript::ToggleFullscreen(bool /*fullscreen*/) {
  if (platform::Device* device = engine().services().device)
    device->setFullScreen(true);
  else
    Log::error("ToggleFullscreen: the engine has no device");
}

reporting::RunFacts StartScript::reportFacts() const {
  reporting::RunFacts facts;
  facts.RandomID = RandomID;
  facts.DerniereSaisonJouee = DerniereSaisonJouee;
  facts.DernierNiveauJoue = DernierNiveauJoue;
  facts.DerniereGrilleJouee = DerniereGrilleJouee;
  if (const platform::PreferenceStore* p = engine().services().prefs) {
    auto counter = [p](const char* key) { return p->getInt(key, defaultInt(key, PrefReader::Reports)); };
    facts.launches = counter(PrefKeys::NombreDeLancements);
    facts.daysPlayed = counter(PrefKeys::NombreDeJoursLances);
    facts.gridsWon = counter(PrefKeys::NombreDePartiesGagnees);
    facts.gridsWonTotal = counter(PrefKeys::NombreDePartiesGagneesTotal);
    facts.coins = counter(PrefKeys::Coins);
  }
  return facts;
}

void StartScript::sendXMLtoHTTP(const platform::FormFields& fields) {
  // The client runs the request on its own and answers at a frame boundary.
  SaveXml2(fields);
}

void StartScript::SaveXml2(const platform::FormFields& fields) {
  const platform::Services& services = engine().services();
  const bool debug = services.device && services.device->isDebugBuild();
  reporting::WebReportSender(services.http, services.settings, debug).send(fields);
}
