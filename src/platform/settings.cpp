#include "platform/settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace platform {

const std::vector<std::string_view>& Settings::knownKeys() {
  static const std::vector<std::string_view> keys = {SettingKeys::ReportEndpoint,    SettingKeys::ReportTestEndpoint,
                                                     SettingKeys::RemoteSettingsUrl, SettingKeys::AnalyticsCollectorUrl,
                                                     SettingKeys::StoreUrl,          SettingKeys::ContactMail,
                                                     SettingKeys::SocialPage,        SettingKeys::PrivacyUrl};
  return keys;
}

bool Settings::isKnown(std::string_view key) {
  const auto& keys = knownKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Settings::load(std::string_view json, std::string& error) {
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the settings are not a JSON object";
    return false;
  }
  std::map<std::string, std::string, std::less<>> read;
  for (const auto& [key, value] : doc.items()) {
    if (key == "comment") continue;
    if (!isKnown(key)) {
      error = "unknown setting \"" + key + "\"";
      return false;
    }
    if (!value.is_string()) {
      error = "the setting \"" + key + "\" is not a text";
      return false;
    }
    read[key] = value.get<std::string>();
  }
  for (auto& [key, value] : read) values_[key] = std::move(value);
  return true;
}

bool Settings::set(std::string_view key, std::string value, std::string& error) {
  if (!isKnown(key)) {
    std::string known;
    for (std::string_view k : knownKeys()) known += (known.empty() ? "" : ", ") + std::string(k);
    error = "unknown setting \"" + std::string(key) + "\" (known: " + known + ")";
    return false;
  }
  values_[std::string(key)] = std::move(value);
  return true;
}

bool Settings::setFromArgument(std::string_view argument, std::string& error) {
  std::size_t eq = argument.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    error = "a setting is KEY=VALUE, not \"" + std::string(argument) + "\"";
    return false;
  }
  return set(argument.substr(0, eq), std::string(argument.substr(eq + 1)), error);
}

std::string Settings::get(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

}  // namespace platform
