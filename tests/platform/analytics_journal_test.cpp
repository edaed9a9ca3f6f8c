// The analytics journal: one JSON line per event in the data folder, passed
// to an older name past 1 MB, losing an event rather than the game when the
// folder cannot be written, never written through a link or into a pipe,
// and delivered to a collector a batch at a time.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/recording_http_client.h"
#include "platform/analytics_journal.h"
#include "platform/log.h"
#include "temp_folder.h"

namespace {

using platform::AnalyticsJournal;
using testing_support::RecordingHttpClient;
using testing_support::TempFolder;

platform::LocalDateTime christmasEve() { return {2026, 12, 24, 9, 4, 33}; }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(AnalyticsJournal, EachEventIsOneLineWithItsTimeNameAndParametersInOrder) {
  TempFolder data;
  {
    AnalyticsJournal journal(data.path(), christmasEve);
    journal.recordEvent("K-GridEvent", {{"ID", "42"}, {"LEvent", "PauseGrid"}, {"Grid", "7"}});
    journal.recordEvent("K-MiscEvent", {{"\"quoted\"", "caf\xC3\xA9"}, {"bad", "\xFF"}});
  }
  // A later run appends after what is there.
  AnalyticsJournal again(data.path(), christmasEve);
  again.recordEvent("K-Start", {});
  auto lines = linesOf(TempFolder::readText(data / "analytics.jsonl"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(
      lines[0],
      R"({"time":"2026-12-24 09:04:33","event":"K-GridEvent","parameters":[["ID","42"],["LEvent","PauseGrid"],["Grid","7"]]})");
  auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["parameters"][0][0], "\"quoted\"");
  EXPECT_EQ(second["parameters"][0][1], "café");
  // A byte that is no text becomes the replacement character rather than an exception.
  EXPECT_EQ(second["parameters"][1][1], "\xEF\xBF\xBD");
  EXPECT_EQ(lines[2], R"({"time":"2026-12-24 09:04:33","event":"K-Start","parameters":[]})");
}

TEST(AnalyticsJournal, ALineCutShortByACrashIsClosedBeforeTheNextOne) {
  TempFolder data;
  TempFolder::writeText(data / "analytics.jsonl", "{\"time\":\"2026-12-24 09:0");
  AnalyticsJournal journal(data.path(), christmasEve);
  journal.recordEvent("K-Start", {});
  auto lines = linesOf(TempFolder::readText(data / "analytics.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], R"({"time":"2026-12-24 09:04:33","event":"K-Start","parameters":[]})");
}

TEST(AnalyticsJournal, PastOneMegabyteItPassesToTheOlderNameReplacingTheOldOne) {
  TempFolder data;
  TempFolder::writeText(data / "analytics.1.jsonl", "the oldest journal\n");
  AnalyticsJournal journal(data.path(), christmasEve);
  const std::string padding(1000, 'x');
  std::uint64_t lineBytes = AnalyticsJournal::formatLine(christmasEve(), "K-MiscEvent", {{"p", padding}}).size() + 1;
  std::uint64_t toFill = AnalyticsJournal::kRotateBytes / lineBytes + 1;
  for (std::uint64_t i = 0; i < toFill; ++i) journal.recordEvent("K-MiscEvent", {{"p", padding}});
  // The line that took the file past the limit went with it.
  EXPECT_FALSE(std::filesystem::exists(data / "analytics.jsonl"));
  EXPECT_EQ(std::filesystem::file_size(data / "analytics.1.jsonl"), toFill * lineBytes);
  journal.recordEvent("K-Start", {});
  EXPECT_EQ(linesOf(TempFolder::readText(data / "analytics.jsonl")).size(), 1u);
  EXPECT_EQ(linesOf(TempFolder::readText(data / "analytics.1.jsonl")).size(), toFill);
}

TEST(AnalyticsJournal, WhenTheOlderNameIsTakenTheJournalGrowsOnSaysSoOnceAndTheNextStartKeepsItsMark) {
  TempFolder data;
  std::filesystem::create_directory(data / "analytics.1.jsonl");
  TempFolder::writeText(data / "analytics.1.jsonl/kept", "kept");
  const std::string padding(1000, 'x');
  std::uint64_t events = 0;
  {
    AnalyticsJournal journal(data.path(), christmasEve);
    platform::LogCapture log;
    do {
      journal.recordEvent("K-MiscEvent", {{"p", padding}});
      ++events;
    } while (std::filesystem::file_size(data / "analytics.jsonl") <=
             AnalyticsJournal::kRotateBytes + 10 * padding.size());
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains("it grows on")) << log.text();
  }
  EXPECT_EQ(linesOf(TempFolder::readText(data / "analytics.jsonl")).size(), events);
  EXPECT_EQ(TempFolder::readText(data / "analytics.1.jsonl/kept"), "kept");
  // The mark is as it was before the try: the next start has nothing to say about it.
  platform::LogCapture log;
  AnalyticsJournal next(data.path(), christmasEve);
  EXPECT_EQ(log.lines(), 0) << log.text();
}

TEST(AnalyticsJournal, AFailedWriteLosesTheEventLogsOnceAndTheNextWriteWorksAgain) {
  TempFolder parent;
  // A file where the data folder should be: nothing can be written in it.
  const std::string folder = parent / "data";
  TempFolder::writeText(folder, "not a folder");
  AnalyticsJournal journal(folder, christmasEve);
  {
    platform::LogCapture log;
    journal.recordEvent("K-Start", {{"ID", "1"}});
    journal.recordEvent("K-Start", {{"ID", "2"}});
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains("analytics event is lost")) << log.text();
  }
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  journal.recordEvent("K-Start", {{"ID", "3"}});
  auto lines = linesOf(TempFolder::readText(folder + "/analytics.jsonl"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"(["ID","3"])"), std::string::npos);
}

TEST(AnalyticsJournal, WhatIsNoFileOfItsOwnInItsPlaceIsSetAsideAndNeverWrittenThroughOrRead) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const TempFolder& data, const TempFolder& outside)> place;
    fs::file_type asideType;
    const char* asideName;
    bool pipeRead = false;  // someone holds the pipe open to read it
  };
  const Case cases[] = {
      {"a link to a file outside the data folder",
       [](const TempFolder& data, const TempFolder& outside) {
         fs::create_symlink(outside / "diary.txt", data / "analytics.jsonl");
       },
       fs::file_type::symlink, "analytics.jsonl.unusable"},
      {"a link to a file not there yet",
       [](const TempFolder& data, const TempFolder& outside) {
         fs::create_symlink(outside / "new.txt", data / "analytics.jsonl");
       },
       fs::file_type::symlink, "analytics.jsonl.unusable"},
      {"a folder", [](const TempFolder& data, const TempFolder&) { fs::create_directory(data / "analytics.jsonl"); },
       fs::file_type::directory, "analytics.jsonl.unusable"},
      {"a folder where one was set aside before",
       [](const TempFolder& data, const TempFolder&) {
         fs::create_directory(data / "analytics.jsonl.unusable");
         TempFolder::writeText(data / "analytics.jsonl.unusable/kept", "kept");
         fs::create_directory(data / "analytics.jsonl");
       },
       fs::file_type::directory, "analytics.jsonl.unusable-2"},
      {"a pipe nobody reads",
       [](const TempFolder& data, const TempFolder&) {
         ASSERT_EQ(::mkfifo((data / "analytics.jsonl").c_str(), 0644), 0);
       },
       fs::file_type::fifo, "analytics.jsonl.unusable"},
      {"a pipe someone reads",
       [](const TempFolder& data, const TempFolder&) {
         ASSERT_EQ(::mkfifo((data / "analytics.jsonl").c_str(), 0644), 0);
       },
       fs::file_type::fifo, "analytics.jsonl.unusable", true},
  };
  // One case at a time: a failed assertion ends only its own.
  auto check = [](const Case& c) {
    TempFolder data, outside;
    TempFolder::writeText(outside / "diary.txt", "a line of the player's own\n");
    c.place(data, outside);
    const int reader = c.pipeRead ? ::open((data / "analytics.jsonl").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    std::shared_ptr<void> closeReader(nullptr, [reader](void*) {
      if (reader >= 0) ::close(reader);
    });
    RecordingHttpClient http;
    AnalyticsJournal journal(data.path(), christmasEve);
    journal.setCollector(&http, "http://127.0.0.1:9/collect");
    journal.tick(0);
    EXPECT_TRUE(http.calls.empty()) << c.what;  // nothing is read through the link

    platform::LogCapture log;
    // A pipe must not hold the game: the event is written on a thread of its own here, so a
    // journal that waits for a reader fails the case rather than the whole run.
    auto written = std::async(std::launch::async, [&] { journal.recordEvent("K-Start", {{"ID", "1"}}); });
    if (written.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
      ADD_FAILURE() << c.what << ": the event waits for a reader of the pipe";
      int late = ::open((data / "analytics.jsonl").c_str(), O_RDONLY | O_NONBLOCK);
      written.wait();
      if (late >= 0) ::close(late);
    }
    EXPECT_TRUE(log.contains("set aside as")) << c.what << "\n" << log.text();
    EXPECT_EQ(fs::symlink_status(data / c.asideName).type(), c.asideType) << c.what;
    ASSERT_EQ(fs::symlink_status(data / "analytics.jsonl").type(), fs::file_type::regular) << c.what;
    EXPECT_EQ(linesOf(TempFolder::readText(data / "analytics.jsonl")),
              std::vector<std::string>{AnalyticsJournal::formatLine(christmasEve(), "K-Start", {{"ID", "1"}})})
        << c.what;
    EXPECT_EQ(TempFolder::readText(outside / "diary.txt"), "a line of the player's own\n") << c.what;
    EXPECT_FALSE(fs::exists(outside / "new.txt")) << c.what;
    char byte = 0;
    if (reader >= 0) {
      EXPECT_LE(::read(reader, &byte, 1), 0) << c.what << ": the event went down the pipe";
    }
    if (fs::exists(data / "analytics.jsonl.unusable/kept")) {
      EXPECT_EQ(TempFolder::readText(data / "analytics.jsonl.unusable/kept"), "kept") << c.what;
    }
    // The collector has the new journal's event and nothing else.
    journal.tick(10);
    ASSERT_EQ(http.calls.size(), 1u) << c.what;
    EXPECT_EQ(http.calls[0].fields.at(0).second, AnalyticsJournal::formatLine(christmasEve(), "K-Start", {{"ID", "1"}}))
        << c.what;
  };
  for (const Case& c : cases) check(c);
}

