// The command line: what each option refuses, with the message the player sees.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/game.h"
#include "app/options.h"
#include "environment_variable.h"

// Feeds argument lists to parseOptions and checks both outcomes: a refusal, which returns nothing
// and puts a message in the error string, or a result whose fields hold the parsed values. The
// last test leaves the parser and asks GameApp for its default data folder while XDG_DATA_HOME and
// HOME are changed underneath it. Each test builds its own arguments.
TEST(Options, HostileValuesAreRefusedWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    // Matched as a substring, so a case may give just the start of the message.
    const char* message;
  };
  // The large numbers sit where a narrowed integer would wrap: 4294967296 is 2^32, one past the
  // top seed, and 4294967312 is 2^32 + 16, which cut to 32 bits would pass as a width of 16. The
  // repeated options show that a later good value does not rescue an earlier bad one.
  const Case cases[] = {
      {{"--dt", "0"}, "--dt takes a frame duration in seconds, from 0.0001 to 1"},
      {{"--dt", "1e-50"}, "--dt takes a frame duration"},
      {{"--dt", "0.00009"}, "--dt takes a frame duration"},
      {{"--dt", "-1"}, "--dt takes a frame duration"},
      {{"--dt", "1.5"}, "--dt takes a frame duration"},
      {{"--dt", "nan"}, "--dt takes a frame duration"},
      {{"--dt", "inf"}, "--dt takes a frame duration"},
      {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
      {{"--asset-dir", ""}, "--asset-dir needs a value, not an empty one"},
      {{"--headless", "--script", ""}, "--script needs a value, not an empty one"},
      {{"--capture", ""}, "--capture needs a value, not an empty one"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--seed", "4294967296"}, "--seed takes a number from 0 to 4294967295"},
      {{"--seed", "99999999999999999999"}, "--seed takes a number"},
      {{"--capture-frames", "0"}, "--capture-frames takes a count"},
      {{"--screen", "4294967312x100"}, "--screen takes WIDTHxHEIGHT"},
      {{"--grid", "../000-04-00001.grid"}, "--grid takes a grid file name"},
      {{"--script", "play.txt"}, "--script needs --headless"},
      {{"--fly"}, "unknown option --fly"},
      {{"--headless", "play.txt"}, "unknown option play.txt"},
      {{"--setting", "report_endpoint=http://127.0.0.1/", "remote_settings_url="},
       "unknown option remote_settings_url="},
      {{"--seed", "x", "--seed", "2"}, "--seed takes a number"},
      {{"--data-dir", "", "--data-dir", "d"}, "--data-dir needs a value, not an empty one"},
      {{"--setting"}, "--setting needs a value"},
      {{"--setting", ""}, "--setting needs a value, not an empty one"},
      {{"--setting", "report_endpoint"}, "--setting: a setting is KEY=VALUE"},
      {{"--setting", "=http://127.0.0.1/"}, "--setting: a setting is KEY=VALUE"},
      {{"--setting", "ads_url=x"}, "--setting: unknown setting \"ads_url\""},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by the previous case cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(parseOptions(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(Options, EachValueIsTheWordAfterItsOptionAndTheLastOneWins) {
  std::string error;
  // --data-dir consumes the next word even though it looks like an option, so --headless becomes
  // the folder name and the headless flag stays off. The repeated --seed and --lang keep 2 and de.
  auto o = parseOptions({"--data-dir", "--headless", "--seed", "1", "--app-version", "[1,2]", "--seed", "2", "-h",
                         "--asset-dir", "-", "--lang", "jp", "--screen", "16x16384", "--lang", "de"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "--headless");
  EXPECT_FALSE(o->headless);
  EXPECT_EQ(o->seed, 2u);
  EXPECT_EQ(o->appVersion, "[1,2]");
  EXPECT_TRUE(o->help);
  EXPECT_EQ(o->assetDir, "-");
  // The code is given in lower case and stored in upper case.
  EXPECT_EQ(o->lang, "DE");
  EXPECT_EQ(o->width, 16);
  EXPECT_EQ(o->height, 16384);
  // --headless is needed here because --script is refused without it.
  o = parseOptions({"--headless", "--script", "-"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->script, "-");
}

TEST(Options, FrameLengthsAtTheEdgesOfTheRangeAreTaken) {
  // Both ends of the range are inclusive: 0.0001 passes here while 0.00009 is refused above.
  for (const char* dt : {"0.0001", "1", "0.0166"}) {
    std::string error;
    auto o = parseOptions({"--dt", dt}, error);
    ASSERT_TRUE(o) << dt << ": " << error;
    EXPECT_FLOAT_EQ(o->dt, std::stof(dt));
  }
}

TEST(Options, SettingsAreKeptInTheOrderGiven) {
  std::string error;
  auto o = parseOptions({"--setting", "report_endpoint=http://127.0.0.1:1/a", "--headless", "--setting",
                         "remote_settings_url=", "--setting", "report_endpoint=http://127.0.0.1:1/b"},
                        error);
  ASSERT_TRUE(o) << error;
  // Unlike --seed, a repeated setting does not replace the earlier one: both report_endpoint
  // entries stay, and an empty value after the equals sign is accepted.
  EXPECT_EQ(o->settings, (std::vector<std::string>{"report_endpoint=http://127.0.0.1:1/a",
                                                   "remote_settings_url=", "report_endpoint=http://127.0.0.1:1/b"}));
  EXPECT_NE(std::string(usageText()).find("--setting KEY=VALUE"), std::string::npos);
  EXPECT_NE(std::string(usageText()).find("analytics_collector_url"), std::string::npos);
}

// The player's data folder when none is given: XDG_DATA_HOME when it is an
// absolute path, a relative one ignored, then HOME's usual place.
TEST(Options, TheDefaultDataFolderFollowsTheBaseDirectoryRules) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "wendrip-base-dirs";
  const std::string data = (root / "data").string(), home = (root / "home").string();
  const std::string homeDefault = home + "/.local/share/wendrip";
  const struct {
    std::optional<std::string> xdg;  // nullopt: unset
    std::string expected;
  } cases[] = {
      {data, data + "/wendrip"}, {"rel", homeDefault},        {"./here", homeDefault},
      {"", homeDefault},         {std::nullopt, homeDefault},
  };
  testing_support::EnvironmentVariable xdgVariable("XDG_DATA_HOME", std::nullopt);
  // HOME is fixed for the whole loop, so the fallback path is known whatever account runs the
  // test.
  testing_support::EnvironmentVariable homeVariable("HOME", home);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    // The expected folder changes between cases within one process, so defaultDataFolder must
    // follow the variable's current value, not an answer kept from the first call.
    xdgVariable.set(c.xdg);
    EXPECT_EQ(GameApp::defaultDataFolder(), c.expected);
  }
}
