// The settings over the play screen: the header's gear opens the settings
// panel in the overlay, above the grid, whose dimmer takes every touch (and
// so every key) meant for the screen under it. The grid's clock stops while
// it is open and runs again when it closes, if the grid is still being
// played; nothing else of the screen changes.

#include "platform/engine.h"
#include "platform/log.h"
#include "play/main_scene.h"
#include "progress/settings_panel.h"

void MainScene::ButtonSettings() {
  if (settingsOpen()) return;
  platform::Widget* panel = engine().instantiate(SettingsPanel::kTemplate, engine().overlay());
  SettingsPanel* settings = panel ? panel->script<SettingsPanel>() : nullptr;
  if (!settings) {
    platform::Log::error("play screen: the settings cannot be shown");
    if (panel) engine().destroy(*panel);
    return;
  }
  settingsPanel_ = panel;
  settings->setDimmed(true);
  settings->setOnClose([this] { CloseSettingsPanel(); });
  timerInPause = true;
}

void MainScene::CloseSettingsPanel() {
  if (!settingsPanel_) return;
  engine().destroy(*settingsPanel_);
  settingsPanel_ = nullptr;
  // A grid still in play takes up its clock where it stopped.
  if (phase_ == PlayPhase::Playing) timerInPause = false;
}
