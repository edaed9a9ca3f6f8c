#pragma once
// Reading the play screen's board out of the driver's dumps.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_fixture.h"

namespace testing_support {

inline nlohmann::json board(GameFixture& g) { return g.one("dump board")["board"]; }

inline std::size_t undoSteps(GameFixture& g) { return g.one("dump undo")["undo"]["UndoList"].size(); }

inline nlohmann::json cellAt(const nlohmann::json& b, int x, int y) {
  for (const auto& c : b["cells"])
    if (c["x"] == x && c["y"] == y) return c;
  return {};
}

// The playable cells still empty, column by column.
inline std::vector<nlohmann::json> emptyCells(const nlohmann::json& b) {
  std::vector<nlohmann::json> out;
  for (const auto& c : b["cells"])
    if (c["type"] == 2 && c["value"] == 0) out.push_back(c);
  return out;
}

// The driver's "cell X Y" command for a dumped cell.
inline std::string cellCommand(const nlohmann::json& c) {
  return "cell " + std::to_string(c["x"].get<int>()) + " " + std::to_string(c["y"].get<int>()) + "\n";
}

}  // namespace testing_support
