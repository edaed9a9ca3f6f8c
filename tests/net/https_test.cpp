// HTTPS against servers on 127.0.0.1 with certificates made as the test runs:
// verification trusts the bundle the client is given and nothing else, the
// bundle is read once however many reports go out, and a server that holds
// back its handshake holds back no frame.

#include <sys/inotify.h>
#include <unistd.h>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"
#include "platform/curl/curl_http_client.h"
#include "throwaway_certificate.h"

namespace {

using platform::CurlHttpClient;
using platform::HttpResponse;
using testing_support::CertificateFile;
using testing_support::LocalHttpServer;
using testing_support::ThrowawayCertificate;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls as a frame loop would, a frame every millisecond, until `done` holds
// or the time is up.
bool runFrames(CurlHttpClient& client, const std::function<bool()>& done, Clock::duration limit = 10s) {
  auto until = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > until) return false;
    client.poll();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

CurlHttpClient::Options trusting(const CertificateFile& bundle) { return CurlHttpClient::Options{bundle.path()}; }

// Counts the times a file is opened, by anyone in the process, from now on.
// Closes are watched too: the kernel folds a run of identical events into one,
// and each close sets the next open apart from the last.
class OpenCounter {
 public:
  explicit OpenCounter(const std::string& path) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0 || ::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE) < 0)
      throw std::runtime_error("cannot watch " + path);
  }
  ~OpenCounter() { ::close(fd_); }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  int opens() {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        if (event->mask & IN_OPEN) ++opens_;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return opens_;
  }

 private:
  int fd_ = -1;
  int opens_ = 0;
};

// Without a bundle of its own the client trusts libcurl's, which signed no
// throwaway certificate; that bundle too is read once for every refusal.
TEST(CurlHttpClient, RefusesAServerWhoseCertificateNoOneSigned) {
  ThrowawayCertificate identity;
  LocalHttpServer server(identity.certificate(), identity.key());
  const char* builtIn = curl_version_info(CURLVERSION_NOW)->cainfo;
  std::optional<OpenCounter> bundleOpens;
  if (builtIn) bundleOpens.emplace(builtIn);
  std::vector<HttpResponse> got;
  {
    CurlHttpClient client;
    for (int i = 0; i < 3; ++i) {
      client.postForm(server.url("/report"), {{"k", "v"}}, 5.0, [&](const HttpResponse& r) { got.push_back(r); });
      ASSERT_TRUE(runFrames(client, [&] { return got.size() == std::size_t(i + 1); }));
    }
  }
  for (const auto& r : got) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
  }
  EXPECT_EQ(server.requestCount(), 0u);
  if (!bundleOpens) GTEST_SKIP() << "libcurl names no bundle of its own";
  EXPECT_EQ(bundleOpens->opens(), 1);
}

TEST(CurlHttpClient, TrustsTheBundleItIsGivenAndNothingElse) {
  ThrowawayCertificate identity, stranger;
  LocalHttpServer server(identity.certificate(), identity.key());
  CertificateFile own(identity.pem()), other(stranger.pem()), notPem("not a certificate\n");
  struct Case {
    const char* name;
    std::string bundle;
    bool ok;
  };
  const Case cases[] = {
      {"the server's own certificate", own.path(), true},
      {"another certificate", other.path(), false},
      {"a file of no certificate", notPem.path(), false},
      {"a missing file", own.path() + ".missing", false},
  };
  std::size_t served = 0;
  for (const auto& c : cases) {
    CurlHttpClient client(CurlHttpClient::Options{c.bundle});
    std::optional<HttpResponse> got;
    client.postForm(server.url("/report"), {{"k", "v"}}, 5.0, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(runFrames(client, [&] { return got.has_value(); })) << c.name;
    EXPECT_EQ(got->ok, c.ok) << c.name << ": " << got->error;
    EXPECT_EQ(got->status, c.ok ? 200 : 0) << c.name;
    EXPECT_EQ(got->error.empty(), c.ok) << c.name;
    if (c.ok) ++served;
    EXPECT_EQ(server.requestCount(), served) << c.name << ": a refused server sees no request";
  }
}

TEST(CurlHttpClient, ReadsItsCertificateBundleOnceForManyReports) {
  ThrowawayCertificate identity;
  // One request a connection: every report makes a handshake of its own.
  LocalHttpServer server(identity.certificate(), identity.key());
  CertificateFile bundle(identity.pem());
  OpenCounter bundleOpens(bundle.path());
  CurlHttpClient client(trusting(bundle));
  int ok = 0, done = 0;
  auto count = [&](const HttpResponse& r) {
    ++done;
    if (r.ok) ++ok;
  };
  // Four in one frame, then four one after the other.
  for (int i = 0; i < 4; ++i) client.postForm(server.url("/burst"), {{"n", std::to_string(i)}}, 5.0, count);
  ASSERT_TRUE(runFrames(client, [&] { return done == 4; }));
  for (int i = 0; i < 4; ++i) {
    client.postForm(server.url("/one"), {{"n", std::to_string(i)}}, 5.0, count);
    ASSERT_TRUE(runFrames(client, [&] { return done == 5 + i; }));
  }
  EXPECT_EQ(ok, 8);
  EXPECT_EQ(server.requestCount(), 8u);
  EXPECT_EQ(bundleOpens.opens(), 1);
}

TEST(CurlHttpClient, FramesKeepSteppingWhileAServerHoldsBackItsHandshake) {
  ThrowawayCertificate identity;
  CertificateFile bundle(identity.pem());
  testing_support::SilentServer silent(3000ms);
  LocalHttpServer plain;
  CurlHttpClient client(trusting(bundle));
  int secureCalls = 0, plainCalls = 0;
  std::optional<HttpResponse> secure;
  client.postForm(silent.httpsUrl("/report"), {{"k", "v"}}, 10.0, [&](const HttpResponse& r) {
    ++secureCalls;
    secure = r;
  });
  ASSERT_TRUE(runFrames(client, [&] { return silent.holdingSilence(); }));
  client.get(plain.url("/quick"), 5.0, [&](const HttpResponse&) { ++plainCalls; });
  // Two hundred frames while the server holds its connection silent: a poll
  // that waited on the handshake would see the silence out in a frame or two.
  // The plain request is not queued behind the handshake either: it is
  // through in a few frames.
  int framesInSilence = 0, framesToPlain = 0;
  ASSERT_TRUE(runFrames(client, [&] {
    if (!silent.holdingSilence()) return true;
    ++framesInSilence;
    if (plainCalls == 0) framesToPlain = framesInSilence;
    return framesInSilence >= 200 && plainCalls == 1;
  }));
  EXPECT_GE(framesInSilence, 200);
  EXPECT_TRUE(silent.holdingSilence()) << "the silence ran out before the frames did";
  EXPECT_EQ(plainCalls, 1) << "a plain request goes through while the handshake waits";
  EXPECT_LT(framesToPlain, 50) << "the plain request waited for the handshake";
  EXPECT_EQ(secureCalls, 0);
  silent.release();
  ASSERT_TRUE(runFrames(client, [&] { return secure.has_value(); }));
  for (int i = 0; i < 20; ++i) client.poll();
  EXPECT_EQ(secureCalls, 1);
  EXPECT_FALSE(secure->ok);
  EXPECT_EQ(secure->status, 0);
  EXPECT_NE(secure->error, "");
}

}  // namespace
