// What a report costs the frame that makes it: one grid event appended to the
// analytics journal (an open, one write, a close), and the journal's check at
// each frame when a collector is set and nothing waits.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/analytics_journal.h"
#include "platform/http.h"
#include "reporting/report_tables.h"

namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wendrip-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Never reached: nothing waits for delivery.
struct NoClient : platform::HttpClient {
  void get(const std::string&, double, Callback) override {}
  void postForm(const std::string&, const platform::FormFields&, double, Callback) override {}
};

platform::LocalDateTime now() { return {2026, 12, 24, 9, 4, 33}; }

void BM_JournalAppendsAGridEvent(benchmark::State& state) {
  ScratchFolder folder;
  platform::AnalyticsJournal journal(folder.path(), now);
  reporting::RunFacts run;
  run.RandomID = 123456789;
  run.DernierNiveauJoue = 3;
  run.DerniereGrilleJouee = 42;
  reporting::DeviceFacts device;
  device.now = now();
  const auto parameters = reporting::gridEventParameters(run, device, "PauseGrid", 1234.7f);
  // Past 1 MB the journal passes to its older name, so the rotation is in the measure too.
  for (auto _ : state) journal.recordEvent(reporting::kGridEvent, parameters);
}
BENCHMARK(BM_JournalAppendsAGridEvent);

void BM_JournalTickWithNothingToDeliver(benchmark::State& state) {
  ScratchFolder folder;
  platform::AnalyticsJournal journal(folder.path(), now);
  NoClient client;
  journal.setCollector(&client, "http://127.0.0.1:9/collect");
  double t = 0;
  for (auto _ : state) journal.tick(t += 1.0 / 60);
}
BENCHMARK(BM_JournalTickWithNothingToDeliver);

}  // namespace
