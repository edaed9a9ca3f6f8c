#include "shell/shell_scripts.h"

#include "platform/script.h"
#include "shell/start_script.h"

void registerShellScripts(platform::ScriptRegistry& registry) { registry.add<StartScript>("StartScript"); }
