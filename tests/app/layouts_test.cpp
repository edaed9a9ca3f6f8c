// Every layout file the game ships loads without a warning, and names only
// script types and operations that exist.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/game.h"
#include "platform/local_files.h"
#include "platform/log.h"

namespace {

struct Problem {
  std::string where, what;
};

void collectOperations(const platform::ScriptRegistry& registry, const std::vector<platform::ScriptDesc>& scripts,
                       std::set<std::string>& into) {
  for (const auto& s : scripts)
    if (const auto* table = registry.operationsOf(s.type))
      for (const auto& e : table->entries()) into.insert(e.name);
}

}  // namespace

TEST(ShippedLayouts, LoadAndNameOnlyExistingScriptsAndOperations) {
  platform::LocalFileSystem files(WENDRIP_ASSET_DIR, ::testing::TempDir() + "/layout-check");
  platform::LayoutLibrary layouts(files);
  platform::ScriptRegistry registry;
  GameApp::registerScripts(registry);

  std::set<std::string> everyOperation;
  // Operations any script type has: templates send upward into the screen
  // that holds them, so their bindings are checked against all types.
  for (const auto& path : layouts.allResourcePaths()) {
    auto desc = layouts.desc(path);
    if (!desc) continue;
    std::function<void(const platform::WidgetDesc&)> all = [&](const platform::WidgetDesc& w) {
      collectOperations(registry, w.scripts, everyOperation);
      for (const auto& c : w.children) all(c);
    };
    all(desc->root);
  }

  std::vector<std::string> paths = layouts.allResourcePaths();
  ASSERT_FALSE(paths.empty());
  std::vector<Problem> problems;
  for (const auto& path : paths) {
    std::string error;
    auto desc = layouts.desc(path, &error);
    if (!desc) {
      problems.push_back({path, error});
      continue;
    }
    for (const auto& warning : desc->warnings) problems.push_back({path, warning});
    bool isTemplate = path.rfind("Prefabs/", 0) == 0;
    std::function<void(const platform::WidgetDesc&, std::set<std::string>)> visit = [&](const platform::WidgetDesc& w,
                                                                                        std::set<std::string> above) {
      for (const auto& s : w.scripts)
        if (!registry.has(s.type)) problems.push_back({path + " " + w.name, "no script type " + s.type});
      collectOperations(registry, w.scripts, above);
      if (!w.templatePath.empty() && !layouts.desc(w.templatePath))
        problems.push_back({path + " " + w.name, "no template " + w.templatePath});
      if (w.button)
        for (const auto& b : w.button->bindings) {
          bool found = b.target.empty()
                           ? (above.count(b.operation) || (isTemplate && everyOperation.count(b.operation)))
                           : everyOperation.count(b.operation) > 0;
          if (!found) problems.push_back({path + " " + w.name, "nothing answers " + b.operation});
        }
      for (const auto& c : w.children) visit(c, above);
    };
    visit(desc->root, {});
  }
  for (const auto& p : problems) ADD_FAILURE() << p.where << ": " << p.what;

  // The screens and templates the platform itself relies on are there.
  for (const char* needed : {"Screens/StartScene", "Prefabs/MessageBox"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), needed), paths.end()) << needed;
}
