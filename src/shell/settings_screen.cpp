#include "shell/settings_screen.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/widget.h"
#include "progress/settings_panel.h"

void SettingsScreen::start() {
  platform::Widget* panel = widget().findDescendant("PanelSettings");
  SettingsPanel* settings = panel ? panel->script<SettingsPanel>() : nullptr;
  if (!settings) {
    platform::Log::error("settings screen: no settings panel");
    return;
  }
  settings->setOnClose([this] { BackToTitle(); });
}

void SettingsScreen::BackToTitle() { engine().loadScreen("IntroScene"); }
