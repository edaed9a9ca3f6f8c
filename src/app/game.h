#pragma once
// The game put together: services, layouts, scripts and the engine, shared
// by the window, the headless driver and the end-to-end tests.

#include <cstddef>
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/analytics_journal.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/http_remote_settings.h"
#include "platform/layout_file.h"
#include "platform/local_files.h"
#include "platform/preferences.h"
#include "platform/settings.h"
#include "platform/text_table.h"

// The browser build asks through the browser's fetch, the others through curl.
#ifdef __EMSCRIPTEN__
#include "platform/web/web_http_client.h"
using GameHttpClient = platform::WebHttpClient;
#else
#include "platform/curl/curl_http_client.h"
using GameHttpClient = platform::CurlHttpClient;
#endif

class GameApp {
 public:
  static constexpr const char* kStartScreen = "StartScene";
  static constexpr const char* kPreferenceFile = "prefs.json";
  // The largest settings file read; the shipped one is a few lines.
  static constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

  explicit GameApp(Options options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Builds the services and asks for the start screen; false with a reason
  // when the game cannot run (no asset folder, no data folder, no layouts, a
  // settings file that is not one).
  bool start(std::string& error);

  void setLanguage(const std::string& code);

  const Options& options() const { return options_; }
  platform::Engine& engine() { return *engine_; }
  platform::DesktopDevice& device() { return *device_; }
  platform::FilePreferenceStore& prefs() { return *prefs_; }
  platform::TextTable& text() { return *text_; }
  platform::LocalFileSystem& files() { return *files_; }
  const platform::Settings& settings() const { return settings_; }
  GameHttpClient& http() { return *http_; }
  platform::AnalyticsJournal& journal() { return *journal_; }

  // Every script type the game's layouts may name.
  static void registerScripts(platform::ScriptRegistry& registry);

  static std::string defaultDataFolder();
  static std::string defaultAssetFolder();

 private:
  // The asset folder's settings file, then the command line's --setting.
  bool loadSettings(const std::string& assets, std::string& error);
  // The analytics journal serves as the engine's analytics service.
  void connectJournal(platform::Services& services);

  Options options_;
  std::unique_ptr<platform::LocalFileSystem> files_;
  std::unique_ptr<platform::FilePreferenceStore> prefs_;
  std::unique_ptr<platform::TextTable> text_;
  std::unique_ptr<platform::DesktopDevice> device_;
  platform::Settings settings_;
  std::unique_ptr<GameHttpClient> http_;
  std::unique_ptr<platform::AnalyticsJournal> journal_;
  platform::ScriptRegistry scripts_;
  std::unique_ptr<platform::LayoutLibrary> layouts_;
  std::unique_ptr<platform::Engine> engine_;
  // Over the engine's web client and the settings.
  std::unique_ptr<platform::HttpRemoteSettings> remoteSettings_;
};