class Collector : public ::testing::Test {
 protected:
  void SetUp() override { journal.setCollector(&http, "http://127.0.0.1:9/collect"); }
  std::string events(std::size_t call) const {
    for (const auto& [name, value] : http.calls.at(call).fields)
      if (name == "events") return value;
    return "<no events field>";
  }
  std::string line(const std::string& id) const {
    return AnalyticsJournal::formatLine(christmasEve(), "K-Start", {{"ID", id}});
  }

  TempFolder data;
  RecordingHttpClient http;
  AnalyticsJournal journal{data.path(), christmasEve};
};

TEST_F(Collector, NewLinesGoInOneBatchWithOneDeliveryUnderWayAndAFewSecondsApart) {
  journal.tick(0);
  EXPECT_TRUE(http.calls.empty());  // nothing waits
  journal.recordEvent("K-Start", {{"ID", "1"}});
  journal.recordEvent("K-Start", {{"ID", "2"}});
  journal.tick(1);
  ASSERT_EQ(http.calls.size(), 1u);
  EXPECT_EQ(http.calls[0].method, "POST");
  EXPECT_EQ(http.calls[0].url, "http://127.0.0.1:9/collect");
  EXPECT_EQ(http.calls[0].fields.size(), 1u);
  EXPECT_EQ(events(0), line("1") + "\n" + line("2"));
  journal.recordEvent("K-Start", {{"ID", "3"}});
  journal.tick(30);
  EXPECT_EQ(http.calls.size(), 1u);  // one at a time
  http.answer(0, RecordingHttpClient::ok());
  journal.tick(2);
  EXPECT_EQ(http.calls.size(), 1u);  // too soon after the last
  journal.tick(1 + AnalyticsJournal::kDeliveryIntervalSeconds);
  ASSERT_EQ(http.calls.size(), 2u);
  EXPECT_EQ(events(1), line("3"));  // nothing twice
  http.answer(1, RecordingHttpClient::ok());
  journal.tick(100);
  EXPECT_EQ(http.calls.size(), 2u);
}

