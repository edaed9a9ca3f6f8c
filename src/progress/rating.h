#pragma once
// The rating request's bookkeeping: the state of the question, the three
// usage counters it waits for, and the store page it leads to.

#include <cstdint>
#include <string>

namespace platform {
class PreferenceStore;
}

// The states kept under "EtatFeedback".
namespace EtatFeedBackValues {
inline constexpr std::int32_t NotInitialized = -1;
inline constexpr std::int32_t ToBeAsked = 0;
inline constexpr std::int32_t AlreadyDone = 1;
inline constexpr std::int32_t NoNoNever = 2;
}  // namespace EtatFeedBackValues

// What the counters must reach before the question is asked. At 100000 it
// never comes, unless the remote settings lower them.
struct RatingThresholds {
  std::int32_t days = 100000, launches = 100000, grids = 100000;
};

// Where the store page of the app lies, built from its application id.
inline constexpr char kApplicationId[] = "com.wendrip.sudoku";
std::string storePageLink(const std::string& applicationId);

// Due while the question is still to be asked and the days played, the
// launches and the grids won since the counters were last cleared have all
// reached their thresholds (a missing counter is 0).
bool ratingRequestDue(const platform::PreferenceStore& prefs, const RatingThresholds& thresholds);

// Writes the state under "EtatFeedback".
void storeFeedbackState(platform::PreferenceStore& prefs, std::int32_t state);

// Starts the three counters again from zero, with no day counted, and saves
// the store at once so that a killed app cannot bring them back. False, with
// a log line, when the save failed; the values stay in memory.
bool clearFeedbackCounters(platform::PreferenceStore& prefs);

// One more grid won, in the counter the question waits for and in the total.
void countWonGrid(platform::PreferenceStore& prefs);
