// The reports of a game on its way to a real HTTP server on 127.0.0.1 that
// the test runs: the web report of a pause with its fields in order, to the
// endpoint of the build, several reports of one frame in call order, a slow
// server abandoned after a second while the frames keep coming, a quit that
// does not wait for a report, and the journal's delivery to a collector.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "local_http_server.h"
#include "platform/log.h"
#include "shell/start_script.h"

using nlohmann::json;
using testing_support::GameFixture;
using testing_support::LocalHttpServer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kGrid = "000-04-00002.grid";

// Keeps the order and any duplicates, so comparing the result with a list of names checks the
// sequence on the wire as well as which fields are there.
std::vector<std::string> names(const testing_support::FieldList& fields) {
  std::vector<std::string> out;
  for (const auto& field : fields) out.push_back(field.first);
  return out;
}

std::string field(const testing_support::RecordedRequest& request, const std::string& name) {
  for (const auto& [key, value] : request.fields)
    if (key == name) return value;
  return "<none>";
}

// Every start sends two web reports of its own: the start report and an empty form.
constexpr std::size_t kStartRequests = 2;

// Any request with an empty body counts as the start's, even one a case sends itself. A case that
// sends an empty form must therefore read server.requests() directly, since caseRequests drops it.
bool fromTheStart(const testing_support::RecordedRequest& request) {
  return request.body.empty() || field(request, "LEvent") == "FirstStart";
}

// The requests the case caused, once the start's own have come too.
std::vector<testing_support::RecordedRequest> caseRequests(const LocalHttpServer& server) {
  std::vector<testing_support::RecordedRequest> out;
  for (auto& r : server.requests())
    if (!fromTheStart(r)) out.push_back(std::move(r));
  return out;
}

// A game whose reports go to the server's "/report" and "/test-report".
std::unique_ptr<GameFixture> reportingGame(const LocalHttpServer& server, bool debugBuild = false,
                                           std::vector<std::string> more = {}) {
  // Both endpoints are always set, to different paths, so the path of a request shows which one
  // the game chose. The server has to outlive the game that sends to it: the cases declare the
  // server first, and locals are destroyed in reverse order.
  std::vector<std::string> settings = {"report_endpoint=" + server.url("/report"),
                                       "report_test_endpoint=" + server.url("/test-report")};
  settings.insert(settings.end(), more.begin(), more.end());
  return std::make_unique<GameFixture>(GameFixture::Setup{"EN", kGrid, {}}, std::filesystem::path(), settings,
                                       debugBuild);
}

