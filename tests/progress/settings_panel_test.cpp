// The settings panel in a real engine with the shipped layouts, where the
// game's own run cannot take it: without a preference store, without its
// rows' templates, without a screen to say where closing leads. Each is
// logged, and the panel stays whole.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../platform/memory_files.h"
#include "platform/engine.h"
#include "platform/layout_file.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "progress/settings_panel.h"

namespace {

// A file that cannot be opened gives an empty string here and no failure, so a wrong name only
// shows once the layout is used.
std::string shipped(const std::string& name) {
  std::ifstream in(std::string(WENDRIP_SOURCE_DIR) + "/assets/layouts/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A screen that holds the shipped panel; `rows` says whether the rows' templates are there.
class Panel {
 public:
  // The members' order matters: the files exist before the layout library that takes them, and the
  // engine comes last so that it is destroyed before everything it was handed.
  Panel(bool withStore, bool rows) : layouts(files) {
    registerSettingsScripts(registry);
    files.putLayout(SettingsPanel::kTemplate, shipped(SettingsPanel::kTemplate));
    if (rows) {
      files.putLayout(SettingsPanel::kSwitchRow, shipped(SettingsPanel::kSwitchRow));
      files.putLayout(SettingsPanel::kChoiceRow, shipped(SettingsPanel::kChoiceRow));
    }
    // A minimal screen whose single child brings in the panel by its template name. The child's
    // own name is what panel() searches for.
    files.putLayout("Screens/Here",
                    R"({"referenceResolution": [1080, 1920], "match": "shorter", "root": {"name": "Here",
        "anchor": "stretch", "children": [{"name": "PanelSettings", "template": "Prefabs/PanelSettings"}]}})");
    platform::Services services;
    services.files = &files;
    if (withStore) services.prefs = &prefs;
    engine = std::make_unique<platform::Engine>(registry, layouts, services);
    engine->loadScreen("Here");
    engine->step(1.0f / 60);
  }

  // Looks the panel up on each call, so the screen has to be loaded first, as the constructor
  // does.
  SettingsPanel& panel() const { return *engine->find("PanelSettings")->script<SettingsPanel>(); }

  testing_support::MemoryFileSystem files;
  platform::MemoryPreferenceStore prefs;
  platform::ScriptRegistry registry;
  platform::LayoutLibrary layouts;
  std::unique_ptr<platform::Engine> engine;
};

// Gives an option's position in the table, which is also its row because the panel lays out its
// rows in table order. The id must be in the table, as nothing else ends the loop.
std::int32_t rowOf(OptionId id) {
  std::int32_t row = 0;
  while (optionTable()[static_cast<std::size_t>(row)].id != id) ++row;
  return row;
}

}  // namespace

TEST(SettingsPanel, WithoutAStoreEveryRowShowsOffAndATouchKeepsNothing) {
  // Capturing starts before the panel is built, because the message about the missing store is
  // logged during construction.
  platform::LogCapture log;
  Panel p(false, true);
  EXPECT_TRUE(log.contains("no preference store; every option shows off")) << log.text();
  ASSERT_EQ(p.panel().rowCount(), kOptionCount);
  for (std::size_t i = 0; i < kOptionCount; ++i) EXPECT_EQ(p.panel().shownValue(i), 0) << i;
  p.panel().ButtonOption(0);
  // The pair is a row and the choice touched in it, here the theme's last one.
  p.panel().ButtonOptionChoice({rowOf(OptionId::Theme), 2});
  EXPECT_TRUE(log.contains("no preference store to keep \"Option-HighlightArea\" in")) << log.text();
  EXPECT_TRUE(log.contains("no preference store to keep \"Option-Theme\" in")) << log.text();
  // A choice that could not be kept is not shown either, so both rows still read 0.
  EXPECT_EQ(p.panel().shownValue(0), 0);
  EXPECT_EQ(p.panel().shownValue(static_cast<std::size_t>(rowOf(OptionId::Theme))), 0);
}

TEST(SettingsPanel, WithoutItsRowsTemplatesThePanelIsEmptyAndSaysWhy) {
  platform::LogCapture log;
  Panel p(true, false);
  EXPECT_TRUE(log.contains("settings: no row for the option \"Option-HighlightArea\"")) << log.text();
  EXPECT_EQ(p.panel().rowCount(), 0u);
  // -1 stands for a row that does not exist, as distinct from 0 for an option that is off.
  EXPECT_EQ(p.panel().shownValue(0), -1);
  p.panel().ButtonOption(0);
  EXPECT_TRUE(log.contains("row 0, which there is not; 0 rows")) << log.text();
  // Neither building the empty panel nor touching a missing row may write to the store.
  EXPECT_TRUE(p.prefs.keys().empty());
}

TEST(SettingsPanel, ClosingWithNothingToCloseToIsLoggedAndAHandlerSetLaterIsCalledOnce) {
  platform::LogCapture log;
  Panel p(true, true);
  p.panel().CloseSettings();
  EXPECT_TRUE(log.contains("nothing says where closing the panel leads")) << log.text();
  int closed = 0;
  p.panel().setOnClose([&closed] { ++closed; });
  p.panel().CloseSettings();
  // The second close must not reach the handler again: it is used up by the first, so the count
  // stays at 1.
  p.panel().CloseSettings();
  EXPECT_EQ(closed, 1);
}

TEST(SettingsPanel, ASwitchFlipsAndTheThemeRowStepsThroughItsChoices) {
  Panel p(true, true);
  p.panel().ButtonOption(rowOf(OptionId::SameDigit));
  EXPECT_EQ(p.prefs.getInt("Option-SameDigit", -1), 1);
  p.panel().ButtonOption(rowOf(OptionId::SameDigit));
  EXPECT_EQ(p.prefs.getInt("Option-SameDigit", -1), 0);
  // Each touch moves one choice on and wraps after the last: from 0 to 1, to 2, then back to 0.
  // The shown value has to follow the stored one at every step.
  for (int expected : {1, 2, 0}) {
    p.panel().ButtonOption(rowOf(OptionId::Theme));
    EXPECT_EQ(p.prefs.getInt("Option-Theme", -1), expected);
    EXPECT_EQ(p.panel().shownValue(static_cast<std::size_t>(rowOf(OptionId::Theme))), expected);
  }
}
