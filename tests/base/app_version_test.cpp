// The app's version read as two to four whole numbers and compared part by part.

#include "base/app_version.h"

#include <gtest/gtest.h>

namespace {

using base::AppVersion;
using base::compareAppVersions;
using base::parseAppVersion;

TEST(AppVersion, VersionNumbersAreTwoToFourWholeNumbers) {
  using V = AppVersion;
  EXPECT_EQ(parseAppVersion("1.0.4.0"), (V{1, 0, 4, 0}));
  EXPECT_EQ(parseAppVersion("3.12"), (V{3, 12, 0, 0}));
  for (const char* bad : {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "1.-2", "1.2a", "1.99999999999", " 1.2"})
    EXPECT_EQ(parseAppVersion(bad), std::nullopt) << bad;
  EXPECT_LT(compareAppVersions(V{1, 0, 9, 0}, V{1, 0, 10, 0}), 0);
  EXPECT_GT(compareAppVersions(V{2, 0, 0, 0}, V{1, 9, 9, 9}), 0);
  EXPECT_EQ(compareAppVersions(V{1, 0, 4, 0}, V{1, 0, 4, 0}), 0);
}

TEST(AppVersion, EachPartSpansTheWholeThirtyTwoBitRangeAndComparesInItsPlace) {
  using V = AppVersion;
  EXPECT_EQ(parseAppVersion("1.2.3"), (V{1, 2, 3, 0}));
  EXPECT_EQ(parseAppVersion("0.2147483647"), (V{0, 2147483647, 0, 0}));
  EXPECT_EQ(parseAppVersion("0.2147483648"), std::nullopt);
  EXPECT_EQ(parseAppVersion("1.0.4."), std::nullopt);
  // The first part that differs decides, whatever follows it.
  EXPECT_LT(compareAppVersions(V{1, 0, 4, 0}, V{1, 0, 4, 1}), 0);
  EXPECT_GT(compareAppVersions(V{1, 1, 0, 0}, V{1, 0, 9, 9}), 0);
}

}  // namespace
