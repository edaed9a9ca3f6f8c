#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

#include "board/nrbf.h"

namespace nrbf {

namespace {

// Inline records nest (a struct member written in place, which holds another
// one…); real streams stay a few levels deep. The limit keeps a hostile
// stream from exhausting the stack.
constexpr int kMaxDepth = 64;
// .NET arrays have at most 32 dimensions and fewer than 2^31 items.
constexpr std::int32_t kMaxRank = 32;
constexpr std::uint64_t kMaxItems = 0x7FFFFFFF;
constexpr std::uint64_t kMaxDateTimeTicks = 3155378975999999999ull;

constexpr std::int32_t kNoArgs = 0x1, kArgsInline = 0x2, kArgsIsArray = 0x4, kArgsInArray = 0x8;
constexpr std::int32_t kNoContext = 0x10, kContextInline = 0x20, kContextInArray = 0x40;
constexpr std::int32_t kSignatureInArray = 0x80, kPropertiesInArray = 0x100;
constexpr std::int32_t kNoReturnValue = 0x200, kReturnValueVoid = 0x400, kReturnValueInline = 0x800,
                       kReturnValueInArray = 0x1000;
constexpr std::int32_t kExceptionInArray = 0x2000, kGenericMethod = 0x8000;
constexpr std::int32_t kArgFlags = kNoArgs | kArgsInline | kArgsIsArray | kArgsInArray;
constexpr std::int32_t kContextFlags = kNoContext | kContextInline | kContextInArray;
constexpr std::int32_t kReturnFlags = kNoReturnValue | kReturnValueVoid | kReturnValueInline | kReturnValueInArray;
constexpr std::int32_t kKnownFlags = kArgFlags | kContextFlags | kSignatureInArray | kPropertiesInArray | kReturnFlags |
                                     kExceptionInArray | kGenericMethod;

bool isValueType(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::Double:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::SByte:
    case PrimitiveType::Single:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64: return true;
    default: return false;
  }
}

bool isObjectRecord(std::uint8_t code) { return (code >= 1 && code <= 7) || (code >= 15 && code <= 17); }

int popCount(std::int32_t v) {
  int n = 0;
  for (auto u = static_cast<std::uint32_t>(v); u; u &= u - 1) ++n;
  return n;
}

bool validDecimalText(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (digits == 0) return false;
  if (i == s.size()) return true;
  if (s[i] != '.') return false;
  ++i;
  digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  return digits > 0 && i == s.size();
}

}  // namespace

// Ids of class metadata and libraries, looked up while reading: a short list
// for the few real streams have, a hash table past that so that a stream of
// many records is not read in quadratic time.
class IdTable {
 public:
  const std::uint32_t* find(std::int32_t id) const {
    if (!map_.empty()) {
      auto it = map_.find(id);
      return it == map_.end() ? nullptr : &it->second;
    }
    for (const auto& e : small_)
      if (e.first == id) return &e.second;
    return nullptr;
  }
  // False when the id is there already.
  bool insert(std::int32_t id, std::uint32_t value) {
    if (find(id)) return false;
    if (map_.empty() && small_.size() < kSmall) {
      small_.emplace_back(id, value);
      return true;
    }
    if (map_.empty()) map_.insert(small_.begin(), small_.end());
    map_.emplace(id, value);
    return true;
  }

 private:
  static constexpr std::size_t kSmall = 16;
  std::vector<std::pair<std::int32_t, std::uint32_t>> small_;
  std::unordered_map<std::int32_t, std::uint32_t> map_;
};

// Where the item of an array or the value of a member may be found.
enum class ValueContext { Member, Item, StringItem };

