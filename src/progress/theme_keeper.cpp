#include "progress/theme_keeper.h"

#include <string>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"

void ThemeKeeper::update() {
  if (option_ != Theme::System) return;
  if (engine().device().colourScheme() != heard_) apply();
}

void ThemeKeeper::apply() {
  platform::Engine& game = engine();
  option_ = readPlayOptions(game.prefs()).theme;
  heard_ = option_ == Theme::System ? game.device().colourScheme() : platform::ColourScheme::NoPreference;
  bool dark = option_ == Theme::Dark || (option_ == Theme::System && heard_ == platform::ColourScheme::Dark);
  if (dark && !darkTheme_ && !darkThemeRefused_) {
    darkTheme_ = platform::loadColourTheme(game.files(), kDarkTheme);
    darkThemeRefused_ = !darkTheme_;
  }
  if (!darkTheme_) dark = false;
  if (dark == dark_ && (game.colourTheme() != nullptr) == dark) return;
  dark_ = dark;
  game.setColourTheme(dark ? darkTheme_ : nullptr);
  const std::string why = option_ == Theme::System
                              ? " (the system prefers " + std::string(platform::colourSchemeName(heard_)) + ")"
                              : std::string();
  platform::Log::info(std::string("the game is drawn in the ") + (dark ? "dark" : "light") + " theme" + why);
}