// Steps frames, a little apart in real time, until `done` holds or the time runs out.
bool framesUntil(GameFixture& game, const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto until = Clock::now() + limit;
  // The condition is tested before the deadline, so one that already holds steps no frame and
  // succeeds even with no time left. The deadline is only looked at between frames; a slow frame
  // can overrun it.
  while (!done()) {
    if (Clock::now() > until) return false;
    game.run("frames 1\n");
    // The answers travel over real sockets, so real time has to pass between the frames, not just
    // game time.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// In the order they are sent, which the comparison with names() enforces: moving a field in the
// report breaks the test just as dropping one does.
const std::vector<std::string> kGridReportFields = {"ID",       "LEvent",       "Time",   "Season", "GridFile",
                                                    "duration", "Version",      "Screen", "Lang",   "OS",
                                                    "Model",    "RealDuration", "Command"};

TEST(ReportsOnTheWire, APauseOnAGridSendsOneGridReportToTheEndpointOfTheBuild) {
  for (bool debugBuild : {false, true}) {
    LocalHttpServer server;
    auto game = reportingGame(server, debugBuild);
    ASSERT_TRUE(game->started) << game->startError;
    // An Italian device: the game speaks English, the report names Italian.
    game->app->device().setLocale("it_IT.UTF-8");
    game->run("until playing 600\nwait 2.5\napp pause\n");
    ASSERT_TRUE(framesUntil(*game, [&] { return server.requestCount() >= kStartRequests + 1; })) << debugBuild;
    // Nothing more comes.
    framesUntil(
        *game, [] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(server.requestCount(), kStartRequests + 1);
    auto requests = caseRequests(server);
    ASSERT_EQ(requests.size(), 1u) << debugBuild;
    const auto& report = requests[0];
    EXPECT_EQ(report.method, "POST");
    EXPECT_EQ(report.path, debugBuild ? "/test-report" : "/report");
    EXPECT_NE(report.contentType.find("application/x-www-form-urlencoded"), std::string::npos) << report.contentType;
    EXPECT_EQ(names(report.fields), kGridReportFields);
    EXPECT_EQ(field(report, "LEvent"), "PauseGrid");
    EXPECT_EQ(field(report, "Season"), "000");
    EXPECT_EQ(field(report, "GridFile"), "#04-00002#");
    EXPECT_EQ(field(report, "duration"), "2");
    EXPECT_EQ(field(report, "Screen"), "1080x1920");
    EXPECT_EQ(field(report, "Lang"), "Italian");
    EXPECT_EQ(field(report, "Command"), "K_PID3");
  }
}

TEST(ReportsOnTheWire, ReportsOfOneFrameArriveInCallOrderAndAMiscReportNamesItsCommandAfterItsCounters) {
  LocalHttpServer server;
  auto game = reportingGame(server);
  ASSERT_TRUE(game->started) << game->startError;
  // The help menu's opening carries the counters.
  game->run(
      "until playing 600\npress ButtonReset\nuntil messagebox 60\nanswer ^HELP_ZONE_TITLE\n"
      "until widget PanelMenuDeroulantAidePayante 60\n");
  // The help report has to arrive before the pauses are made, so that it is surely requests[0].
  ASSERT_TRUE(framesUntil(*game, [&] { return server.requestCount() >= kStartRequests + 1; }));
  // Two reports in the same frame: two pauses, the second one after no screen time.
  game->run("wait 1.5\napp pause\napp resume\napp pause\n");
  ASSERT_TRUE(framesUntil(*game, [&] { return server.requestCount() >= kStartRequests + 3; }));
  auto requests = caseRequests(server);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(field(requests[0], "LEvent"), "Help-Open");
  // Command stands before Version here, while in a grid report it is the last field.
  EXPECT_EQ(names(requests[0].fields),
            (std::vector<std::string>{"ID", "LEvent", "Time", "Lanc", "Jours", "Gagnees", "TotGagne", "Banners",
                                      "Command", "Version", "Screen", "Lang", "OS", "Model"}));
  EXPECT_EQ(field(requests[1], "LEvent"), "PauseGrid");
  EXPECT_EQ(field(requests[1], "RealDuration"), "1");
  EXPECT_EQ(field(requests[2], "LEvent"), "PauseGrid");
  // The first pause restarts the count of screen time, so the 1.5 s before it are reported once,
  // as "1", and not again here.
  EXPECT_EQ(field(requests[2], "RealDuration"), "0");
}

TEST(ReportsOnTheWire, EveryStartSendsItsStartReportAndAFormWithoutFieldsAsAPostWithAnEmptyBody) {
  LocalHttpServer server;
  auto game = reportingGame(server);
  ASSERT_TRUE(game->started) << game->startError;
  ASSERT_TRUE(framesUntil(*game, [&] { return server.requestCount() >= kStartRequests; }));
  int empty = 0, firstStart = 0;
  // The start's two requests are counted by kind, so the order in which they arrive does not
  // matter.
  for (const auto& r : server.requests()) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/report");
    if (r.body.empty()) ++empty;
    if (field(r, "LEvent") == "FirstStart") ++firstStart;
  }
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(firstStart, 1);
  StartScript* app = game->app->engine().findKept<StartScript>();
  ASSERT_NE(app, nullptr);
  app->sendXMLtoHTTP({});
  ASSERT_TRUE(framesUntil(*game, [&] { return server.requestCount() >= kStartRequests + 1; }));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), kStartRequests + 1);
  EXPECT_EQ(requests.back().method, "POST");
  EXPECT_EQ(requests.back().body, "");
}

