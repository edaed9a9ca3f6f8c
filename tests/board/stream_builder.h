#pragma once
// Writes MS-NRBF streams record by record, so tests can arrange a grid's
// records in the other ways the format allows, or break them on purpose.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/binary_grid.h"

class StreamBuilder {
 public:
  std::vector<std::uint8_t> bytes;

  StreamBuilder& u8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  StreamBuilder& i32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(u >> (8 * i)));
    return *this;
  }
  StreamBuilder& f32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    return i32(static_cast<std::int32_t>(u));
  }
  StreamBuilder& str(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      u8(std::uint8_t(n | 0x80));
      n >>= 7;
    }
    u8(std::uint8_t(n));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  StreamBuilder& raw(const std::vector<std::uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }

  StreamBuilder& header(std::int32_t root = 1, std::int32_t major = 1, std::int32_t minor = 0) {
    return u8(0).i32(root).i32(-1).i32(major).i32(minor);
  }
  StreamBuilder& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
  StreamBuilder& ref(std::int32_t id) { return u8(9).i32(id); }
  StreamBuilder& end() { return u8(11); }

  // A BinaryArray of primitives: kind 2 (or 5 with lower bounds).
  StreamBuilder& array2D(std::int32_t id, std::int32_t ex, std::int32_t ey, std::uint8_t itemCode,
                         const std::vector<std::uint8_t>& items, std::uint8_t kind = 2,
                         std::vector<std::int32_t> lower = {}) {
    u8(7).i32(id).u8(kind).i32(2).i32(ex).i32(ey);
    for (std::int32_t b : lower) i32(b);
    return u8(0).u8(itemCode).raw(items);
  }
};

template <class T>
std::vector<std::uint8_t> itemBytes(const Array2D<T>& a) {
  std::vector<std::uint8_t> out;
  for (T v : a.data())
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  return out;
}

// One member of a class record as a test wants it written.
struct MemberPlan {
  std::string name;
  std::uint8_t binaryType = 0;                // 0 primitive, 2 object, 3 system class, …
  std::uint8_t primitive = 0;                 // its code, for primitives (written typed where the record has no types)
  std::string className;                      // system class name
  std::function<void(StreamBuilder&)> value;  // the bytes of the value (raw for primitives)
};

// ClassWithMembersAndTypes (5), ClassWithMembers (3),
// SystemClassWithMembersAndTypes (4) or SystemClassWithMembers (2).
inline void classRecord(StreamBuilder& b, std::uint8_t recordType, std::int32_t id, std::string_view name,
                        const std::vector<MemberPlan>& members, std::int32_t libraryId = 2) {
  const bool typed = recordType == 5 || recordType == 4;
  const bool system = recordType == 4 || recordType == 2;
  b.u8(recordType).i32(id).str(name).i32(std::int32_t(members.size()));
  for (const auto& m : members) b.str(m.name);
  if (typed) {
    for (const auto& m : members) b.u8(m.binaryType);
    for (const auto& m : members) {
      if (m.binaryType == 0 || m.binaryType == 7) b.u8(m.primitive);
      if (m.binaryType == 3) b.str(m.className);
    }
  }
  if (!system) b.i32(libraryId);
  for (const auto& m : members) {
    if (m.binaryType == 0 && m.primitive != 0 && !typed) b.u8(8).u8(m.primitive);
    m.value(b);
  }
}

// The eleven members of a grid as the game writes them, arrays referenced as
// firstArrayId … firstArrayId + 3.
inline std::vector<MemberPlan> gridMembers(const BinaryGrid& g, std::int32_t firstArrayId = 3) {
  auto i32 = [](std::int32_t v) { return [v](StreamBuilder& b) { b.i32(v); }; };
  auto f32 = [](float v) { return [v](StreamBuilder& b) { b.f32(v); }; };
  auto ref = [](std::int32_t id) { return [id](StreamBuilder& b) { b.ref(id); }; };
  bool finished = g.finished;
  return {
      {"sizeX", 0, 8, "", i32(g.sizeX)},
      {"sizeY", 0, 8, "", i32(g.sizeY)},
      {"duration", 0, 11, "", f32(g.duration)},
      {"bestDuration", 0, 11, "", f32(g.bestDuration)},
      {"finished", 0, 1, "", [finished](StreamBuilder& b) { b.u8(finished ? 1 : 0); }},
      {"level", 0, 8, "", i32(g.level)},
      {"gridNumber", 0, 8, "", i32(g.gridNumber)},
      {"laGrilleValeurs", 3, 0, "System.Byte[,]", ref(firstArrayId)},
      {"laGrilleRang", 3, 0, "System.Byte[,]", ref(firstArrayId + 1)},
      {"laGrilleSuppositions", 3, 0, "System.UInt16[,]", ref(firstArrayId + 2)},
      {"laGrilleSolution", 3, 0, "System.Byte[,]", ref(firstArrayId + 3)},
  };
}

inline void gridArrays(StreamBuilder& b, const BinaryGrid& g, std::int32_t firstArrayId = 3) {
  const auto& v = g.laGrilleValeurs;
  b.array2D(firstArrayId, v.extentX(), v.extentY(), 2, itemBytes(v));
  const auto& r = g.laGrilleRang;
  b.array2D(firstArrayId + 1, r.extentX(), r.extentY(), 2, itemBytes(r));
  const auto& s = g.laGrilleSuppositions;
  b.array2D(firstArrayId + 2, s.extentX(), s.extentY(), 14, itemBytes(s));
  const auto& o = g.laGrilleSolution;
  b.array2D(firstArrayId + 3, o.extentX(), o.extentY(), 2, itemBytes(o));
}
