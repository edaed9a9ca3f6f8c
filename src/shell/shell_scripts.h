#pragma once
// The scripts of the application shell, by the type names layouts use.

namespace platform {
class ScriptRegistry;
}

void registerShellScripts(platform::ScriptRegistry& registry);
