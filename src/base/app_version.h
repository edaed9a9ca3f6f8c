#pragma once
// The app's version as the device tells it ("1.0.4.0"), read as numbers so
// that 1.0.10 comes after 1.0.9.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/numbers.h"

namespace base {

// Up to four parts; the missing ones are 0.
using AppVersion = std::array<std::int32_t, 4>;

// A version number of two to four dot-separated whole numbers ("1.0.4.0");
// nullopt for any other text. Missing parts count as 0.
inline std::optional<AppVersion> parseAppVersion(const std::string& text) {
  AppVersion parts{};
  std::size_t count = 0, at = 0;
  while (true) {
    const std::size_t dot = text.find('.', at);
    const std::string part = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    long long n = 0;
    if (count == parts.size() || part.empty() || part.find_first_not_of("0123456789") != std::string::npos ||
        !parseWholeNumber(part, 0, 2147483647, n))
      return std::nullopt;
    parts[count++] = static_cast<std::int32_t>(n);
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  if (count < 2) return std::nullopt;
  return parts;
}

// -1, 0 or 1 as `a` is below, equal to or above `b`, part by part as numbers.
inline int compareAppVersions(const AppVersion& a, const AppVersion& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

}  // namespace base
