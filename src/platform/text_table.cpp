#include "platform/text_table.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

namespace platform {

using nlohmann::json;

const std::vector<std::string>& TextTable::languages() {
  static const std::vector<std::string> codes = {"FR", "DE", "EN", "JP", "PT", "ES"};
  return codes;
}

bool TextTable::isLanguage(std::string_view code) {
  const auto& codes = languages();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TextTable::TextTable(const FileSystem& files) : files_(files) {}

void TextTable::setLanguage(std::string_view code) {
  if (isLanguage(code)) {
    language_ = std::string(code);
  } else {
    Log::warning("Unknown language \"" + std::string(code) + "\"; using " + kFallbackLanguage);
    language_ = kFallbackLanguage;
  }
  textsOf(language_);  // read now, so a broken file is reported at the switch
}

const TextTable::Texts& TextTable::textsOf(const std::string& code) const {
  auto it = loaded_.find(code);
  if (it == loaded_.end()) it = loaded_.emplace(code, load(code)).first;
  return it->second;
}

TextTable::Texts TextTable::load(const std::string& code) const {
  Texts texts;
  const std::string path = files_.assetFolder() + "/lang/" + code + ".json";
  auto bytes = files_.readAllBytes(path);
  if (!bytes) {
    Log::error("No language file \"" + path + "\"; its texts fall back to " + kFallbackLanguage);
    return texts;
  }
  json document = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Log::error("Language file \"" + path + "\" is not a JSON object of texts; it is ignored");
    return texts;
  }
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      texts.emplace(key, value.get<std::string>());
    } else {
      Log::warning("Language file \"" + path + "\": \"" + key + "\" is not a text; it is ignored");
    }
  }
  return texts;
}

bool TextTable::hasText(const std::string& key) const {
  return textsOf(language_).count(key) > 0 || textsOf(kFallbackLanguage).count(key) > 0;
}

std::string TextTable::text(const std::string& key) const {
  const Texts& current = textsOf(language_);
  if (auto it = current.find(key); it != current.end()) return it->second;

  const Texts& fallback = textsOf(kFallbackLanguage);
  auto it = fallback.find(key);
  if (reported_.insert(language_ + " " + key).second) {
    if (it != fallback.end())
      Log::warning("Text \"" + key + "\" is missing in " + language_ + "; the " + kFallbackLanguage + " text is used");
    else if (language_ != kFallbackLanguage)
      Log::warning("Text \"" + key + "\" is missing in " + language_ + " and " + kFallbackLanguage);
    else
      Log::warning("Text \"" + key + "\" is missing in " + kFallbackLanguage);
  }
  return it != fallback.end() ? it->second : key;
}

}  // namespace platform
