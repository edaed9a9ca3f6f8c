/*
 * Gives a scheme its English text and reads the settings portal's number.
 */
#include "platform/colour_scheme.h"

namespace platform {

std::string_view colourSchemeName(ColourScheme scheme) {
  switch (scheme) {
    case ColourScheme::Light: return "light";
    case ColourScheme::Dark: return "dark";
    case ColourScheme::NoPreference: break;
  }
  // NoPreference breaks out to here, as does a value outside the enum.
  return "no preference";
}

std::optional<ColourScheme> colourSchemeFromPortal(long long value) {
  switch (value) {
    case 0: return ColourScheme::NoPreference;
    case 1: return ColourScheme::Dark;
    case 2: return ColourScheme::Light;
    default: return std::nullopt;
  }
}

}  // namespace platform
