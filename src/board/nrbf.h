#pragma once
// A general reader of MS-NRBF streams, the binary object-graph format of
// .NET's BinaryFormatter, in which grid files and saved grids are stored.
//
// decode() reads one whole stream into a Document: every class, array and
// string object with its id, the class metadata, the libraries and, for
// remoting messages, the method call or return. It checks the stream at the
// record level (record grammar, lengths, ids, references) and knows nothing of
// any particular class; turning a document into a record of ours is done on
// top of it (see grid_codec.h).
//
// The Document does not copy the stream: names, strings and the elements of
// primitive arrays are views into the bytes given to decode(), which must
// outlive it. Every allocation is bounded by the size of the stream: counts and
// lengths read from the stream are checked against the bytes that remain
// before anything is reserved, and runs of nulls are kept as one entry.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,  // not a primitive (never read from a stream)
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class ArrayKind : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// "Int32", "Single", … for messages; "primitive type N" style text for codes
// outside the table.
std::string primitiveTypeName(PrimitiveType type);
std::string_view binaryTypeName(BinaryType type);
std::string_view recordTypeName(std::uint8_t code);

// Bytes of one value of a fixed-size primitive; 0 for Char and Decimal, whose
// size depends on the value, and for codes that are not value types.
int primitiveSize(PrimitiveType type);

// The declared type of a class member or of an array's items.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
  std::string_view className;                     // SystemClass, Class
  std::int32_t libraryId = 0;                     // Class
};

struct Member {
  std::string_view name;
  TypeInfo type;  // Object when the class record carries no types
};

// Class metadata, shared by every object of the class (ClassWithId reuses it).
struct ClassMetadata {
  std::int32_t metadataId = 0;  // object id of the record that carried it
  std::string_view name;
  bool system = false;  // from the system library: no library id
  bool typed = false;   // the record carried member types
  std::int32_t libraryId = 0;
  std::uint32_t firstMember = 0;  // into Document::members
  std::uint32_t memberCount = 0;
};

struct Value {
  enum class Kind : std::uint8_t {
    Null,       // one null
    NullRun,    // `count` nulls in a row (array items, class members)
    Primitive,  // an untyped or typed primitive value
    Reference,  // the object `id`, defined anywhere in the stream (inline records too)
    String,     // a bare string of a method record (not an object)
  };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::None;
  std::uint32_t count = 0;
  std::int32_t id = 0;
  // Primitive payload: the little-endian bits of fixed-size values (floats as
  // their IEEE bits), the code point of a Char.
  std::uint64_t bits = 0;
  // Decimal and Char: the value's text as in the stream; String: the string.
  std::string_view text;

  std::int32_t asInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
  float asSingle() const;
  double asDouble() const;
};

struct Object {
  enum class Kind : std::uint8_t { Class, Array, String };
  Kind kind = Kind::Class;
  std::int32_t id = 0;

  // Class: its metadata and one value per member (null runs span members).
  std::uint32_t classIndex = 0;  // into Document::classes
  // Class members, or items of arrays whose items are not fixed-size
  // primitives: a slice of Document::values.
  std::uint32_t firstValue = 0;
  std::uint32_t valueCount = 0;

  // Array.
  ArrayKind arrayKind = ArrayKind::Single;
  std::int32_t rank = 0;
  std::uint32_t firstBound = 0;  // into Document::bounds: rank lengths, then rank lower bounds
  TypeInfo itemType;
  std::uint64_t itemCount = 0;             // product of the lengths
  std::span<const std::uint8_t> rawItems;  // items of a fixed-size primitive array, as stored

  // String.
  std::string_view text;
};

struct Library {
  std::int32_t id = 0;
  std::string_view name;
};

struct Header {
  std::int32_t rootId = 0;
  std::int32_t headerId = 0;
  std::int32_t majorVersion = 0;
  std::int32_t minorVersion = 0;
};

// The method call or return of a remoting message.
struct MethodMessage {
  RecordType type = RecordType::MethodCall;
  std::int32_t flags = 0;
  std::string_view methodName;  // call only
  std::string_view typeName;    // call only
  bool hasCallContext = false;
  std::string_view callContext;
  bool hasReturnValue = false;
  Value returnValue;
  std::uint32_t firstArg = 0;  // into Document::values
  std::uint32_t argCount = 0;
};

class Document {
 public:
  Header header;
  std::vector<Object> objects;  // in stream order (nested records after their container's start)
  std::vector<ClassMetadata> classes;
  std::vector<Member> members;
  std::vector<Value> values;
  std::vector<std::int32_t> bounds;
  std::vector<Library> libraries;
  bool hasMethod = false;
  MethodMessage method;
  std::size_t endOffset = 0;  // bytes up to and including the end record

  // nullptr when no object has that id.
  const Object* find(std::int32_t id) const;
  // The object named by the header; nullptr for a method message without a
  // call array.
  const Object* root() const { return find(header.rootId); }

  const ClassMetadata& classOf(const Object& object) const { return classes[object.classIndex]; }
  std::span<const Member> membersOf(const ClassMetadata& metadata) const {
    return {members.data() + metadata.firstMember, metadata.memberCount};
  }
  std::span<const Value> valuesOf(const Object& object) const {
    return {values.data() + object.firstValue, object.valueCount};
  }
  std::span<const std::int32_t> lengthsOf(const Object& array) const {
    return {bounds.data() + array.firstBound, static_cast<std::size_t>(array.rank)};
  }
  std::span<const std::int32_t> lowerBoundsOf(const Object& array) const {
    return {bounds.data() + array.firstBound + array.rank, static_cast<std::size_t>(array.rank)};
  }
  const Library* library(std::int32_t id) const;

  // Calls f(member, value) for each member of a class object, null runs
  // expanded to one null per member.
  template <class F>
  void forEachMember(const Object& object, F&& f) const {
    const ClassMetadata& metadata = classOf(object);
    std::span<const Member> names = membersOf(metadata);
    std::size_t m = 0;
    for (const Value& v : valuesOf(object)) {
      if (v.kind == Value::Kind::NullRun) {
        Value one;
        for (std::uint32_t i = 0; i < v.count && m < names.size(); ++i) f(names[m++], one);
      } else if (m < names.size()) {
        f(names[m++], v);
      }
    }
  }

  void clear();

 private:
  friend class Parser;
  std::vector<std::pair<std::int32_t, std::uint32_t>> index_;  // id -> object, sorted
};

struct DecodeError {
  std::size_t offset = 0;  // where in the stream the problem was found
  std::string message;
  // "at byte N: message"
  std::string describe() const;
};

// Reads the stream that starts at bytes[0] up to its end record. Bytes after
// the end record are not read (endOffset tells where it stopped). Returns
// false with the reason in `error` when the stream is not well formed.
bool decode(std::span<const std::uint8_t> bytes, Document& document, DecodeError& error);

}  // namespace nrbf
