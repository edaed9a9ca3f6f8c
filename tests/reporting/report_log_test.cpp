// The report log keeps every call in order, each kind with its figures, and
// only the newest ones past its bound.

#include <gtest/gtest.h>

#include "reporting/analytics.h"

using reporting::Report;
using reporting::ReportLog;

TEST(ReportLog, KeepsEachCallInOrderWithItsFigures) {
  ReportLog log;
  log.AnalyticsAvancementGrilleFlurry("Finished", 12.5f, 3.0f);
  log.AnalyticsFirstStartEventFlurry("FirstStart");
  log.AnalyticsMiscEventsFlurry("Help-Open", true);
  ASSERT_EQ(log.reports().size(), 3u);
  EXPECT_EQ(log.reports()[0], (Report{Report::Kind::GridProgress, "Finished", 12.5f, 3.0f, false}));
  EXPECT_EQ(log.reports()[1], (Report{Report::Kind::Start, "FirstStart", 0, 0, false}));
  EXPECT_EQ(log.reports()[2], (Report{Report::Kind::Misc, "Help-Open", 0, 0, true}));
}

TEST(ReportLog, PastItsBoundTheOldestGo) {
  ReportLog log;
  for (std::size_t i = 0; i <= ReportLog::kKept; ++i) log.AnalyticsMiscEventsFlurry(std::to_string(i), false);
  ASSERT_EQ(log.reports().size(), ReportLog::kKept);
  EXPECT_EQ(log.reports().front().status, "1");
  EXPECT_EQ(log.reports().back().status, std::to_string(ReportLog::kKept));
}
