/*
 * Reads a theme file into colour tables and answers which colour replaces a given one.
 * loadColourTheme fetches the bytes and hands them to ColourTheme::parse, which fills one PerUse
 * for fills and one for texts through readTable, and gives up the whole theme at the first wrong
 * field. Afterwards lookup only reads those tables. Colours are keyed as 0xRRGGBB numbers, so
 * opacity plays no part in the matching.
 */
#include "platform/colour_theme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/paths.h"
#include "platform/files.h"
#include "platform/log.h"

namespace platform {

namespace {

using nlohmann::json;

// A theme's colour: "#RRGGBB" only, since a theme keeps each colour's own opacity.
std::optional<std::uint32_t> readRgb(const json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  // The length is fixed here, so whatever other forms parseColor takes, a shorter text or one with
  // an opacity is refused.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::optional<Color> c = parseColor(text);
  if (!c) return std::nullopt;
  return rgbOf(*c);
}

bool readTable(const json& j, const std::string& at, std::unordered_map<std::uint32_t, std::uint32_t>& table,
               std::string& error) {
  if (!j.is_object()) {
    error = at + ": expected an object of \"#RRGGBB\": \"#RRGGBB\"";
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    std::optional<std::uint32_t> from = readRgb(json(key)), to = readRgb(value);
    if (!from) {
      error = at + ": \"" + key + "\" is no colour \"#RRGGBB\"";
      return false;
    }
    if (!to) {
      error = at + ".\"" + key + "\": " + value.dump() + " is no colour \"#RRGGBB\"";
      return false;
    }
    // Assignment, not insertion: if two keys read as the same colour, the one visited later wins.
    // Entries stored before a bad one stay in the table, but parse then drops the whole theme.
    table[*from] = *to;
  }
  return true;
}

}  // namespace

std::string_view colourUseName(ColourUse use) { return use == ColourUse::Fill ? "fill" : "text"; }

std::string rgbText(std::uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFFu));
  return buf;
}

// Mirrors the lightness about one half and keeps each channel's distance from it. #1E2433 is 30,
// 36, 51: its lightness is 40.5 of 255, turned 214.5, and the channels come out as 204, 210, 225,
// still bluish.
Color lightnessTurnedOver(Color c) {
  const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const float lightness = (hi + lo) / 2, turned = 1 - lightness;
  // In HSL the channels lie about the lightness, spread by the chroma; the
  // chroma is bounded by how far the new lightness is from black or white.
  float chroma = hi - lo;
  chroma = std::min(chroma, 2 * std::min(turned, 1 - turned));
  // A grey has no spread, so the division by zero is skipped; its three channels all land on the
  // turned lightness, 244 becoming 11.
  const float scale = hi > lo ? chroma / (hi - lo) : 0;
  auto channel = [&](float v) {
    const float out = turned + (v - (hi + lo) / 2) * scale;
    return static_cast<std::uint8_t>(std::clamp(std::lround(out * 255), 0l, 255l));
  };
  return Color{channel(r), channel(g), channel(b), c.a};
}

