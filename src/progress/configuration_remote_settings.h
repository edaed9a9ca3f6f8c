#pragma once
// The tuning values the maker may change from afar: the three thresholds of
// the rating request, kept by the run, and the bonus amounts and help costs,
// kept in the preference store. Each update of the remote settings copies all
// nine, and a setting the update lacks reads as 0. The stored six are held to
// their bounds as they arrive, so no extreme reaches the coin arithmetic. One
// object per run, owned by the application object, so two games in one
// process never share one.

#include <cstdint>
#include <memory>

namespace platform {
class PreferenceStore;
class RemoteSettingsService;
}  // namespace platform

// The remote names of the thresholds; the six stored values go under their
// preference keys, which the remote settings name the same way.
namespace RemoteSettingNames {
inline constexpr char NombreDeLancementsAvantReview[] = "NombreDeLancementsAvantReview";
inline constexpr char NombreDeGrillesFiniesAvantReview[] = "NombreDeGrillesFiniesAvantReview";
inline constexpr char NombreDeJoursDeJeuAvantReview[] = "NombreDeJoursDeJeuAvantReview";
}  // namespace RemoteSettingNames

// The bounds of the stored values: a coin amount or a help price from afar is
// held within −kMaxAmount … kMaxAmount, the refund rate (a percentage of the
// spent coins) within 0 … kMaxRefundRate. A value beyond them is stored at the
// nearer bound, with a log line.
namespace RemoteSettingBounds {
inline constexpr std::int32_t kMaxAmount = 1000000;
inline constexpr std::int32_t kMaxRefundRate = 1000;
}  // namespace RemoteSettingBounds

class ConfigurationRemoteSettings {
 public:
  // The run's thresholds, written on every update.
  struct Thresholds {
    std::int32_t& NombreDeLancementsAvantReview;
    std::int32_t& NombreDeGrillesFiniesAvantReview;
    std::int32_t& NombreDeJoursDeJeuAvantReview;
  };

  // The service, the thresholds and the store outlive this object.
  ConfigurationRemoteSettings(platform::RemoteSettingsService& service, Thresholds thresholds,
                              platform::PreferenceStore& prefs);
  ConfigurationRemoteSettings(const ConfigurationRemoteSettings&) = delete;
  ConfigurationRemoteSettings& operator=(const ConfigurationRemoteSettings&) = delete;

  // Has RemoteSettingsUpdated run on every update; subscribes once however
  // often it is called. An update that arrives after this object is gone
  // reaches nothing.
  void GetRemoteSettings();
  // Asks the service for a fresh fetch.
  void UpdateRemoteSettings();
  // Copies the nine values, the thresholds first, then the stored values,
  // each held to its bounds.
  void RemoteSettingsUpdated();

 private:
  platform::RemoteSettingsService& service_;
  Thresholds thresholds_;
  platform::PreferenceStore& prefs_;
  bool subscribed_ = false;
  std::shared_ptr<ConfigurationRemoteSettings*> self_;
};
