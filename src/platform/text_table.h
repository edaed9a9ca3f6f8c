#pragma once
// The localised texts of the user interface, looked up by keys that begin
// with "^". Each language is one file, <asset folder>/lang/<CODE>.json, an
// object of key to text. A key missing in the current language falls back
// to English, then to the key itself.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileSystem;

class TextTable {
 public:
  // The languages the game ships, in the order of the language menu.
  static const std::vector<std::string>& languages();
  static constexpr const char* kFallbackLanguage = "EN";
  static bool isLanguage(std::string_view code);

  // Starts in English.
  explicit TextTable(const FileSystem& files);

  // An unknown code is logged and English is used instead.
  void setLanguage(std::string_view code);
  const std::string& language() const { return language_; }

  // The text of a key in the current language. A key found nowhere is
  // logged once and given back as it is, so the screen still shows something.
  std::string text(const std::string& key) const;
  bool hasText(const std::string& key) const;

 private:
  using Texts = std::map<std::string, std::string, std::less<>>;
  const Texts& textsOf(const std::string& code) const;
  Texts load(const std::string& code) const;

  const FileSystem& files_;
  std::string language_ = kFallbackLanguage;
  mutable std::map<std::string, Texts> loaded_;
  mutable std::set<std::string> reported_;  // language + " " + key, once each
};

}  // namespace platform
