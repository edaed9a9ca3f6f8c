// The application object's reports: each one records its analytics event
// and sends its web report to the endpoint the build's settings name, as one
// form POST of a second whose outcome is only logged.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../platform/memory_files.h"
#include "../support/recording_http_client.h"
#include "platform/analytics_service.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/layout_file.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/settings.h"
#include "reporting/analytics_static_class.h"
#include "shell/shell_scripts.h"
#include "shell/start_script.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using testing_support::RecordingHttpClient;

// Keeps a copy of each event in the order it was recorded, so a case can pick one by its index
// after the reporting call has returned.
struct RecordedEvents : platform::AnalyticsService {
  struct Event {
    std::string name;
    platform::EventParameters parameters;
  };
  void recordEvent(const std::string& name, const platform::EventParameters& parameters) override {
    events.push_back({name, parameters});
  }
  std::vector<Event> events;
};

// A whole engine on stand-alone services that has been through a first launch by the time the
// constructor returns. Cases then call the reports on app() and read events and http, which hold
// just what came after the start-up.
class ReportingRun {
 public:
  explicit ReportingRun(bool debugBuild = false) : layouts(files) {
    // The StartScene layout names StartScript, so the registry has to be filled before that screen
    // is loaded.
    registerShellScripts(registry);
    files.putLayout("Screens/StartScene", R"({"root": {"name": "StartScene", "anchor": "stretch", "children": [
        {"name": "Application", "anchor": "stretch", "scripts": ["StartScript"]}]}})");
    // The start goes on to this screen a few frames later; the last case steps the engine until it
    // is there.
    files.putLayout("Screens/IntroScene", R"({"root": {"name": "IntroScene", "anchor": "stretch"}})");
    // A fixed clock, so that the Time field can be compared as text: 2024/05/17 09:04:33.
    device.setNow(platform::LocalDateTime{2024, 5, 17, 9, 4, 33});
    device.setDebugBuild(debugBuild);
    device.setAppVersion("1.2.0");
    std::string error;
    // The two addresses differ in their path, which lets a case tell from the recorded URL which
    // setting was read.
    settings.set(platform::SettingKeys::ReportEndpoint, "http://127.0.0.1:9/report", error);
    settings.set(platform::SettingKeys::ReportTestEndpoint, "http://127.0.0.1:9/test-report", error);
    platform::Services services;
    services.files = &files;
    services.prefs = &prefs;
    services.device = &device;
    services.http = &http;
    services.settings = &settings;
    services.analytics = &events;
    engine = std::make_unique<platform::Engine>(registry, layouts, services);
    engine->setScreenSize(1080, 2340);
    engine->loadScreen("StartScene");
    // One frame is enough for the start-up's reports: it leaves one event and two requests, as the
    // first-start case checks.
    engine->step(1.0f / 60);
    // What the start-up sent is kept apart; the cases count from here.
    startEvents = std::move(events.events);
    // A moved-from vector may hold anything, so it is cleared to make the counts start from zero.
    events.events.clear();
    startCalls = std::move(http.calls);
    http.calls.clear();
  }
  // Looks the script up among the engine's kept objects on each call; it is there once the
  // constructor has run StartScene.
  StartScript& app() const { return *engine->findKept<StartScript>(); }

  // The order of the members matters. layouts is built from files, so files comes first; engine
  // holds pointers to the services and comes last, so that it is destroyed before them.
  testing_support::MemoryFileSystem files;
  platform::MemoryPreferenceStore prefs;
  platform::DesktopDevice device;
  RecordingHttpClient http;
  platform::Settings settings;
  RecordedEvents events;
  std::vector<RecordedEvents::Event> startEvents;
  std::vector<RecordingHttpClient::Call> startCalls;
  platform::ScriptRegistry registry;
  platform::LayoutLibrary layouts;
  std::unique_ptr<platform::Engine> engine;
};

