// The preference store's part of the start-up: what a first start writes,
// what every start writes when absent or always, and the version bookkeeping.

#include <optional>
#include <string>
#include <variant>

#include "base/app_version.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "reporting/analytics.h"
#include "shell/preference_keys.h"
#include "shell/start_script.h"

using platform::Log;

namespace {

// The value a start writes, from the catalogue's description of it.
void writeValue(platform::PreferenceStore& store, const PreferenceKeyInfo& key, const StartValue& value,
                const std::string& version) {
  const std::string name(key.name);
  switch (value.source) {
    case StartSource::AppVersion: store.setString(name, version); return;
    case StartSource::InterstitialsFlag: {
      // Interstitials came with the versions after 1.0.4.
      auto parsed = base::parseAppVersion(version);
      store.setString(name, parsed && base::compareAppVersions(*parsed, {1, 0, 4, 0}) > 0 ? "true" : "");
      return;
    }
    case StartSource::RandomIdentifier:
      // Drawn by GetRandomID, which also keeps it in the object.
      return;
    case StartSource::Literal: break;
  }
  if (const auto* i = std::get_if<std::int32_t>(&value.value))
    store.setInt(name, *i);
  else if (const auto* f = std::get_if<float>(&value.value))
    store.setFloat(name, *f);
  else if (const auto* text = std::get_if<std::string_view>(&value.value))
    store.setString(name, std::string(*text));
}

// One column of the catalogue: the values a start writes at that moment.
void writeStartValues(platform::PreferenceStore& store, std::optional<StartValue> PreferenceKeyInfo::*column,
                      const std::string& version) {
  for (const PreferenceKeyInfo& key : preferenceKeys()) {
    const std::optional<StartValue>& value = key.*column;
    if (!value) continue;
    if (column == &PreferenceKeyInfo::whenAbsent && store.hasKey(std::string(key.name))) continue;
    // The version bookkeeping writes "Version" itself, as it reports the change.
    if (column == &PreferenceKeyInfo::atEveryStart && key.name == PrefKeys::Version) continue;
    writeValue(store, key, *value, version);
  }
}

}  // namespace

void StartScript::prepareStore(platform::PreferenceStore& store) {
  RandomID = store.getInt(PrefKeys::RandomID, defaultInt(PrefKeys::RandomID, PrefReader::StartUp));
  const std::string version = appVersion();
  if (!base::parseAppVersion(version)) Log::error("the app version \"" + version + "\" is no version number");
  const bool firstStart = !store.hasKey(PrefKeys::RandomID);
  if (firstStart) {
    GetRandomID();
    SetEtatFeedback(EtatFeedBackValues::ToBeAsked);
    writeStartValues(store, &PreferenceKeyInfo::onFirstStart, version);
    ClearFeedbackPreferences();
    analytics->AnalyticsFirstStartEventFlurry(kFirstStartStatus);
  }
  writeStartValues(store, &PreferenceKeyInfo::whenAbsent, version);
  firstVideoShown = store.getInt(PrefKeys::FirstVideoShown, defaultInt(PrefKeys::FirstVideoShown, PrefReader::StartUp));
  timeSpentBetweenVideos = store.getFloat(PrefKeys::TimeSpentBetweenVideos,
                                          defaultFloat(PrefKeys::TimeSpentBetweenVideos, PrefReader::StartUp));
  if (store.getString(PrefKeys::Version, defaultString(PrefKeys::Version, PrefReader::StartUp)) != version) {
    store.setString(PrefKeys::Version, version);
    if (!firstStart) analytics->AnalyticsFirstStartEventFlurry(kVersionUpdatedStatus);
  }
}

void StartScript::writeEveryStartValues(platform::PreferenceStore& store) const {
  writeStartValues(store, &PreferenceKeyInfo::atEveryStart, appVersion());
}
