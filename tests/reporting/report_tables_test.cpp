// The parameters of the three reports: every key in its order, and the
// formats of the numbers, times and names they carry.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "reporting/report_tables.h"

namespace {

using reporting::DeviceFacts;
using reporting::RunFacts;
using Pairs = std::vector<std::pair<std::string, std::string>>;

RunFacts aRun() {
  RunFacts run;
  run.RandomID = 123456789;
  run.DerniereSaisonJouee = 1;
  run.DernierNiveauJoue = 3;
  run.DerniereGrilleJouee = 42;
  run.launches = 7;
  run.daysPlayed = 4;
  run.gridsWon = 2;
  run.gridsWonTotal = 9;
  run.coins = 85;
  return run;
}

DeviceFacts aDevice() {
  DeviceFacts device;
  device.now = {2024, 5, 17, 9, 4, 33};
  device.version = "1.2.0";
  device.language = "French";
  device.os = "Linux 6.1";
  device.model = "Desktop x86_64";
  device.screenWidth = 1080;
  device.screenHeight = 2340;
  return device;
}

TEST(ReportTables, EachTableHasItsKeysAndValuesInOrder) {
  const RunFacts run = aRun();
  const DeviceFacts device = aDevice();
  struct Case {
    const char* what;
    Pairs got;
    Pairs want;
  };
  const std::vector<Case> cases = {
      {"grid event",
       reporting::gridEventParameters(run, device, "Finished", 1234.7f),
       {{"ID", "123456789"},
        {"LEvent", "Finished"},
        {"Time", "09h"},
        {"Season", "001"},
        {"Level", "03"},
        {"Grid", "42"},
        {"GridFile", "03-00042"},
        {"duration", "1230"}}},
      {"grid web report",
       reporting::gridWebReport(run, device, "Finished", 1234.7f, 61.9f),
       {{"ID", "123456789"},
        {"LEvent", "Finished"},
        {"Time", "2024/05/17 09:04:33"},
        {"Season", "001"},
        {"GridFile", "#03-00042#"},
        {"duration", "1234"},
        {"Version", "1.2.0"},
        {"Screen", "1080x2340"},
        {"Lang", "French"},
        {"OS", "Linux 6.1"},
        {"Model", "Desktop x86_64"},
        {"RealDuration", "61"},
        {"Command", "K_PID3"}}},
      {"start event",
       reporting::startEventParameters(run, device, "FirstStart"),
       {{"ID", "123456789"},
        {"LEvent", "FirstStart"},
        {"Time", "09h"},
        {"Width", "1080"},
        {"Height", "2340"},
        {"Lang", "French"}}},
      {"start web report",
       reporting::startWebReport(run, device, "FirstStart"),
       {{"ID", "123456789"},
        {"LEvent", "FirstStart"},
        {"Time", "2024/05/17 09:04:33"},
        {"Version", "1.2.0"},
        {"Screen", "1080x2340"},
        {"Lang", "French"},
        {"OS", "Linux 6.1"},
        {"Model", "Desktop x86_64"},
        {"Command", "K_PID2"}}},
      {"misc event",
       reporting::miscEventParameters(run, device, "Help-Open"),
       {{"ID", "123456789"},
        {"LEvent", "Help-Open"},
        {"Time", "09h"},
        {"NombreDeLancements", "7"},
        {"NombreDeJoursLances", "4"},
        {"NombreDePartiesGagnees", "2"},
        {"FIN", "$"}}},
      {"misc web report with the counters",
       reporting::miscWebReport(run, device, "Help-Open", true),
       {{"ID", "123456789"},
        {"LEvent", "Help-Open"},
        {"Time", "2024/05/17 09:04:33"},
        {"Lanc", "7"},
        {"Jours", "4"},
        {"Gagnees", "2"},
        {"TotGagne", "9"},
        {"Banners", "85"},
        {"Command", "K_PID1"},
        {"Version", "1.2.0"},
        {"Screen", "1080x2340"},
        {"Lang", "French"},
        {"OS", "Linux 6.1"},
        {"Model", "Desktop x86_64"}}},
      {"misc web report without them",
       reporting::miscWebReport(run, device, "ExitApp", false),
       {{"ID", "123456789"},
        {"LEvent", "ExitApp"},
        {"Time", "2024/05/17 09:04:33"},
        {"Command", "K_PID1"},
        {"Version", "1.2.0"},
        {"Screen", "1080x2340"},
        {"Lang", "French"},
        {"OS", "Linux 6.1"},
        {"Model", "Desktop x86_64"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ReportTables, WithoutCountersInTheStoreEveryCounterReadsMinusOne) {
  // A run that read nothing from its store keeps the reports' default of -1.
  const RunFacts empty;
  const DeviceFacts device = aDevice();
  const Pairs event = reporting::miscEventParameters(empty, device, "CreditPage");
  EXPECT_EQ(Pairs(event.begin() + 3, event.end()), (Pairs{{"NombreDeLancements", "-1"},
                                                          {"NombreDeJoursLances", "-1"},
                                                          {"NombreDePartiesGagnees", "-1"},
                                                          {"FIN", "$"}}));
  const Pairs web = reporting::miscWebReport(empty, device, "Help-Open", true);
  EXPECT_EQ(Pairs(web.begin() + 3, web.begin() + 8),
            (Pairs{{"Lanc", "-1"}, {"Jours", "-1"}, {"Gagnees", "-1"}, {"TotGagne", "-1"}, {"Banners", "-1"}}));
  EXPECT_EQ(reporting::gridEventParameters(empty, device, "QuitGrid", 0)[0],
            (std::pair<std::string, std::string>{"ID", "-1"}));
}

TEST(ReportTables, DurationsAreTruncatedAndBucketedByTen) {
  struct Case {
    float seconds;
    std::int32_t whole, bucket;
  };
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
  for (const Case& c : std::vector<Case>{{1234.7f, 1234, 1230},
                                         {59.9f, 59, 50},
                                         {9.9f, 9, 0},
                                         {0, 0, 0},
                                         {71999.5f, 71999, 71990},
                                         {-15.5f, -15, -10},
                                         // A broken clock still reports a number.
                                         {nan, 0, 0},
                                         {inf, top, top / 10 * 10},
                                         {1e20f, top, top / 10 * 10},
                                         {-inf, bottom, bottom / 10 * 10}}) {
    EXPECT_EQ(reporting::wholeSeconds(c.seconds), c.whole) << c.seconds;
    EXPECT_EQ(reporting::tenSecondBucket(c.seconds), c.bucket) << c.seconds;
  }
}

TEST(ReportTables, NumbersTimesAndNamesHaveTheirFormats) {
  EXPECT_EQ(reporting::gridFileText(3, 42), "03-00042");
  EXPECT_EQ(reporting::gridFileText(10, 499), "10-00499");
  // A grid number past five digits is written whole, a level not yet chosen with its sign.
  EXPECT_EQ(reporting::gridFileText(-1, 123456), "-01-123456");
  EXPECT_EQ(reporting::padded(0, 3), "000");
  EXPECT_EQ(reporting::padded(4, 3), "004");
  EXPECT_EQ(reporting::padded(std::numeric_limits<std::int64_t>::min(), 3), "-9223372036854775808");
  EXPECT_EQ(reporting::hourText({2024, 5, 17, 9, 4, 33}), "09h");
  EXPECT_EQ(reporting::hourText({2024, 5, 17, 14, 0, 0}), "14h");
  EXPECT_EQ(reporting::timestampText({2024, 12, 1, 23, 59, 5}), "2024/12/01 23:59:05");
  EXPECT_EQ(reporting::screenText(1080, 2340), "1080x2340");
}

}  // namespace
