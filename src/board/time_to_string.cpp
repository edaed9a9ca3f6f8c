#include "board/time_to_string.h"

#include <cstdint>
#include <cstdio>

std::string TimeToString::ConvertTimeToString(float seconds) {
  // A timer never runs backwards; a garbled saved duration must not print
  // minus signs or overflow the conversion.
  std::int64_t t = 0;
  if (seconds >= 2147483647.0f) {
    t = 2147483647;
  } else if (seconds > 0) {
    t = static_cast<std::int64_t>(seconds);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(t / 3600),
                static_cast<long long>(t / 60 % 60), static_cast<long long>(t % 60));
  return text;
}
