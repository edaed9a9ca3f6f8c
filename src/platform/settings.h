#pragma once
// The settings of the build: addresses the game talks to and links it opens, read from the
// asset folder's "settings.json" and overridden from the command line with
// --setting KEY=VALUE. Only the known keys exist; an unknown one is refused.
// The shipped values are empty: with them the game opens no connection.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace SettingKeys {
inline constexpr char ReportEndpoint[] = "report_endpoint";
inline constexpr char ReportTestEndpoint[] = "report_test_endpoint";
inline constexpr char RemoteSettingsUrl[] = "remote_settings_url";
inline constexpr char AnalyticsCollectorUrl[] = "analytics_collector_url";
// Links the player opens on request: the store page with the application id,
// the maker's contact address (a bare address, no "mailto:"), the maker's
// page on a social network and the privacy policy (web addresses).
inline constexpr char StoreUrl[] = "store_url";
inline constexpr char ContactMail[] = "contact_mail";
inline constexpr char SocialPage[] = "social_page";
inline constexpr char PrivacyUrl[] = "privacy_url";
}  // namespace SettingKeys

class Settings {
 public:
  static constexpr const char* kFileName = "settings.json";

  // Every key the game knows, in the order the file lists them.
  static const std::vector<std::string_view>& knownKeys();
  static bool isKnown(std::string_view key);

  // Reads a settings file: one JSON object of known keys to strings. On a
  // malformed file or an unknown key nothing is changed and `error` says why.
  bool load(std::string_view json, std::string& error);
  // Sets one known key; false with `error` for an unknown one.
  bool set(std::string_view key, std::string value, std::string& error);
  // "KEY=VALUE", as the command line gives it.
  bool setFromArgument(std::string_view argument, std::string& error);
  // The value, "" when unset.
  std::string get(std::string_view key) const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