TEST(WebReport, EveryReportRecordsItsEventThenSendsItsFormToTheEndpoint) {
  ReportingRun run;
  StartScript& app = run.app();
  // The run's reports are the real ones, which keep the report log too.
  auto* reports = dynamic_cast<reporting::AnalyticsStaticClass*>(app.analytics.get());
  ASSERT_NE(reports, nullptr);
  // These values come back in the reports: the identifier as ID 42, level 3 and grid 42 as the
  // padded 03-00042.
  app.RandomID = 42;
  app.DerniereSaisonJouee = 1;
  app.DernierNiveauJoue = 3;
  app.DerniereGrilleJouee = 42;
  // The coins come back as Banners 85, and the two deleted counters as -1, which tells a missing
  // counter from one that is zero.
  run.prefs.setInt("Coins", 85);
  run.prefs.deleteKey("NombreDePartiesGagnees");
  run.prefs.deleteKey("NombreDePartiesGagneesTotal");

  // The fraction of the first time is dropped, not rounded: 1234.7 is sent as 1234.
  app.analytics->AnalyticsAvancementGrilleFlurry("PauseGrid", 1234.7f, 61.2f);
  app.analytics->AnalyticsMiscEventsFlurry("Help-Open", true);
  app.analytics->AnalyticsFirstStartEventFlurry("FirstStart");

  // An assertion that ends the case, since the lines below index into the list.
  ASSERT_EQ(run.events.events.size(), 3u);
  EXPECT_EQ(run.events.events[0].name, "K-GridEvent");
  // The event carries the bare grid name, while the web form below puts it between # signs.
  EXPECT_EQ(run.events.events[0].parameters[6], (std::pair<std::string, std::string>{"GridFile", "03-00042"}));
  EXPECT_EQ(run.events.events[1].name, "K-MiscEvent");
  EXPECT_EQ(run.events.events[2].name, "K-Start");
  // The device and the screen the engine reports.
  EXPECT_EQ(run.events.events[2].parameters[3], (std::pair<std::string, std::string>{"Width", "1080"}));

  ASSERT_EQ(run.http.calls.size(), 3u);
  for (const auto& call : run.http.calls) {
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.url, "http://127.0.0.1:9/report");
    EXPECT_EQ(call.timeoutSeconds, 1.0);
  }
  // Fields are read by position, so these checks also hold the form to its order: ID first, Time
  // third, Command last.
  const Pairs& grid = run.http.calls[0].fields;
  EXPECT_EQ(grid.front(), (std::pair<std::string, std::string>{"ID", "42"}));
  EXPECT_EQ(grid[2], (std::pair<std::string, std::string>{"Time", "2024/05/17 09:04:33"}));
  EXPECT_EQ(grid[4], (std::pair<std::string, std::string>{"GridFile", "#03-00042#"}));
  EXPECT_EQ(grid[5], (std::pair<std::string, std::string>{"duration", "1234"}));
  EXPECT_EQ(grid[6], (std::pair<std::string, std::string>{"Version", "1.2.0"}));
  EXPECT_EQ(grid.back(), (std::pair<std::string, std::string>{"Command", "K_PID3"}));
  // The counters come from the store: the first launch and day the start-up
  // counted, the coins it has, -1 for what it lacks.
  const Pairs& misc = run.http.calls[1].fields;
  // The end of the range is left out: these are the five fields at indexes 3 to 7, compared with
  // their order.
  EXPECT_EQ(Pairs(misc.begin() + 3, misc.begin() + 8),
            (Pairs{{"Lanc", "1"}, {"Jours", "1"}, {"Gagnees", "-1"}, {"TotGagne", "-1"}, {"Banners", "85"}}));
  EXPECT_EQ(run.http.calls[2].fields.back(), (std::pair<std::string, std::string>{"Command", "K_PID2"}));
  // After the start report of the start-up.
  ASSERT_EQ(reports->reports().size(), 4u);
  // The report log is not emptied after the start-up as the recorded events are, so it holds 1 + 3
  // entries and this case's first one is at index 1.
  EXPECT_EQ(reports->reports()[0].status, "FirstStart");
  EXPECT_EQ(reports->reports()[1].status, "PauseGrid");
}

TEST(WebReport, TheReportsNameTheLanguageOfTheDeviceWhicheverTheGameSpeaks) {
  ReportingRun run;
  // The locale changes after the start-up has reported, so the language has to be read anew for
  // each report to come out as Italian.
  run.device.setLocale("it_IT.UTF-8");
  run.app().analytics->AnalyticsFirstStartEventFlurry("FirstStart");
  run.app().analytics->AnalyticsAvancementGrilleFlurry("PauseGrid", 12, 12);
  run.app().analytics->AnalyticsMiscEventsFlurry("Help-Open", false);
  // Searches by key, so the place of Lang in a list does not matter; a list without it gives a
  // text that no language name equals.
  auto lang = [](const Pairs& pairs) {
    for (const auto& [key, value] : pairs)
      if (key == "Lang") return value;
    return std::string("<none>");
  };
  ASSERT_EQ(run.events.events.size(), 3u);
  EXPECT_EQ(lang(run.events.events[0].parameters), "Italian");
  ASSERT_EQ(run.http.calls.size(), 3u);
  for (const auto& call : run.http.calls) EXPECT_EQ(lang(call.fields), "Italian");
  // An engine without a device has no language to name.
  platform::Engine bare(run.registry, run.layouts, platform::Services{});
  EXPECT_EQ(reporting::AnalyticsStaticClass(bare, {}).deviceFacts().language, "Unknown");
}

