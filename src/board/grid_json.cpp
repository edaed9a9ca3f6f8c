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

template <class T>
Json arrayToJson(const Array2D<T>& a) {
  Json outer = Json::array();
  for (std::int32_t x = 0; x < a.extentX(); ++x) {
    Json column = Json::array();
    for (std::int32_t y = 0; y < a.extentY(); ++y) column.push_back(a.at(x, y));
    outer.push_back(std::move(column));
  }
  return outer;
}

template <class T>
bool arrayFromJson(const Json& j, const char* name, Array2D<T>& out, std::string& error) {
  const unsigned max = std::numeric_limits<T>::max();
  if (!j.is_array()) {
    error = std::string(name) + " is not a list of lists";
    return false;
  }
  std::size_t extentY = j.empty() ? 0 : (j[0].is_array() ? j[0].size() : 0);
  if (j.size() > 0x7FFFFFFF || extentY > 0x7FFFFFFF) {
    error = std::string(name) + " is too large";
    return false;
  }
  out.resize(static_cast<std::int32_t>(j.size()), static_cast<std::int32_t>(extentY));
  for (std::size_t x = 0; x < j.size(); ++x) {
    const Json& column = j[x];
    if (!column.is_array() || column.size() != extentY) {
      error = std::string(name) + "[" + std::to_string(x) + "] is not a list of " + std::to_string(extentY) +
              " entries like the first";
      return false;
    }
    for (std::size_t y = 0; y < extentY; ++y) {
      const Json& e = column[y];
      if (!e.is_number_integer() || (!e.is_number_unsigned() && e.get<std::int64_t>() < 0) ||
          e.get<std::uint64_t>() > max) {
        error = std::string(name) + "[" + std::to_string(x) + "][" + std::to_string(y) +
                "] is not a whole number 0 to " + std::to_string(max);
        return false;
      }
      out.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) = static_cast<T>(e.get<std::uint64_t>());
    }
  }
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
