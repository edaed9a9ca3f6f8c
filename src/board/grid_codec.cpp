#include "board/grid_codec.h"

#include <array>
#include <cstring>

#include "board/nrbf.h"

namespace {

constexpr int kMemberCount = 11;
enum MemberIndex {
  kSizeX,
  kSizeY,
  kDuration,
  kBestDuration,
  kFinished,
  kLevel,
  kGridNumber,
  kValeurs,
  kRang,
  kSuppositions,
  kSolution,
};
constexpr std::array<std::string_view, kMemberCount> kMemberNames = {
    "sizeX",      "sizeY",           "duration",     "bestDuration",         "finished",         "level",
    "gridNumber", "laGrilleValeurs", "laGrilleRang", "laGrilleSuppositions", "laGrilleSolution",
};
constexpr std::array<nrbf::PrimitiveType, kMemberCount> kMemberTypes = {
    nrbf::PrimitiveType::Int32,   nrbf::PrimitiveType::Int32,  nrbf::PrimitiveType::Single, nrbf::PrimitiveType::Single,
    nrbf::PrimitiveType::Boolean, nrbf::PrimitiveType::Int32,  nrbf::PrimitiveType::Int32,  nrbf::PrimitiveType::Byte,
    nrbf::PrimitiveType::Byte,    nrbf::PrimitiveType::UInt16, nrbf::PrimitiveType::Byte,
};
constexpr std::string_view kClassName = "BinaryGrid";
constexpr std::string_view kByteArrayType = "System.Byte[,]";
constexpr std::string_view kUInt16ArrayType = "System.UInt16[,]";
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kFirstArrayId = 3;

// ---- Writing -------------------------------------------------------------

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void u8(std::uint8_t v) { out_.push_back(v); }
  void i32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    std::uint8_t b[4] = {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
    out_.insert(out_.end(), b, b + 4);
  }
  void f32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    i32(static_cast<std::int32_t>(u));
  }
  void str(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      u8(std::uint8_t(n | 0x80));
      n >>= 7;
    }
    u8(std::uint8_t(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  template <class T>
  void array(std::int32_t id, const Array2D<T>& a, nrbf::PrimitiveType itemType) {
    u8(std::uint8_t(nrbf::RecordType::BinaryArray));
    i32(id);
    u8(std::uint8_t(nrbf::ArrayKind::Rectangular));
    i32(2);
    i32(a.extentX());
    i32(a.extentY());
    u8(std::uint8_t(nrbf::BinaryType::Primitive));
    u8(std::uint8_t(itemType));
    if constexpr (sizeof(T) == 1) {
      out_.insert(out_.end(), a.data().begin(), a.data().end());
    } else {
      std::size_t at = out_.size();
      out_.resize(at + a.data().size() * 2);
      std::uint8_t* p = out_.data() + at;
      for (std::uint16_t v : a.data()) {
        *p++ = std::uint8_t(v);
        *p++ = std::uint8_t(v >> 8);
      }
    }
  }

 private:
  std::vector<std::uint8_t>& out_;
};

std::size_t stringSize(std::string_view s) {
  std::size_t n = 1;
  for (std::size_t len = s.size(); len >= 0x80; len >>= 7) ++n;
  return n + s.size();
}

// ---- Reading -------------------------------------------------------------

std::string describeObject(const nrbf::Document& doc, const nrbf::Object& o) {
  switch (o.kind) {
    case nrbf::Object::Kind::String: return "a string";
    case nrbf::Object::Kind::Array: return "an array";
    case nrbf::Object::Kind::Class: return "an object of class '" + std::string(doc.classOf(o).name) + "'";
  }
  return "an object";
}

std::string quoted(std::string_view member) { return "member '" + std::string(member) + "'"; }

// "System.Int32" and the like: the class a boxed primitive is written as.
bool isBoxOf(std::string_view className, nrbf::PrimitiveType type) {
  constexpr std::string_view kSystem = "System.";
  return className.size() > kSystem.size() && className.substr(0, kSystem.size()) == kSystem &&
         className.substr(kSystem.size()) == nrbf::primitiveTypeName(type);
}

// A primitive member, written in place or boxed in its system class
// ("System.Int32" with the single member m_value) elsewhere in the stream.
bool scalarValue(const nrbf::Document& doc, const nrbf::Object& root, const nrbf::Value& v, int member,
                 nrbf::Value& out, std::string& error) {
  const nrbf::PrimitiveType want = kMemberTypes[std::size_t(member)];
  const std::string_view name = kMemberNames[std::size_t(member)];
  const nrbf::Value* value = &v;
  if (v.kind == nrbf::Value::Kind::Reference) {
    const nrbf::Object* o = doc.find(v.id);
    if (o == &root) {
      error = quoted(name) + " refers back to the grid itself";
      return false;
    }
    if (!o || o->kind != nrbf::Object::Kind::Class || !isBoxOf(doc.classOf(*o).name, want) ||
        doc.classOf(*o).memberCount != 1 || doc.membersOf(doc.classOf(*o))[0].name != "m_value" || o->valueCount != 1) {
      const std::string wantName = nrbf::primitiveTypeName(want);
      error = quoted(name) + " is " + (o ? describeObject(doc, *o) : std::string("missing")) + ", not " + wantName;
      return false;
    }
    value = &doc.valuesOf(*o)[0];
  }
  if (value->kind == nrbf::Value::Kind::Null || value->kind == nrbf::Value::Kind::NullRun) {
    error = quoted(name) + " is null";
    return false;
  }
  if (value->kind != nrbf::Value::Kind::Primitive || value->primitive != want) {
    error = quoted(name) + " is " +
            (value->kind == nrbf::Value::Kind::Primitive ? nrbf::primitiveTypeName(value->primitive)
                                                         : std::string("not a primitive value")) +
            ", not " + nrbf::primitiveTypeName(want);
    return false;
  }
  out = *value;
  return true;
}

template <class T>
bool arrayValue(const nrbf::Document& doc, const nrbf::Object& root, const nrbf::Value& v, int member,
                std::int32_t sizeX, std::int32_t sizeY, Array2D<T>& out, std::string& error) {
  const nrbf::PrimitiveType want = kMemberTypes[std::size_t(member)];
  const std::string_view memberName = kMemberNames[std::size_t(member)];
  auto name = [memberName] { return quoted(memberName); };
  if (v.kind != nrbf::Value::Kind::Reference) {
    error = name() + (v.kind == nrbf::Value::Kind::Primitive ? " is a single value, not an array" : " is null");
    return false;
  }
  const nrbf::Object* o = doc.find(v.id);
  if (o == &root) {
    error = name() + " refers back to the grid itself";
    return false;
  }
  if (!o || o->kind != nrbf::Object::Kind::Array) {
    error = name() + " is " + (o ? describeObject(doc, *o) : std::string("missing")) + ", not an array";
    return false;
  }
  if (o->rank != 2 ||
      (o->arrayKind != nrbf::ArrayKind::Rectangular && o->arrayKind != nrbf::ArrayKind::RectangularOffset)) {
    error = name() + " is not a two-dimensional rectangular array";
    return false;
  }
  auto lower = doc.lowerBoundsOf(*o);
  if (lower[0] != 0 || lower[1] != 0) {
    error = name() + " starts at index [" + std::to_string(lower[0]) + ", " + std::to_string(lower[1]) +
            "]; a grid's arrays start at [0, 0]";
    return false;
  }
  if (o->itemType.binaryType != nrbf::BinaryType::Primitive || o->itemType.primitive != want) {
    error = name() + " holds " +
            (o->itemType.binaryType == nrbf::BinaryType::Primitive
                 ? nrbf::primitiveTypeName(o->itemType.primitive)
                 : std::string(nrbf::binaryTypeName(o->itemType.binaryType))) +
            " items, not " + nrbf::primitiveTypeName(want);
    return false;
  }
  auto extents = doc.lengthsOf(*o);
  if (extents[0] < sizeX || extents[1] < sizeY) {
    error = name() + " is " + std::to_string(extents[0]) + " x " + std::to_string(extents[1]) +
            ", smaller than the grid's " + std::to_string(sizeX) + " x " + std::to_string(sizeY);
    return false;
  }
  out.resize(extents[0], extents[1]);
  const std::uint8_t* p = o->rawItems.data();
  if constexpr (sizeof(T) == 1) {
    if (!out.data().empty()) std::memcpy(out.data().data(), p, out.data().size());
  } else {
    for (T& item : out.data()) {
      item = static_cast<T>(p[0] | p[1] << 8);
      p += 2;
    }
  }
  return true;
}

}  // namespace

