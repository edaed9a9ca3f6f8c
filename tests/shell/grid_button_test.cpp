// A grid button on a screen: its state from the saved grid, the pulse of a
// grid in progress, the alternating time label and the press event.

#include <gtest/gtest.h>

#include "../platform/memory_files.h"
#include "gridfiles/grid_files.h"
#include "platform/engine.h"
#include "platform/layout_file.h"
#include "platform/message_box.h"
#include "platform/text_table.h"
#include "shell/grid_button.h"

namespace {

const char* kButtonScreen = R"({"referenceResolution": [1080, 1920], "root": {"name": "S", "anchor": "stretch",
  "children": [{"name": "BoutonGrille", "size": [300, 200], "scripts": ["GridButton"], "children": [
    {"name": "Button", "anchor": "stretch", "button": {"op": "BoutonGrilleAppuye"}, "children": [
      {"name": "ImageGrilleEnCours", "anchor": "stretch", "image": {}, "color": "#DDE3EE"},
      {"name": "ImageGrilleFinie", "anchor": "stretch", "image": {}, "color": "#3B6FE080"},
      {"name": "GridText", "anchor": "top", "size": [300, 100], "label": {"text": ""}},
      {"name": "GridTime", "anchor": "bottom", "size": [300, 60], "scripts": ["GridTimeDisplay"],
       "label": {"text": "", "color": "#1E2433"}},
      {"name": "Finished", "anchor": "top-right", "size": [40, 40], "image": {}}]}]}]}})";

class GridButtonOnScreen : public ::testing::Test {
 protected:
  GridButtonOnScreen()
      : text(files), layouts(files), engine(registry, layouts, platform::Services{&files, nullptr, &text}) {
    files.put("/assets/lang/EN.json", R"({"^IN_PROGRESS": "Playing"})");
    text.setLanguage("EN");
    platform::registerPlatformScripts(registry);
    registry.add<GridButton>("GridButton");
    registry.add<GridTimeDisplay>("GridTimeDisplay");
    files.putLayout("Screens/S", kButtonScreen);
    engine.setScreenSize(1080, 1920);
    engine.loadScreen("S");
    engine.step(0.1f);
    button = engine.find("BoutonGrille")->script<GridButton>();
  }

  void save(const std::string& name, float duration, float bestDuration) {
    BinaryGrid g;
    g.init(9, 9);
    g.sizeX = g.sizeY = 9;
    g.duration = duration;
    g.bestDuration = bestDuration;
    ASSERT_TRUE(writeBinaryGrid(files, "/data/" + name, g));
  }
  platform::Widget& part(const char* name) { return *engine.find(name); }

  testing_support::MemoryFileSystem files;
  platform::TextTable text;
  platform::ScriptRegistry registry;
  platform::LayoutLibrary layouts;
  platform::Engine engine;
  GridButton* button = nullptr;
};

TEST_F(GridButtonOnScreen, AFinishedGridPlayedAgainAlternatesItsBestTimeAndDoesNotPulse) {
  ASSERT_NE(button, nullptr);
  save("000-02-00041.grid", 30.f, 125.f);
  button->initGridButton(41, "000-02-00041.grid");
  EXPECT_EQ(button->ButtonStatus, 3);
  EXPECT_EQ(part("GridText").text(), "42");
  EXPECT_EQ(part("GridTime").text(), "0:02:05");
  EXPECT_TRUE(part("Finished").activeSelf());
  EXPECT_FALSE(part("ImageGrilleEnCours").activeSelf());
  EXPECT_EQ(part("ImageGrilleFinie").color().a, 255);
  auto* display = part("GridTime").script<GridTimeDisplay>();
  ASSERT_NE(display, nullptr);
  display->_TimeScintille("2");
  EXPECT_EQ(part("GridTime").text(), "Playing");
  display->_TimeScintille("1");
  EXPECT_EQ(part("GridTime").text(), "0:02:05");
  for (int i = 0; i < 8; ++i) engine.step(0.1f);
  EXPECT_EQ(part("ImageGrilleFinie").color().a, 255);
}

TEST_F(GridButtonOnScreen, AGridInProgressPulsesAndANewOneShowsNoTime) {
  ASSERT_NE(button, nullptr);
  button->initGridButton(3, "000-02-00003.grid");
  EXPECT_EQ(button->ButtonStatus, 0);
  EXPECT_EQ(part("GridTime").text(), "");
  EXPECT_FALSE(part("Finished").activeSelf());
  EXPECT_FALSE(part("ImageGrilleFinie").activeSelf());

  save("000-02-00004.grid", 30.f, 0.f);
  button->initGridButton(4, "000-02-00004.grid");
  EXPECT_EQ(button->ButtonStatus, 1);
  EXPECT_EQ(part("GridTime").text(), "Playing");
  EXPECT_TRUE(part("ImageGrilleFinie").activeSelf());
  // Eight frames in, the pulse stands at half of 0.8; the colour itself is kept.
  for (int i = 0; i < 8; ++i) engine.step(0.1f);
  EXPECT_EQ(button->counter, 8);
  EXPECT_EQ(part("ImageGrilleFinie").color().a, 102);
  EXPECT_EQ(part("GridTime").label->color.a, 102);
  EXPECT_EQ(part("GridTime").label->color.r, 0x1E);
}

TEST_F(GridButtonOnScreen, APressRaisesTheGridNumberToEverySubscriber) {
  ASSERT_NE(button, nullptr);
  button->initGridButton(12, "000-02-00012.grid");
  std::vector<int> heard;
  const int handle = GridButton::BoutonGrilleClique.subscribe([&](int grid) { heard.push_back(grid); });
  button->BoutonGrilleAppuye();
  GridButton::BoutonGrilleClique.unsubscribe(handle);
  button->BoutonGrilleAppuye();
  EXPECT_EQ(heard, std::vector<int>{12});
}

}  // namespace
