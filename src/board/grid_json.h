#pragma once
// A BinaryGrid as JSON, for the command-line tools: the record's member names
// in their order, arrays as lists indexed [x][y]. Durations are written as the
// shortest decimal that reads back as the same 32-bit float; "NaN",
// "Infinity" and "-Infinity" stand for the values JSON has no number for.

#include <string>

#include <nlohmann/json.hpp>

#include "board/binary_grid.h"

nlohmann::ordered_json gridToJson(const BinaryGrid& grid);

// Refuses, with the reason, anything that is not exactly a record: missing or
// unknown members, wrong types, ragged arrays, entries out of range.
bool gridFromJson(const nlohmann::ordered_json& json, BinaryGrid& grid, std::string& error);
