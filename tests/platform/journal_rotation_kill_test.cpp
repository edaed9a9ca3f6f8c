// The journal passing to its older name, with the game killed (SIGKILL, in a
// process of its own) after each step: the next start delivers, to a real
// collector on 127.0.0.1, every line not yet delivered exactly once and none
// that was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"
#include "platform/analytics_journal.h"
#include "platform/curl/curl_http_client.h"
#include "platform/log.h"
#include "temp_folder.h"

namespace {

using platform::AnalyticsJournal;
using Step = AnalyticsJournal::RotationStep;
using testing_support::TempFolder;

platform::LocalDateTime christmasEve() { return {2026, 12, 24, 9, 4, 33}; }

// Lines of about three hundred bytes, each with a name of its own.
std::string lineNamed(const std::string& id) {
  return AnalyticsJournal::formatLine(christmasEve(), "K-MiscEvent", {{"ID", id}, {"p", std::string(250, 'x')}});
}
void recordNamed(AnalyticsJournal& journal, const std::string& id) {
  journal.recordEvent("K-MiscEvent", {{"ID", id}, {"p", std::string(250, 'x')}});
}

constexpr std::size_t kDelivered = 100;  // lines of the current file the collector already has

// A player's data folder with a journal just short of its limit, its first
// lines delivered, and an older file delivered whole: as long as the journal
// will be once past its limit when `olderAsLong`. The mark is in the form it
// has had all along.
struct Journal {
  std::vector<std::string> waiting;  // in their order
  std::set<std::string> delivered;
};
Journal fillJournal(const TempFolder& data, bool olderAsLong) {
  Journal journal;
  std::string current;
  std::uint64_t deliveredBytes = 0;
  for (std::size_t i = 0;; ++i) {
    std::string line = lineNamed("line-" + std::to_string(i));
    if (current.size() + line.size() + 1 > AnalyticsJournal::kRotateBytes) break;
    current += line + "\n";
    if (i + 1 == kDelivered) deliveredBytes = current.size();
    if (i < kDelivered) {
      journal.delivered.insert(line);
    } else {
      journal.waiting.push_back(line);
    }
  }
  TempFolder::writeText(data / "analytics.jsonl", current);

  std::string older;
  auto addOlder = [&](const std::string& line) {
    older += line + "\n";
    journal.delivered.insert(line);
  };
  for (int i = 0; i < 200; ++i) addOlder(lineNamed("old-" + std::to_string(i)));
  if (olderAsLong) {
    const std::size_t passingSize = current.size() + lineNamed("past-the-limit").size() + 1;
    while (older.size() + 2 * lineNamed("old-last").size() < passingSize) addOlder(lineNamed("old-more"));
    // The last line's padding makes up the difference.
    const std::size_t bare =
        AnalyticsJournal::formatLine(christmasEve(), "K-MiscEvent", {{"ID", "old-last"}, {"p", ""}}).size();
    addOlder(AnalyticsJournal::formatLine(christmasEve(), "K-MiscEvent",
                                          {{"ID", "old-last"},
                                           {"p", std::string(passingSize - older.size() - bare - 1, 'x')}}));
  }
  TempFolder::writeText(data / "analytics.1.jsonl", older);
  TempFolder::writeText(data / "analytics.delivered", "{\"current\":" + std::to_string(deliveredBytes) +
                                                          ",\"rotated\":" + std::to_string(older.size()) + "}");
  return journal;
}

// The game, in a process of its own, records the event that takes the journal
// past its limit and is killed with SIGKILL right after `step`. True when it
// died by that signal.
bool killedAfter(const std::string& folder, Step step) {
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    platform::Log::setEnabled(false);
    ::alarm(20);  // never outlive the test
    AnalyticsJournal journal(folder, christmasEve);
    journal.setRotationStepHook([step](Step reached) {
      if (reached == step) ::kill(::getpid(), SIGKILL);
    });
    recordNamed(journal, "past-the-limit");
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The next start: one more event, then deliveries to a local collector until
// nothing waits. Every line that arrived, in its order.
std::vector<std::string> restartAndDeliver(const std::string& folder) {
  testing_support::LocalHttpServer collector;
  platform::CurlHttpClient http;
  AnalyticsJournal journal(folder, christmasEve);
  journal.setCollector(&http, collector.url("/collect"));
  recordNamed(journal, "after-the-restart");
  // The engine's clock moves on faster than the wall clock, so no delivery waits for its turn.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (double now = 0; std::chrono::steady_clock::now() < until; now += AnalyticsJournal::kDeliveryIntervalSeconds) {
    http.poll();
    journal.tick(now);
    if (!journal.deliveryUnderWay()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::vector<std::string> arrived;
  for (const auto& request : collector.requests())
    for (const auto& [name, value] : request.fields) {
      if (name != AnalyticsJournal::kEventsField) continue;
      std::size_t start = 0;
      while (start <= value.size()) {
        std::size_t end = std::min(value.find('\n', start), value.size());
        arrived.push_back(value.substr(start, end - start));
        start = end + 1;
      }
    }
  return arrived;
}

TEST(JournalKilledAsItRotates, TheNextStartDeliversEveryWaitingLineOnceAndNothingTwice) {
  struct Case {
    const char* what;
    Step step;
    bool olderAsLong = false;
  };
  const Case cases[] = {
      {"after the line that passed the limit", Step::LimitPassed},
      {"after the mark says which file passes", Step::MarkSaysPassing},
      {"after the rename", Step::Renamed},
      {"after the mark moved to the older file", Step::MarkMoved},
      // The sizes alone cannot tell the two files apart here.
      {"after the mark says which file passes, the older file as long", Step::MarkSaysPassing, true},
      {"after the rename, the older file as long", Step::Renamed, true},
  };
  for (const Case& c : cases) {
    TempFolder data;
    Journal journal = fillJournal(data, c.olderAsLong);
    if (c.olderAsLong) {
      ASSERT_EQ(std::filesystem::file_size(data / "analytics.1.jsonl"),
                std::filesystem::file_size(data / "analytics.jsonl") + lineNamed("past-the-limit").size() + 1);
    }
    std::vector<std::string>& waiting = journal.waiting;
    waiting.push_back(lineNamed("past-the-limit"));
    waiting.push_back(lineNamed("after-the-restart"));
    ASSERT_TRUE(killedAfter(data.path(), c.step)) << c.what;

    const std::vector<std::string> arrived = restartAndDeliver(data.path());
    const std::set<std::string> arrivedOnce(arrived.begin(), arrived.end());
    std::size_t resent = 0, lost = 0;
    for (const auto& line : arrivedOnce) resent += journal.delivered.count(line);
    for (const auto& line : waiting) lost += 1 - arrivedOnce.count(line);
    EXPECT_EQ(resent, 0u) << c.what << ": delivered lines sent again";
    EXPECT_EQ(lost, 0u) << c.what << ": waiting lines never sent";
    EXPECT_EQ(arrived.size(), arrivedOnce.size()) << c.what << ": lines sent twice";
    EXPECT_TRUE(arrived == waiting) << c.what << ": the lines did not arrive in their order";
  }
}

}  // namespace