void encodeBinaryGrid(const BinaryGrid& grid, std::vector<std::uint8_t>& out) {
  out.clear();
  std::size_t size = 17 + 5 + stringSize(kGridLibraryName) + 1 + 4 + stringSize(kClassName) + 4;
  for (std::string_view m : kMemberNames) size += stringSize(m);
  size += kMemberCount + 7 + 3 * stringSize(kByteArrayType) + stringSize(kUInt16ArrayType) + 4;
  size += 4 * 4 + 4 * 4 + 1 + 4 * 5;  // scalars and references
  size += 4 * 16 + grid.laGrilleValeurs.data().size() + grid.laGrilleRang.data().size() +
          2 * grid.laGrilleSuppositions.data().size() + grid.laGrilleSolution.data().size() + 1;
  out.reserve(size);

  Writer w(out);
  w.u8(std::uint8_t(nrbf::RecordType::SerializedStreamHeader));
  w.i32(kRootId);
  w.i32(-1);
  w.i32(1);
  w.i32(0);

  w.u8(std::uint8_t(nrbf::RecordType::BinaryLibrary));
  w.i32(kLibraryId);
  w.str(kGridLibraryName);

  w.u8(std::uint8_t(nrbf::RecordType::ClassWithMembersAndTypes));
  w.i32(kRootId);
  w.str(kClassName);
  w.i32(kMemberCount);
  for (std::string_view m : kMemberNames) w.str(m);
  for (int i = 0; i < 7; ++i) w.u8(std::uint8_t(nrbf::BinaryType::Primitive));
  for (int i = 0; i < 4; ++i) w.u8(std::uint8_t(nrbf::BinaryType::SystemClass));
  for (int i = 0; i < 7; ++i) w.u8(std::uint8_t(kMemberTypes[std::size_t(i)]));
  w.str(kByteArrayType);
  w.str(kByteArrayType);
  w.str(kUInt16ArrayType);
  w.str(kByteArrayType);
  w.i32(kLibraryId);

  w.i32(grid.sizeX);
  w.i32(grid.sizeY);
  w.f32(grid.duration);
  w.f32(grid.bestDuration);
  w.u8(grid.finished ? 1 : 0);
  w.i32(grid.level);
  w.i32(grid.gridNumber);
  for (std::int32_t id = kFirstArrayId; id < kFirstArrayId + 4; ++id) {
    w.u8(std::uint8_t(nrbf::RecordType::MemberReference));
    w.i32(id);
  }

  w.array(kFirstArrayId, grid.laGrilleValeurs, nrbf::PrimitiveType::Byte);
  w.array(kFirstArrayId + 1, grid.laGrilleRang, nrbf::PrimitiveType::Byte);
  w.array(kFirstArrayId + 2, grid.laGrilleSuppositions, nrbf::PrimitiveType::UInt16);
  w.array(kFirstArrayId + 3, grid.laGrilleSolution, nrbf::PrimitiveType::Byte);
  w.u8(std::uint8_t(nrbf::RecordType::MessageEnd));
}

