// Real streams written by BinaryFormatter implementations, when the shared data
// folder is present: the general reader reads what they accept, with the same
// values, and the grid reader refuses every one of them (none is a grid).

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "board/grid_codec.h"
#include "board/nrbf.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The folder comes from the build (WENDRIP_PUBLIC_DATA_DIR); by default shared/data beside the checkout.
const fs::path kStreams = fs::path(WENDRIP_PUBLIC_DATA_DIR) / "nrbf-streams";

std::vector<std::uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The integer and floating-point cases all start from the same 64-bit field, and the type decides
// how its bits are read.
json primitiveJson(const nrbf::Value& v) {
  using P = nrbf::PrimitiveType;
  switch (v.primitive) {
    case P::Boolean: return v.bits != 0;
    case P::Byte:
    case P::UInt16:
    case P::UInt32:
    case P::UInt64: return v.bits;
    // The narrowing cast restores the sign: 0xFF in bits is 255 until it is read as int8_t, which
    // gives -1. Array items rely on this, since objectJson fills bits without sign extension.
    case P::SByte: return std::int8_t(v.bits);
    case P::Int16: return std::int16_t(v.bits);
    case P::Int32: return v.asInt32();
    case P::Int64:
    case P::TimeSpan:
    case P::DateTime: return std::int64_t(v.bits);
    // Widening to double is exact, so a stored 0.1f compares equal to 0.10000000149011612 and not
    // to 0.1.
    case P::Single: return double(v.asSingle());
    case P::Double: return v.asDouble();
    case P::Char:
    case P::Decimal: return std::string(v.text);
    default: return "?";
  }
}

// The object as plain JSON: classes as member maps, arrays as lists, at most
// a few references deep (streams may be cyclic).
json objectJson(const nrbf::Document& doc, const nrbf::Object& o, int depth);

// Only following a reference raises depth. From a root at depth 0, references are followed at
// depths 0 to 3 and become "<deep>" at depth 4, so an object that refers to itself still ends. An
// id that finds no object gives "<deep>" as well.
json valueJson(const nrbf::Document& doc, const nrbf::Value& v, int depth) {
  switch (v.kind) {
    case nrbf::Value::Kind::Null:
    // A run gives a single null here; objectJson expands runs in arrays itself and does not pass
    // them on.
    case nrbf::Value::Kind::NullRun: return nullptr;
    case nrbf::Value::Kind::Primitive: return primitiveJson(v);
    case nrbf::Value::Kind::String: return std::string(v.text);
    case nrbf::Value::Kind::Reference: {
      const nrbf::Object* o = doc.find(v.id);
      return o && depth < 4 ? objectJson(doc, *o, depth + 1) : json("<deep>");
    }
  }
  return nullptr;
}

json objectJson(const nrbf::Document& doc, const nrbf::Object& o, int depth) {
  if (o.kind == nrbf::Object::Kind::String) return std::string(o.text);
  if (o.kind == nrbf::Object::Kind::Class) {
    json j = json::object();
    doc.forEachMember(o, [&](const nrbf::Member& m, const nrbf::Value& v) {
      j[std::string(m.name)] = valueJson(doc, v, depth);
    });
    return j;
  }
  json list = json::array();
  int size = nrbf::primitiveSize(o.itemType.primitive);
  if (o.itemType.binaryType == nrbf::BinaryType::Primitive && size > 0) {
    // The bound admits whole items only: 10 bytes of 4-byte items give two items, and the last 2
    // bytes are left out.
    for (std::size_t i = 0; i + std::size_t(size) <= o.rawItems.size(); i += std::size_t(size)) {
      nrbf::Value v;
      v.kind = nrbf::Value::Kind::Primitive;
      v.primitive = o.itemType.primitive;
      // The lowest byte comes first, so 0x2C 0x01 gives 44 + 256 = 300. Since the bytes are or-ed
      // in, v has to be new for each item.
      for (int b = 0; b < size; ++b) v.bits |= std::uint64_t(o.rawItems[i + std::size_t(b)]) << (8 * b);
      list.push_back(primitiveJson(v));
    }
    return list;
  }
  for (const nrbf::Value& v : doc.valuesOf(o)) {
    if (v.kind == nrbf::Value::Kind::NullRun) {
      // A run of 3 adds three nulls, so the items after it keep their true index.
      for (std::uint32_t i = 0; i < v.count; ++i) list.push_back(nullptr);
    } else {
      list.push_back(valueJson(doc, v, depth));
    }
  }
  return list;
}

class RealStreams : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so the tests never see an empty vectors
  // because the folder is absent.
  void SetUp() override {
    if (!fs::exists(kStreams / "provenance.json")) {
      GTEST_SKIP() << kStreams << " is absent (the public data sets; see WENDRIP_PUBLIC_DATA_DIR)";
    }
    std::ifstream in(kStreams / "provenance.json");
    vectors = json::parse(in).at("vectors");
  }
  json vectors;
};

TEST_F(RealStreams, GeneralReaderReadsWhatTheyAcceptWithTheirValues) {
  int accepted = 0;
  for (const json& v : vectors) {
    const std::string file = v.at("file");
    const std::string expect = v.at("expect");
    SCOPED_TRACE(file);
    std::vector<std::uint8_t> bytes = readFile(kStreams / file);
    nrbf::Document doc;
    nrbf::DecodeError error;
    bool ok = nrbf::decode(bytes, doc, error);
    if (expect == "accept") {
      ASSERT_TRUE(ok) << error.describe();
      // The reader must have used the whole stream, with no bytes left over after the end.
      EXPECT_EQ(doc.endOffset, bytes.size());
      ++accepted;
      if (v.contains("expected_root")) {
        ASSERT_NE(doc.root(), nullptr);
        // The expected members are those the source names; a class may carry more.
        json actual = objectJson(doc, *doc.root(), 0);
        const json& want = v.at("expected_root");
        if (want.is_object()) {
          // A missing member reads as null, so it fails the comparison unless null is the expected
          // value.
          for (const auto& [key, value] : want.items()) EXPECT_EQ(actual.value(key, json()), value) << key;
        } else {
          EXPECT_EQ(actual, want);
        }
      }
    } else if (expect == "reject") {
      EXPECT_FALSE(ok);
      EXPECT_FALSE(error.message.empty());
    }
  }
  // Without this, a list with no accepted stream would pass with no value ever compared.
  EXPECT_GT(accepted, 0);
}

TEST_F(RealStreams, GridReaderRefusesEachWithAReason) {
  for (const fs::directory_entry& e : fs::directory_iterator(kStreams)) {
    // The folder also holds provenance.json, which is not a stream.
    if (e.path().extension() != ".bin") continue;
    SCOPED_TRACE(e.path().filename().string());
    std::vector<std::uint8_t> bytes = readFile(e.path());
    BinaryGrid g;
    std::string error;
    EXPECT_FALSE(decodeBinaryGrid(bytes, g, error));
    EXPECT_FALSE(error.empty());
    // Every truncation too: refused, never a crash.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      // A new string for each length, so a reason left from the previous cut cannot satisfy the
      // check. The lengths run from 0 to one byte short of the file; the full length is tested
      // above.
      std::string cut;
      ASSERT_FALSE(decodeBinaryGrid(std::span(bytes.data(), n), g, cut));
      ASSERT_FALSE(cut.empty());
    }
  }
}

}  // namespace