TEST_F(Collector, AFailedDeliveryGoesAgainAndAfterASuccessTheNextRunSendsNothingTwice) {
  journal.recordEvent("K-Start", {{"ID", "1"}});
  journal.tick(0);
  platform::LogCapture log;
  http.answer(0, RecordingHttpClient::status(500));
  journal.tick(10);
  ASSERT_EQ(http.calls.size(), 2u);
  EXPECT_EQ(events(1), line("1"));
  http.answer(1, RecordingHttpClient::networkError("Connection refused"));
  // A collector out of reach is logged once.
  EXPECT_EQ(log.lines(), 1) << log.text();
  journal.recordEvent("K-Start", {{"ID", "2"}});
  journal.tick(20);
  ASSERT_EQ(http.calls.size(), 3u);
  EXPECT_EQ(events(2), line("1") + "\n" + line("2"));
  http.answer(2, RecordingHttpClient::ok());

  // The next run remembers how far delivery got.
  AnalyticsJournal next(data.path(), christmasEve);
  RecordingHttpClient nextHttp;
  next.setCollector(&nextHttp, "http://127.0.0.1:9/collect");
  next.tick(0);
  EXPECT_TRUE(nextHttp.calls.empty());
  next.recordEvent("K-Start", {{"ID", "3"}});
  next.tick(1);
  ASSERT_EQ(nextHttp.calls.size(), 1u);
  EXPECT_EQ(nextHttp.calls[0].fields.at(0).second, line("3"));
}

