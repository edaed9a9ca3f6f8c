#include "gridgen/grid.h"

namespace gridgen {

namespace {

Geometry buildGeometry() {
  Geometry g{};
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j) {
      g.unitCells[rowUnit(i)][j] = static_cast<std::uint8_t>(cellAt(i, j));
      g.unitCells[colUnit(i)][j] = static_cast<std::uint8_t>(cellAt(j, i));
      g.unitCells[boxUnit(i)][j] = static_cast<std::uint8_t>(cellAt((i / 3) * 3 + j / 3, (i % 3) * 3 + j % 3));
    }
  }
  for (int u = 0; u < kUnitCount; ++u) {
    for (int c : g.unitCells[u]) {
      g.unitMask[u].add(c);
    }
  }
  for (int c = 0; c < kCellCount; ++c) {
    g.cellUnits[c] = {static_cast<std::uint8_t>(rowUnit(rowOf(c))), static_cast<std::uint8_t>(colUnit(colOf(c))),
                      static_cast<std::uint8_t>(boxUnit(boxOf(c)))};
    Cells p;
    for (int u : g.cellUnits[c]) {
      p |= g.unitMask[u];
    }
    p.remove(c);
    g.peers[c] = p;
    int k = 0;
    for (Cells it = p; it.any();) {
      g.peerList[c][k++] = static_cast<std::uint8_t>(it.popFirst());
    }
  }
  return g;
}

}  // namespace

const Geometry& geometry() {
  static const Geometry g = buildGeometry();
  return g;
}

Cells commonPeers(Cells set) {
  const Geometry& g = geometry();
  Cells result = Cells::all();
  for (Cells it = set; it.any();) {
    result &= g.peers[it.popFirst()];
  }
  return result.andNot(set);
}

std::optional<Digits> parsePuzzle(std::string_view text, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<Digits> {
    if (error != nullptr) {
      *error = std::move(message);
    }
    return std::nullopt;
  };
  auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  while (!text.empty() && isSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isSpace(text.back())) {
    text.remove_suffix(1);
  }
  if (text.size() != kCellCount) {
    return fail("a puzzle is 81 characters (digits 1 to 9, '0' or '.' for an empty cell); got " +
                std::to_string(text.size()));
  }
  Digits d{};
  for (int i = 0; i < kCellCount; ++i) {
    char ch = text[static_cast<std::size_t>(i)];
    if (ch >= '1' && ch <= '9') {
      d[i] = static_cast<std::uint8_t>(ch - '0');
    } else if (ch == '0' || ch == '.') {
      d[i] = 0;
    } else {
      return fail(std::string("character ") + std::to_string(i + 1) + " ('" + ch + "') is not a digit, '0' or '.'");
    }
  }
  return d;
}

std::string formatPuzzle(const Digits& digits, char empty) {
  std::string s(kCellCount, empty);
  for (int i = 0; i < kCellCount; ++i) {
    if (digits[i] != 0) {
      s[static_cast<std::size_t>(i)] = static_cast<char>('0' + digits[i]);
    }
  }
  return s;
}

bool isConsistent(const Digits& digits) {
  const Geometry& g = geometry();
  for (int u = 0; u < kUnitCount; ++u) {
    unsigned seen = 0;
    for (int c : g.unitCells[u]) {
      int d = digits[c];
      if (d == 0) {
        continue;
      }
      if (d > 9 || (seen & digitBit(d)) != 0) {
        return false;
      }
      seen |= digitBit(d);
    }
  }
  return true;
}

int clueCount(const Digits& digits) {
  int n = 0;
  for (auto d : digits) {
    n += d != 0 ? 1 : 0;
  }
  return n;
}

std::string cellName(int cell) {
  std::string name = "r1c1";
  name[1] = static_cast<char>('1' + rowOf(cell));
  name[3] = static_cast<char>('1' + colOf(cell));
  return name;
}

}  // namespace gridgen
