#pragma once
// Numbers read from text that came from outside (command lines, scripts): the
// whole text is the number, or it is refused.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace base {

// A whole number from `low` to `high` with nothing after it; anything else, a
// number too big for any integer included, is refused rather than cut to fit.
inline bool parseWholeNumber(const std::string& text, long long low, long long high, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || !end || *end != '\0' || n < low || n > high) return false;
  out = n;
  return true;
}

// A finite number with nothing after it.
inline bool parseFiniteNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double d = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(d)) return false;
  out = d;
  return true;
}

}  // namespace base