std::vector<std::uint8_t> encodeBinaryGrid(const BinaryGrid& grid) {
  std::vector<std::uint8_t> out;
  encodeBinaryGrid(grid, out);
  return out;
}

bool decodeBinaryGrid(std::span<const std::uint8_t> bytes, BinaryGrid& grid, std::string& error) {
  nrbf::Document doc;
  nrbf::DecodeError decodeError;
  if (!nrbf::decode(bytes, doc, decodeError)) {
    error = "not a valid stream: " + decodeError.describe();
    return false;
  }
  if (doc.endOffset != bytes.size()) {
    error = std::to_string(bytes.size() - doc.endOffset) + " bytes follow the end record";
    return false;
  }
  const nrbf::Object* root = doc.root();
  if (!root) {
    error = "the stream holds a remoting message, not a grid";
    return false;
  }
  if (root->kind != nrbf::Object::Kind::Class || doc.classOf(*root).name != kClassName) {
    error = "the root object is " + describeObject(doc, *root) + ", not a BinaryGrid";
    return false;
  }

  std::array<const nrbf::Value*, kMemberCount> found{};
  std::array<nrbf::Value, kMemberCount> nulls{};
  std::string problem;
  std::size_t slot = 0;
  int position = 0;
  doc.forEachMember(*root, [&](const nrbf::Member& m, const nrbf::Value& v) {
    if (!problem.empty()) return;
    // Members mostly come in the writer's order: try that place first.
    int index = -1;
    if (position < kMemberCount && m.name == kMemberNames[std::size_t(position)]) index = position;
    for (int i = 0; index < 0 && i < kMemberCount; ++i)
      if (m.name == kMemberNames[std::size_t(i)]) index = i;
    ++position;
    if (index < 0) {
      problem = "BinaryGrid has an unknown " + quoted(m.name);
      return;
    }
    if (found[std::size_t(index)]) {
      problem = "BinaryGrid has " + quoted(m.name) + " twice";
      return;
    }
    // Expanded null runs hand out a temporary: keep a copy.
    if (v.kind == nrbf::Value::Kind::Null) {
      nulls[slot] = v;
      found[std::size_t(index)] = &nulls[slot++];
    } else {
      found[std::size_t(index)] = &v;
    }
  });
  if (problem.empty()) {
    for (int i = 0; i < kMemberCount; ++i)
      if (!found[std::size_t(i)]) {
        problem = "BinaryGrid has no " + quoted(kMemberNames[std::size_t(i)]);
        break;
      }
  }
  if (!problem.empty()) {
    error = problem;
    return false;
  }

  std::array<nrbf::Value, 7> scalars;
  for (int i = 0; i < 7; ++i)
    if (!scalarValue(doc, *root, *found[std::size_t(i)], i, scalars[std::size_t(i)], error)) return false;
  BinaryGrid g;
  g.sizeX = scalars[kSizeX].asInt32();
  g.sizeY = scalars[kSizeY].asInt32();
  g.duration = scalars[kDuration].asSingle();
  g.bestDuration = scalars[kBestDuration].asSingle();
  g.finished = scalars[kFinished].bits != 0;
  g.level = scalars[kLevel].asInt32();
  g.gridNumber = scalars[kGridNumber].asInt32();
  if (g.sizeX < 0 || g.sizeY < 0) {
    error = "the grid's size " + std::to_string(g.sizeX) + " x " + std::to_string(g.sizeY) + " is negative";
    return false;
  }
  if (!arrayValue(doc, *root, *found[kValeurs], kValeurs, g.sizeX, g.sizeY, g.laGrilleValeurs, error) ||
      !arrayValue(doc, *root, *found[kRang], kRang, g.sizeX, g.sizeY, g.laGrilleRang, error) ||
      !arrayValue(doc, *root, *found[kSuppositions], kSuppositions, g.sizeX, g.sizeY, g.laGrilleSuppositions, error) ||
      !arrayValue(doc, *root, *found[kSolution], kSolution, g.sizeX, g.sizeY, g.laGrilleSolution, error))
    return false;
  grid = std::move(g);
  return true;
}
