#include "progress/configuration_remote_settings.h"

#include "platform/preferences.h"
#include "platform/remote_settings.h"
#include "progress/pref_key_names.h"

ConfigurationRemoteSettings::ConfigurationRemoteSettings(platform::RemoteSettingsService& service,
                                                         Thresholds thresholds, platform::PreferenceStore& prefs)
    : service_(service),
      thresholds_(thresholds),
      prefs_(prefs),
      self_(std::make_shared<ConfigurationRemoteSettings*>(this)) {}

void ConfigurationRemoteSettings::GetRemoteSettings() {
  if (subscribed_) return;
  subscribed_ = true;
  std::weak_ptr<ConfigurationRemoteSettings*> self = self_;
  service_.subscribe([self] {
    if (auto alive = self.lock()) (*alive)->RemoteSettingsUpdated();
  });
}

void ConfigurationRemoteSettings::UpdateRemoteSettings() { service_.fetch(); }

void ConfigurationRemoteSettings::RemoteSettingsUpdated() {
  // A setting the service does not have sets its destination to 0.
  thresholds_.NombreDeLancementsAvantReview = service_.getInt(RemoteSettingNames::NombreDeLancementsAvantReview, 0);
  thresholds_.NombreDeGrillesFiniesAvantReview = service_.getInt(RemoteSettingNames::NombreDeGrillesFiniesAvantReview,
                                                                 0);
  thresholds_.NombreDeJoursDeJeuAvantReview = service_.getInt(RemoteSettingNames::NombreDeJoursDeJeuAvantReview, 0);
  for (const char* key : {PrefKeys::Bonus_Day, PrefKeys::Bonus_Win, PrefKeys::Bonus_RefundRate,
                          PrefKeys::Help_Cost_Check, PrefKeys::Help_Cost_Fix, PrefKeys::Help_Cost_Hint})
    prefs_.setInt(key, service_.getInt(key, 0));
}
