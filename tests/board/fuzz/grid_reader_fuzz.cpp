// libFuzzer target for the grid stream reader: any input is refused with a
// reason or read into a grid that writes and reads back to itself, and whose
// JSON text, no larger than the stream calls for, reads back into a record
// that writes the same bytes. Built with clang by tests/board/CMakeLists.txt;
// see docs/grid-files.md.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "board/grid_codec.h"
#include "board/grid_json.h"
#include "board/nrbf.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// Every slice the reader hands out stays inside the document.
void checkDocument(const nrbf::Document& doc) {
  for (const nrbf::Object& o : doc.objects) {
    require(std::size_t(o.firstValue) + o.valueCount <= doc.values.size());
    if (o.kind == nrbf::Object::Kind::Class) {
      require(o.classIndex < doc.classes.size());
      const nrbf::ClassMetadata& md = doc.classOf(o);
      require(std::size_t(md.firstMember) + md.memberCount <= doc.members.size());
      std::size_t members = 0;
      doc.forEachMember(o, [&](const nrbf::Member&, const nrbf::Value&) { ++members; });
      require(members <= md.memberCount);
    }
    if (o.kind == nrbf::Object::Kind::Array) {
      require(std::size_t(o.firstBound) + 2 * std::size_t(o.rank) <= doc.bounds.size());
    }
  }
  for (const nrbf::Value& v : doc.values)
    if (v.kind == nrbf::Value::Kind::Reference) require(doc.find(v.id) != nullptr);
}

// The stream through the tool's JSON and back. The JSON names every NaN
// "NaN", so a NaN comes back as the quiet NaN; its payload is put back before
// the bytes are compared. The text stays within a fixed size plus a few
// characters per byte of the stream, however large the extents.
void checkJsonRoundTrip(const BinaryGrid& grid, const std::vector<std::uint8_t>& bytes, std::size_t inputSize) {
  const std::string text = gridToJsonText(grid);
  require(text.size() <= 2048 + 16 * inputSize);
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
  require(!j.is_discarded());
  BinaryGrid back;
  std::string error;
  require(gridFromJson(j, back, error));
  for (auto [original, read] : {std::pair{grid.duration, &back.duration}, {grid.bestDuration, &back.bestDuration}}) {
    require(std::isnan(original) == std::isnan(*read));
    if (std::isnan(original)) *read = original;
  }
  require(encodeBinaryGrid(back) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  nrbf::Document doc;
  nrbf::DecodeError docError;
  if (nrbf::decode(bytes, doc, docError)) {
    checkDocument(doc);
  } else {
    require(!docError.message.empty());
  }

  BinaryGrid grid;
  std::string error;
  if (!decodeBinaryGrid(bytes, grid, error)) {
    require(!error.empty());
    return 0;
  }
  std::vector<std::uint8_t> again = encodeBinaryGrid(grid);
  BinaryGrid back;
  require(decodeBinaryGrid(again, back, error));
  require(encodeBinaryGrid(back) == again);
  checkJsonRoundTrip(grid, again, size);
  return 0;
}
