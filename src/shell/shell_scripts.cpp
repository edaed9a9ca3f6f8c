#include "shell/shell_scripts.h"

#include "platform/script.h"
#include "shell/credits.h"
#include "shell/grid_button.h"
#include "shell/grid_picker.h"
#include "shell/intro_scene.h"
#include "shell/level_button.h"
#include "shell/level_picker.h"
#include "shell/scene_effects.h"
#include "shell/settings_screen.h"
#include "shell/start_script.h"

void registerShellScripts(platform::ScriptRegistry& registry) {
  registry.add<StartScript>("StartScript");
  registry.add<GridPicker>("GridPicker");
  registry.add<GridButton>("GridButton");
  registry.add<GridTimeDisplay>("GridTimeDisplay");
  registry.add<IntroScene>("IntroScene");
  registry.add<Credits>("Credits");
  registry.add<SettingsScreen>("SettingsScreen");
  registry.add<PanelPrivacy>("PanelPrivacy");
  registry.add<SceneTransition1>("SceneTransition1");
  registry.add<Didact>("Didact");
  registry.add<EffetFond>("EffetFond");
  registry.add<BoutonClignotte>("BoutonClignotte");
  registry.add<LevelPicker>("LevelPicker");
  registry.add<LevelButton>("LevelButton");
  registry.add<LevelPickerScrollRect>("LevelPickerScrollRect");
}
