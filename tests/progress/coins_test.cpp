// The coin scripts in a real engine: a change of the balance is stored at
// once, and the shipped panel counts it, fades and goes.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "../platform/memory_files.h"
#include "platform/engine.h"
#include "platform/layout_file.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "progress/coins.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

std::string shippedPanel() {
  std::ifstream in(std::string(WENDRIP_SOURCE_DIR) + "/assets/layouts/Prefabs/PanelDisplayCoins.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A screen with a canvas and the object that carries the coin script.
class Coins {
 public:
  Coins() : layouts(files) {
    registerProgressScripts(registry);
    files.putLayout("Prefabs/PanelDisplayCoins", shippedPanel());
    files.putLayout("Screens/Board", R"({"referenceResolution": [1080, 1920], "match": "shorter", "root": {"name": "Board",
        "anchor": "stretch", "children": [
          {"name": "Canvas", "anchor": "stretch", "children": [{"name": "Grid", "anchor": "stretch"}]},
          {"name": "PopupCoins", "anchor": "stretch", "scripts": ["PopupCoins"]}]}})");
    platform::Services services;
    services.files = &files;
    services.prefs = &prefs;
    engine = std::make_unique<platform::Engine>(registry, layouts, services);
    engine->loadScreen("Board");
    engine->step(kDt);
  }

  PopupCoins& popup() const { return *engine->find("PopupCoins")->script<PopupCoins>(); }
  platform::Widget& canvas() const { return *engine->find("Canvas"); }
  // The newest panel on the canvas, or null.
  platform::Widget* panel() const {
    platform::Widget* last = canvas().child(canvas().childCount() - 1);
    return last && last->name() == "PanelDisplayCoins" ? last : nullptr;
  }
  std::string text(const char* label) const { return panel()->findDescendant(label)->text(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(kDt);
  }

  static constexpr float kDt = 1.0f / 60;
  testing_support::MemoryFileSystem files;
  platform::MemoryPreferenceStore prefs;
  platform::ScriptRegistry registry;
  platform::LayoutLibrary layouts;
  std::unique_ptr<platform::Engine> engine;
};

// A window too low for the badge 500 units under the middle raises it just enough to keep it whole.
TEST(PopupCoins, TheBadgeStaysInsideALowWindow) {
  struct Case {
    int width, height;
    float y;
  } cases[] = {{1080, 1920, -500}, {1080, 2340, -500}, {1920, 1080, -351}, {1024, 768, -351}, {2400, 600, -351}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Coins coins;
    coins.engine->setScreenSize(c.width, c.height);
    coins.engine->step(Coins::kDt);
    coins.popup().AffichePopupCoins(-7, &coins.canvas(), false, true);
    coins.engine->step(Coins::kDt);
    const platform::Widget* panel = coins.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->localPosition().y, c.y);
    const platform::Rect shown = panel->worldRect();
    const platform::Rect window = coins.canvas().worldRect();
    EXPECT_GE(shown.y, window.y);
    EXPECT_LE(shown.y + shown.h, window.y + window.h);
  }
}

TEST(PopupCoins, AddingCoinsStoresThemAtOnceAndThePanelCountsFadesAndGoes) {
  Coins coins;
  coins.prefs.setInt("Coins", 100);
  coins.prefs.setInt("CoinsSpent", 4);
  coins.popup().AffichePopupCoins(-7, &coins.canvas(), false, true);
  EXPECT_EQ(coins.prefs.getInt("Coins", -1), 107);
  EXPECT_EQ(coins.prefs.getInt("CoinsSpent", -1), 4);

  // Drawn last on the canvas, 500 units below its centre, with its script.
  platform::Widget* panel = coins.panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->localPosition().x, 0);
  EXPECT_EQ(panel->localPosition().y, -500);
  DisplayCoins* display = panel->script<DisplayCoins>();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->totalcoins, 100);
  EXPECT_EQ(display->added, 7);
  EXPECT_EQ(coins.text("AddOrSubstract"), "7");

  coins.frames(1);
  EXPECT_EQ(coins.text("AddOrSubstract"), "+7");
  EXPECT_EQ(coins.text("FutureCoins"), "100\xD0\x96");
  EXPECT_EQ(coins.text("PreviousCoins"), "");
  EXPECT_FLOAT_EQ(display->AddOrSubstract->localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(display->AddOrSubstract->opacity(), 0.98f);
  coins.frames(29);
  EXPECT_EQ(coins.text("FutureCoins"), "107\xD0\x96");
  EXPECT_EQ(panel->opacity(), 1.0f);

  coins.frames(100);  // 2.17 s
  EXPECT_LT(panel->opacity(), 1.0f);
  EXPECT_GT(panel->opacity(), 0.0f);
  coins.frames(40);  // 2.83 s
  EXPECT_EQ(panel->opacity(), 0.0f);
  EXPECT_EQ(coins.panel(), panel);
  coins.frames(25);  // 3.25 s
  EXPECT_EQ(coins.panel(), nullptr);
  EXPECT_EQ(coins.canvas().childCount(), 1u);
  EXPECT_EQ(coins.prefs.getInt("Coins", -1), 107);
}

