// The coin panel's animation without widgets: the change grows and fades,
// the balance counts over thirty frames, and the panel fades and ends by the
// seconds it has lived.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/coins.h"

namespace {

constexpr float k60Fps = 1.0f / 60;

std::vector<CoinFrame> run(std::int32_t balance, std::int32_t change, int frames, float dt = k60Fps) {
  CoinCountAnimation animation;
  animation.init(balance, change);
  std::vector<CoinFrame> shown;
  for (int i = 0; i < frames; ++i) shown.push_back(animation.step(dt));
  return shown;
}

TEST(CoinCount, TheBalanceCountsToItsNewValueOverThirtyFrames) {
  struct Case {
    const char* what;
    std::int32_t balance, change;
    const char* changeText;
    const char* firstBalance;
    const char* finalBalance;
  };
  const Case cases[] = {
      {"seven added", 100, 7, "+7", "100\xD0\x96", "107\xD0\x96"},
      {"five removed", 100, -5, "-5", "100\xD0\x96", "95\xD0\x96"},
      {"no change", 100, 0, "0", "100\xD0\x96", "100\xD0\x96"},
      {"a withdrawal past the balance counts below 0", 3, -10, "-10", "3\xD0\x96", "-7\xD0\x96"},
      {"a large bonus", 0, 3000, "+3000", "100\xD0\x96", "3000\xD0\x96"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CoinFrame> frames = run(c.balance, c.change, 60);
    for (const CoinFrame& f : frames) EXPECT_EQ(f.changeText, c.changeText);
    EXPECT_EQ(frames[0].balanceText, c.firstBalance);
    // Still on the way after 26 frames, there on the 30th and staying.
    if (c.change != 0) {
      EXPECT_NE(frames[25].balanceText, c.finalBalance);
    }
    for (int i = 29; i < 60; ++i) EXPECT_EQ(frames[i].balanceText, c.finalBalance) << "frame " << i + 1;
  }
}

TEST(CoinCount, TheLabelsGrowTheChangeFadesAndEachStopsAtItsEnd) {
  std::vector<CoinFrame> frames = run(100, 7, 120);
  EXPECT_FLOAT_EQ(frames[0].changeScale, 0.5f);
  EXPECT_FLOAT_EQ(frames[0].balanceScale, 0.7f);
  EXPECT_FLOAT_EQ(frames[1].changeScale, 0.52f);
  EXPECT_FLOAT_EQ(frames[1].balanceScale, 0.712f);
  EXPECT_FLOAT_EQ(frames[0].changeAlpha, 0.98f);
  EXPECT_FLOAT_EQ(frames[1].changeAlpha, 0.96f);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GE(frames[i].changeScale, frames[i - 1].changeScale);
    EXPECT_LE(frames[i].changeAlpha, frames[i - 1].changeAlpha);
  }
  // Growth stops once a label has reached full size, the fade once it is out.
  EXPECT_GE(frames.back().changeScale, 1.0f);
  EXPECT_LT(frames.back().changeScale, 1.0f + 0.02f + 1e-4f);
  EXPECT_GE(frames.back().balanceScale, 1.0f);
  EXPECT_LT(frames.back().balanceScale, 1.0f + 0.012f + 1e-4f);
  EXPECT_LE(frames.back().changeAlpha, 0.0f);
  EXPECT_GT(frames.back().changeAlpha, -0.02f - 1e-4f);
  EXPECT_EQ(frames[60].changeScale, frames.back().changeScale);
}

TEST(CoinCount, AtSixtyFramesASecondThePanelFadesFromTwoSecondsAndEndsAfterThreePointTwo) {
  std::vector<CoinFrame> frames = run(100, 7, 200);
  auto at = [&](float seconds) { return frames[static_cast<std::size_t>(seconds * 60 + 0.5f) - 1]; };
  EXPECT_EQ(at(1.99f).panelOpacity, 1.0f);
  EXPECT_LT(at(2.05f).panelOpacity, 1.0f);
  // Thirty-four steps of 0.03 empty it: out a little after 2.5 s.
  EXPECT_GT(at(2.5f).panelOpacity, 0.0f);
  EXPECT_EQ(at(2.6f).panelOpacity, 0.0f);
  for (const CoinFrame& f : frames) EXPECT_GE(f.panelOpacity, 0.0f);
  EXPECT_FALSE(at(3.18f).destroy);
  EXPECT_TRUE(at(3.22f).destroy);
}

TEST(CoinCount, TheEndFollowsTheSecondsWhateverTheFrameRate) {
  std::vector<CoinFrame> slow = run(100, 7, 40, 0.1f);
  EXPECT_EQ(slow[18].panelOpacity, 1.0f);  // 1.9 s
  EXPECT_LT(slow[20].panelOpacity, 1.0f);  // 2.1 s: the fade has begun
  EXPECT_FALSE(slow[30].destroy);          // 3.1 s
  EXPECT_TRUE(slow[32].destroy);           // 3.3 s
  // The count goes by frames: at ten frames a second it still takes thirty.
  EXPECT_EQ(slow[29].balanceText, "107\xD0\x96");
  EXPECT_NE(slow[20].balanceText, "107\xD0\x96");
}

TEST(CoinCount, TheBalanceRoundsHalvesToEven) {
  EXPECT_EQ(coinText(2.5f), "2\xD0\x96");
  EXPECT_EQ(coinText(3.5f), "4\xD0\x96");
  EXPECT_EQ(coinText(-2.5f), "-2\xD0\x96");
  EXPECT_EQ(coinText(106.6f), "107\xD0\x96");
  EXPECT_EQ(coinText(106.4f), "106\xD0\x96");
}

}  // namespace