class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, Document& document, DecodeError& error)
      : in_(bytes), doc_(document), err_(error) {
    // Room for a grid's records, so that small streams grow no vector.
    doc_.objects.reserve(8);
    doc_.members.reserve(16);
    doc_.values.reserve(16);
    doc_.bounds.reserve(16);
    doc_.index_.reserve(8);
    scratch_.reserve(16);
  }

  bool run() {
    if (in_.empty()) return fail("the stream is empty");
    std::uint8_t code = in_[0];
    if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      return fail("the stream does not start with a serialization header (it starts with " + describeCode(code) + ")");
    pos_ = 1;
    Header& h = doc_.header;
    if (!readI32(h.rootId, "the serialization header") || !readI32(h.headerId, "the serialization header") ||
        !readI32(h.majorVersion, "the serialization header") || !readI32(h.minorVersion, "the serialization header"))
      return false;
    if (h.majorVersion != 1 || h.minorVersion != 0)
      return failAt(1, "format version " + std::to_string(h.majorVersion) + "." + std::to_string(h.minorVersion) +
                           " is not 1.0");
    for (;;) {
      if (left() == 0) return fail("the stream ends without its end record");
      std::size_t at = pos_;
      code = in_[pos_++];
      if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        if (!readLibrary()) return false;
      } else if (isObjectRecord(code)) {
        std::int32_t id = 0;
        if (!readObject(at, code, id)) return false;
      } else if (code == static_cast<std::uint8_t>(RecordType::MethodCall) ||
                 code == static_cast<std::uint8_t>(RecordType::MethodReturn)) {
        if (doc_.hasMethod) return failAt(at, "a second method record");
        if (!readMethod(at, static_cast<RecordType>(code))) return false;
      } else if (code == static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        return failAt(at, "a second serialization header");
      } else if (code == 8 || code == 9 || code == 10 || code == 13 || code == 14) {
        return failAt(at, "a " + describeCode(code) + " record stands outside any class or array");
      } else {
        return failAt(at, "unknown record type " + std::to_string(code));
      }
    }
    doc_.endOffset = pos_;
    return finish();
  }

 private:
  std::span<const std::uint8_t> in_;
  Document& doc_;
  DecodeError& err_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  // Values of the records being read, innermost last: a record's values are
  // moved to the document in one piece when it ends, so nested records do not
  // interleave theirs.
  std::vector<Value> scratch_;
  IdTable metadataById_;
  IdTable libraryById_;

  static std::string describeCode(std::uint8_t code) {
    std::string_view name = recordTypeName(code);
    if (name.empty()) return "unknown record type " + std::to_string(code);
    return std::string(name);
  }

  bool failAt(std::size_t offset, std::string message) {
    if (err_.message.empty()) {
      err_.offset = offset;
      err_.message = std::move(message);
    }
    return false;
  }
  bool fail(std::string message) { return failAt(pos_, std::move(message)); }

  std::size_t left() const { return in_.size() - pos_; }

  bool need(std::size_t n, std::string_view what) {
    if (n <= left()) [[likely]]
      return true;
    return truncated(n, what);
  }
  [[gnu::cold]] [[gnu::noinline]] bool truncated(std::size_t n, std::string_view what) {
    return fail("the stream is truncated: " + std::string(what) + " needs " + std::to_string(n) + " bytes, " +
                std::to_string(left()) + " left");
  }

  bool readU8(std::uint8_t& v, std::string_view what) {
    if (!need(1, what)) return false;
    v = in_[pos_++];
    return true;
  }

  bool readI32(std::int32_t& v, std::string_view what) {
    if (!need(4, what)) return false;
    std::uint32_t u = std::uint32_t(in_[pos_]) | std::uint32_t(in_[pos_ + 1]) << 8 |
                      std::uint32_t(in_[pos_ + 2]) << 16 | std::uint32_t(in_[pos_ + 3]) << 24;
    pos_ += 4;
    v = static_cast<std::int32_t>(u);
    return true;
  }

  bool readCount(std::int32_t& v, std::string_view what) {
    std::size_t at = pos_;
    if (!readI32(v, what)) return false;
    if (v < 0) return failAt(at, std::string(what) + " is negative (" + std::to_string(v) + ")");
    return true;
  }

  // A length-prefixed string: 7-bit groups, low first, at most 5 bytes.
  bool readString(std::string_view& s, std::string_view what) {
    std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b = 0;
      if (!readU8(b, what)) return false;
      if (i == 4) {
        if (b & 0xF8) return failAt(at, "the length of " + std::string(what) + " is not a valid 7-bit length");
        length |= std::uint32_t(b) << 28;
        break;
      }
      length |= std::uint32_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > left())
      return failAt(at, "the length of " + std::string(what) + " (" + std::to_string(length) +
                            " bytes) runs past the end of the stream (" + std::to_string(left()) + " bytes left)");
    s = std::string_view(reinterpret_cast<const char*>(in_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  bool readPrimitiveCode(PrimitiveType& t, std::string_view what, bool nullOrString) {
    std::size_t at = pos_;
    std::uint8_t code = 0;
    if (!readU8(code, what)) return false;
    t = static_cast<PrimitiveType>(code);
    if (isValueType(t)) return true;
    if (nullOrString && (t == PrimitiveType::Null || t == PrimitiveType::String)) return true;
    if (t == PrimitiveType::Null || t == PrimitiveType::String)
      return failAt(at, std::string(what) + " is " + primitiveTypeName(t) + ", which is not allowed there");
    return failAt(at, std::string(what) + ": unknown primitive type " + std::to_string(code));
  }

  bool readPrimitive(PrimitiveType t, Value& v) {
    v.kind = Value::Kind::Primitive;
    v.primitive = t;
    std::size_t at = pos_;
    if (t == PrimitiveType::Decimal) {
      if (!readString(v.text, "a Decimal")) return false;
      if (!validDecimalText(v.text)) return failAt(at, "a Decimal value is not a decimal number");
      return true;
    }
    if (t == PrimitiveType::Char) {
      std::uint8_t lead = 0;
      if (!readU8(lead, "a Char")) return false;
      int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : -1;
      if (extra < 0) return failAt(at, "a Char is not one UTF-8 encoded UTF-16 unit");
      std::uint32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : (lead & 0x0F);
      if (!need(std::size_t(extra), "a Char")) return false;
      for (int i = 0; i < extra; ++i) {
        std::uint8_t b = in_[pos_++];
        if ((b & 0xC0) != 0x80) return failAt(at, "a Char is not valid UTF-8");
        cp = cp << 6 | (b & 0x3F);
      }
      v.bits = cp;
      v.text = std::string_view(reinterpret_cast<const char*>(in_.data() + at), pos_ - at);
      return true;
    }
    int size = primitiveSize(t);
    if (size <= 0) return failAt(at, primitiveTypeName(t) + " is not a value type");
    if (std::size_t(size) > left() && !need(std::size_t(size), "a " + primitiveTypeName(t) + " value")) return false;
    std::uint64_t bits = 0;
    for (int i = 0; i < size; ++i) bits |= std::uint64_t(in_[pos_ + i]) << (8 * i);
    pos_ += std::size_t(size);
    if (t == PrimitiveType::DateTime) {
      if ((bits >> 62) == 3) return failAt(at, "a DateTime has the unknown kind 3");
      if ((bits & 0x3FFFFFFFFFFFFFFFull) > kMaxDateTimeTicks) return failAt(at, "a DateTime is out of range");
    }
    v.bits = bits;
    return true;
  }

  bool readBinaryType(BinaryType& bt) {
    std::size_t at = pos_;
    std::uint8_t code = 0;
    if (!readU8(code, "a member type")) return false;
    if (code > 7) return failAt(at, "unknown member type code " + std::to_string(code));
    bt = static_cast<BinaryType>(code);
    return true;
  }

  bool knownLibrary(std::int32_t id, std::size_t at) {
    if (libraryById_.find(id)) return true;
    return failAt(at, "library id " + std::to_string(id) + " is used before any library record defines it");
  }

  bool readTypeInfo(TypeInfo& info) {
    switch (info.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: return readPrimitiveCode(info.primitive, "a primitive member type", false);
      case BinaryType::SystemClass: return readString(info.className, "a system class name");
      case BinaryType::Class: {
        if (!readString(info.className, "a class name")) return false;
        std::size_t at = pos_;
        return readI32(info.libraryId, "a library id") && knownLibrary(info.libraryId, at);
      }
      default: return true;
    }
  }

  bool readLibrary() {
    std::size_t at = pos_;
    Library lib;
    if (!readI32(lib.id, "a library record") || !readString(lib.name, "a library name")) return false;
    if (lib.id <= 0) return failAt(at, "library id " + std::to_string(lib.id) + " is not positive");
    if (!libraryById_.insert(lib.id, static_cast<std::uint32_t>(doc_.libraries.size())))
      return failAt(at, "library id " + std::to_string(lib.id) + " is defined twice");
    doc_.libraries.push_back(lib);
    return true;
  }

  std::uint32_t addObject(const Object& o) {
    auto index = static_cast<std::uint32_t>(doc_.objects.size());
    doc_.objects.push_back(o);
    doc_.index_.emplace_back(o.id, index);
    return index;
  }

  // Moves the values read since `start` to the document.
  void commitValues(std::size_t start, std::uint32_t& first, std::uint32_t& count) {
    first = static_cast<std::uint32_t>(doc_.values.size());
    count = static_cast<std::uint32_t>(scratch_.size() - start);
    doc_.values.insert(doc_.values.end(), scratch_.begin() + std::ptrdiff_t(start), scratch_.end());
    scratch_.resize(start);
  }

  // One object record; `code` has been read.
  bool readObject(std::size_t at, std::uint8_t code, std::int32_t& id) {
    if (depth_ >= kMaxDepth) return failAt(at, "records are nested more than " + std::to_string(kMaxDepth) + " deep");
    ++depth_;
    bool ok = false;
    switch (static_cast<RecordType>(code)) {
      case RecordType::BinaryObjectString: ok = readStringObject(at, id); break;
      case RecordType::BinaryArray: ok = readBinaryArray(at, id); break;
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: ok = readSingleArray(at, static_cast<RecordType>(code), id); break;
      default: ok = readClass(at, static_cast<RecordType>(code), id); break;
    }
    --depth_;
    return ok;
  }

  bool readStringObject(std::size_t at, std::int32_t& id) {
    Object o;
    o.kind = Object::Kind::String;
    if (!readI32(o.id, "a string record") || !readString(o.text, "a string")) return false;
    if (o.id <= 0) return failAt(at, "string object id " + std::to_string(o.id) + " is not positive");
    id = o.id;
    addObject(o);
    return true;
  }

  bool readClass(std::size_t at, RecordType rt, std::int32_t& id) {
    std::uint32_t classIndex = 0;
    std::int32_t objectId = 0;
    if (rt == RecordType::ClassWithId) {
      std::int32_t metadataId = 0;
      if (!readI32(objectId, "a class record") || !readI32(metadataId, "a class record")) return false;
      const std::uint32_t* found = metadataById_.find(metadataId);
      if (!found)
        return failAt(at, "a ClassWithId record refers to class metadata " + std::to_string(metadataId) +
                              ", which no earlier class record carries");
      classIndex = *found;
    } else {
      ClassMetadata md;
      std::int32_t count = 0;
      if (!readI32(objectId, "a class record") || !readString(md.name, "a class name")) return false;
      std::size_t countAt = pos_;
      if (!readCount(count, "the member count")) return false;
      // Every member name takes at least one byte.
      if (std::size_t(count) > left())
        return failAt(countAt, "the member count (" + std::to_string(count) + ") is more than the " +
                                   std::to_string(left()) + " bytes left");
      md.metadataId = objectId;
      md.system = rt == RecordType::SystemClassWithMembers || rt == RecordType::SystemClassWithMembersAndTypes;
      md.typed = rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes;
      md.firstMember = static_cast<std::uint32_t>(doc_.members.size());
      md.memberCount = static_cast<std::uint32_t>(count);
      for (std::int32_t i = 0; i < count; ++i) {
        Member m;
        if (!readString(m.name, "a member name")) return false;
        doc_.members.push_back(m);
      }
      if (md.typed) {
        for (std::int32_t i = 0; i < count; ++i)
          if (!readBinaryType(doc_.members[md.firstMember + std::uint32_t(i)].type.binaryType)) return false;
        for (std::int32_t i = 0; i < count; ++i)
          if (!readTypeInfo(doc_.members[md.firstMember + std::uint32_t(i)].type)) return false;
      }
      if (!md.system) {
        std::size_t libAt = pos_;
        if (!readI32(md.libraryId, "a library id") || !knownLibrary(md.libraryId, libAt)) return false;
      }
      classIndex = static_cast<std::uint32_t>(doc_.classes.size());
      if (!metadataById_.insert(objectId, classIndex))
        return failAt(at, "object id " + std::to_string(objectId) + " is defined twice");
      doc_.classes.push_back(md);
    }
    if (objectId == 0) return failAt(at, "a class object has the id 0");
    Object o;
    o.kind = Object::Kind::Class;
    o.id = objectId;
    o.classIndex = classIndex;
    std::uint32_t objectIndex = addObject(o);
    id = objectId;

    // The metadata vectors grow while nested records are read: copy what is needed.
    const ClassMetadata md = doc_.classes[classIndex];
    std::size_t start = scratch_.size();
    std::uint32_t m = 0;
    while (m < md.memberCount) {
      const TypeInfo type = doc_.members[md.firstMember + m].type;
      Value v;
      if (md.typed && type.binaryType == BinaryType::Primitive) {
        if (!readPrimitive(type.primitive, v)) return false;
        ++m;
      } else {
        std::size_t valueAt = pos_;
        if (!readValue(v, ValueContext::Member)) return false;
        if (v.kind == Value::Kind::NullRun) {
          if (v.count > md.memberCount - m)
            return failAt(valueAt, "a run of " + std::to_string(v.count) + " nulls covers more than the " +
                                       std::to_string(md.memberCount - m) + " members left");
          m += v.count;
          if (v.count == 0) continue;
        } else {
          ++m;
        }
      }
      scratch_.push_back(v);
    }
    commitValues(start, doc_.objects[objectIndex].firstValue, doc_.objects[objectIndex].valueCount);
    return true;
  }

  bool readBinaryArray(std::size_t at, std::int32_t& id) {
    Object o;
    o.kind = Object::Kind::Array;
    std::uint8_t kind = 0;
    if (!readI32(o.id, "an array record") || !readU8(kind, "an array record")) return false;
    if (o.id <= 0) return failAt(at, "array object id " + std::to_string(o.id) + " is not positive");
    if (kind > 5) return failAt(at, "unknown array kind " + std::to_string(kind));
    o.arrayKind = static_cast<ArrayKind>(kind);
    std::size_t rankAt = pos_;
    if (!readI32(o.rank, "an array rank")) return false;
    if (o.rank < 1 || o.rank > kMaxRank)
      return failAt(rankAt, "array rank " + std::to_string(o.rank) + " is outside 1 to " + std::to_string(kMaxRank));
    bool offsets = o.arrayKind == ArrayKind::SingleOffset || o.arrayKind == ArrayKind::JaggedOffset ||
                   o.arrayKind == ArrayKind::RectangularOffset;
    bool rectangular = o.arrayKind == ArrayKind::Rectangular || o.arrayKind == ArrayKind::RectangularOffset;
    if (!rectangular && o.rank != 1)
      return failAt(rankAt, "a single-dimensional or jagged array has rank " + std::to_string(o.rank));
    if (!need(std::size_t(o.rank) * (offsets ? 8 : 4), "the array extents")) return false;
    o.firstBound = static_cast<std::uint32_t>(doc_.bounds.size());
    std::uint64_t items = 1;
    for (std::int32_t i = 0; i < o.rank; ++i) {
      std::int32_t length = 0;
      if (!readCount(length, "an array length")) return false;
      items *= std::uint64_t(length);
      if (items > kMaxItems)
        return failAt(rankAt, "the array's extents make more than " + std::to_string(kMaxItems) + " items");
      doc_.bounds.push_back(length);
    }
    for (std::int32_t i = 0; i < o.rank; ++i) {
      std::int32_t lower = 0;
      if (offsets && !readI32(lower, "an array lower bound")) return false;
      std::int32_t length = doc_.bounds[o.firstBound + std::uint32_t(i)];
      if (length > 0 && std::int64_t(lower) + length - 1 > std::numeric_limits<std::int32_t>::max())
        return failAt(rankAt, "an array's lower bound and length run past the largest index");
      doc_.bounds.push_back(lower);
    }
    o.itemCount = items;
    if (!readBinaryType(o.itemType.binaryType) || !readTypeInfo(o.itemType)) return false;
    return readItems(at, o, id);
  }

  bool readSingleArray(std::size_t at, RecordType rt, std::int32_t& id) {
    Object o;
    o.kind = Object::Kind::Array;
    o.arrayKind = ArrayKind::Single;
    o.rank = 1;
    std::int32_t length = 0;
    if (!readI32(o.id, "an array record") || !readCount(length, "an array length")) return false;
    if (o.id <= 0) return failAt(at, "array object id " + std::to_string(o.id) + " is not positive");
    if (rt == RecordType::ArraySinglePrimitive) {
      o.itemType.binaryType = BinaryType::Primitive;
      if (!readPrimitiveCode(o.itemType.primitive, "the item type of a primitive array", false)) return false;
    } else {
      o.itemType.binaryType = rt == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    }
    o.firstBound = static_cast<std::uint32_t>(doc_.bounds.size());
    doc_.bounds.push_back(length);
    doc_.bounds.push_back(0);
    o.itemCount = std::uint64_t(length);
    return readItems(at, o, id);
  }

  bool readItems(std::size_t at, Object& o, std::int32_t& id) {
    (void)at;
    id = o.id;
    std::uint32_t objectIndex = addObject(o);
    if (o.itemType.binaryType == BinaryType::Primitive) {
      int size = primitiveSize(o.itemType.primitive);
      if (size > 0) {
        std::uint64_t bytes = o.itemCount * std::uint64_t(size);
        if (bytes > left())
          return fail("the stream is truncated: the array's " + std::to_string(o.itemCount) + " items need " +
                      std::to_string(bytes) + " bytes, " + std::to_string(left()) + " left");
        if (o.itemType.primitive == PrimitiveType::DateTime) {
          std::size_t end = pos_ + std::size_t(bytes);
          for (Value v; pos_ < end;)
            if (!readPrimitive(PrimitiveType::DateTime, v)) return false;
          pos_ = end - std::size_t(bytes);
        }
        doc_.objects[objectIndex].rawItems = in_.subspan(pos_, std::size_t(bytes));
        pos_ += std::size_t(bytes);
        return true;
      }
    }
    std::size_t start = scratch_.size();
    std::uint64_t done = 0;
    ValueContext ctx = o.itemType.binaryType == BinaryType::String ? ValueContext::StringItem : ValueContext::Item;
    while (done < o.itemCount) {
      Value v;
      if (o.itemType.binaryType == BinaryType::Primitive) {
        if (!readPrimitive(o.itemType.primitive, v)) return false;
        ++done;
      } else {
        std::size_t valueAt = pos_;
        if (!readValue(v, ctx)) return false;
        if (v.kind == Value::Kind::NullRun) {
          if (v.count > o.itemCount - done)
            return failAt(valueAt, "a run of " + std::to_string(v.count) + " nulls covers more than the " +
                                       std::to_string(o.itemCount - done) + " items left");
          done += v.count;
          if (v.count == 0) continue;
        } else {
          ++done;
        }
      }
      scratch_.push_back(v);
    }
    commitValues(start, doc_.objects[objectIndex].firstValue, doc_.objects[objectIndex].valueCount);
    return true;
  }

  // A value written as a record: a member of a class whose type is not a
  // primitive (or of a class without types), or an item of an array of
  // objects or strings. A library record may stand before it.
  bool readValue(Value& v, ValueContext ctx) {
    for (;;) {
      std::size_t at = pos_;
      std::uint8_t code = 0;
      if (!readU8(code, ctx == ValueContext::Member ? "a member value" : "an array item")) return false;
      auto rt = static_cast<RecordType>(code);
      if (rt == RecordType::BinaryLibrary) {
        if (!readLibrary()) return false;
        continue;
      }
      if (ctx == ValueContext::StringItem && rt != RecordType::BinaryObjectString &&
          rt != RecordType::MemberReference && rt != RecordType::ObjectNull && rt != RecordType::ObjectNullMultiple &&
          rt != RecordType::ObjectNullMultiple256)
        return failAt(at, "an item of a string array is a " + describeCode(code) + " record");
      switch (rt) {
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType t = PrimitiveType::None;
          return readPrimitiveCode(t, "a typed primitive", false) && readPrimitive(t, v);
        }
        case RecordType::MemberReference: {
          if (!readI32(v.id, "a reference")) return false;
          if (v.id <= 0) return failAt(at, "a reference to the non-positive id " + std::to_string(v.id));
          v.kind = Value::Kind::Reference;
          return true;
        }
        case RecordType::ObjectNull: v.kind = Value::Kind::Null; return true;
        case RecordType::ObjectNullMultiple256: {
          std::uint8_t n = 0;
          if (!readU8(n, "a null run")) return false;
          v.kind = Value::Kind::NullRun;
          v.count = n;
          return true;
        }
        case RecordType::ObjectNullMultiple: {
          std::int32_t n = 0;
          if (!readI32(n, "a null run")) return false;
          if (n <= 0) return failAt(at, "a run of " + std::to_string(n) + " nulls");
          v.kind = Value::Kind::NullRun;
          v.count = static_cast<std::uint32_t>(n);
          return true;
        }
        default: break;
      }
      if (isObjectRecord(code)) {
        v.kind = Value::Kind::Reference;
        return readObject(at, code, v.id);
      }
      if (rt == RecordType::SerializedStreamHeader) return failAt(at, "a second serialization header");
      if (rt == RecordType::MessageEnd) return failAt(at, "the end record stands where a value is expected");
      if (rt == RecordType::MethodCall || rt == RecordType::MethodReturn)
        return failAt(at, "a method record stands where a value is expected");
      return failAt(at, "unknown record type " + std::to_string(code));
    }
  }

  bool readStringWithCode(std::string_view& s, std::string_view what) {
    std::size_t at = pos_;
    std::uint8_t code = 0;
    if (!readU8(code, what)) return false;
    if (code != static_cast<std::uint8_t>(PrimitiveType::String))
      return failAt(at, std::string(what) + " is not marked as a string");
    return readString(s, what);
  }

  bool readValueWithCode(Value& v) {
    PrimitiveType t = PrimitiveType::None;
    if (!readPrimitiveCode(t, "a method value", true)) return false;
    if (t == PrimitiveType::Null) {
      v.kind = Value::Kind::Null;
      return true;
    }
    if (t == PrimitiveType::String) {
      v.kind = Value::Kind::String;
      v.primitive = t;
      return readString(v.text, "a method value");
    }
    return readPrimitive(t, v);
  }

  bool readMethod(std::size_t at, RecordType rt) {
    MethodMessage& m = doc_.method;
    m.type = rt;
    if (!readI32(m.flags, "a method record")) return false;
    const std::int32_t f = m.flags;
    if (f & ~kKnownFlags) return failAt(at, "a method record has unknown flags");
    bool exception = f & kExceptionInArray, signature = f & kSignatureInArray;
    if (popCount(f & kArgFlags) > 1 || popCount(f & kContextFlags) > 1 || popCount(f & kReturnFlags) > 1 ||
        ((f & kArgFlags) && exception) || ((f & kReturnFlags) && (exception || signature)) || (exception && signature))
      return failAt(at, "a method record has flags that exclude each other");
    if (rt == RecordType::MethodCall && ((f & kReturnFlags) || exception))
      return failAt(at, "a method call carries return flags");
    if (rt == RecordType::MethodReturn && (signature || (f & kGenericMethod)))
      return failAt(at, "a method return carries call flags");
    if (rt == RecordType::MethodCall) {
      if (!readStringWithCode(m.methodName, "a method name") || !readStringWithCode(m.typeName, "a type name"))
        return false;
    } else if (f & kReturnValueInline) {
      m.hasReturnValue = true;
      if (!readValueWithCode(m.returnValue)) return false;
    }
    if (f & kContextInline) {
      m.hasCallContext = true;
      if (!readStringWithCode(m.callContext, "a call context")) return false;
    }
    if (f & kArgsInline) {
      std::int32_t count = 0;
      if (!readCount(count, "the argument count")) return false;
      std::size_t start = scratch_.size();
      for (std::int32_t i = 0; i < count; ++i) {
        Value v;
        if (!readValueWithCode(v)) return false;
        scratch_.push_back(v);
      }
      commitValues(start, m.firstArg, m.argCount);
    }
    doc_.hasMethod = true;
    return true;
  }

  bool finish() {
    auto& index = doc_.index_;
    std::sort(index.begin(), index.end());
    for (std::size_t i = 1; i < index.size(); ++i)
      if (index[i].first == index[i - 1].first)
        return fail("object id " + std::to_string(index[i].first) + " is defined twice");
    for (const Value& v : doc_.values)
      if (v.kind == Value::Kind::Reference && !doc_.find(v.id))
        return fail("a reference to object " + std::to_string(v.id) + ", which the stream never defines");
    const Header& h = doc_.header;
    if (!doc_.hasMethod || h.rootId != 0) {
      if (!doc_.find(h.rootId))
        return failAt(1, "the root object " + std::to_string(h.rootId) + " is not in the stream");
    }
    return true;
  }
};

