// The remote settings over a web client that answers when the test says so,
// as a real one answers at a frame boundary: which documents are taken, which
// change nothing, and how many requests go out.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/http_remote_settings.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace {

using platform::HttpRemoteSettings;
using platform::HttpResponse;

// Keeps each GET until the test answers it.
class HeldClient : public platform::HttpClient {
 public:
  struct Request {
    std::string url;
    double timeout = 0;
    Callback done;
  };
  void get(const std::string& url, double timeoutSeconds, Callback done) override {
    requests.push_back({url, timeoutSeconds, std::move(done)});
  }
  void postForm(const std::string&, const platform::FormFields&, double, Callback) override { ++posts; }
  // Delivers the answer to the oldest request still open.
  void answer(const HttpResponse& response) {
    ASSERT_LT(answered, requests.size()) << "no request is waiting for an answer";
    requests[answered++].done(response);
  }
  std::vector<Request> requests;
  std::size_t answered = 0;
  int posts = 0;
};

HttpResponse document(const std::string& body, int status = 200) {
  HttpResponse response;
  response.ok = status >= 200 && status < 300;
  response.status = status;
  response.body.assign(body.begin(), body.end());
  return response;
}

HttpResponse networkError() {
  HttpResponse response;
  response.error = "connection refused";
  return response;
}

// Only a 2xx answer is a document, whatever the client says.
HttpResponse redirectCalledOk() {
  HttpResponse response = document(R"({"Bonus_Day": 9})", 302);
  response.ok = true;
  return response;
}

class RemoteSettingsOverHttp : public testing::Test {
 protected:
  RemoteSettingsOverHttp() {
    std::string error;
    settings.set(platform::SettingKeys::RemoteSettingsUrl, "http://127.0.0.1:9/tuning.json", error);
    service = std::make_unique<HttpRemoteSettings>(client, settings);
    service->subscribe([this] { ++updates; });
  }
  // One fetch answered with `response`.
  void fetchAnswered(const HttpResponse& response) {
    service->fetch();
    client.answer(response);
  }

  platform::Settings settings;
  HeldClient client;
  std::unique_ptr<HttpRemoteSettings> service;
  int updates = 0;
};

TEST_F(RemoteSettingsOverHttp, AGoodDocumentReplacesTheValuesAndTellsEverySubscriber) {
  int secondSubscriber = 0;
  service->subscribe([&] { ++secondSubscriber; });
  service->fetch();
  ASSERT_EQ(client.requests.size(), 1u);
  EXPECT_EQ(client.requests[0].url, "http://127.0.0.1:9/tuning.json");
  EXPECT_DOUBLE_EQ(client.requests[0].timeout, HttpRemoteSettings::kTimeoutSeconds);
  EXPECT_GT(HttpRemoteSettings::kTimeoutSeconds, 0);
  // Nothing is known before the answer.
  EXPECT_EQ(service->getInt("Bonus_Day", -7), -7);
  EXPECT_EQ(updates, 0);

  client.answer(document(R"({"Bonus_Day": 5, "Help-Cost-Hint": 12, "NombreDeJoursDeJeuAvantReview": -3})"));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(secondSubscriber, 1);
  EXPECT_EQ(service->getInt("Bonus_Day", 1), 5);
  EXPECT_EQ(service->getInt("Help-Cost-Hint", 10), 12);
  EXPECT_EQ(service->getInt("NombreDeJoursDeJeuAvantReview", 100000), -3);
  EXPECT_EQ(service->getInt("Bonus_Win", 0), 0);
  EXPECT_EQ(service->getInt("Help-Cost-Fix", 10), 10) << "a name the document lacks reads as the default";

  // The next document replaces the whole set: what it lacks is gone.
  fetchAnswered(document(R"({"Help-Cost-Hint": 4})"));
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(service->getInt("Help-Cost-Hint", 10), 4);
  EXPECT_EQ(service->getInt("Bonus_Day", 0), 0);
  EXPECT_EQ(client.posts, 0);
}