std::optional<ColourTheme> ColourTheme::parse(std::string_view text, std::string& error, std::string* warnings) {
  // With exceptions off, bad JSON comes back as a discarded value, which must be tested before its
  // fields are read.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "expected an object with \"fills\" and \"texts\"";
    return std::nullopt;
  }
  ColourTheme theme;
  for (const auto& [key, value] : j.items()) {
    if (key == "comment") continue;
    if (key == "fills" || key == "texts") {
      if (!readTable(value, key, theme.of(key == "fills" ? ColourUse::Fill : ColourUse::Text).table, error))
        return std::nullopt;
    } else if (key == "widgets") {
      if (!value.is_object()) {
        error = "widgets: expected an object of widget names";
        return std::nullopt;
      }
      for (const auto& [name, uses] : value.items()) {
        const std::string at = "widgets.\"" + name + "\"";
        if (!uses.is_object()) {
          error = at + ": expected an object with \"fills\" or \"texts\"";
          return std::nullopt;
        }
        for (const auto& [use, table] : uses.items()) {
          if (use == "comment") continue;
          if (use != "fills" && use != "texts") {
            if (warnings) *warnings += at + ": unknown field \"" + use + "\" ignored\n";
            continue;
          }
          // Indexing by name makes the widget's entry even when its table is empty; lookup then
          // finds no colour there and goes on to the wider rules.
          if (!readTable(table, at + "." + use,
                         theme.of(use == "fills" ? ColourUse::Fill : ColourUse::Text).widgets[name], error))
            return std::nullopt;
        }
      }
    } else if (key == "asDrawn") {
      if (!value.is_object()) {
        error = "asDrawn: expected an object with \"fills\" or \"texts\"";
        return std::nullopt;
      }
      for (const auto& [use, names] : value.items()) {
        if (use != "fills" && use != "texts") {
          if (warnings) *warnings += "asDrawn: unknown field \"" + use + "\" ignored\n";
          continue;
        }
        // The whole list is checked before the first insert, since get<std::string> throws on a
        // value that is no string.
        if (!names.is_array() ||
            !std::all_of(names.begin(), names.end(), [](const json& n) { return n.is_string(); })) {
          error = "asDrawn." + use + ": expected a list of widget names";
          return std::nullopt;
        }
        for (const auto& n : names)
          theme.of(use == "fills" ? ColourUse::Fill : ColourUse::Text).asDrawn.insert(n.get<std::string>());
      }
    } else if (warnings) {
      *warnings += "unknown field \"" + key + "\" ignored\n";
    }
  }
  return theme;
}

std::optional<Color> ColourTheme::lookup(ColourUse use, Color given, std::string_view widget) const {
  const PerUse& u = of(use);
  const std::uint32_t rgb = rgbOf(given);
  // The casts keep the low eight bits: for 0x10141C the shift by 8 gives 0x1014, and 0x14 remains
  // as green.
  auto drawn = [given](std::uint32_t to) {
    return Color{static_cast<std::uint8_t>(to >> 16), static_cast<std::uint8_t>(to >> 8), static_cast<std::uint8_t>(to),
                 given.a};
  };
  // The widget's own table comes first, so a name also listed in asDrawn can still have single
  // colours replaced. Returning `given` for asDrawn differs from nullopt, which tells the caller
  // that the theme has no answer.
  if (!u.widgets.empty())
    if (auto w = u.widgets.find(widget); w != u.widgets.end())
      if (auto found = w->second.find(rgb); found != w->second.end()) return drawn(found->second);
  if (!u.asDrawn.empty() && u.asDrawn.count(widget)) return given;
  if (auto found = u.table.find(rgb); found != u.table.end()) return drawn(found->second);
  return std::nullopt;
}

std::shared_ptr<const ColourTheme> loadColourTheme(const FileSystem& files, std::string_view name) {
  const std::string path = base::joinPath(base::joinPath(files.assetFolder(), "themes"), std::string(name) + ".json");
  std::optional<Bytes> bytes = files.readAllBytes(path);
  if (!bytes) {
    Log::error("the colour theme " + path + " cannot be read; the shipped colours stay");
    return nullptr;
  }
  std::string error, warnings;
  std::optional<ColourTheme> theme = ColourTheme::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                                                         bytes->size()),
                                                        error, &warnings);
  // Logged before the theme is checked, so a refused file still shows the fields skipped up to its
  // error. Each warning ends in a line break, and the substr drops the last one.
  if (!warnings.empty()) Log::warning("the colour theme " + path + ": " + warnings.substr(0, warnings.size() - 1));
  if (!theme) {
    Log::error("the colour theme " + path + " is refused: " + error + "; the shipped colours stay");
    return nullptr;
  }
  return std::make_shared<const ColourTheme>(std::move(*theme));
}

}  // namespace platform
