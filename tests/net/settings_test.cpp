// The settings of the build: the file, the command line, the shipped values.

#include "platform/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace {

using platform::Settings;

TEST(Settings, LoadsKnownKeysAndRefusesAnythingElseWithoutAChange) {
  struct Case {
    const char* json;
    const char* error;  // "" when it loads
  };
  const Case cases[] = {
      {R"({"report_endpoint": "http://127.0.0.1:1/r", "comment": 3})", ""},
      {R"({})", ""},
      {R"({"report_endpoint": "x", "nope": "y"})", "unknown setting \"nope\""},
      {R"({"remote_settings_url": 5})", "the setting \"remote_settings_url\" is not a text"},
      {R"({"remote_settings_url": null})", "is not a text"},
      {R"({"report_endpoint": "x",)", "not a JSON object"},
      {R"("report_endpoint")", "not a JSON object"},
      {"", "not a JSON object"},
  };
  for (const auto& c : cases) {
    Settings settings;
    std::string error;
    ASSERT_TRUE(settings.set("report_test_endpoint", "kept", error));
    bool loaded = settings.load(c.json, error);
    EXPECT_EQ(loaded, *c.error == '\0') << c.json;
    if (loaded) continue;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(settings.get("report_endpoint"), "") << c.json;
    EXPECT_EQ(settings.get("report_test_endpoint"), "kept") << c.json;
  }
  Settings settings;
  std::string error;
  ASSERT_TRUE(settings.load(R"({"report_endpoint": "http://127.0.0.1:1/r", "comment": "why"})", error));
  EXPECT_EQ(settings.get("report_endpoint"), "http://127.0.0.1:1/r");
  EXPECT_EQ(settings.get("comment"), "");
}

TEST(Settings, TakesKeyEqualsValueFromTheCommandLine) {
  struct Case {
    const char* argument;
    const char* key;    // null when refused
    const char* value;  // or the error's text
  };
  const Case cases[] = {
      {"report_endpoint=http://127.0.0.1:8080/r?a=b", "report_endpoint", "http://127.0.0.1:8080/r?a=b"},
      {"remote_settings_url=", "remote_settings_url", ""},
      {"analytics_collector_url==x", "analytics_collector_url", "=x"},
      {"report_endpoint", nullptr, "a setting is KEY=VALUE"},
      {"=http://127.0.0.1/", nullptr, "a setting is KEY=VALUE"},
      {"", nullptr, "a setting is KEY=VALUE"},
      {"Report_Endpoint=x", nullptr, "unknown setting \"Report_Endpoint\""},
      {"store_url=https://example.org/app?id=a.b", "store_url", "https://example.org/app?id=a.b"},
      {"ads_url=x", nullptr, "known: report_endpoint, report_test_endpoint"},
  };
  for (const auto& c : cases) {
    Settings settings;
    std::string error;
    bool taken = settings.setFromArgument(c.argument, error);
    EXPECT_EQ(taken, c.key != nullptr) << c.argument;
    if (taken)
      EXPECT_EQ(settings.get(c.key), c.value) << c.argument;
    else
      EXPECT_NE(error.find(c.value), std::string::npos) << c.argument << ": " << error;
  }
}

TEST(Settings, TheShippedFileNamesEveryKeyAndSendsNothing) {
  std::ifstream in(std::string(WENDRIP_SOURCE_DIR) + "/assets/" + Settings::kFileName, std::ios::binary);
  ASSERT_TRUE(in) << "no shipped settings file";
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Settings settings;
  std::string error;
  ASSERT_TRUE(settings.load(text, error)) << error;
  nlohmann::json doc = nlohmann::json::parse(text);
  EXPECT_TRUE(doc.contains("comment"));
  for (std::string_view key : Settings::knownKeys()) {
    ASSERT_TRUE(doc.contains(std::string(key))) << key;
    // Only the store link is shipped: it is opened on the player's press and
    // sends nothing; every address the game would send to is empty.
    const std::string expected = key == platform::SettingKeys::StoreUrl
                                     ? "https://play.google.com/store/apps/details?id=com.wendrip.sudoku"
                                     : "";
    EXPECT_EQ(doc[std::string(key)], expected) << key;
    EXPECT_EQ(settings.get(key), expected) << key;
  }
}

}  // namespace
