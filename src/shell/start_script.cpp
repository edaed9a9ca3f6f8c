#include "shell/start_script.h"

#include <cstdio>

#include "base/numbers.h"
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
#include "reporting/analytics_static_class.h"
#include "shell/preference_keys.h"

using platform::Log;

std::int32_t LastLevelsTable::get(int level, int season) const {
  return inside(level, season) ? cells_[level * kSeasons + season] : 0;
}

void LastLevelsTable::set(int level, int season, std::int32_t firstGrid) {
  if (!inside(level, season)) {
    Log::warning("no page memory for level " + std::to_string(level) + " of season " + std::to_string(season));
    return;
  }
  cells_[level * kSeasons + season] = firstGrid;
}

namespace {

// Counters read from the store may hold anything; one more never overflows.
void addOne(platform::PreferenceStore& prefs, const char* key, PrefReader reader) {
  prefs.setInt(key, base::saturatingAdd(prefs.getInt(key, defaultInt(key, reader)), 1));
}

// The value a start writes, from the catalogue's description of it.
void writeValue(platform::PreferenceStore& store, const PreferenceKeyInfo& key, const StartValue& value,
                const std::string& version) {
  const std::string name(key.name);
  switch (value.source) {
    case StartSource::AppVersion: store.setString(name, version); return;
    case StartSource::InterstitialsFlag: {
      // Interstitials came with the versions after 1.0.4.
      auto parsed = parseAppVersion(version);
      store.setString(name, parsed && compareAppVersions(*parsed, {1, 0, 4, 0}) > 0 ? "true" : "");
      return;
    }
    case StartSource::RandomIdentifier:
      // Drawn by GetRandomID, which also keeps it in the object.
      return;
    case StartSource::Literal: break;
  }
  if (const auto* i = std::get_if<std::int32_t>(&value.value))
    store.setInt(name, *i);
  else if (const auto* f = std::get_if<float>(&value.value))
    store.setFloat(name, *f);
  else if (const auto* text = std::get_if<std::string_view>(&value.value))
    store.setString(name, std::string(*text));
}

// One column of the catalogue: the values a start writes at that moment.
void writeStartValues(platform::PreferenceStore& store, std::optional<StartValue> PreferenceKeyInfo::*column,
                      const std::string& version) {
  for (const PreferenceKeyInfo& key : preferenceKeys()) {
    const std::optional<StartValue>& value = key.*column;
    if (!value) continue;
    if (column == &PreferenceKeyInfo::whenAbsent && store.hasKey(std::string(key.name))) continue;
    // The version bookkeeping writes "Version" itself, as it reports the change.
    if (column == &PreferenceKeyInfo::atEveryStart && key.name == PrefKeys::Version) continue;
    writeValue(store, key, *value, version);
  }
}

}  // namespace

std::optional<std::array<std::int32_t, 4>> parseAppVersion(const std::string& text) {
  std::array<std::int32_t, 4> parts{};
  std::size_t count = 0, at = 0;
  while (true) {
    const std::size_t dot = text.find('.', at);
    const std::string part = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    long long n = 0;
    if (count == parts.size() || part.empty() || part.find_first_not_of("0123456789") != std::string::npos ||
        !base::parseWholeNumber(part, 0, 2147483647, n))
      return std::nullopt;
    parts[count++] = static_cast<std::int32_t>(n);
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  if (count < 2) return std::nullopt;
  return parts;
}

int compareAppVersions(const std::array<std::int32_t, 4>& a, const std::array<std::int32_t, 4>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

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
  if (store) writeStartValues(*store, &PreferenceKeyInfo::atEveryStart, appVersion());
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

void StartScript::prepareStore(platform::PreferenceStore& store) {
  RandomID = store.getInt(PrefKeys::RandomID, defaultInt(PrefKeys::RandomID, PrefReader::StartUp));
  const std::string version = appVersion();
  if (!parseAppVersion(version)) Log::error("the app version \"" + version + "\" is no version number");
  const bool firstStart = !store.hasKey(PrefKeys::RandomID);
  if (firstStart) {
    GetRandomID();
    SetEtatFeedback(EtatFeedBackValues::ToBeAsked);
    writeStartValues(store, &PreferenceKeyInfo::onFirstStart, version);
    ClearFeedbackPreferences();
    analytics->AnalyticsFirstStartEventFlurry(kFirstStartStatus);
  }
  writeStartValues(store, &PreferenceKeyInfo::whenAbsent, version);
  firstVideoShown = store.getInt(PrefKeys::FirstVideoShown, defaultInt(PrefKeys::FirstVideoShown, PrefReader::StartUp));
  timeSpentBetweenVideos = store.getFloat(PrefKeys::TimeSpentBetweenVideos,
                                          defaultFloat(PrefKeys::TimeSpentBetweenVideos, PrefReader::StartUp));
  if (store.getString(PrefKeys::Version, defaultString(PrefKeys::Version, PrefReader::StartUp)) != version) {
    store.setString(PrefKeys::Version, version);
    if (!firstStart) analytics->AnalyticsFirstStartEventFlurry(kVersionUpdatedStatus);
  }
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

void Screenshots::TakeScreenshot(platform::Engine& engine) {
  platform::Device* device = engine.services().device;
  if (!device) {
    Log::error("no screen capture: the engine has no device");
    return;
  }
  const std::string path = std::string(kScreenshotFolder) + "/ScreenShot_" + std::to_string(engine.screenWidth()) +
                           "x" + std::to_string(engine.screenHeight()) + "_" +
                           std::to_string(device->randomInt(0, 999999)) + ".png";
  // The device resolves the relative path in the data folder and logs a failure.
  device->captureScreen(path);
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
  const char* key = debug ? platform::SettingKeys::ReportTestEndpoint : platform::SettingKeys::ReportEndpoint;
  const std::string endpoint = services.settings ? services.settings->get(key) : std::string();
  if (endpoint.empty()) {
    Log::info(std::string("a web report is dropped: the setting ") + key + " is empty");
    return;
  }
  if (!services.http) {
    Log::info("a web report is dropped: the engine has no web client");
    return;
  }
  // The outcome is only logged, so the request keeps nothing of this object
  // and may finish after it.
  services.http->postForm(endpoint, fields, kReportTimeoutSeconds, [](const platform::HttpResponse& response) {
    const bool failed = !response.error.empty() || response.status == 0 || response.status >= 400;
    if (!failed) {
      Log::info(kReportSentLine);
      return;
    }
    std::string why = response.error;
    if (why.empty()) why = response.status == 0 ? "no answer" : "HTTP " + std::to_string(response.status);
    Log::warning(kReportFailedLine + why);
  });
}
