// The play screen's reports as a player causes them, through the headless
// driver: pausing the app with a grid on screen reports its progress, quitting
// reports the exit, and both land in the analytics journal of the data folder.

#include <signal.h>
#include <sys/resource.h>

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

// Every file of this process may grow to `bytes` and no further while it
// lasts, and a write past that fails rather than kill the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    signal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, before_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    ::signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*signal_)(int) = SIG_DFL;
};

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
  // A journal as large as a file may grow: nothing more can be appended to it,
  // while the small files of the game are written as ever.
  std::filesystem::create_directories(data);
  const std::string full(2 * 1024 * 1024, 'x');
  std::ofstream(data / "analytics.jsonl", std::ios::binary) << full;
  {
    FileSizeLimit limit(full.size());
    GameFixture game(GameFixture::Setup{"EN", kGrid, data});
    ASSERT_TRUE(game.started) << game.startError;
    platform::LogCapture log;
    game.run("until playing 600\napp pause\napp resume\nwait 1\napp pause\napp resume\nframes 10\n");
    EXPECT_EQ(statuses(game), (std::vector<std::string>{"start FirstStart", "grid PauseGrid", "grid PauseGrid"}));
    EXPECT_TRUE(log.contains("analytics event is lost")) << log.text();
    EXPECT_EQ(std::filesystem::file_size(data / "analytics.jsonl"), full.size());
    // The grid was saved all the same.
    EXPECT_TRUE(std::filesystem::exists(data / kGrid));
  }
  std::filesystem::remove_all(data);
}

}  // namespace
