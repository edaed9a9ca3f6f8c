#include "board/grid_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

Json floatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The fewest significant digits that read back as this very float.
  char text[48];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(text, nullptr) == f) break;
  }
  return std::strtod(text, nullptr);
}

bool floatFromJson(const Json& j, const char* name, float& out, std::string& error) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "NaN")
      out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity")
      out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity")
      out = -std::numeric_limits<float>::infinity();
    else {
      error = std::string(name) + " is the text \"" + s + "\", not a number";
      return false;
    }
    return true;
  }
  if (!j.is_number()) {
    error = std::string(name) + " is not a number";
    return false;
  }
  // Round the decimal as written, not the double it became, to a float.
  out = std::strtof(j.dump().c_str(), nullptr);
  if (std::isinf(out)) {
    error = std::string(name) + " is out of the range of a 32-bit float";
    return false;
  }
  return true;
}

bool intFromJson(const Json& j, const char* name, std::int32_t& out, std::string& error) {
  if (!j.is_number_integer()) {
    error = std::string(name) + " is not a whole number";
    return false;
  }
  if (j.is_number_unsigned() ? j.get<std::uint64_t>() > 0x7FFFFFFFu
                             : (j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX)) {
    error = std::string(name) + " is out of the 32-bit range";
    return false;
  }
  out = static_cast<std::int32_t>(j.get<std::int64_t>());
  return true;
}

// An array as its extents and its items: "items" holds extentX lists of extentY
// entries, or nothing at all when either extent is 0, so the text stays as
// large as the items and a 0 x N array keeps its N.
template <class T>
Json arrayToJson(const Array2D<T>& a) {
  Json items = Json::array();
  if (a.extentX() > 0 && a.extentY() > 0)
    for (std::int32_t x = 0; x < a.extentX(); ++x) {
      Json column = Json::array();
      for (std::int32_t y = 0; y < a.extentY(); ++y) column.push_back(a.at(x, y));
      items.push_back(std::move(column));
    }
  Json j;
  j["extents"] = {a.extentX(), a.extentY()};
  j["items"] = std::move(items);
  return j;
}

bool extentFromJson(const Json& j, const std::string& name, std::int32_t& out, std::string& error) {
  if (!j.is_number_integer() || (!j.is_number_unsigned() && j.get<std::int64_t>() < 0) ||
      j.get<std::uint64_t>() > 0x7FFFFFFFu) {
    error = name + " is not a whole number 0 to 2147483647";
    return false;
  }
  out = static_cast<std::int32_t>(j.get<std::uint64_t>());
  return true;
}

// The shape is checked in full before anything is allocated, so extents that
// the items do not fill cost nothing.
template <class T>
bool arrayFromJson(const Json& j, const char* name, Array2D<T>& out, std::string& error) {
  const unsigned max = std::numeric_limits<T>::max();
  const Json* items = &j;
  std::int32_t extentX = 0, extentY = 0;
  if (j.is_object()) {
    for (const auto& item : j.items())
      if (item.key() != "extents" && item.key() != "items") {
        error = std::string(name) + " has an unknown member \"" + item.key() + "\"";
        return false;
      }
    if (!j.contains("extents") || !j.contains("items")) {
      error = std::string(name) + " needs both \"extents\" and \"items\"";
      return false;
    }
    const Json& extents = j.at("extents");
    if (!extents.is_array() || extents.size() != 2) {
      error = std::string(name) + ".extents is not a list of two extents";
      return false;
    }
    if (!extentFromJson(extents[0], std::string(name) + ".extents[0]", extentX, error) ||
        !extentFromJson(extents[1], std::string(name) + ".extents[1]", extentY, error))
      return false;
    items = &j.at("items");
    const std::size_t columns = extentX > 0 && extentY > 0 ? std::size_t(extentX) : 0;
    if (!items->is_array() || items->size() != columns) {
      error = std::string(name) + ".items is not a list of " + std::to_string(columns) + " columns";
      return false;
    }
  } else if (j.is_array()) {
    // The earlier form, a bare list of columns, reads as before: its extents
    // are the number of columns and the length of the first.
    if (j.size() > 0x7FFFFFFF || (!j.empty() && j[0].is_array() && j[0].size() > 0x7FFFFFFF)) {
      error = std::string(name) + " is too large";
      return false;
    }
    extentX = static_cast<std::int32_t>(j.size());
    extentY = j.empty() || !j[0].is_array() ? 0 : static_cast<std::int32_t>(j[0].size());
  } else {
    error = std::string(name) + " is not an array: extents and items";
    return false;
  }
  for (std::size_t x = 0; x < items->size(); ++x) {
    const Json& column = (*items)[x];
    if (!column.is_array() || column.size() != std::size_t(extentY)) {
      error = std::string(name) + "[" + std::to_string(x) + "] is not a list of " + std::to_string(extentY) +
              " entries like the first";
      return false;
    }
  }
  Array2D<T> a;
  a.resize(extentX, extentY);
  for (std::size_t x = 0; x < items->size(); ++x) {
    const Json& column = (*items)[x];
    for (std::size_t y = 0; y < std::size_t(extentY); ++y) {
      const Json& e = column[y];
      if (!e.is_number_integer() || (!e.is_number_unsigned() && e.get<std::int64_t>() < 0) ||
          e.get<std::uint64_t>() > max) {
        error = std::string(name) + "[" + std::to_string(x) + "][" + std::to_string(y) +
                "] is not a whole number 0 to " + std::to_string(max);
        return false;
      }
      a.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) = static_cast<T>(e.get<std::uint64_t>());
    }
  }
  out = std::move(a);
  return true;
}

