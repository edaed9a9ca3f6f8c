// The test server itself: what the web client's tests lean on must hold.

#include "local_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using testing_support::FieldList;
using testing_support::LocalHttpServer;
using namespace std::chrono_literals;

TEST(LocalHttpServer, DecodesFormBodiesInWireOrder) {
  struct Case {
    const char* body;
    FieldList fields;
  };
  const Case cases[] = {
      {"", {}},
      {"b=2&a=1&b=3", {{"b", "2"}, {"a", "1"}, {"b", "3"}}},
      {"x=a%20b+c&%C3%A9t%C3%A9=%26%3D", {{"x", "a b c"}, {"\xC3\xA9t\xC3\xA9", "&="}}},
      {"flag&=v&&k=", {{"flag", ""}, {"", "v"}, {"k", ""}}},
      {"bad=%2&worse=%zz", {{"bad", "%2"}, {"worse", "%zz"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(testing_support::decodeForm(c.body), c.fields) << c.body;
}

TEST(LocalHttpServer, RecordsRequestsAndServesDocuments) {
  LocalHttpServer server;
  server.serve("/doc", "{\"a\":1}");
  server.setStatus(500);
  httplib::Client client("127.0.0.1", server.port());
  auto got = client.Get("/doc");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "{\"a\":1}");
  auto posted = client.Post("/report", "z=1&a=2", "application/x-www-form-urlencoded");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 500);

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/doc");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].path, "/report");
  EXPECT_EQ(requests[1].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[1].body, "z=1&a=2");
  EXPECT_EQ(requests[1].fields, (FieldList{{"z", "1"}, {"a", "2"}}));
  EXPECT_EQ(requests[1].header("content-length"), "7");
}

TEST(LocalHttpServer, AFormOfManyKilobytesArrivesWhole) {
  LocalHttpServer server;
  httplib::Client client("127.0.0.1", server.port());
  const std::string value(64 * 1024, 'x');
  auto posted = client.Post("/collect", "events=" + value, "application/x-www-form-urlencoded");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 200);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].fields, (FieldList{{"events", value}}));
}

TEST(LocalHttpServer, AHeldBackAnswerHoldsBackNoOther) {
  LocalHttpServer server;
  server.setAnswer("/slow", {200, "late", "text/plain", 2000ms});
  std::thread slow([&] {
    httplib::Client client("127.0.0.1", server.port());
    client.Get("/slow");
  });
  ASSERT_TRUE(server.waitForRequests(1));
  auto start = std::chrono::steady_clock::now();
  httplib::Client client("127.0.0.1", server.port());
  auto quick = client.Get("/quick");
  auto took = std::chrono::steady_clock::now() - start;
  slow.join();
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->status, 200);
  EXPECT_LT(took, 1000ms);
}

TEST(LocalHttpServer, AClosedPortRefusesConnections) {
  int port = testing_support::closedPort();
  EXPECT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  EXPECT_FALSE(client.Get("/"));
}

TEST(LocalHttpServer, StopsPromptlyWithAnAnswerHeldBack) {
  auto start = std::chrono::steady_clock::now();
  std::thread caller;
  {
    LocalHttpServer server;
    server.setDelay(10s);
    caller = std::thread([port = server.port()] {
      httplib::Client client("127.0.0.1", port);
      client.Get("/");
    });
    ASSERT_TRUE(server.waitForRequests(1));
  }
  caller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
