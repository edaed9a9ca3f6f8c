#pragma once
// Whole-number arithmetic on values read from the preference store, which may
// hold anything: sums and products are made in 64 bits and brought back into
// the 32-bit range at its ends instead of wrapping round.

#include <cstdint>
#include <limits>

namespace base {

inline std::int32_t saturate32(std::int64_t value) {
  constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
  return saturate32(std::int64_t{a} + std::int64_t{b});
}

inline std::int32_t saturatingSubtract(std::int32_t a, std::int32_t b) {
  return saturate32(std::int64_t{a} - std::int64_t{b});
}

}  // namespace base
