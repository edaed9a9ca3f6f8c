#include "progress/configuration_remote_settings.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/remote_settings.h"
#include "progress/pref_key_names.h"

namespace {

// A stored setting and the range it is held to.
struct BoundedSetting {
  const char* key;
  std::int32_t low, high;
};

using RemoteSettingBounds::kMaxAmount;
using RemoteSettingBounds::kMaxRefundRate;

constexpr BoundedSetting kStoredSettings[] = {
    {PrefKeys::Bonus_Day, -kMaxAmount, kMaxAmount},     {PrefKeys::Bonus_Win, -kMaxAmount, kMaxAmount},
    {PrefKeys::Bonus_RefundRate, 0, kMaxRefundRate},    {PrefKeys::Help_Cost_Check, -kMaxAmount, kMaxAmount},
    {PrefKeys::Help_Cost_Fix, -kMaxAmount, kMaxAmount}, {PrefKeys::Help_Cost_Hint, -kMaxAmount, kMaxAmount},
};

std::int32_t heldWithin(const BoundedSetting& setting, std::int32_t value) {
  const std::int32_t held = std::clamp(value, setting.low, setting.high);
  if (held != value)
    platform::Log::warning("remote setting \"" + std::string(setting.key) + "\": " + std::to_string(value) +
                           " is out of bounds, stored as " + std::to_string(held));
  return held;
}

}  // namespace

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
  for (const BoundedSetting& setting : kStoredSettings)
    prefs_.setInt(setting.key, heldWithin(setting, service_.getInt(setting.key, 0)));
}
