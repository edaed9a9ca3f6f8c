// The settings of the build reach the game, and with the shipped ones the
// game opens no connection at all.

#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "board_json.h"
#include "platform/log.h"
#include "platform/settings.h"

using testing_support::GameFixture;

namespace {

// A copy of the built asset folder whose entries are links to the built
// ones, with a settings file of its own (none when `settings` is null).
class AssetsWithSettings {
 public:
  explicit AssetsWithSettings(const char* settings) {
    // The process id keeps test runs going on side by side apart, and the counter keeps the
    // folders of one process apart, so two instances can be alive at once: the first ends in "-0",
    // the next in "-1".
    folder_ = std::filesystem::temp_directory_path() /
              ("wendrip-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    // A folder left by an earlier process with the same id would make create_symlink throw on the
    // names already there.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    for (const auto& entry : std::filesystem::directory_iterator(WENDRIP_ASSET_DIR)) {
      // The built settings file must not be linked: the write below would go through the link into
      // the built folder, and with a null `settings` the game would still find a file.
      if (entry.path().filename() == platform::Settings::kFileName) continue;
      // The target is made absolute because a relative one would be resolved from the folder
      // holding the link, not from the working directory.
      std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), folder_ / entry.path().filename());
    }
    if (settings) std::ofstream(folder_ / platform::Settings::kFileName) << settings;
  }
  // remove_all deletes the links themselves and does not follow them, so the built assets stay.
  ~AssetsWithSettings() { std::filesystem::remove_all(folder_); }
  std::string path() const { return folder_.string(); }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path folder_;
};

struct Started {
  std::unique_ptr<GameApp> app;
  std::filesystem::path data;
  bool ok = false;
  std::string error;
  ~Started() {
    // Members are destroyed only after this body, so without the reset the game would still be
    // alive while its data folder is deleted.
    app.reset();
    std::filesystem::remove_all(data);
  }
};

// Leaves the outcome in `ok` and `error` instead of asserting, because some tests expect the start
// to fail.
void startGame(Started& game, const std::string& assets, std::vector<std::string> settings) {
  static int n = 0;
  game.data = std::filesystem::temp_directory_path() /
              ("wendrip-settings-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  std::filesystem::remove_all(game.data);
  Options o;
  o.headless = true;
  o.assetDir = assets;
  o.dataDir = game.data.string();
  o.lang = "EN";
  o.seed = 1;
  o.settings = std::move(settings);
  game.app = std::make_unique<GameApp>(o);
  game.ok = game.app->start(game.error);
}

}  // namespace

// report_endpoint is given three times, as /file in the file and as /first and /line in the list;
// /line must win, so the list beats the file and a later entry beats an earlier one.
TEST(SettingsWiring, TheFileAndTheCommandLineReachTheServices) {
  AssetsWithSettings assets(R"({"comment": "x", "report_endpoint": "http://127.0.0.1:9/file",
                                "remote_settings_url": "http://127.0.0.1:9/remote"})");
  Started game;
  startGame(game, assets.path(),
            {"report_endpoint=http://127.0.0.1:9/first", "report_test_endpoint=http://127.0.0.1:9/test",
             "report_endpoint=http://127.0.0.1:9/line"});
  ASSERT_TRUE(game.ok) << game.error;
  const platform::Services& services = game.app->engine().services();
  // Comparing addresses shows that the services point at the app's own objects, not at copies.
  ASSERT_EQ(services.settings, &game.app->settings());
  EXPECT_EQ(services.http, &game.app->http());
  EXPECT_EQ(services.settings->get(platform::SettingKeys::ReportEndpoint), "http://127.0.0.1:9/line");
  EXPECT_EQ(services.settings->get(platform::SettingKeys::ReportTestEndpoint), "http://127.0.0.1:9/test");
  EXPECT_EQ(services.settings->get(platform::SettingKeys::RemoteSettingsUrl), "http://127.0.0.1:9/remote");
  EXPECT_EQ(services.settings->get(platform::SettingKeys::AnalyticsCollectorUrl), "");
}

TEST(SettingsWiring, AMissingFileLeavesEverySettingEmptyAndSaysSo) {
  AssetsWithSettings assets(nullptr);
  // Has to exist before startGame, since the messages looked for are logged during the start.
  platform::LogCapture captured;
  Started game;
  startGame(game, assets.path(), {});
  ASSERT_TRUE(game.ok) << game.error;
  for (std::string_view key : platform::Settings::knownKeys()) EXPECT_EQ(game.app->settings().get(key), "") << key;
  EXPECT_TRUE(captured.contains("settings.json")) << captured.text();
  EXPECT_TRUE(captured.contains("nothing is sent")) << captured.text();
}

TEST(SettingsWiring, AFileThatIsNoSettingsFileStopsTheStartAndIsNamed) {
  struct Case {
    const char* file;
    const char* why;
  };
  // In order: JSON cut short, valid JSON that is an array, a known key holding a number, and a key
  // that is not known.
  const Case cases[] = {
      {"{\"report_endpoint\": ", "not a JSON object"},
      {"[\"report_endpoint\"]", "not a JSON object"},
      {"{\"report_endpoint\": 7}", "\"report_endpoint\" is not a text"},
      {"{\"ads_url\": \"http://127.0.0.1:9/\"}", "unknown setting \"ads_url\""},
  };
  for (const auto& c : cases) {
    AssetsWithSettings assets(c.file);
    Started game;
    startGame(game, assets.path(), {});
    EXPECT_FALSE(game.ok) << c.file;
    EXPECT_NE(game.error.find(assets.path() + "/settings.json"), std::string::npos) << game.error;
    EXPECT_NE(game.error.find(c.why), std::string::npos) << game.error;
  }
  // Well-formed JSON with only the accepted "comment" key, so its size alone can stop the start:
  // the braces, key and quotes add 15 bytes to a text already kMaxSettingsBytes long.
  AssetsWithSettings huge(("{\"comment\": \"" + std::string(GameApp::kMaxSettingsBytes, 'x') + "\"}").c_str());
  Started game;
  startGame(game, huge.path(), {});
  EXPECT_FALSE(game.ok);
  EXPECT_NE(game.error.find("longer than"), std::string::npos) << game.error;
}

TEST(SettingsWiring, AWholeGameWithTheShippedSettingsAsksTheWebClientForNothing) {
  GameFixture game(GameFixture::Setup{"EN", "000-00-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  for (std::string_view key : platform::Settings::knownKeys()) {
    // StoreUrl is the one key that may hold a value here.
    if (key == platform::SettingKeys::StoreUrl) continue;
    EXPECT_EQ(game.app->settings().get(key), "") << key;
  }
  game.run("until playing 600\n");
  std::string script;
  // The cells are listed once, before the first digit is typed, so the script covers the whole
  // grid from a single snapshot.
  for (const auto& c : testing_support::emptyCells(testing_support::board(game)))
    script += "cell " + std::to_string(c["x"].get<int>()) + " " + std::to_string(c["y"].get<int>()) +
              "\npress ButtonValue" + std::to_string(c["solution"].get<int>()) + "\nframes 2\n";
  game.run(script + "frames 300\napp pause\napp resume\nframes 60\n");
  // Shows that the grid really was filled; otherwise the zero counts below could come from a game
  // that never got going.
  EXPECT_TRUE(testing_support::emptyCells(testing_support::board(game)).empty());
  game.run("key back\nframes 120\n");
  EXPECT_EQ(game.app->http().requestsAsked(), 0u);
  EXPECT_EQ(game.app->http().transfersStarted(), 0u);
}