TEST_F(RemoteSettingsOverHttp, AnswersThatAreNoGoodDocumentChangeNothingAndTellNobody) {
  fetchAnswered(document(R"({"Bonus_Day": 5})"));
  ASSERT_EQ(updates, 1);

  std::string deep = std::string(HttpRemoteSettings::kMaxNesting, '[') +
                     std::string(HttpRemoteSettings::kMaxNesting, ']');
  std::string large = R"({"Bonus_Day": 9})" + std::string(HttpRemoteSettings::kMaxBytes, ' ');
  struct Case {
    const char* what;
    HttpResponse response;
    const char* logged;
  };
  const Case cases[] = {
      {"a document that breaks off", document(R"({"Bonus_Day": 9)"), "not JSON"},
      {"text after the object", document(R"({"Bonus_Day": 9} x)"), "not JSON"},
      {"an empty body", document(""), "not JSON"},
      {"a list at the top", document(R"([{"Bonus_Day": 9}])"), "not a JSON object"},
      {"a number at the top", document("9"), "not a JSON object"},
      {"a text at the top", document(R"("Bonus_Day")"), "not a JSON object"},
      {"null at the top", document("null"), "not a JSON object"},
      {"a value nested too deep", document(R"({"Bonus_Day": 9, "x": )" + deep + "}"), "nested deeper"},
      {"a document over the size cap", document(large), "bytes long"},
      {"a server error with a good body", document(R"({"Bonus_Day": 9})", 500), "status 500"},
      {"a page not found", document(R"({"Bonus_Day": 9})", 404), "status 404"},
      {"no answer at all", networkError(), "connection refused"},
      {"a client that calls a redirect a success", redirectCalledOk(), "status 302"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::LogCapture log;
    fetchAnswered(c.response);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(service->getInt("Bonus_Day", 0), 5);
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
    EXPECT_TRUE(log.contains("stay as they were")) << log.text();
  }
  // A failed fetch leaves the way open for the next one.
  fetchAnswered(document(R"({"Bonus_Day": 6})"));
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(service->getInt("Bonus_Day", 0), 6);
}

TEST_F(RemoteSettingsOverHttp, DocumentsAtTheLimitsAreTaken) {
  // Exactly as large, and exactly as deep, as a document may be.
  std::string object = R"({"Bonus_Day": 7})";
  fetchAnswered(document(object + std::string(HttpRemoteSettings::kMaxBytes - object.size(), ' ')));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(service->getInt("Bonus_Day", 0), 7);

  int inner = HttpRemoteSettings::kMaxNesting - 1;
  fetchAnswered(document(R"({"Bonus_Day": 8, "x": )" + std::string(inner, '[') + std::string(inner, ']') + "}"));
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(service->getInt("Bonus_Day", 0), 8);
  EXPECT_EQ(service->getInt("x", -1), -1);
}

TEST_F(RemoteSettingsOverHttp, ValuesThatAreNo32BitIntegersAreLeftOutAndTheOthersApply) {
  platform::LogCapture log;
  fetchAnswered(document(R"({
      "Bonus_Day": 5,
      "Text": "5", "Half": 1.5, "Whole": 2.0, "Huge": 1e12, "Yes": true, "Nothing": null,
      "Above": 2147483648, "Below": -2147483649, "Unsigned": 18446744073709551615,
      "Object": {"Bonus_Day": 3}, "List": [1],
      "Top": 2147483647, "Bottom": -2147483648,
      "Twice": 1, "Twice": "no",
      "Again": "no", "Again": 4})"));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(service->getInt("Bonus_Day", 0), 5) << "a name inside a nested object is no setting";
  EXPECT_EQ(service->getInt("Top", 0), 2147483647);
  EXPECT_EQ(service->getInt("Bottom", 0), -2147483647 - 1);
  EXPECT_EQ(service->getInt("Again", 0), 4);
  for (const char* name :
       {"Text", "Half", "Whole", "Huge", "Yes", "Nothing", "Above", "Below", "Unsigned", "Object", "List", "Twice"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(service->getInt(name, -99), -99);
    EXPECT_TRUE(log.contains(std::string("\"") + name + "\" is ")) << log.text();
  }
  EXPECT_TRUE(log.contains(R"("Half" is 1.5, not a 32-bit integer)")) << log.text();
  EXPECT_FALSE(log.contains(R"("Top" is)"));
  EXPECT_FALSE(log.contains(R"("Bonus_Day" is)"));
}

TEST_F(RemoteSettingsOverHttp, ADocumentFullOfBadValuesIsLoggedInAFewLines) {
  std::string body = R"({"Bonus_Day": 5)";
  const std::size_t bad = HttpRemoteSettings::kMaxIgnoredLogged + 10;
  for (std::size_t i = 0; i < bad; ++i) body += ", \"bad" + std::to_string(i) + "\": \"x\"";
  platform::LogCapture log;
  fetchAnswered(document(body + "}"));
  EXPECT_EQ(service->getInt("Bonus_Day", 0), 5);
  EXPECT_TRUE(log.contains("\"bad19\" is a text")) << log.text();
  EXPECT_FALSE(log.contains("\"bad20\"")) << log.text();
  EXPECT_TRUE(log.contains("10 more remote settings are ignored")) << log.text();
  EXPECT_EQ(log.lines(), static_cast<int>(HttpRemoteSettings::kMaxIgnoredLogged) + 2);
}

TEST_F(RemoteSettingsOverHttp, WithNoAddressNoRequestGoesOut) {
  platform::Settings empty;
  HttpRemoteSettings quiet(client, empty);
  int told = 0;
  quiet.subscribe([&] { ++told; });
  platform::LogCapture log;
  quiet.fetch();
  quiet.fetch();
  EXPECT_TRUE(client.requests.empty());
  EXPECT_FALSE(quiet.fetchUnderWay());
  EXPECT_EQ(told, 0);
  EXPECT_EQ(log.lines(), 1) << "said once, not at every fetch: " << log.text();
  EXPECT_TRUE(log.contains(platform::SettingKeys::RemoteSettingsUrl)) << log.text();
}

TEST_F(RemoteSettingsOverHttp, AFetchUnderWayIsNotDoubled) {
  service->fetch();
  service->fetch();
  EXPECT_TRUE(service->fetchUnderWay());
  ASSERT_EQ(client.requests.size(), 1u);
  client.answer(document(R"({"Bonus_Day": 2})"));
  EXPECT_FALSE(service->fetchUnderWay());
  EXPECT_EQ(updates, 1);
  // Once answered, the next fetch asks again.
  service->fetch();
  EXPECT_EQ(client.requests.size(), 2u);
}

TEST_F(RemoteSettingsOverHttp, AnAnswerAfterTheServiceIsGoneReachesNothing) {
  service->fetch();
  service.reset();
  platform::LogCapture log;
  client.answer(document(R"({"Bonus_Day": 2})"));
  EXPECT_EQ(updates, 0);
  EXPECT_TRUE(log.contains("dropped")) << log.text();
}

TEST_F(RemoteSettingsOverHttp, ASubscriberMayLetTheServiceGoOrSubscribeAnotherWhileItIsTold) {
  int late = 0;
  service->subscribe([&] { service->subscribe([&] { ++late; }); });
  fetchAnswered(document(R"({"Bonus_Day": 2})"));
  EXPECT_EQ(late, 0) << "a subscriber added during an update waits for the next";
  fetchAnswered(document(R"({"Bonus_Day": 3})"));
  EXPECT_EQ(late, 1);

  HttpRemoteSettings* doomed = service.get();
  int afterReset = 0;
  service->subscribe([&] { service.reset(); });
  service->subscribe([&] { ++afterReset; });
  doomed->fetch();
  client.answer(document(R"({"Bonus_Day": 4})"));
  EXPECT_EQ(service, nullptr);
  EXPECT_EQ(afterReset, 0);
}

}  // namespace
