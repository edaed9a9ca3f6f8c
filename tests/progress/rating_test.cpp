// When the rating question is due, and the bookkeeping of its answers.

#include <gtest/gtest.h>

#include <limits>

#include "platform/log.h"
#include "platform/preferences.h"
#include "progress/rating.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A store whose disk refuses every write.
class FullDiskStore : public platform::MemoryPreferenceStore {
 protected:
  bool persist() override { return false; }
};

TEST(RatingRequest, DueOnlyWhileToBeAskedAndEveryCounterHasReachedItsThreshold) {
  struct Case {
    const char* what;
    std::int32_t state;                  // -100: absent
    std::int32_t days, launches, grids;  // -100: absent
    RatingThresholds thresholds;
    bool due;
  };
  const RatingThresholds low{2, 3, 1};
  const Case cases[] = {
      {"every counter at its threshold", 0, 2, 3, 1, low, true},
      {"an absent state is still to be asked", -100, 2, 3, 1, low, true},
      {"counters past their thresholds", 0, 20, 30, 10, low, true},
      {"one day short", 0, 1, 3, 1, low, false},
      {"one launch short", 0, 2, 2, 1, low, false},
      {"one grid short", 0, 2, 3, 0, low, false},
      {"answered yes", 1, 2, 3, 1, low, false},
      {"answered no", 2, 2, 3, 1, low, false},
      {"not initialised", -1, 2, 3, 1, low, false},
      {"absent counters count as 0", 0, -100, -100, -100, {0, 0, 0}, true},
      {"absent counters are below 1", 0, -100, 3, 1, low, false},
      {"the start-up thresholds never ask", 0, 99999, 99999, 99999, RatingThresholds{}, false},
      {"counters at their top", 0, kMax, kMax, kMax, RatingThresholds{}, true},
      {"remote thresholds of 0 days, 0 launches and 1 grid", 0, 1, 1, 1, {0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::MemoryPreferenceStore prefs;
    auto put = [&](const char* key, std::int32_t value) {
      if (value != -100) prefs.setInt(key, value);
    };
    put("EtatFeedback", c.state);
    put("NombreDeJoursLances", c.days);
    put("NombreDeLancements", c.launches);
    put("NombreDePartiesGagnees", c.grids);
    EXPECT_EQ(ratingRequestDue(prefs, c.thresholds), c.due);
  }
}

TEST(RatingRequest, TheStateIsStoredAsGiven) {
  platform::MemoryPreferenceStore prefs;
  storeFeedbackState(prefs, EtatFeedBackValues::NoNoNever);
  EXPECT_EQ(prefs.getInt("EtatFeedback", -9), 2);
  storeFeedbackState(prefs, EtatFeedBackValues::ToBeAsked);
  EXPECT_EQ(prefs.getInt("EtatFeedback", -9), 0);
}

TEST(RatingRequest, ClearingStartsTheCountersAgainAndSavesAtOnce) {
  platform::MemoryPreferenceStore prefs;
  prefs.setInt("NombreDeLancements", 12);
  prefs.setInt("NombreDeJoursLances", 5);
  prefs.setInt("NombreDePartiesGagnees", 4);
  prefs.setInt("NombreDePartiesGagneesTotal", 40);
  prefs.setString("DernierJourLance", "2026-03-09");
  EXPECT_TRUE(clearFeedbackCounters(prefs));
  EXPECT_EQ(prefs.getInt("NombreDeLancements", -1), 0);
  EXPECT_EQ(prefs.getInt("NombreDeJoursLances", -1), 0);
  EXPECT_EQ(prefs.getInt("NombreDePartiesGagnees", -1), 0);
  EXPECT_EQ(prefs.getString("DernierJourLance", ""), "---");
  EXPECT_EQ(prefs.getInt("NombreDePartiesGagneesTotal", -1), 40);
  EXPECT_EQ(prefs.saveCount(), 1);
  EXPECT_FALSE(prefs.hasUnsavedChanges());

  // A refused save is told and logged; the cleared values stay in memory.
  FullDiskStore full;
  full.setInt("NombreDeLancements", 12);
  platform::LogCapture log;
  EXPECT_FALSE(clearFeedbackCounters(full));
  EXPECT_TRUE(log.contains("could not be saved"));
  EXPECT_EQ(full.getInt("NombreDeLancements", -1), 0);
  EXPECT_TRUE(full.hasUnsavedChanges());
}

TEST(RatingRequest, AWonGridCountsInBothCountersAndNeverOverflows) {
  platform::MemoryPreferenceStore prefs;
  countWonGrid(prefs);
  EXPECT_EQ(prefs.getInt("NombreDePartiesGagnees", -1), 1);
  EXPECT_EQ(prefs.getInt("NombreDePartiesGagneesTotal", -1), 1);
  prefs.setInt("NombreDePartiesGagnees", 0);
  prefs.setInt("NombreDePartiesGagneesTotal", kMax);
  countWonGrid(prefs);
  EXPECT_EQ(prefs.getInt("NombreDePartiesGagnees", -1), 1);
  EXPECT_EQ(prefs.getInt("NombreDePartiesGagneesTotal", -1), kMax);
}

TEST(RatingRequest, TheStoreLinkCarriesTheApplicationId) {
  const std::string link = storePageLink(kApplicationId);
  EXPECT_NE(link.find(std::string("id=") + kApplicationId), std::string::npos);
  EXPECT_EQ(link.rfind("https://", 0), 0u);
}

}  // namespace
