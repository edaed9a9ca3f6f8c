/*
 * Writes the bytes of a grid stream from defaults that a test changes before calling build. The
 * order is fixed: header, library, class record, arrays, end record, with callbacks between them.
 * An empty callback writes nothing.
 */
#pragma once
// A grid stream assembled from parts that a test may swap out.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/grid_codec.h"
#include "sample_grids.h"
#include "stream_builder.h"

struct GridStreamParts {
  BinaryGrid grid = savedGridSample();
  std::int32_t root = 1;
  bool withLibrary = true;
  std::uint8_t classRecordType = 5;
  std::string className = "BinaryGrid";
  std::int32_t classLibrary = 2;
  // Initialized from grid, which must therefore stay declared above it.
  std::vector<MemberPlan> members = gridMembers(grid);
  std::function<void(StreamBuilder&)> before;  // after the header, before the library
  // Holds its own copy of grid, so changing grid later does not alter the arrays.
  std::function<void(StreamBuilder&)> arrays = [g = grid](StreamBuilder& b) { gridArrays(b, g); };
  std::function<void(StreamBuilder&)> extra;  // before the end record
  bool withEnd = true;

  std::vector<std::uint8_t> build() const {
    StreamBuilder b;
    b.header(root);
    if (before) before(b);
    if (withLibrary) b.library(2, kGridLibraryName);
    classRecord(b, classRecordType, 1, className, members, classLibrary);
    if (arrays) arrays(b);
    if (extra) extra(b);
    if (withEnd) b.end();
    return b.bytes;
  }

  // The reference points into members, so it goes stale if the vector reallocates.
  MemberPlan& member(const std::string& name) {
    for (auto& m : members)
      if (m.name == name) return m;
    throw std::runtime_error("no member " + name);
  }
};
