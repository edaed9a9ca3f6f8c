// The web report's sender: the form goes to the endpoint of the build as one
// POST of a second, through the native web client to a real server on
// 127.0.0.1, and its outcome is one log line; without an endpoint or a client
// nothing is sent and one line says why.

#include "reporting/web_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "../support/recording_http_client.h"
#include "local_http_server.h"
#include "platform/curl/curl_http_client.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace {

using namespace std::chrono_literals;
using platform::CurlHttpClient;
using platform::FormFields;
using platform::SettingKeys::ReportEndpoint;
using platform::SettingKeys::ReportTestEndpoint;
using reporting::WebReportSender;
using testing_support::FieldList;
using testing_support::LocalHttpServer;
using testing_support::RecordingHttpClient;
using testing_support::ServerAnswer;
using Clock = std::chrono::steady_clock;

platform::Settings endpoints(const std::string& production, const std::string& test) {
  platform::Settings settings;
  std::string error;
  settings.set(ReportEndpoint, production, error);
  settings.set(ReportTestEndpoint, test, error);
  return settings;
}

// Polls the client as the frame loop would until the log holds `line`; false when the time ran out.
bool pollUntilLogged(CurlHttpClient& client, const platform::LogCapture& log, const std::string& line,
                     Clock::duration limit = 5s) {
  const auto until = Clock::now() + limit;
  while (!log.contains(line)) {
    if (Clock::now() > until) return false;
    client.poll();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(WebReportSender, PostsTheFormInItsOrderToTheEndpointOfTheBuild) {
  LocalHttpServer server;
  const platform::Settings settings = endpoints(server.url("/report"), server.url("/test-report"));
  const FormFields fields = {{"ID", "42"}, {"GridFile", "#03-00042#"}, {"Lang", "é & ="}, {"Command", "K_PID3"}};
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug build" : "release build");
    const std::size_t before = server.requestCount();
    CurlHttpClient client;
    platform::LogCapture log;
    WebReportSender(&client, &settings, debug).send(fields);
    ASSERT_TRUE(pollUntilLogged(client, log, reporting::kReportSentLine)) << log.text();
    EXPECT_EQ(log.lines(), 1) << log.text();
    ASSERT_TRUE(server.waitForRequests(before + 1));
    const auto request = server.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, debug ? "/test-report" : "/report");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(request.fields, FieldList(fields.begin(), fields.end()));
  }
  // No field makes a POST with an empty body.
  CurlHttpClient client;
  platform::LogCapture log;
  WebReportSender(&client, &settings, false).send({});
  ASSERT_TRUE(pollUntilLogged(client, log, reporting::kReportSentLine)) << log.text();
  ASSERT_TRUE(server.waitForRequests(3));
  EXPECT_EQ(server.requests().back().body, "");
}

TEST(WebReportSender, AFailureIsOneLineWithItsText) {
  struct Case {
    const char* what;
    int status;
    std::chrono::milliseconds delay;
    bool closedPort;
    std::string line;  // a line the outcome writes, whole or its beginning
  };
  const std::string failed = reporting::kReportFailedLine;
  const Case cases[] = {
      {"server error", 500, 0ms, false, failed + "HTTP 500"},
      {"not found", 404, 0ms, false, failed + "HTTP 404"},
      {"nothing listens", 200, 0ms, true, failed},
      // Held back past the report's second: abandoned as a network error.
      {"slow answer", 200, 4000ms, false, failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalHttpServer server;
    server.setAnswer(ServerAnswer{c.status, "", "text/plain", c.delay});
    const std::string url = c.closedPort ? testing_support::closedPortUrl("/report") : server.url("/report");
    const platform::Settings settings = endpoints(url, "");
    CurlHttpClient client;
    platform::LogCapture log;
    const auto sent = Clock::now();
    WebReportSender(&client, &settings, false).send({{"ID", "1"}});
    ASSERT_TRUE(pollUntilLogged(client, log, c.line, 3s)) << log.text();
    EXPECT_LT(Clock::now() - sent, 3s) << "a report has a second for all of it";
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_FALSE(log.contains(reporting::kReportSentLine));
  }
}

TEST(WebReportSender, AsksTheClientForOneSecondAndReadsEveryKindOfAnswer) {
  const platform::Settings settings = endpoints("http://127.0.0.1:9/report", "");
  RecordingHttpClient http;
  for (int i = 0; i < 5; ++i) WebReportSender(&http, &settings, false).send({{"n", std::to_string(i)}});
  ASSERT_EQ(http.calls.size(), 5u);
  EXPECT_EQ(http.calls[0].timeoutSeconds, reporting::kReportTimeoutSeconds);
  EXPECT_EQ(reporting::kReportTimeoutSeconds, 1.0);
  struct Case {
    platform::HttpResponse response;
    std::string line;
  };
  const std::string failed = reporting::kReportFailedLine;
  const Case cases[] = {
      {RecordingHttpClient::ok(), "Données envoyées!"},
      {RecordingHttpClient::networkError("Timeout was reached"), failed + "Timeout was reached"},
      // A status of 400 or more fails even when the client did not word it.
      {platform::HttpResponse{false, 400, "", {}}, failed + "HTTP 400"},
      {platform::HttpResponse{true, 399, "", {}}, "Données envoyées!"},
      // No status and no text: no answer came.
      {platform::HttpResponse{false, 0, "", {}}, failed + "no answer"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    platform::LogCapture log;
    http.answer(i, cases[i].response);
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains(cases[i].line)) << log.text();
  }
}

TEST(WebReportSender, WithoutTheBuildsEndpointOrAClientNothingIsSent) {
  struct Case {
    const char* what;
    bool debug;
    std::string production, test;
    bool withSettings, withClient;
    std::string line;
  };
  const Case cases[] = {
      {"release build, no production endpoint", false, "", "http://127.0.0.1:9/t", true, true, ReportEndpoint},
      // The other build's endpoint is never a fallback.
      {"debug build, no test endpoint", true, "http://127.0.0.1:9/p", "", true, true, ReportTestEndpoint},
      {"no settings at all", false, "", "", false, true, ReportEndpoint},
      {"no web client", false, "http://127.0.0.1:9/p", "", true, false, "no web client"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::Settings settings = endpoints(c.production, c.test);
    RecordingHttpClient http;
    platform::LogCapture log;
    WebReportSender(c.withClient ? &http : nullptr, c.withSettings ? &settings : nullptr, c.debug).send({{"ID", "1"}});
    EXPECT_TRUE(http.calls.empty());
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains("dropped")) << log.text();
    EXPECT_TRUE(log.contains(c.line)) << log.text();
  }
}

}  // namespace
