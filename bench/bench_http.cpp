// The frame time while reports go out to a server on 127.0.0.1, over HTTPS
// and over plain HTTP. Every frame polls the web client, and every fortieth
// starts a report when the last one is in, so both send as many; each report
// opens a connection of its own, so each HTTPS one makes a whole handshake. Only the frame's own work is timed:
// between frames the loop rests, as a game's does while the frame is shown.
// The client trusts a bundle as large as a system's: the one libcurl was built
// with, and the server's certificate after it.
// "longest_frame_us" is the worst single frame; "reports" counts those that
// went through. Five runs of each: compare the medians.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "local_http_server.h"
#include "platform/curl/curl_http_client.h"
#include "throwaway_certificate.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFramesPerReport = 40;

std::string systemBundle() {
  const char* path = curl_version_info(CURLVERSION_NOW)->cainfo;
  if (!path) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_FrameWhileReportsGoOut(benchmark::State& state, bool secure) {
  testing_support::ThrowawayCertificate identity;
  const std::string others = systemBundle();
  if (others.empty()) state.SkipWithError("libcurl names no certificate bundle of its own");
  testing_support::CertificateFile bundle(others + identity.pem());
  auto server = secure ? std::make_unique<testing_support::LocalHttpServer>(identity.certificate(), identity.key())
                       : std::make_unique<testing_support::LocalHttpServer>();
  platform::CurlHttpClient client(platform::CurlHttpClient::Options{bundle.path()});
  const std::string url = server->url("/report");
  const platform::FormFields report = {{"event", "PauseGrid"}, {"level", "3"}, {"grid", "42"}, {"time", "1234.7"}};
  bool underWay = false;
  int sent = 0, failed = 0;
  double longest = 0;
  int frame = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (frame++ % kFramesPerReport == 0 && !underWay) {
      underWay = true;
      client.postForm(url, report, 5.0, [&](const platform::HttpResponse& r) {
        underWay = false;
        ++(r.ok ? sent : failed);
      });
    }
    client.poll();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    longest = std::max(longest, seconds);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  state.counters["reports"] = sent;
  state.counters["longest_frame_us"] = longest * 1e6;
  if (failed) state.SkipWithError("a report did not go through");
}
BENCHMARK_CAPTURE(BM_FrameWhileReportsGoOut, https, true)
    ->UseManualTime()
    ->Iterations(8000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWhileReportsGoOut, http, false)
    ->UseManualTime()
    ->Iterations(8000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
