#pragma once
// Draws the game in the theme the player's option asks for (play_options.h):
// the shipped light colours, the dark theme (assets/themes/dark.json), or
// whichever of the two the system prefers, followed while the game runs. It
// sits on the application object, so it lives for the whole run: the theme
// is in place before the first frame, and changes at the frame after the
// option or the system's preference does.

#include <memory>

#include "platform/colour_scheme.h"
#include "platform/colour_theme.h"
#include "platform/script.h"
#include "progress/play_options.h"

class ThemeKeeper : public platform::Script {
 public:
  static constexpr const char* kDarkTheme = "dark";

  void awake() override { apply(); }
  // Under the system's theme: the system's preference, each frame (a read of
  // what the device last heard, never a wait).
  void update() override;
  void onOptionsChanged() override { apply(); }

  // Whether the dark theme is drawn now.
  bool dark() const { return dark_; }

 private:
  void apply();

  Theme option_ = Theme::Light;
  platform::ColourScheme heard_ = platform::ColourScheme::NoPreference;
  bool dark_ = false;
  std::shared_ptr<const platform::ColourTheme> darkTheme_;
  bool darkThemeRefused_ = false;  // its file could not be read: said once, light stays
};
