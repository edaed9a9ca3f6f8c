// The native web client against a real server on 127.0.0.1.

#include "platform/curl/curl_http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "environment_variable.h"
#include "local_http_server.h"

namespace {

using platform::CurlHttpClient;
using platform::FormFields;
using platform::HttpResponse;
using testing_support::FieldList;
using testing_support::LocalHttpServer;
using testing_support::ServerAnswer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string text(const platform::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Polls as a frame loop would, a frame every millisecond, until `done` holds
// or the time is up; keeps the longest single poll.
struct Frames {
  Clock::duration longestPoll{};
  bool runUntil(CurlHttpClient& client, const std::function<bool()>& done, Clock::duration limit = 5s) {
    auto until = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() > until) return false;
      auto before = Clock::now();
      client.poll();
      longestPoll = std::max(longestPoll, Clock::now() - before);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
};

TEST(CurlHttpClient, PostsTheFormFieldsInTheirOrder) {
  LocalHttpServer server;
  CurlHttpClient client;
  const FormFields fields = {
      {"ID", "4f2a"}, {"zone", "é & = + %"}, {"a", ""}, {"level", "#03-00042#"}, {"Command", "K_PID1"}};
  std::optional<HttpResponse> got;
  client.postForm(server.url("/report"), fields, 1.0, [&](const HttpResponse& r) { got = r; });
  EXPECT_FALSE(got) << "an outcome arrives at a poll, never inside the call";
  Frames frames;
  ASSERT_TRUE(frames.runUntil(client, [&] { return got.has_value(); }));
  EXPECT_TRUE(got->ok) << got->error;
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->error, "");

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/report");
  EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].fields, FieldList(fields.begin(), fields.end()));
  EXPECT_EQ(requests[0].body.find(' '), std::string::npos);
  EXPECT_EQ(client.pending(), 0u);
}

TEST(CurlHttpClient, AnEmptyFormIsAPostWithAnEmptyBody) {
  LocalHttpServer server;
  CurlHttpClient client;
  bool done = false;
  client.postForm(server.url("/start"), {}, 1.0, [&](const HttpResponse& r) {
    done = true;
    EXPECT_TRUE(r.ok) << r.error;
  });
  ASSERT_TRUE(Frames().runUntil(client, [&] { return done; }));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "");
  EXPECT_EQ(requests[0].header("Content-Length"), "0");
  EXPECT_TRUE(requests[0].fields.empty());
}

TEST(CurlHttpClient, PostsStartedInOneFrameArriveInCallOrder) {
  LocalHttpServer server;
  CurlHttpClient client;
  int done = 0;
  for (int round = 0; round < 5; ++round) {
    for (const char* path : {"/first", "/second", "/third"})
      client.postForm(server.url(path), {{"round", std::to_string(round)}}, 1.0, [&](const HttpResponse&) { ++done; });
    ASSERT_TRUE(Frames().runUntil(client, [&] { return done == 3 * (round + 1); }));
  }
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 15u);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const char* expected[] = {"/first", "/second", "/third"};
    EXPECT_EQ(requests[i].path, expected[i % 3]) << "request " << i;
    EXPECT_EQ(requests[i].fields, (FieldList{{"round", std::to_string(i / 3)}}));
  }
}

