// The play screen's reports as a player causes them, through the headless
// driver: pausing the app with a grid on screen reports its progress, quitting
// reports the exit, and both land in the analytics journal of the data folder.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "platform/log.h"

using nlohmann::json;
using testing_support::GameFixture;

namespace {

constexpr const char* kGrid = "000-04-00002.grid";

std::vector<json> journalLines(const std::filesystem::path& data) {
  std::ifstream in(data / "analytics.jsonl");
  std::vector<json> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(json::parse(line));
  return lines;
}

std::vector<std::string> statuses(GameFixture& game) {
  std::vector<std::string> out;
  const json reports = game.one("dump reports")["reports"];
  for (const auto& r : reports) out.push_back(r["kind"].get<std::string>() + " " + r["status"].get<std::string>());
  return out;
}

TEST(PlayReports, APauseOnAGridReportsItsProgressAndAQuitReportsTheExit) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\nwait 3\napp pause\n");
  // A first start reports itself before anything else.
  json reports = game.one("dump reports")["reports"];
  ASSERT_EQ(reports.size(), 2u) << reports.dump();
  EXPECT_EQ(reports[0]["status"], "FirstStart");
  EXPECT_EQ(reports[1]["status"], "PauseGrid");
  EXPECT_EQ(reports[1]["kind"], "grid");
  EXPECT_GE(reports[1]["time"].get<float>(), 2.9f);
  EXPECT_GE(reports[1]["timeInMainScene"].get<float>(), 2.9f);
  // The screen time counts again from the pause.
  game.run("app resume\nwait 1\napp pause\napp resume\napp quit\n");
  reports = game.one("dump reports")["reports"];
  ASSERT_EQ(reports.size(), 4u) << reports.dump();
  EXPECT_LT(reports[2]["timeInMainScene"].get<float>(), 1.5f);
  EXPECT_EQ(reports[3]["kind"], "misc");
  EXPECT_EQ(reports[3]["status"], "ExitApp");
  EXPECT_EQ(reports[3]["sendAll"], false);

  auto lines = journalLines(game.dataDir);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "K-Start");
  EXPECT_EQ(lines[1]["event"], "K-GridEvent");
  EXPECT_EQ(lines[1]["parameters"][1], json::array({"LEvent", "PauseGrid"}));
  EXPECT_EQ(lines[1]["parameters"][6], json::array({"GridFile", "04-00002"}));
  EXPECT_EQ(lines[3]["event"], "K-MiscEvent");
  EXPECT_EQ(lines[3]["parameters"].back(), json::array({"FIN", "$"}));
}

TEST(PlayReports, WithoutAGridOnScreenAPauseAndAQuitReportNothing) {
  {
    GameFixture game;
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until scene IntroScene 600\napp pause\napp resume\napp quit\n");
    EXPECT_EQ(statuses(game), std::vector<std::string>{"start FirstStart"});
  }
  // The play screen of a grid that could not be opened has no grid to report on.
  GameFixture game(GameFixture::Setup{"EN", "000-00-99999.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until messagebox 600\napp pause\napp resume\napp quit\n");
  EXPECT_EQ(statuses(game), std::vector<std::string>{"start FirstStart"});
}

}  // namespace

namespace {

TEST(PlayReports, AJournalThatCannotBeWrittenLosesTheEventsAndTheGameGoesOn) {
  auto data = std::filesystem::temp_directory_path() / ("wendrip-journal-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  // A folder where the journal should be.
  std::filesystem::create_directories(data / "analytics.jsonl");
  {
    GameFixture game(GameFixture::Setup{"EN", kGrid, data});
    ASSERT_TRUE(game.started) << game.startError;
    platform::LogCapture log;
    game.run("until playing 600\napp pause\napp resume\nwait 1\napp pause\napp resume\nframes 10\n");
    EXPECT_EQ(statuses(game), (std::vector<std::string>{"start FirstStart", "grid PauseGrid", "grid PauseGrid"}));
    EXPECT_TRUE(log.contains("analytics event is lost")) << log.text();
    EXPECT_TRUE(std::filesystem::is_directory(data / "analytics.jsonl"));
    // The grid was saved all the same.
    EXPECT_TRUE(std::filesystem::exists(data / kGrid));
  }
  std::filesystem::remove_all(data);
}

}  // namespace
