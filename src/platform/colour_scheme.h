#pragma once
// The colours the system prefers for applications, light or dark, as the
// device hears it: the desktop's settings portal, the browser page's
// `prefers-color-scheme`. A source answers at once with what it last heard,
// so the frame that asks never waits for the system.

#include <atomic>
#include <optional>
#include <string_view>

namespace platform {

enum class ColourScheme { NoPreference, Light, Dark };

std::string_view colourSchemeName(ColourScheme scheme);  // "no preference", "light", "dark"

class ColourSchemeSource {
 public:
  virtual ~ColourSchemeSource() = default;
  // What the system said last: NoPreference until it has answered, and where
  // nothing answers. Never blocks; may start asking, off the caller's thread.
  virtual ColourScheme current() const = 0;
};

// A source that says what it was last told, from any thread: the browser
// page's (its listener tells it each change) and the tests' stand-in for a
// system.
class SettableColourScheme : public ColourSchemeSource {
 public:
  explicit SettableColourScheme(ColourScheme scheme = ColourScheme::NoPreference) : scheme_(scheme) {}
  ColourScheme current() const override { return scheme_.load(std::memory_order_relaxed); }
  void set(ColourScheme scheme) { scheme_.store(scheme, std::memory_order_relaxed); }

 private:
  std::atomic<ColourScheme> scheme_;
};

// The settings portal's "color-scheme" value: 1 prefers dark, 2 prefers
// light, 0 none; nullopt for any other value.
std::optional<ColourScheme> colourSchemeFromPortal(long long value);

}  // namespace platform
