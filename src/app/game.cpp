#include "app/game.h"

#include <cstdlib>
#include <filesystem>

#include "base/paths.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "play/play_keys.h"
#include "play/play_scripts.h"
#include "progress/coins.h"
#include "progress/settings_panel.h"
#include "shell/shell_scripts.h"
#include "shell/start_script.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/web_files.h"
#include "platform/web/web_page.h"
#endif

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  // Scripts still reach the services while the engine tears the screens down.
  engine_.reset();
  if (prefs_) prefs_->save();
}

void GameApp::registerScripts(platform::ScriptRegistry& registry) {
  platform::registerPlatformScripts(registry);
  registerShellScripts(registry);
  registerProgressScripts(registry);
  registerSettingsScripts(registry);
  registerPlayScripts(registry);
}

std::string GameApp::defaultDataFolder() {
  // As the base directory rules ask, a relative XDG_DATA_HOME is ignored:
  // it would put the player's grids wherever the game was started from.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    if (xdg[0] == '/') return std::string(xdg) + "/wendrip";
    platform::Log::warning("XDG_DATA_HOME \"" + std::string(xdg) + "\" is not an absolute path; it is ignored");
  }
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/wendrip";
  return "wendrip-data";
}

std::string GameApp::defaultAssetFolder() {
  // Found from the running binary, so an installed tree can move: bin/ beside
  // share/wendrip/ once installed, src/app/ two floors under assets/ in the
  // build folder. No path of the build machine is kept in the binary.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path dir = exe.parent_path();
    for (const std::filesystem::path& candidate : {dir / ".." / "share" / "wendrip", dir / ".." / ".." / "assets"}) {
      if (std::filesystem::exists(candidate / platform::Settings::kFileName, ec))
        return std::filesystem::weakly_canonical(candidate, ec).string();
    }
  }
  return "assets";
}

bool GameApp::start(std::string& error) {
  std::string assets = options_.assetDir.empty() ? defaultAssetFolder() : options_.assetDir;
  std::string data = options_.dataDir.empty() ? defaultDataFolder() : options_.dataDir;
  std::error_code ec;
  if (!std::filesystem::is_directory(assets, ec)) {
    error = "no asset folder at " + assets + " (build the game first, or pass --asset-dir)";
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In a page the asset folder is the page's own, reached by its address.
  files_ = std::make_unique<platform::WebFileSystem>(assets, data, platform::WebPage::folderUrl("assets"));
#else
  files_ = std::make_unique<platform::LocalFileSystem>(assets, data);
#endif
  if (!std::filesystem::is_directory(data, ec)) {
    error = "the data folder " + data + " cannot be created";
    return false;
  }
  prefs_ = std::make_unique<platform::FilePreferenceStore>(base::joinPath(data, kPreferenceFile));
  text_ = std::make_unique<platform::TextTable>(*files_);
  device_ = std::make_unique<platform::DesktopDevice>();
  // The device says the build's version unless the command line names another.
  if (!options_.appVersion.empty()) device_->setAppVersion(options_.appVersion);
  device_->setDebugBuild(options_.debugBuild);
  device_->setCaptureFolder(data);
  if (options_.seed) device_->seedRandom(*options_.seed);

  if (!loadSettings(assets, error)) return false;
  http_ = std::make_unique<GameHttpClient>();

  registerScripts(scripts_);
  // The grid named on the command line belongs to this game alone: its
  // application object gets it as it is made.
  // Without --lang the application object chooses the system language, as a
  // player's app does. The log stays on for the headless driver and debug
  // builds, whose output and tests read it; a player's release run drops it.
  scripts_.add<StartScript>("StartScript", [this] {
    auto app = std::make_unique<StartScript>();
    app->gridToOpenAtStart = options_.grid;
    if (options_.lang.empty()) app->chooseLanguage = [this](const std::string& code) { setLanguage(code); };
    app->keepDiagnosticLog = options_.headless || options_.debugBuild;
    return app;
  });
  layouts_ = std::make_unique<platform::LayoutLibrary>(*files_);
  platform::Services services;
  services.files = files_.get();
  services.prefs = prefs_.get();
  services.text = text_.get();
  services.device = device_.get();
  services.http = http_.get();
  services.settings = &settings_;
  remoteSettings_ = std::make_unique<platform::HttpRemoteSettings>(*http_, settings_);
  services.remoteSettings = remoteSettings_.get();
  journal_ = std::make_unique<platform::AnalyticsJournal>(data, [device = device_.get()] { return device->now(); });
  connectJournal(services);
  engine_ = std::make_unique<platform::Engine>(scripts_, *layouts_, services);
  // The window, the page and the driver hand over keys; the game's table says what each one is.
  engine_->setKeyMap(playKeyMap());
  engine_->onFrame([journal = journal_.get(), engine = engine_.get()](float) { journal->tick(engine->time()); });
  setLanguage(options_.lang.empty() ? device_->systemLanguage() : options_.lang);
  if (!engine_->loadScreen(kStartScreen)) {
    error = "the start screen \"" + std::string(kStartScreen) + "\" cannot be loaded from " + assets;
    return false;
  }
  return true;
}

bool GameApp::loadSettings(const std::string& assets, std::string& error) {
  const std::string path = base::joinPath(assets, platform::Settings::kFileName);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    platform::Log::info("no " + path + ": every setting is empty, so nothing is sent anywhere");
  } else {
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSettingsBytes) {
      error = "the settings file " + path + " is refused: " +
              (ec ? "it cannot be read" : "it is longer than " + std::to_string(kMaxSettingsBytes) + " bytes");
      return false;
    }
    std::optional<platform::Bytes> bytes = files_->readAllBytes(path);
    std::string why;
    if (!bytes) {
      error = "the settings file " + path + " is refused: it cannot be read";
      return false;
    }
    if (!settings_.load(std::string(bytes->begin(), bytes->end()), why)) {
      error = "the settings file " + path + " is refused: " + why;
      return false;
    }
  }
  for (const std::string& argument : options_.settings) {
    std::string why;
    if (!settings_.setFromArgument(argument, why)) {
      error = "--setting " + argument + ": " + why;
      return false;
    }
  }
  return true;
}

void GameApp::connectJournal(platform::Services& services) {
  // The events are kept in the data folder, and go to a collector only when its address is set.
  std::string collector = services.settings ? services.settings->get(platform::SettingKeys::AnalyticsCollectorUrl) : "";
  journal_->setCollector(services.http, std::move(collector));
  services.analytics = journal_.get();
}

void GameApp::setLanguage(const std::string& code) {
  text_->setLanguage(code);
  engine_->setTextSource([this](const std::string& key) { return text_->text(key); }, text_->language());
}
