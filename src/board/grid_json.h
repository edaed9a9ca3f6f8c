#pragma once
// A BinaryGrid as JSON, for the command-line tools: the record's member names
// in their order, each array as {"extents": [x, y], "items": [...]} with the
// items as lists indexed [x][y] (none when an extent is 0). Durations are
// written as the shortest decimal that reads back as the same 32-bit float;
// "NaN", "Infinity" and "-Infinity" stand for the values JSON has no number
// for (a NaN's payload is not kept).

#include <string>

#include <nlohmann/json.hpp>

#include "board/binary_grid.h"

nlohmann::ordered_json gridToJson(const BinaryGrid& grid);

// The same JSON as text: scalars one per line, each column of an array on its
// own line.
std::string gridToJsonText(const BinaryGrid& grid);

// Refuses, with the reason, anything that is not exactly a record: missing or
// unknown members, wrong types, ragged arrays, items that do not fill the
// extents, entries out of range. An array may also be a bare list of columns,
// the form written before the extents were: it reads as before.
bool gridFromJson(const nlohmann::ordered_json& json, BinaryGrid& grid, std::string& error);
