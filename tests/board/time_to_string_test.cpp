#include <cmath>

#include <gtest/gtest.h>

#include "board/time_to_string.h"

namespace {

TEST(TimeToString, HoursMinutesSecondsFromTruncatedSeconds) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {0, "0:00:00"},
      {3725, "1:02:05"},
      {43200, "12:00:00"},
      {71999.5f, "19:59:59"},
      {59.99f, "0:00:59"},
      {60, "0:01:00"},
      {3599.9f, "0:59:59"},
      {360000, "100:00:00"},
      // A garbled saved duration neither prints a sign nor overflows.
      {-5, "0:00:00"},
      {NAN, "0:00:00"},
      {1e20f, "596523:14:07"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeToString::ConvertTimeToString(c.seconds), c.text) << c.seconds;
}

}  // namespace
