// The dark theme's table against everything the game could draw, reached on
// screen or not: each colour of every shipped layout (the screens' backgrounds
// and the images as fills, the labels and their mark-up as text, looked up as
// the widget that draws it would), and the colours the code gives the board's
// digits. A colour it lacks is named with its file and widget.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/board.h"
#include "platform/colour_theme.h"
#include "platform/local_files.h"
#include "rules/simplify.h"

using nlohmann::json;
using platform::ColourUse;

namespace {

std::shared_ptr<const platform::ColourTheme> darkTheme() {
  platform::LocalFileSystem files(WENDRIP_ASSET_DIR, std::filesystem::temp_directory_path().string());
  return platform::loadColourTheme(files, "dark");
}

struct Lacking {
  std::vector<std::string> lines;
  int looked = 0;
  void check(const platform::ColourTheme& theme, ColourUse use, const std::string& colour, const std::string& widget,
             const std::string& where) {
    ++looked;
    const std::optional<platform::Color> c = platform::parseColor(colour);
    if (!c) {
      lines.push_back(where + ": \"" + colour + "\" is no colour");
      return;
    }
    // A colour of no opacity is never drawn.
    if (c->a > 0 && !theme.lookup(use, *c, widget))
      lines.push_back(where + ": " + std::string(platform::colourUseName(use)) + " " + colour);
  }
};

// The colours of `<color=…>` mark-up in a text.
std::vector<std::string> markupColours(const std::string& text) {
  static const std::regex tag("<color=([^>]*)>", std::regex::icase);
  std::vector<std::string> out;
  for (std::sregex_iterator i(text.begin(), text.end(), tag), end; i != end; ++i) out.push_back((*i)[1]);
  return out;
}

void visit(const platform::ColourTheme& theme, const json& node, const std::string& where, Lacking& lacking) {
  const std::string name = node.value("name", "");
  const std::string here = where + " \"" + name + "\"";
  if (node.contains("image") && node.contains("color"))
    lacking.check(theme, ColourUse::Fill, node["color"].get<std::string>(), name, here);
  if (node.contains("label")) {
    const json& label = node["label"];
    if (label.contains("color")) lacking.check(theme, ColourUse::Text, label["color"].get<std::string>(), name, here);
    for (const auto& c : markupColours(label.value("text", ""))) lacking.check(theme, ColourUse::Text, c, name, here);
  }
  if (node.contains("children"))
    for (const auto& child : node["children"]) visit(theme, child, here, lacking);
}

}  // namespace

TEST(DarkThemeTable, HoldsEveryColourOfTheShippedLayoutsAndOfTheBoardsDigits) {
  auto theme = darkTheme();
  ASSERT_TRUE(theme);
  Lacking lacking;
  const std::filesystem::path layouts = std::filesystem::path(WENDRIP_ASSET_DIR) / "layouts";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(layouts)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::ifstream in(entry.path());
    const json layout = json::parse(in);
    const std::string file = std::filesystem::relative(entry.path(), layouts).string();
    if (layout.contains("background"))
      lacking.check(*theme, ColourUse::Fill, layout["background"].get<std::string>(), "", file + " background");
    visit(*theme, layout["root"], file, lacking);
  }
  EXPECT_GE(files, 18);
  // The board's digits: entered, given, wrong, revealed by a hint, and the red of a mark.
  for (const platform::Color c : {kCouleurNormale, kCouleurCaseFixe, kCouleurErreur, kCouleurConseil})
    lacking.check(*theme, ColourUse::Text, platform::rgbText(platform::rgbOf(c)), "Value", "the board's digits");
  lacking.check(*theme, ColourUse::Text, "red", "Value1", "the board's red marks");
  EXPECT_GT(lacking.looked, 300);
  std::string all;
  for (const auto& l : lacking.lines) all += "  " + l + "\n";
  EXPECT_TRUE(lacking.lines.empty()) << "colours the dark theme lacks:\n" << all;
}
