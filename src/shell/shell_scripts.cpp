#include "shell/shell_scripts.h"

#include "platform/script.h"
#include "shell/grid_button.h"
#include "shell/grid_picker.h"
#include "shell/level_button.h"
#include "shell/level_picker.h"
#include "shell/start_script.h"

void registerShellScripts(platform::ScriptRegistry& registry) {
  registry.add<StartScript>("StartScript");
  registry.add<GridPicker>("GridPicker");
  registry.add<GridButton>("GridButton");
  registry.add<GridTimeDisplay>("GridTimeDisplay");
  registry.add<LevelPicker>("LevelPicker");
  registry.add<LevelButton>("LevelButton");
  registry.add<LevelPickerScrollRect>("LevelPickerScrollRect");
}