TEST(ReportsOnTheWire, ASlowServerIsGivenUpAfterASecondWhileTheFramesKeepComing) {
  LocalHttpServer server;
  // Set before the game exists, so that the start's reports are held too. Two seconds is longer
  // than the one second the game waits.
  server.setDelay(std::chrono::seconds(2));
  auto game = reportingGame(server);
  ASSERT_TRUE(game->started) << game->startError;
  platform::LogCapture startLog;
  game->run("until playing 600\n");
  // The start's own reports meet the slow server first: they are given up
  // before the pause's report is timed.
  ASSERT_TRUE(server.waitForRequests(1));
  const std::size_t atStart = server.requestCount();
  auto failures = [&startLog] {
    std::size_t n = 0;
    // Searches the whole capture again at each call. Going on from at + 1 steps past the match
    // just found, so no line is counted twice.
    for (std::size_t at = startLog.text().find("erreur d'envoi"); at != std::string::npos;
         at = startLog.text().find("erreur d'envoi", at + 1))
      ++n;
    return n;
  };
  ASSERT_TRUE(framesUntil(*game, [&] { return failures() >= atStart; })) << startLog.text();
  // A second capture, opened after the start's failures were logged, so that the error line
  // awaited below is the pause's.
  platform::LogCapture log;
  game->run("app pause\n");
  const auto sent = Clock::now();
  long frames = 0;
  auto longest = Clock::duration::zero();
  ASSERT_TRUE(framesUntil(*game, [&] {
    // Counts calls of the condition: one before the first frame, then one after each frame.
    ++frames;
    return log.contains("erreur d'envoi des données: ");
  })) << log.text();
  const auto waited = Clock::now() - sent;
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  // Below the server's two seconds, so the report was given up before an answer could have come.
  EXPECT_LT(waited, std::chrono::milliseconds(1900));
  // Each frame went on without waiting for the answer.
  for (int i = 0; i < 20; ++i) {
    const auto start = Clock::now();
    game->run("frames 1\n");
    longest = std::max(longest, Clock::now() - start);
  }
  // More than 20 frames in under 1.9 s show that the loop kept running while the report was
  // pending.
  EXPECT_GT(frames, 20);
  EXPECT_LT(longest, std::chrono::milliseconds(200));
  EXPECT_FALSE(log.contains("Données envoyées!"));
}

TEST(ReportsOnTheWire, AnErrorStatusAndAClosedPortGiveTheErrorLine) {
  for (bool closed : {false, true}) {
    LocalHttpServer server;
    server.setStatus(500);
    // In the closed case nothing listens at the address, so the connection itself fails; otherwise
    // the server answers with status 500. Both must end in the same log line.
    const std::string endpoint = closed ? testing_support::closedPortUrl("/report") : server.url("/report");
    auto game = std::make_unique<GameFixture>(GameFixture::Setup{"EN", kGrid, {}}, std::filesystem::path(),
                                              std::vector<std::string>{"report_endpoint=" + endpoint});
    ASSERT_TRUE(game->started) << game->startError;
    game->run("until playing 600\n");
    platform::LogCapture log;
    game->run("app pause\n");
    EXPECT_TRUE(framesUntil(*game, [&] { return log.contains("erreur d'envoi des données: "); })) << log.text();
  }
}

TEST(ReportsOnTheWire, AQuitWhileAReportHangsDoesNotWait) {
  LocalHttpServer server;
  server.setDelay(std::chrono::seconds(5));
  auto game = reportingGame(server);
  ASSERT_TRUE(game->started) << game->startError;
  game->run("until playing 600\napp pause\n");
  // A request must have reached the server before the quit, or nothing would be hanging. Whichever
  // report came first will do, as the server holds them all for five seconds.
  ASSERT_TRUE(framesUntil(*game, [&] { return server.requestCount() >= 1; }));
  const auto start = Clock::now();
  game->run("app quit\n");
  // Destroying the game is part of the timed span, because a wait for the pending request could
  // also sit in its teardown.
  game.reset();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

TEST(ReportsOnTheWire, TheJournalGoesToTheCollectorWhenItsAddressIsSet) {
  LocalHttpServer server;
  auto game = reportingGame(server, false, {"analytics_collector_url=" + server.url("/collect")});
  ASSERT_TRUE(game->started) << game->startError;
  game->run("until playing 600\napp pause\n");
  // The start report, then the pause's.
  auto collected = [&] {
    // Rebuilt from all the requests at each call, leaving out the web reports that reach the same
    // server. The check in the loop is an EXPECT because an ASSERT cannot be used in a lambda that
    // returns a value.
    std::vector<std::string> events;
    for (const auto& r : server.requests()) {
      if (r.path != "/collect") continue;
      EXPECT_EQ(names(r.fields), std::vector<std::string>{"events"});
      // Each delivery carries one journal line as JSON. Its parameters are name and value pairs,
      // so [1][1] is the value of the second pair: ["LEvent", "PauseGrid"] gives "PauseGrid".
      json line = json::parse(field(r, "events"));
      events.push_back(line["event"].get<std::string>() + " " + line["parameters"][1][1].get<std::string>());
    }
    return events;
  };
  ASSERT_TRUE(framesUntil(*game, [&] { return collected().size() >= 2; }));
  EXPECT_EQ(collected(), (std::vector<std::string>{"K-Start FirstStart", "K-GridEvent PauseGrid"}));
}

}  // namespace