TEST_F(Collector, LinesThatWentToTheOlderFileStillGoBeforeTheNewOnes) {
  const std::string padding(1000, 'x');
  while (!std::filesystem::exists(data / "analytics.1.jsonl")) journal.recordEvent("K-MiscEvent", {{"p", padding}});
  journal.recordEvent("K-Start", {{"ID", "new"}});
  std::string older;
  for (double now = 0; now < 1000 && http.calls.size() < 100; now += 10) {
    journal.tick(now);
    if (http.calls.empty() || http.calls.back().answered) continue;
    if (events(http.calls.size() - 1) == line("new")) break;
    older += events(http.calls.size() - 1) + "\n";
    http.answer(http.calls.size() - 1, RecordingHttpClient::ok());
  }
  ASSERT_FALSE(http.calls.empty());
  EXPECT_EQ(events(http.calls.size() - 1), line("new"));
  EXPECT_EQ(older, TempFolder::readText(data / "analytics.1.jsonl"));
  // Each batch stays within its budget.
  for (std::size_t i = 0; i + 1 < http.calls.size(); ++i) EXPECT_LE(events(i).size(), AnalyticsJournal::kBatchBytes);
}

TEST_F(Collector, ABatchUnderWayWhenTheJournalPassesLeavesEveryLineOfTheNewFileToGo) {
  journal.recordEvent("K-Start", {{"ID", "first"}});
  journal.tick(0);
  ASSERT_EQ(http.calls.size(), 1u);
  // The file the batch came from passes to the older name before the answer comes.
  const std::string padding(1000, 'x');
  while (!std::filesystem::exists(data / "analytics.1.jsonl")) journal.recordEvent("K-MiscEvent", {{"p", padding}});
  journal.recordEvent("K-Start", {{"ID", "new1"}});
  journal.recordEvent("K-Start", {{"ID", "new2"}});
  http.answer(0, RecordingHttpClient::ok());
  for (double now = 10; now < 1000; now += 10) {
    journal.tick(now);
    if (http.calls.back().answered) break;
    http.answer(http.calls.size() - 1, RecordingHttpClient::ok());
  }
  // Each line once, in order: the rest of the older file, then the new one whole.
  std::string sent;
  for (std::size_t i = 0; i < http.calls.size(); ++i) sent += events(i) + "\n";
  EXPECT_EQ(sent, TempFolder::readText(data / "analytics.1.jsonl") + line("new1") + "\n" + line("new2") + "\n");
}

TEST(AnalyticsJournalCollector, AMarkPastTheEndOfItsFileSendsThatFileWhole) {
  // The file was replaced (by hand, by a restored backup) since the mark was made.
  for (const char* file : {"analytics.jsonl", "analytics.1.jsonl"}) {
    TempFolder data;
    const std::string lines = AnalyticsJournal::formatLine(christmasEve(), "K-Start", {{"ID", "1"}}) + "\n" +
                              AnalyticsJournal::formatLine(christmasEve(), "K-Start", {{"ID", "2"}}) + "\n";
    TempFolder::writeText(data / file, lines);
    TempFolder::writeText(data / "analytics.delivered", R"({"current":100000,"rotated":100000})");
    RecordingHttpClient http;
    AnalyticsJournal journal(data.path(), christmasEve);
    journal.setCollector(&http, "http://127.0.0.1:9/collect");
    journal.tick(0);
    ASSERT_EQ(http.calls.size(), 1u) << file;
    EXPECT_EQ(http.calls[0].fields.at(0).second + "\n", lines) << file;
  }
}

TEST(AnalyticsJournalCollector, NothingIsSentWithoutAnAddressAndAnAnswerAfterTheJournalWentIsDropped) {
  TempFolder data;
  RecordingHttpClient http;
  {
    AnalyticsJournal journal(data.path(), christmasEve);
    journal.setCollector(&http, "");
    journal.recordEvent("K-Start", {});
    journal.tick(100);
    EXPECT_TRUE(http.calls.empty());
    journal.setCollector(&http, "http://127.0.0.1:9/collect");
    journal.tick(200);
    ASSERT_EQ(http.calls.size(), 1u);
  }
  http.answer(0, RecordingHttpClient::ok());
  // The mark stayed where it was, so the next run sends the line again rather than lose it.
  AnalyticsJournal next(data.path(), christmasEve);
  EXPECT_EQ(next.deliveredInCurrent(), 0u);
}

}  // namespace
