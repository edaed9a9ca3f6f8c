#include "platform/log.h"

#include <gtest/gtest.h>

using platform::Log;
using platform::LogCapture;

TEST(Log, SwitchedOffStaysSilentUntilSwitchedOn) {
  LogCapture capture;
  Log::info("first");
  Log::setEnabled(false);
  Log::warning("hidden");
  Log::setEnabled(true);
  Log::error("last");
  EXPECT_TRUE(capture.contains("first"));
  EXPECT_FALSE(capture.contains("hidden"));
  EXPECT_EQ(capture.lines(), 2);
}
