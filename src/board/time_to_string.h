#pragma once
// Durations as the game shows them: "h:mm:ss".

#include <string>

struct TimeToString {
  // Hours without leading zeros, minutes and seconds in two digits, from the
  // seconds truncated toward zero: 3725.9 gives "1:02:05". A negative or NaN
  // duration shows as 0:00:00; durations beyond the 32-bit range are capped.
  static std::string ConvertTimeToString(float seconds);
};
