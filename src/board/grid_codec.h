#pragma once
// The stream form of a BinaryGrid.
//
// The writer always emits the same sequence: header, library 2, the class
// record of BinaryGrid (object 1) with its eleven typed members, the four
// arrays as objects 3 to 6, the end record. The reader takes any well-formed
// stream whose root object is a BinaryGrid, from any library, however its
// records are arranged, and refuses everything else with the reason.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/binary_grid.h"

// The library every grid we write names: the default assembly of a C# game,
// so that .NET tools read our files as the record type of a game assembly.
inline constexpr std::string_view kGridLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The most bytes a grid record may take. A saved grid is about a kilobyte and
// the largest record the game makes (16 x 16 arrays) under two; a file far
// past that is no grid, however its bytes begin, and is refused by its size
// before it is read.
inline constexpr std::size_t kMaxGridRecordBytes = std::size_t{64} << 10;

std::vector<std::uint8_t> encodeBinaryGrid(const BinaryGrid& grid);
// Same bytes, written into `out` (its old content replaced, its capacity kept).
void encodeBinaryGrid(const BinaryGrid& grid, std::vector<std::uint8_t>& out);

// Fills `grid` from the stream; on failure returns false, leaves `grid`
// unchanged and says why in `error`. Arrays keep the extents the stream gives
// (at least [sizeX, sizeY]); bytes after the end record are refused.
bool decodeBinaryGrid(std::span<const std::uint8_t> bytes, BinaryGrid& grid, std::string& error);