constexpr const char* kNames[] = {
    "sizeX",      "sizeY",           "duration",     "bestDuration",         "finished",        "level",
    "gridNumber", "laGrilleValeurs", "laGrilleRang", "laGrilleSuppositions", "laGrilleSolution"};

}  // namespace

Json gridToJson(const BinaryGrid& grid) {
  Json j;
  j["sizeX"] = grid.sizeX;
  j["sizeY"] = grid.sizeY;
  j["duration"] = floatToJson(grid.duration);
  j["bestDuration"] = floatToJson(grid.bestDuration);
  j["finished"] = grid.finished;
  j["level"] = grid.level;
  j["gridNumber"] = grid.gridNumber;
  j["laGrilleValeurs"] = arrayToJson(grid.laGrilleValeurs);
  j["laGrilleRang"] = arrayToJson(grid.laGrilleRang);
  j["laGrilleSuppositions"] = arrayToJson(grid.laGrilleSuppositions);
  j["laGrilleSolution"] = arrayToJson(grid.laGrilleSolution);
  return j;
}

bool gridFromJson(const Json& j, BinaryGrid& grid, std::string& error) {
  if (!j.is_object()) {
    error = "the grid is not a JSON object";
    return false;
  }
  for (const auto& item : j.items()) {
    bool known = false;
    for (const char* name : kNames) known = known || item.key() == name;
    if (!known) {
      error = "unknown member \"" + item.key() + "\"";
      return false;
    }
  }
  for (const char* name : kNames)
    if (!j.contains(name)) {
      error = std::string("member \"") + name + "\" is missing";
      return false;
    }
  BinaryGrid g;
  if (!j.at("finished").is_boolean()) {
    error = "finished is not true or false";
    return false;
  }
  g.finished = j.at("finished").get<bool>();
  if (!intFromJson(j.at("sizeX"), "sizeX", g.sizeX, error) || !intFromJson(j.at("sizeY"), "sizeY", g.sizeY, error) ||
      !floatFromJson(j.at("duration"), "duration", g.duration, error) ||
      !floatFromJson(j.at("bestDuration"), "bestDuration", g.bestDuration, error) ||
      !intFromJson(j.at("level"), "level", g.level, error) ||
      !intFromJson(j.at("gridNumber"), "gridNumber", g.gridNumber, error) ||
      !arrayFromJson(j.at("laGrilleValeurs"), "laGrilleValeurs", g.laGrilleValeurs, error) ||
      !arrayFromJson(j.at("laGrilleRang"), "laGrilleRang", g.laGrilleRang, error) ||
      !arrayFromJson(j.at("laGrilleSuppositions"), "laGrilleSuppositions", g.laGrilleSuppositions, error) ||
      !arrayFromJson(j.at("laGrilleSolution"), "laGrilleSolution", g.laGrilleSolution, error))
    return false;
  grid = std::move(g);
  return true;
}

std::string gridToJsonText(const BinaryGrid& grid) {
  const Json j = gridToJson(grid);
  std::string out = "{\n";
  bool first = true;
  for (const auto& [key, value] : j.items()) {
    if (!first) out += ",\n";
    first = false;
    out += "  " + Json(key).dump() + ": ";
    if (value.is_object()) {
      const Json& items = value.at("items");
      out += "{\"extents\": " + value.at("extents").dump() + ", \"items\": [";
      for (std::size_t x = 0; x < items.size(); ++x) out += (x ? ",\n    " : "\n    ") + items[x].dump();
      out += items.empty() ? "]}" : "\n  ]}";
    } else {
      out += value.dump();
    }
  }
  return out + "\n}\n";
}
