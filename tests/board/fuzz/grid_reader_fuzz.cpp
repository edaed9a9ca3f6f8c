// libFuzzer target for the grid stream reader: any input is refused with a
// reason or read into a grid that writes and reads back to itself. Built
// with clang by tests/board/CMakeLists.txt; see docs/grid-files.md.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "board/grid_codec.h"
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
  return 0;
}