float Value::asSingle() const {
  auto u = static_cast<std::uint32_t>(bits);
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

double Value::asDouble() const {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

const Object* Document::find(std::int32_t id) const {
  auto it = std::lower_bound(index_.begin(), index_.end(), std::make_pair(id, std::uint32_t(0)));
  if (it == index_.end() || it->first != id) return nullptr;
  return &objects[it->second];
}

const Library* Document::library(std::int32_t id) const {
  for (const Library& lib : libraries)
    if (lib.id == id) return &lib;
  return nullptr;
}

void Document::clear() {
  header = {};
  objects.clear();
  classes.clear();
  members.clear();
  values.clear();
  bounds.clear();
  libraries.clear();
  hasMethod = false;
  method = {};
  endOffset = 0;
  index_.clear();
}

std::string DecodeError::describe() const { return "at byte " + std::to_string(offset) + ": " + message; }

bool decode(std::span<const std::uint8_t> bytes, Document& document, DecodeError& error) {
  document.clear();
  error = {};
  Parser parser(bytes, document, error);
  if (parser.run()) return true;
  document.clear();
  return false;
}

int primitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

std::string primitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    default: return "primitive type " + std::to_string(static_cast<int>(type));
  }
}

std::string_view binaryTypeName(BinaryType type) {
  switch (type) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  return "unknown";
}

std::string_view recordTypeName(std::uint8_t code) {
  switch (code) {
    case 0: return "SerializedStreamHeader";
    case 1: return "ClassWithId";
    case 2: return "SystemClassWithMembers";
    case 3: return "ClassWithMembers";
    case 4: return "SystemClassWithMembersAndTypes";
    case 5: return "ClassWithMembersAndTypes";
    case 6: return "BinaryObjectString";
    case 7: return "BinaryArray";
    case 8: return "MemberPrimitiveTyped";
    case 9: return "MemberReference";
    case 10: return "ObjectNull";
    case 11: return "MessageEnd";
    case 12: return "BinaryLibrary";
    case 13: return "ObjectNullMultiple256";
    case 14: return "ObjectNullMultiple";
    case 15: return "ArraySinglePrimitive";
    case 16: return "ArraySingleObject";
    case 17: return "ArraySingleString";
    case 21: return "MethodCall";
    case 22: return "MethodReturn";
    default: return {};
  }
}

}  // namespace nrbf
