#pragma once
// One cell as it was just before a change; a step of the undo history is a
// list of them.

#include <cstdint>
#include <vector>

struct UndoClass {
  std::int32_t posX = 0;
  std::int32_t posY = 0;
  std::uint32_t suppositions = 0;
  std::int32_t valeur = 0;
};

using UndoStep = std::vector<UndoClass>;
