#include "progress/rating.h"

#include "base/saturating.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "progress/pref_key_names.h"

std::string storePageLink(const std::string& applicationId) {
  // The web form of the store link: the store app opens it on a phone, and a
  // desktop browser can open it too.
  return "https://play.google.com/store/apps/details?id=" + applicationId;
}

bool ratingRequestDue(const platform::PreferenceStore& prefs, const RatingThresholds& thresholds) {
  return prefs.getInt(PrefKeys::EtatFeedback, EtatFeedBackValues::ToBeAsked) == EtatFeedBackValues::ToBeAsked &&
         prefs.getInt(PrefKeys::NombreDeJoursLances, 0) >= thresholds.days &&
         prefs.getInt(PrefKeys::NombreDeLancements, 0) >= thresholds.launches &&
         prefs.getInt(PrefKeys::NombreDePartiesGagnees, 0) >= thresholds.grids;
}

void storeFeedbackState(platform::PreferenceStore& prefs, std::int32_t state) {
  prefs.setInt(PrefKeys::EtatFeedback, state);
}

bool clearFeedbackCounters(platform::PreferenceStore& prefs) {
  prefs.setInt(PrefKeys::NombreDeLancements, 0);
  prefs.setString(PrefKeys::DernierJourLance, kNoDayCounted);
  prefs.setInt(PrefKeys::NombreDeJoursLances, 0);
  prefs.setInt(PrefKeys::NombreDePartiesGagnees, 0);
  if (prefs.save()) return true;
  platform::Log::error("the cleared rating counters could not be saved; they stay in memory");
  return false;
}

void countWonGrid(platform::PreferenceStore& prefs) {
  for (const char* key : {PrefKeys::NombreDePartiesGagnees, PrefKeys::NombreDePartiesGagneesTotal})
    prefs.setInt(key, base::saturatingAdd(prefs.getInt(key, 0), 1));
}