// The start-up records one event but sends two requests, the second without fields. The identifier
// is compared with the stored one, so it must have been saved as well as sent.
TEST(WebReport, AFirstStartSendsItsStartReportThenAnEmptyForm) {
  ReportingRun run;
  ASSERT_EQ(run.startEvents.size(), 1u);
  EXPECT_EQ(run.startEvents[0].name, "K-Start");
  ASSERT_EQ(run.startCalls.size(), 2u);
  EXPECT_EQ(run.startCalls[0].fields.back(), (std::pair<std::string, std::string>{"Command", "K_PID2"}));
  // The identifier drawn at the start goes with the first report already.
  EXPECT_EQ(run.startCalls[0].fields.front(),
            (std::pair<std::string, std::string>{"ID", std::to_string(run.prefs.getInt("RandomID", -1))}));
  // A form without fields is still sent, and to the same endpoint.
  EXPECT_EQ(run.startCalls[1].url, "http://127.0.0.1:9/report");
  EXPECT_TRUE(run.startCalls[1].fields.empty());
}

TEST(WebReport, ADebugBuildReportsToTheTestEndpoint) {
  ReportingRun run(true);
  // Sends directly, past the analytics object, so the single request is this one.
  run.app().sendXMLtoHTTP({{"ID", "1"}});
  ASSERT_EQ(run.http.calls.size(), 1u);
  EXPECT_EQ(run.http.calls[0].url, "http://127.0.0.1:9/test-report");
}

// Empties just the endpoint that the build uses and leaves the other one set, so a report that
// fell back on the other would show up as a request.
TEST(WebReport, WithoutAnEndpointTheReportIsDroppedWithOneLogLine) {
  for (bool debug : {false, true}) {
    ReportingRun run(debug);
    std::string error;
    // Emptied after the start-up has sent its reports, so the setting has to be read at the time
    // of sending.
    run.settings.set(debug ? platform::SettingKeys::ReportTestEndpoint : platform::SettingKeys::ReportEndpoint, "",
                     error);
    // Begins after the start-up, so that the one line counted belongs to the call below.
    platform::LogCapture log;
    run.app().sendXMLtoHTTP({{"ID", "1"}});
    EXPECT_TRUE(run.http.calls.empty()) << debug;
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains("dropped")) << log.text();
  }
}

TEST(WebReport, TheOutcomeIsLoggedWithItsText) {
  ReportingRun run;
  // All four requests are left unanswered here; each is answered further down by its index in call
  // order.
  for (int i = 0; i < 4; ++i) run.app().sendXMLtoHTTP({{"n", std::to_string(i)}});
  ASSERT_EQ(run.http.calls.size(), 4u);
  struct Case {
    platform::HttpResponse response;
    std::string line;
  };
  const std::vector<Case> cases = {
      {RecordingHttpClient::ok(), "Données envoyées!"},
      {RecordingHttpClient::status(500), "erreur d'envoi des données: HTTP 500"},
      {RecordingHttpClient::networkError("Timeout was reached"), "erreur d'envoi des données: Timeout was reached"},
      // An error status the client did not word itself still counts as one.
      {platform::HttpResponse{false, 404, "", {}}, "erreur d'envoi des données: HTTP 404"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A new capture for each answer, so the count of one line holds per outcome.
    platform::LogCapture log;
    run.http.answer(i, cases[i].response);
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains(cases[i].line)) << log.text();
  }
}

TEST(WebReport, ReportsOfOneFrameAreIndependentRequestsInCallOrderAndOutliveTheScreen) {
  ReportingRun run;
  run.app().sendXMLtoHTTP({{"n", "first"}});
  run.app().sendXMLtoHTTP({});
  ASSERT_EQ(run.http.calls.size(), 2u);
  EXPECT_EQ(run.http.calls[0].fields, (Pairs{{"n", "first"}}));
  // No field makes an empty form.
  EXPECT_TRUE(run.http.calls[1].fields.empty());
  // The screen changes while both are under way; their outcomes still come.
  for (int i = 0; i < 3; ++i) run.engine->step(1.0f / 60);
  // Without this change of screen the answers below would show nothing about requests outliving
  // it.
  ASSERT_EQ(run.engine->screenName(), "IntroScene");
  platform::LogCapture log;
  // Answered in reverse order, so neither outcome may wait for the other; success and failure log
  // one line each.
  run.http.answer(1, RecordingHttpClient::ok());
  run.http.answer(0, RecordingHttpClient::status(503));
  EXPECT_EQ(log.lines(), 2);
}

}  // namespace