TEST(PopupCoins, SpendingRecordsTheCoinsAndTheBalanceNeverGoesBelowZero) {
  struct Case {
    const char* what;
    std::int32_t coins, spent, n;  // spent -1: absent
    bool capitalize;
    std::int32_t coinsAfter, spentAfter;  // spentAfter -1: absent
  };
  const Case cases[] = {
      {"a withdrawal recorded as spent", 100, -1, 5, true, 95, 5},
      {"spending adds to what was spent", 100, 6, 5, true, 95, 11},
      {"a withdrawal not recorded", 100, 6, 5, false, 95, 6},
      {"a withdrawal past the balance empties it", 3, -1, 10, true, 0, 10},
      {"a full balance stays full", kMax, -1, -5, false, kMax, -1},
      {"the spent coins stay in range", 0, kMax, 5, true, 0, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Coins coins;
    coins.prefs.setInt("Coins", c.coins);
    if (c.spent >= 0) coins.prefs.setInt("CoinsSpent", c.spent);
    coins.popup().AffichePopupCoins(c.n, &coins.canvas(), c.capitalize, false);
    EXPECT_EQ(coins.prefs.getInt("Coins", -2), c.coinsAfter);
    EXPECT_EQ(coins.prefs.getInt("CoinsSpent", -1), c.spentAfter);
    // Nothing shown without display.
    EXPECT_EQ(coins.panel(), nullptr);
  }
}

// A hand-edited store may hold any balance and a caller any change: the
// balance stays within 0 … the 32-bit top, and the panel counts from a
// balance in that range.
TEST(PopupCoins, HostileBalancesAndChangesEndInRange) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    const char* what;
    std::int32_t coins, n;
    std::int32_t countedFrom, coinsAfter;
    bool logged;
  };
  const Case cases[] = {
      {"the lowest balance counts from none", kMin, -5, 0, 5, true},
      {"a balance below none counts from none", -1, -5, 0, 5, true},
      {"the lowest balance and the largest gift", kMin, kMin, 0, kMax, true},
      {"the largest gift to none fills the balance", 0, kMin, 0, kMax, false},
      {"the largest gift to a full balance", kMax, kMin, kMax, kMax, false},
      {"the largest withdrawal from a full balance", kMax, kMax, kMax, 0, false},
      {"the largest withdrawal from the lowest balance", kMin, kMax, 0, 0, true},
      {"a withdrawal from a full balance", kMax, 1, kMax, kMax - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Coins coins;
    coins.prefs.setInt("Coins", c.coins);
    platform::LogCapture log;
    coins.popup().AffichePopupCoins(c.n, &coins.canvas(), false, true);
    EXPECT_EQ(coins.prefs.getInt("Coins", -2), c.coinsAfter);
    ASSERT_NE(coins.panel(), nullptr);
    EXPECT_EQ(coins.panel()->script<DisplayCoins>()->totalcoins, static_cast<float>(c.countedFrom));
    EXPECT_EQ(log.contains("the stored balance " + std::to_string(c.coins) + " counts as 0"), c.logged) << log.text();
  }
}

TEST(PopupCoins, APanelCountsDownPastAnEmptiedBalance) {
  Coins coins;
  coins.prefs.setInt("Coins", 3);
  coins.popup().AffichePopupCoins(10, &coins.canvas(), false, true);
  EXPECT_EQ(coins.prefs.getInt("Coins", -1), 0);
  coins.frames(30);
  EXPECT_EQ(coins.text("AddOrSubstract"), "-10");
  EXPECT_EQ(coins.text("FutureCoins"), "-7\xD0\x96");
}

TEST(PopupCoins, PanelsAnimateIndependently) {
  Coins coins;
  coins.prefs.setInt("Coins", 100);
  coins.popup().AffichePopupCoins(-7, &coins.canvas(), false, true);
  platform::Widget* first = coins.panel();
  coins.frames(60);
  coins.popup().AffichePopupCoins(-3, &coins.canvas(), false, true);
  platform::Widget* second = coins.panel();
  ASSERT_NE(second, first);
  coins.frames(30);
  EXPECT_EQ(second->findDescendant("FutureCoins")->text(), "110\xD0\x96");
  EXPECT_EQ(first->findDescendant("FutureCoins")->text(), "107\xD0\x96");
  coins.frames(105);  // the first has lived 3.25 s, the second 2.25 s
  EXPECT_EQ(coins.canvas().childCount(), 2u);
  EXPECT_EQ(coins.panel(), second);
}

TEST(PopupCoins, WithoutACanvasOrATemplateTheBalanceStillChanges) {
  Coins coins;
  coins.prefs.setInt("Coins", 100);
  {
    platform::LogCapture log;
    coins.popup().AffichePopupCoins(-7, nullptr, false, true);
    EXPECT_TRUE(log.contains("no canvas"));
  }
  EXPECT_EQ(coins.prefs.getInt("Coins", -1), 107);
  EXPECT_EQ(coins.canvas().childCount(), 1u);

  coins.files.files.erase("/assets/layouts/Prefabs/PanelDisplayCoins.json");
  coins.layouts.clearCache();
  {
    platform::LogCapture log;
    coins.popup().AffichePopupCoins(-1, &coins.canvas(), false, true);
    EXPECT_TRUE(log.contains("PanelDisplayCoins"));
  }
  EXPECT_EQ(coins.prefs.getInt("Coins", -1), 108);
  EXPECT_EQ(coins.panel(), nullptr);
}

TEST(DisplayCoins, APanelWithoutItsLabelsIsToldAndStillEnds) {
  Coins coins;
  coins.files.putLayout("Prefabs/PanelDisplayCoins",
                        R"({"root": {"name": "PanelDisplayCoins", "scripts": ["DisplayCoins"]}})");
  coins.layouts.clearCache();
  coins.prefs.setInt("Coins", 100);
  platform::LogCapture log;
  coins.popup().AffichePopupCoins(-7, &coins.canvas(), false, true);
  EXPECT_TRUE(log.contains("lacks one of its labels"));
  ASSERT_NE(coins.panel(), nullptr);
  coins.frames(200);
  EXPECT_EQ(coins.panel(), nullptr);
}

}  // namespace
