#pragma once
// A colour theme: for each colour the layouts and the code give (the light
// colours the game ships with), the colour drawn in its place. The engine
// applies it where it draws (Engine::setColourTheme), so no layout needs a
// copy of its own; without a theme the colours are drawn as given.
//
// A theme file (assets/themes/NAME.json) maps colours by their red, green and
// blue, each as "#RRGGBB"; what a colour draws keeps its own opacity:
//   {"fills": {"#F4F6FA": "#10141C"},           images and the screen's background
//    "texts": {"#1E2433": "#E6EAF2"},           text, mark-up runs included
//    "widgets": {"LigneTop": {"fills": {"#1E2433": "#8E99B3"}}},
//                                               a widget of that name draws that colour otherwise
//    "asDrawn": {"fills": ["PanelHypnotise"]}}  a widget whose script makes its colours (a
//                                               cycle through the hues) draws them as made
// A colour the theme lacks is the theme's fault: the engine draws it with its
// lightness turned over, says so once in the log and keeps it in a list the
// tests read (Engine::colourThemeMisses).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/geometry.h"

namespace platform {

class FileSystem;

// What a colour paints: an image (or the background), or text.
enum class ColourUse { Fill, Text };

std::string_view colourUseName(ColourUse use);  // "fill", "text"

// 0xRRGGBB, opacity aside.
constexpr std::uint32_t rgbOf(Color c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}
// "#RRGGBB".
std::string rgbText(std::uint32_t rgb);

// The same colour with its lightness turned over (hue and saturation kept):
// what a theme's missing colour is drawn with, dark for light and light for dark.
Color lightnessTurnedOver(Color c);

class ColourTheme {
 public:
  // Reads a theme file's text. nullopt, with `error` naming the field, for one
  // that is no theme: not JSON, a colour that is not "#RRGGBB", a field of the
  // wrong type. An unknown field is skipped and named in `warnings`.
  static std::optional<ColourTheme> parse(std::string_view json, std::string& error, std::string* warnings = nullptr);

  // The colour drawn in place of `given` for that use by the widget named
  // `widget` ("" for the screen's background), with `given`'s opacity; nullopt
  // when the theme has none for it.
  std::optional<Color> lookup(ColourUse use, Color given, std::string_view widget) const;

 private:
  using Table = std::unordered_map<std::uint32_t, std::uint32_t>;
  struct PerUse {
    Table table;
    std::map<std::string, Table, std::less<>> widgets;
    std::set<std::string, std::less<>> asDrawn;
  };
  const PerUse& of(ColourUse use) const { return use == ColourUse::Fill ? fills_ : texts_; }
  PerUse& of(ColourUse use) { return use == ColourUse::Fill ? fills_ : texts_; }

  PerUse fills_, texts_;
};

// The theme file "themes/NAME.json" of the asset folder; null, and said in
// the log, when it is missing or no theme (its warnings are logged too).
std::shared_ptr<const ColourTheme> loadColourTheme(const FileSystem& files, std::string_view name);

}  // namespace platform