TEST(CurlHttpClient, ASlowServerFailsTheRequestAtItsTimeoutAndNoPollWaits) {
  LocalHttpServer server;
  server.setDelay(2000ms);
  CurlHttpClient client;
  std::optional<HttpResponse> got;
  auto start = Clock::now();
  client.postForm(server.url("/report"), {{"ID", "x"}}, 1.0, [&](const HttpResponse& r) { got = r; });
  EXPECT_LT(Clock::now() - start, 100ms) << "starting a request does not wait";
  Frames frames;
  ASSERT_TRUE(frames.runUntil(client, [&] { return got.has_value(); }));
  auto took = Clock::now() - start;
  EXPECT_FALSE(got->ok);
  EXPECT_EQ(got->status, 0);
  EXPECT_NE(got->error, "");
  EXPECT_GE(took, 900ms);
  EXPECT_LT(took, 1900ms);
  EXPECT_LT(frames.longestPoll, 100ms);
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST(CurlHttpClient, AQuickRequestIsNotHeldUpByASlowOne) {
  LocalHttpServer server;
  server.setAnswer("/slow", ServerAnswer{200, "late", "text/plain", 1500ms});
  CurlHttpClient client;
  std::vector<std::string> finished;
  client.get(server.url("/slow"), 5.0, [&](const HttpResponse& r) { finished.push_back("slow " + text(r.body)); });
  client.get(server.url("/quick"), 5.0, [&](const HttpResponse&) { finished.push_back("quick"); });
  EXPECT_EQ(client.pending(), 2u);
  Frames frames;
  ASSERT_TRUE(frames.runUntil(client, [&] { return finished.size() == 1; }));
  EXPECT_EQ(finished, std::vector<std::string>{"quick"});
  ASSERT_TRUE(frames.runUntil(client, [&] { return finished.size() == 2; }));
  EXPECT_EQ(finished[1], "slow late");
}

// A request goes out at once, whether the client was idle or busy with
// another: it is through in a few frames, not held until the client next
// happens to look.
TEST(CurlHttpClient, ARequestIsThroughInAFewFramesWhetherTheClientWasIdleOrBusy) {
  LocalHttpServer server;
  server.setAnswer("/slow", ServerAnswer{200, "late", "text/plain", 3000ms});
  CurlHttpClient client;
  // The frames until the request is through, then some quiet ones.
  auto framesFor = [&](const std::string& path) {
    bool done = false;
    int frames = 0;
    client.get(server.url(path), 5.0, [&](const HttpResponse& r) { done = r.ok; });
    bool through = Frames().runUntil(client, [&] {
      ++frames;
      return done;
    });
    for (int i = 0; i < 20; ++i) {
      client.poll();
      std::this_thread::sleep_for(1ms);
    }
    return through ? frames : -1;
  };
  struct Case {
    const char* when;
    int frames;
  };
  std::vector<Case> cases;
  cases.push_back({"the first", framesFor("/first")});
  cases.push_back({"after a quiet spell", framesFor("/idle")});
  client.get(server.url("/slow"), 5.0, [](const HttpResponse&) {});
  ASSERT_TRUE(server.waitForRequests(3));
  cases.push_back({"beside one under way", framesFor("/busy")});
  for (const auto& c : cases) {
    EXPECT_GT(c.frames, 0) << c.when;
    EXPECT_LT(c.frames, 50) << c.when;
  }
}

TEST(CurlHttpClient, TellsHttpErrorsFromAnswers) {
  struct Case {
    int status;
    bool ok;
    const char* error;
  };
  const Case cases[] = {
      {200, true, ""},          {204, true, ""},          {302, true, ""},          {399, true, ""},
      {400, false, "HTTP 400"}, {404, false, "HTTP 404"}, {500, false, "HTTP 500"}, {503, false, "HTTP 503"},
  };
  LocalHttpServer server;
  CurlHttpClient client;
  for (const auto& c : cases) {
    // A redirection is reported, not followed.
    server.setAnswer(ServerAnswer{c.status, "body", "text/plain", 0ms, {{"Location", "/elsewhere"}}});
    std::optional<HttpResponse> got;
    client.postForm(server.url("/report"), {{"k", "v"}}, 1.0, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(Frames().runUntil(client, [&] { return got.has_value(); }));
    EXPECT_EQ(got->ok, c.ok) << c.status;
    EXPECT_EQ(got->status, c.status);
    EXPECT_EQ(got->error, c.error) << c.status;
  }
  EXPECT_EQ(server.requestCount(), std::size(cases));
}

TEST(CurlHttpClient, AClosedPortIsANetworkError) {
  CurlHttpClient client;
  std::optional<HttpResponse> got;
  client.postForm(testing_support::closedPortUrl("/report"), {{"k", "v"}}, 1.0,
                  [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(Frames().runUntil(client, [&] { return got.has_value(); }));
  EXPECT_FALSE(got->ok);
  EXPECT_EQ(got->status, 0);
  EXPECT_NE(got->error, "");
  EXPECT_EQ(client.transfersStarted(), 1u);
}

TEST(CurlHttpClient, GetsADocument) {
  LocalHttpServer server;
  server.serve("/settings.json", "{\"ratingThreshold\": 3}");
  CurlHttpClient client;
  std::optional<HttpResponse> got;
  client.get(server.url("/settings.json"), 1.0, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(Frames().runUntil(client, [&] { return got.has_value(); }));
  EXPECT_TRUE(got->ok) << got->error;
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(text(got->body), "{\"ratingThreshold\": 3}");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].body, "");
}

TEST(CurlHttpClient, AnAnswerPastTheBudgetFails) {
  LocalHttpServer server;
  server.serve("/big", std::string(CurlHttpClient::kMaxBodyBytes + 1, 'x'), "text/plain");
  server.serve("/fits", std::string(CurlHttpClient::kMaxBodyBytes, 'x'), "text/plain");
  CurlHttpClient client;
  std::optional<HttpResponse> big, fits;
  client.get(server.url("/big"), 5.0, [&](const HttpResponse& r) { big = r; });
  client.get(server.url("/fits"), 5.0, [&](const HttpResponse& r) { fits = r; });
  ASSERT_TRUE(Frames().runUntil(client, [&] { return big && fits; }));
  EXPECT_FALSE(big->ok);
  EXPECT_NE(big->error, "");
  EXPECT_TRUE(fits->ok) << fits->error;
  EXPECT_EQ(fits->body.size(), CurlHttpClient::kMaxBodyBytes);
}

TEST(CurlHttpClient, RefusesEveryAddressButHttpAndHttps) {
  LocalHttpServer server;
  std::string port = std::to_string(server.port());
  const char* schemes[] = {"file:///etc/hostname", "ftp://127.0.0.1:", "gopher://127.0.0.1:", "127.0.0.1:", ""};
  CurlHttpClient client;
  int answered = 0;
  for (std::string url : schemes) {
    if (url.back() == ':') url += port + "/";
    client.postForm(url, {{"k", "v"}}, 1.0, [&, url](const HttpResponse& r) {
      ++answered;
      EXPECT_FALSE(r.ok) << url;
      EXPECT_EQ(r.status, 0) << url;
      EXPECT_NE(r.error, "") << url;
    });
    client.get(url, 1.0, [&](const HttpResponse& r) {
      ++answered;
      EXPECT_FALSE(r.ok);
    });
  }
  EXPECT_EQ(answered, 0) << "refusals arrive at a poll too";
  client.poll();
  EXPECT_EQ(answered, 2 * static_cast<int>(std::size(schemes)));
  EXPECT_EQ(client.requestsAsked(), 2 * std::size(schemes));
  EXPECT_EQ(client.transfersStarted(), 0u);
  EXPECT_EQ(client.pending(), 0u);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST(CurlHttpClient, GoingAwayDropsWhatIsUnderWayWithoutACall) {
  LocalHttpServer server;
  server.setDelay(2000ms);
  int calls = 0;
  auto start = Clock::now();
  {
    CurlHttpClient client;
    for (int i = 0; i < 3; ++i)
      client.postForm(server.url("/report"), {{"n", std::to_string(i)}}, 5.0, [&](const HttpResponse&) { ++calls; });
    client.get("ftp://127.0.0.1/", 1.0, [&](const HttpResponse&) { ++calls; });
    ASSERT_TRUE(Frames().runUntil(client, [&] { return server.requestCount() == 3; }));
    EXPECT_EQ(client.pending(), 3u);
  }
  EXPECT_EQ(calls, 1) << "only the refusal, delivered at a poll before the client went";
  EXPECT_LT(Clock::now() - start, 1500ms);
}

}  // namespace

namespace {

using testing_support::EnvironmentVariable;

TEST(CurlHttpClient, GoesStraightToTheAddressWhateverProxyTheEnvironmentNames) {
  LocalHttpServer server;
  std::string proxy = testing_support::closedPortUrl();
  EnvironmentVariable http("http_proxy", proxy), all("ALL_PROXY", proxy), none("no_proxy", "");
  CurlHttpClient client;
  std::optional<HttpResponse> got;
  client.postForm(server.url("/report"), {{"k", "v"}}, 1.0, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(Frames().runUntil(client, [&] { return got.has_value(); }));
  EXPECT_TRUE(got->ok) << got->error;
  EXPECT_EQ(server.requestCount(), 1u);
}

}  // namespace
