// Every layout file the game ships loads without a warning, and names only
// script types and operations that exist.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "app/game.h"
#include "platform/local_files.h"
#include "platform/log.h"
#include "platform/markup.h"
#include "playmodel/cell_look.h"
#include "progress/daily_bonus.h"
#include "rules/connected.h"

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

const platform::WidgetDesc* findDesc(const platform::WidgetDesc& w, const std::string& name) {
  if (w.name == name) return &w;
  for (const auto& c : w.children)
    if (const auto* found = findDesc(c, name)) return found;
  return nullptr;
}

// Contrast of two opaque colours as a ratio of relative luminances, 1 to 21.
double contrast(platform::Color p, platform::Color q) {
  auto luminance = [](platform::Color c) {
    auto channel = [](std::uint8_t v) {
      double x = v / 255.0;
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  double a = luminance(p), b = luminance(q);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::string hex(platform::Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// Every colour a mark-up text gives its runs, with `own` for the plain ones.
std::vector<platform::Color> runColours(const std::string& markup, platform::Color own) {
  std::vector<platform::Color> colours;
  for (const auto& run : platform::parseMarkup(markup))
    if (!run.text.empty() && run.text.find_first_not_of(" \n") != std::string::npos)
      colours.push_back(run.color.value_or(own));
  return colours;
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

// The help zone and the message box are painted behind texts whose colours
// the game writes itself: the candidates and the other digits, the orange
// bonus lines and the white total. Each must stay readable on its panel, and
// the blocking highlight must stay apart from the cursor and the error.
TEST(ShippedLayouts, TheGamesColouredTextsReadOnTheirPanels) {
  platform::LocalFileSystem files(WENDRIP_ASSET_DIR, ::testing::TempDir() + "/layout-colours");
  platform::LayoutLibrary layouts(files);
  auto box = layouts.desc("Prefabs/MessageBox");
  auto scene = layouts.desc("Screens/MainScene");
  auto cell = layouts.desc("Prefabs/UneCasePrefab");
  ASSERT_TRUE(box && scene && cell);

  const auto* card = findDesc(box->root, "Box");
  const auto* text = findDesc(box->root, "Text");
  const auto* zone = findDesc(scene->root, "PanelHelp");
  const auto* candidates = findDesc(scene->root, "HelpX");
  ASSERT_TRUE(card && text && text->label && zone && candidates && candidates->label);

  BonusTexts words{"Today", "Streak", " coins", "Refund", "Total"};
  DailyBonus bonus = computeDailyBonus(1, 0, 5, 8, 50, words);
  ASSERT_TRUE(bonus.refundLine);
  struct Case {
    const char* what;
    platform::Color background;
    std::vector<platform::Color> colours;
  };
  const Case cases[] = {
      {"help zone", zone->color, runColours(possibilitiesText(0x049), candidates->label->color)},
      {"message box text", card->color, runColours(bonus.text, text->label->color)},
  };
  for (const auto& c : cases) {
    ASSERT_GE(c.colours.size(), 2u) << c.what;
    for (platform::Color colour : c.colours)
      EXPECT_GE(contrast(colour, c.background), 3.0) << c.what << ": " << hex(colour) << " on " << hex(c.background);
  }

  const auto* digit = findDesc(cell->root, "Value");
  ASSERT_TRUE(digit && digit->label);
  std::vector<platform::Color> backgrounds;
  for (const char* name : {"1FondCaseColor", "3FondCaseCurseur", "4FondErreur"}) {
    const auto* w = findDesc(cell->root, name);
    ASSERT_TRUE(w) << name;
    backgrounds.push_back(w->color);
    EXPECT_GE(contrast(digit->label->color, w->color), 7.0) << name;
  }
  auto apart = [](platform::Color p, platform::Color q) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  };
  EXPECT_GE(apart(backgrounds[0], backgrounds[1]), 40) << "highlight and cursor";
  EXPECT_GE(apart(backgrounds[0], backgrounds[2]), 40) << "highlight and error";
}

// The assists paint cells and keys in colours of their own: the area tint and
// the same digit's background must stay apart from the blocking highlight,
// the cursor and each other, and every digit, pencil mark and count drawn on
// them must stay readable.
TEST(ShippedLayouts, TheAssistsColoursReadAndStayApart) {
  platform::LocalFileSystem files(WENDRIP_ASSET_DIR, ::testing::TempDir() + "/layout-assist-colours");
  platform::LayoutLibrary layouts(files);
  auto cell = layouts.desc("Prefabs/UneCasePrefab");
  auto scene = layouts.desc("Screens/MainScene");
  auto tutorialKeys = layouts.desc("Prefabs/ClavierDidact");
  auto count = layouts.desc("Prefabs/ResteChiffre"), tutorialCount = layouts.desc("Prefabs/ResteChiffreDidact");
  auto digitLine = layouts.desc("Prefabs/SouligneChiffre"), markLine = layouts.desc("Prefabs/SouligneMarque");
  ASSERT_TRUE(cell && scene && tutorialKeys && count && tutorialCount && digitLine && markLine);
  auto colourOf = [&](const platform::WidgetDesc& root, const char* name) {
    const auto* w = findDesc(root, name);
    EXPECT_TRUE(w) << name;
    return w ? w->color : platform::Color{};
  };
  const platform::Color area = kAreaTint, same = kSameDigitTint;
  const platform::Color blocking = colourOf(cell->root, "1FondCaseColor"),
                        cursor = colourOf(cell->root, "3FondCaseCurseur"),
                        white = colourOf(cell->root, "0FondCaseVide");
  auto apart = [](platform::Color p, platform::Color q) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  };
  const struct {
    const char* what;
    platform::Color a, b;
  } pairs[] = {{"area and blocking", area, blocking},   {"area and cursor", area, cursor},
               {"area and white", area, white},         {"same digit and blocking", same, blocking},
               {"same digit and cursor", same, cursor}, {"same digit and area", same, area}};
  for (const auto& p : pairs) EXPECT_GE(apart(p.a, p.b), 40) << p.what << ": " << hex(p.a) << " " << hex(p.b);

  const auto* digit = findDesc(cell->root, "Value");
  ASSERT_TRUE(digit && digit->label);
  const platform::Color focusMark = *platform::parseColor(kFocusMarkColour);
  // The lines under errors go with the red digits.
  for (const auto* line : {&digitLine->root, &markLine->root})
    EXPECT_LE(apart(line->color, kCouleurErreur), 120) << hex(line->color);
  for (platform::Color background : {area, same, white}) {
    for (const auto* line : {&digitLine->root, &markLine->root})
      EXPECT_GE(contrast(line->color, background), 3.0) << hex(background);
    EXPECT_GE(contrast(digit->label->color, background), 7.0) << hex(background);
    EXPECT_GE(contrast(kCouleurNormale, background), 7.0) << hex(background);
    EXPECT_GE(contrast(kCouleurCaseFixe, background), 4.5) << hex(background);
    EXPECT_GE(contrast(kCouleurErreur, background), 3.0) << hex(background);
    EXPECT_GE(contrast(focusMark, background), 4.5) << hex(background);
  }
  // The counts on the digit keys, on the command bar's keys and the tutorial's.
  const struct {
    const platform::WidgetDesc* keys;
    const platform::WidgetDesc* badge;
  } badges[] = {{&scene->root, &count->root}, {&tutorialKeys->root, &tutorialCount->root}};
  for (const auto& b : badges) {
    const auto* key = findDesc(*b.keys, "Chiffre1");
    ASSERT_TRUE(key && b.badge->label);
    EXPECT_GE(contrast(b.badge->label->color, b.badge->color), 4.5);
    EXPECT_GE(apart(b.badge->color, key->color), 20) << "the count's badge shows on its key";
  }
}
