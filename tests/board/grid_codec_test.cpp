/*
 * Checks encodeBinaryGrid and decodeBinaryGrid down to the byte. The writer's output is compared
 * with streams assembled record by record, and its grids must survive a round trip. The reader
 * runs through two tables: streams arranged in unusual but valid ways, each with the grid it must
 * yield, and malformed ones, each with part of its error message. Most cases start from a default
 * GridStreamParts and replace only the piece under test. Object ids hold a stream together: the
 * grid is normally 1, its library 2 and its arrays 3 to 6, and an array member finds its array by
 * id, not by position.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "board/grid_codec.h"
#include "grid_stream_parts.h"

namespace {

BinaryGrid decodeOrFail(const std::vector<std::uint8_t>& bytes) {
  BinaryGrid g;
  std::string error;
  // A fatal assertion cannot be used in a function that returns a value, so after a failure the
  // caller goes on with whatever the grid holds.
  EXPECT_TRUE(decodeBinaryGrid(bytes, g, error)) << error;
  return g;
}

// Where the items of the array record with this id start.
std::size_t itemsOf(const std::vector<std::uint8_t>& bytes, std::int32_t id, std::uint8_t itemCode) {
  // These 20 bytes are the head of a rectangular array record: record type, id, array kind, rank,
  // two extents, then the item type. Both extents are fixed at 10, so an array of another size is
  // not found.
  auto head = StreamBuilder().u8(7).i32(id).u8(2).i32(2).i32(10).i32(10).u8(0).u8(itemCode).bytes;
  auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
  // Zero can stand for "not found" because a real result lies after the 20-byte head.
  if (at == bytes.end()) return 0;
  return std::size_t(at - bytes.begin()) + head.size();
}

TEST(GridStreamWriter, EmitsTheRecordLayoutExactly) {
  // The same records put together one by one from the layout.
  BinaryGrid g = savedGridSample();
  StreamBuilder b;
  // The library record comes first because the class record refers to its id 2.
  b.header(1).library(2, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  classRecord(b, 5, 1, "BinaryGrid", gridMembers(g), 2);
  gridArrays(b, g);
  b.end();
  EXPECT_EQ(encodeBinaryGrid(g), b.bytes);
  // The fixed size guards against writer and builder changing together. The items take 500 of
  // these bytes: three arrays of 100 bytes and one of 200.
  EXPECT_EQ(b.bytes.size(), 950u);  // a saved grid: about a kilobyte
}

TEST(GridStreamWriter, SavedGridAndGridFileRoundTripByteForByte) {
  for (const BinaryGrid& g : {savedGridSample(), gridFileSample()}) {
    std::vector<std::uint8_t> bytes = encodeBinaryGrid(g);
    BinaryGrid back = decodeOrFail(bytes);
    EXPECT_EQ(back, g);
    // Comparing the bytes as well catches a difference that equality of the two records would not
    // show.
    EXPECT_EQ(encodeBinaryGrid(back), bytes);
  }
}

TEST(GridStreamWriter, ElementXYIsItemXTimesExtentYPlusY) {
  BinaryGrid g;
  g.init(10, 10);
  // The grid is 9 x 9 inside 10 x 10 arrays, so the row length matters: the item belongs at 2 * 10
  // + 7 = 27, whereas counting by sizeY would put it at 25, and swapping the indices at 72.
  g.sizeX = g.sizeY = 9;
  g.laGrilleValeurs.at(2, 7) = 42;
  std::vector<std::uint8_t> bytes = encodeBinaryGrid(g);
  std::size_t items = itemsOf(bytes, 3, 2);
  ASSERT_NE(items, 0u);
  EXPECT_EQ(bytes[items + 27], 42);
  // The other 99 items must be zero, so the digit was written once and nowhere else.
  EXPECT_EQ(std::count(bytes.begin() + std::ptrdiff_t(items), bytes.begin() + std::ptrdiff_t(items) + 100, 0), 99);
  EXPECT_EQ(decodeOrFail(bytes).laGrilleValeurs.at(2, 7), 42);
}

TEST(GridStreamWriter, PencilMarksAreTheOnlySixteenBitArray) {
  BinaryGrid g;
  g.init(10, 10);
  g.sizeX = g.sizeY = 9;
  g.laGrilleSuppositions.at(0, 1) = 0x1FF;
  std::vector<std::uint8_t> bytes = encodeBinaryGrid(g);
  for (std::int32_t id : {3, 4, 6}) EXPECT_NE(itemsOf(bytes, id, 2), 0u) << id;
  std::size_t items = itemsOf(bytes, 5, 14);
  ASSERT_NE(items, 0u);
  // Element [0, 1] is item 1, which starts at byte 2 because items are two bytes wide. The low
  // byte comes first, so 0x1FF is stored as FF 01.
  EXPECT_EQ(bytes[items + 2], 0xFF);
  EXPECT_EQ(bytes[items + 3], 0x01);
  // 200 item bytes, then the next array record.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(items) + 200,
                                      bytes.begin() + std::ptrdiff_t(items) + 205),
            StreamBuilder().u8(7).i32(6).bytes);
}

// ---- Streams arranged as other writers may arrange them -------------------

MemberPlan typedObject(MemberPlan m) {
  std::uint8_t code = m.primitive;
  // The original writer is copied before it is replaced. The new one writes a typed-primitive
  // record head and the type code, then calls that copy for the raw value; calling m.value itself
  // would recurse without end.
  auto raw = m.value;
  m.binaryType = 2;
  m.value = [code, raw](StreamBuilder& b) {
    b.u8(8).u8(code);
    raw(b);
  };
  return m;
}

struct Accepted {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // The expected grid is kept per case because some arrangements yield something other than the
  // sample, such as a shared or a larger array.
  BinaryGrid expected;
};

std::vector<Accepted> acceptedStreams() {
  const BinaryGrid g = savedGridSample();
  std::vector<Accepted> cases;
  auto add = [&](const char* name, const GridStreamParts& p, const BinaryGrid& expected) {
    cases.push_back({name, p.build(), expected});
  };

  GridStreamParts canonical;
  add("canonical", canonical, g);

  {
    GridStreamParts p;
    // This case writes library 2 itself, between the arrays and the class, so the usual library
    // record is switched off. The arrays are dropped from their usual place for the same reason:
    // an id may be defined only once.
    p.withLibrary = false;
    p.before = [g](StreamBuilder& b) {
      gridArrays(b, g);
      b.library(2, "Some.Other.Game, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    };
    p.arrays = nullptr;
    add("arrays before the class, library just before it, any library name", p, g);
  }
  {
    GridStreamParts p;
    p.withLibrary = false;
    // Capturing this reference by value copies the grid itself, so the stored functions own their
    // data.
    const BinaryGrid& grid = g;
    p.before = [grid](StreamBuilder& b) {
      b.array2D(3, 10, 10, 2, itemBytes(grid.laGrilleValeurs));
      b.library(2, kGridLibraryName);
      b.array2D(4, 10, 10, 2, itemBytes(grid.laGrilleRang));
    };
    p.arrays = [grid](StreamBuilder& b) {
      b.array2D(6, 10, 10, 2, itemBytes(grid.laGrilleSolution));
      b.array2D(5, 10, 10, 14, itemBytes(grid.laGrilleSuppositions));
    };
    add("library between the arrays, arrays out of order", p, g);
  }
  {
    GridStreamParts p;
    // Each member plan carries its name together with its value, so reversing the list leaves the
    // references pointing at the right arrays.
    std::reverse(p.members.begin(), p.members.end());
    add("members in another order", p, g);
  }
  for (std::uint8_t type : {3, 4, 2}) {
    GridStreamParts p;
    p.classRecordType = type;
    // Of these three record types only 3 names a library. Types 3 and 2 also carry no member
    // types, so the reader has to learn the type from each value.
    p.withLibrary = type == 3;
    add(type == 3   ? "ClassWithMembers: no member types"
        : type == 4 ? "SystemClassWithMembersAndTypes"
                    : "SystemClassWithMembers",
        p, g);
  }
  {
    // Another grid first; the root reuses its class metadata.
    BinaryGrid other;
    // The other grid is object 1, with its arrays at 11 to 14, and serves only to supply the class
    // metadata. Making 20 the root must yield the second grid, not the first one in the stream.
    other.init(9, 9);
    other.sizeX = other.sizeY = 9;
    GridStreamParts p;
    p.root = 20;
    p.grid = other;
    p.members = gridMembers(other, 11);
    p.arrays = [other, g](StreamBuilder& b) {
      gridArrays(b, other, 11);
      // This short record holds only its own id, 20, and the id of the class whose metadata it
      // borrows, 1. It has no member names, so the values must follow in the order the first grid
      // declared them.
      b.u8(1).i32(20).i32(1);
      for (const MemberPlan& m : gridMembers(g, 3)) m.value(b);
      gridArrays(b, g, 3);
    };
    add("root reuses class metadata through ClassWithId", p, g);
  }
  {
    GridStreamParts p;
    // The first seven members are the scalars; the other four are array references and stay as
    // they are.
    for (int i = 0; i < 7; ++i) p.members[std::size_t(i)] = typedObject(p.members[std::size_t(i)]);
    add("scalars typed Object, written as typed primitives", p, g);
  }
  {
    GridStreamParts p;
    MemberPlan& sizeX = p.member("sizeX");
    sizeX.binaryType = 3;
    sizeX.className = "System.Int32";
    // Object 30 is defined only after the arrays, so the reader has to resolve a forward
    // reference. The boxed 9 must equal the sample's sizeX for the grids to match.
    sizeX.value = [](StreamBuilder& b) { b.ref(30); };
    p.extra = [](StreamBuilder& b) {
      classRecord(b, 4, 30, "System.Int32", {{"m_value", 0, 8, "", [](StreamBuilder& s) { s.i32(9); }}});
    };
    add("scalar boxed in its system class elsewhere", p, g);
  }
  {
    GridStreamParts p;
    MemberPlan& level = p.member("level");
    level.binaryType = 2;
    level.value = [](StreamBuilder& b) {
      b.library(7, "mscorlib");
      classRecord(b, 4, 31, "System.Int32", {{"m_value", 0, 8, "", [](StreamBuilder& s) { s.i32(3); }}});
    };
    add("scalar boxed inline after a library record", p, g);
  }
  {
    GridStreamParts p;
    p.arrays = [g](StreamBuilder& b) {
      // Array kind 5 adds a lower bound for each dimension. With both at zero the items have the
      // same indices as in a plain rectangular array; bounds of [1, 1] are refused further down.
      b.array2D(3, 10, 10, 2, itemBytes(g.laGrilleValeurs), 5, {0, 0});
      b.array2D(4, 10, 10, 2, itemBytes(g.laGrilleRang), 5, {0, 0});
      b.array2D(5, 10, 10, 14, itemBytes(g.laGrilleSuppositions), 5, {0, 0});
      b.array2D(6, 10, 10, 2, itemBytes(g.laGrilleSolution), 5, {0, 0});
    };
    add("RectangularOffset arrays with zero lower bounds", p, g);
  }
  {
    GridStreamParts p;
    p.extra = [](StreamBuilder& b) {
      b.u8(6).i32(40).str("unrelated");
      b.u8(15).i32(41).i32(2).u8(8).i32(5).i32(6);
      b.library(9, "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
      classRecord(b, 5, 42, "Other.Thing", {{"x", 1, 0, "", [](StreamBuilder& s) { s.ref(40); }}}, 9);
      // The array declares 300 elements but writes them as runs: 255 nulls, one reference, then 44
      // nulls, which makes 300. A reader that counted records instead of elements would lose its
      // place.
      b.u8(16).i32(43).i32(300).u8(13).u8(255).ref(42).u8(14).i32(44);
    };
    add("unrelated records before the end", p, g);
  }
  {
    GridStreamParts p;
    p.member("laGrilleValeurs").value = [](StreamBuilder& b) {
      b.library(8, "Elsewhere");
      b.ref(3);
    };
    add("a library record before a member reference", p, g);
  }
  {
    GridStreamParts p;
    p.member("laGrilleSolution").value = [](StreamBuilder& b) { b.ref(3); };
    p.arrays = [g](StreamBuilder& b) {
      b.array2D(3, 10, 10, 2, itemBytes(g.laGrilleValeurs));
      b.array2D(4, 10, 10, 2, itemBytes(g.laGrilleRang));
      b.array2D(5, 10, 10, 14, itemBytes(g.laGrilleSuppositions));
    };
    BinaryGrid shared = g;
    // Array 6 is left out of the stream, so the solution must come back with the digits of array
    // 3.
    shared.laGrilleSolution = g.laGrilleValeurs;
    add("two members share one array", p, shared);
  }
  {
    BinaryGrid big = g;
    big.laGrilleRang.resize(12, 11);
    // This is the last element of the 12 x 11 array, item 11 * 11 + 10 = 131. Expecting it back
    // shows that the array is kept whole, not cut to 9 x 9.
    big.laGrilleRang.at(11, 10) = 7;
    big.laGrilleRang.at(2, 7) = 27;
    GridStreamParts p;
    p.arrays = [big](StreamBuilder& b) { gridArrays(b, big); };
    add("an array larger than the grid", p, big);
  }
  return cases;
}

TEST(GridStreamReader, AcceptsEveryArrangementTheFormatAllows) {
  for (const Accepted& c : acceptedStreams()) {
    SCOPED_TRACE(c.name);
    BinaryGrid g;
    std::string error;
    ASSERT_TRUE(decodeBinaryGrid(c.bytes, g, error)) << error;
    EXPECT_EQ(g, c.expected);
  }
}

// ---- Streams that are not grids -------------------------------------------

struct Rejected {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // Only a part of the message, which must occur somewhere in the reported error.
  const char* reason;
};

std::vector<std::uint8_t> withoutLast(std::vector<std::uint8_t> v, std::size_t n) {
  // The count must not exceed the size, or the unsigned subtraction wraps round to a huge length.
  v.resize(v.size() - n);
  return v;
}

std::vector<Rejected> rejectedStreams() {
  const BinaryGrid g = savedGridSample();
  const std::vector<std::uint8_t> good = GridStreamParts().build();
  std::vector<Rejected> cases;
  auto add = [&](const char* name, std::vector<std::uint8_t> bytes, const char* reason) {
    cases.push_back({name, std::move(bytes), reason});
  };
  // Applies one edit to an otherwise valid stream and builds it at once, so the edits may capture
  // locals by reference.
  auto parts = [&](const char* name, const std::function<void(GridStreamParts&)>& edit, const char* reason) {
    GridStreamParts p;
    edit(p);
    add(name, p.build(), reason);
  };
  // The given function writes in the place of array 4, so faults put there are reported for
  // laGrilleRang. The other three arrays stay valid.
  auto arraysWith = [g](std::function<void(StreamBuilder&)> third) {
    return [g, third](StreamBuilder& b) {
      b.array2D(3, 10, 10, 2, itemBytes(g.laGrilleValeurs));
      third(b);
      b.array2D(5, 10, 10, 14, itemBytes(g.laGrilleSuppositions));
      b.array2D(6, 10, 10, 2, itemBytes(g.laGrilleSolution));
    };
  };
  const std::vector<std::uint8_t> hundred(100, 1);

  add("empty", {}, "the stream is empty");
  {
    auto v = good;
    v[0] = 5;
    add("no header", v, "does not start with a serialization header");
  }
  {
    auto v = good;
    // The header is a type byte followed by four 32-bit numbers: root id, header id, major and
    // minor version. Byte 13 is therefore the low byte of the minor version.
    v[13] = 2;
    add("format version 1.2", v, "format version 1.2 is not 1.0");
  }
  add("missing end record", withoutLast(good, 1), "the stream ends without its end record");
  // The end record is the last byte, so this cut also takes 49 of the 100 items of the last array.
  add("truncated in an array", withoutLast(good, 50), "the stream is truncated");
  {
    auto v = good;
    v.push_back(0);
    add("bytes after the end record", v, "1 bytes follow the end record");
  }
  parts(
      "another class", [](GridStreamParts& p) { p.className = "BinaryGrid2"; },
      "the root object is an object of class 'BinaryGrid2', not a BinaryGrid");
  parts(
      "root is a string",
      [](GridStreamParts& p) {
        p.root = 40;
        p.extra = [](StreamBuilder& b) { b.u8(6).i32(40).str("BinaryGrid"); };
      },
      "the root object is a string");
  parts(
      "root not in the stream", [](GridStreamParts& p) { p.root = 9; }, "the root object 9 is not in the stream");
  // A length is stored seven bits to a byte, low bits first. Four bytes of FF give 28 one-bits and
  // 07 adds three, which makes 2147483647. The next case ends in 7F instead and so overflows 31
  // bits.
  add("lying string length",
      StreamBuilder().header().u8(12).i32(2).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07).str("x").bytes,
      "(2147483647 bytes) runs past the end of the stream");
  add("length prefix over 31 bits",
      StreamBuilder().header().u8(12).i32(2).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F).bytes,
      "is not a valid 7-bit length");
  add("lying member count",
      StreamBuilder().header().library(2, "L").u8(5).i32(1).str("BinaryGrid").i32(0x7FFFFFFF).str("sizeX").bytes,
      "the member count (2147483647) is more than");
  parts(
      "lying array extents",
      [&](GridStreamParts& p) {
        // The product, 1600000000, still fits a signed 32-bit count, so this has to be refused for
        // the bytes it lacks. The extents of the next case multiply to far more than 32 bits can
        // hold.
        p.arrays = arraysWith([](StreamBuilder& b) { b.array2D(4, 40000, 40000, 2, {1, 2, 3}); });
      },
      "the array's 1600000000 items need");
  parts(
      "extents beyond any array",
      [&](GridStreamParts& p) {
        p.arrays = arraysWith([](StreamBuilder& b) { b.array2D(4, 0x7FFFFFFF, 0x7FFFFFFF, 2, {}); });
      },
      "make more than 2147483647 items");
  parts(
      "negative extent",
      [&](GridStreamParts& p) { p.arrays = arraysWith([](StreamBuilder& b) { b.array2D(4, -1, 10, 2, {}); }); },
      "an array length is negative");
  parts(
      "dangling reference",
      [](GridStreamParts& p) { p.member("laGrilleRang").value = [](StreamBuilder& b) { b.ref(77); }; },
      "a reference to object 77, which the stream never defines");
  parts(
      "array member refers back to the grid",
      [](GridStreamParts& p) { p.member("laGrilleRang").value = [](StreamBuilder& b) { b.ref(1); }; },
      "member 'laGrilleRang' refers back to the grid itself");
  parts(
      "scalar member refers back to the grid",
      [](GridStreamParts& p) {
        MemberPlan& m = p.member("level");
        // Declaring the member as Object lets a reference stand where a number is expected, so the
        // stream is well formed until the reader follows it.
        m.binaryType = 2;
        m.value = [](StreamBuilder& b) { b.ref(1); };
      },
      "member 'level' refers back to the grid itself");
  parts(
      "digits as Int32 items",
      [&](GridStreamParts& p) {
        p.arrays = [g](StreamBuilder& b) {
          // One hundred items of four bytes fill the array exactly, leaving the item type as the
          // only fault.
          b.array2D(3, 10, 10, 8, std::vector<std::uint8_t>(400, 0));
          b.array2D(4, 10, 10, 2, itemBytes(g.laGrilleRang));
          b.array2D(5, 10, 10, 14, itemBytes(g.laGrilleSuppositions));
          b.array2D(6, 10, 10, 2, itemBytes(g.laGrilleSolution));
        };
      },
      "member 'laGrilleValeurs' holds Int32 items, not Byte");
  parts(
      "pencil marks as Byte items",
      [&](GridStreamParts& p) {
        p.arrays = [g](StreamBuilder& b) {
          gridArrays(b, g);  // ids 3 to 6, then a byte array under id 5 instead
        };
        // The member points at array 50, while the regular array 5 stays in the stream with
        // nothing referring to it.
        p.member("laGrilleSuppositions").value = [](StreamBuilder& b) { b.ref(50); };
        p.extra = [](StreamBuilder& b) { b.array2D(50, 10, 10, 2, std::vector<std::uint8_t>(100, 0)); };
      },
      "member 'laGrilleSuppositions' holds Byte items, not UInt16");
  parts(
      "sizeX as Int16",
      [](GridStreamParts& p) {
        MemberPlan& m = p.member("sizeX");
        m.primitive = 7;
        // The two bytes still spell 9, so it is the declared type that is refused, not the value.
        m.value = [](StreamBuilder& b) { b.u8(9).u8(0); };
      },
      "member 'sizeX' is Int16, not Int32");
  parts(
      "unknown library", [](GridStreamParts& p) { p.classLibrary = 7; },
      "library id 7 is used before any library record defines it");
  add("ClassWithId without metadata", StreamBuilder().header().u8(1).i32(1).i32(50).bytes,
      "refers to class metadata 50, which no earlier class record carries");
  parts(
      "object id defined twice",
      [&](GridStreamParts& p) {
        // Array 3 has already been written by arraysWith, so this second one collides with it.
        p.arrays = arraysWith([g](StreamBuilder& b) { b.array2D(3, 10, 10, 2, itemBytes(g.laGrilleRang)); });
      },
      "object id 3 is defined twice");
  parts(
      "array smaller than the grid",
      [&](GridStreamParts& p) {
        p.arrays = arraysWith([](StreamBuilder& b) { b.array2D(4, 8, 9, 2, std::vector<std::uint8_t>(72, 0)); });
      },
      "member 'laGrilleRang' is 8 x 9, smaller than the grid's 9 x 9");
  parts(
      "arrays that start at [1, 1]",
      [&](GridStreamParts& p) {
        p.arrays = arraysWith([&](StreamBuilder& b) { b.array2D(4, 10, 10, 2, hundred, 5, {1, 1}); });
      },
      "member 'laGrilleRang' starts at index [1, 1]");
  parts(
      "three dimensions",
      [&](GridStreamParts& p) {
        p.arrays = arraysWith([&](StreamBuilder& b) {
          // Ten by ten by one is still 100 items, so the record reads cleanly and only its three
          // dimensions are wrong.
          b.u8(7).i32(4).u8(2).i32(3).i32(10).i32(10).i32(1).u8(0).u8(2).raw(hundred);
        });
      },
      "member 'laGrilleRang' is not a two-dimensional rectangular array");
  parts(
      "one dimension",
      [&](GridStreamParts& p) {
        p.arrays = arraysWith([&](StreamBuilder& b) { b.u8(15).i32(4).i32(100).u8(2).raw(hundred); });
      },
      "member 'laGrilleRang' is not a two-dimensional rectangular array");
  parts(
      "null array", [](GridStreamParts& p) { p.member("laGrilleSolution").value = [](StreamBuilder& b) { b.u8(10); }; },
      "member 'laGrilleSolution' is null");
  parts(
      "missing member", [](GridStreamParts& p) { p.members.erase(p.members.begin() + 6); },
      "BinaryGrid has no member 'gridNumber'");
  // The renaming also leaves the stream without a gridNumber, yet the error must name the repeated
  // member.
  parts(
      "member twice", [](GridStreamParts& p) { p.member("gridNumber").name = "level"; },
      "BinaryGrid has member 'level' twice");
  parts(
      "unknown member", [](GridStreamParts& p) { p.member("gridNumber").name = "gridNumbr"; },
      "BinaryGrid has an unknown member 'gridNumbr'");
  parts(
      "negative size", [](GridStreamParts& p) { p.member("sizeY").value = [](StreamBuilder& b) { b.i32(-1); }; },
      "the grid's size 9 x -1 is negative");
  parts(
      "null run past the last member",
      [](GridStreamParts& p) {
        // A record type without member types lets a run of nulls stand in for members. The
        // solution is the last one, so a run of two goes one too far.
        p.classRecordType = 3;
        p.member("laGrilleSolution").value = [](StreamBuilder& b) { b.u8(13).u8(2); };
      },
      "a run of 2 nulls covers more than the 1 members left");
  parts(
      "negative null run",
      [](GridStreamParts& p) {
        p.classRecordType = 3;
        // This form of the run has a four-byte signed count and so can be negative; the one-byte
        // form above cannot.
        p.member("laGrilleSolution").value = [](StreamBuilder& b) { b.u8(14).i32(-1); };
      },
      "a run of -1 nulls");
  parts(
      "reference to id 0",
      [](GridStreamParts& p) { p.member("laGrilleSolution").value = [](StreamBuilder& b) { b.ref(0); }; },
      "a reference to the non-positive id 0");
  parts(
      "records nested too deep",
      [](GridStreamParts& p) {
        MemberPlan& m = p.member("level");
        m.binaryType = 2;
        m.value = [](StreamBuilder& b) {
          // Each record is a class with a single Object member whose value is the next record,
          // down to a null. A hundred levels pass the limit of 64, which keeps the input from
          // deciding how deep the reader goes.
          for (int i = 0; i < 100; ++i) b.u8(4).i32(100 + i).str("N").i32(1).str("m").u8(2);
          b.u8(10);
        };
      },
      "records are nested more than 64 deep");
  parts(
      "a second header", [](GridStreamParts& p) { p.extra = [](StreamBuilder& b) { b.header(); }; },
      "a second serialization header");
  parts(
      "unknown record type", [](GridStreamParts& p) { p.extra = [](StreamBuilder& b) { b.u8(0x42); }; },
      "unknown record type 66");
  parts(
      "a reference outside any object", [](GridStreamParts& p) { p.extra = [](StreamBuilder& b) { b.ref(3); }; },
      "a MemberReference record stands outside any class or array");
  parts(
      "a Char that is not UTF-8",
      [](GridStreamParts& p) { p.extra = [](StreamBuilder& b) { b.u8(15).i32(40).i32(1).u8(3).u8(0xFF); }; },
      "a Char is not one UTF-8 encoded UTF-16 unit");
  parts(
      "a DateTime of kind 3",
      [](GridStreamParts& p) {
        // The kind is held in the top two bits of the 64-bit value. The low half is written first,
        // so the high half 0xC0000000 sets both bits, which makes 3.
        p.extra = [](StreamBuilder& b) { b.u8(15).i32(40).i32(1).u8(13).i32(0).i32(std::int32_t(0xC0000000)); };
      },
      "a DateTime has the unknown kind 3");
  return cases;
}

TEST(GridStreamReader, RefusesMalformedStreamsWithTheirReason) {
  // The output starts as a different sample from the one in the streams, so even a partly stored
  // result would show in the last check.
  const BinaryGrid untouched = gridFileSample();
  for (const Rejected& c : rejectedStreams()) {
    SCOPED_TRACE(c.name);
    BinaryGrid g = untouched;
    std::string error;
    EXPECT_FALSE(decodeBinaryGrid(c.bytes, g, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(g, untouched);
  }
}

TEST(GridStreamReader, RefusesEveryTruncation) {
  const std::vector<std::uint8_t> good = encodeBinaryGrid(savedGridSample());
  // The lengths run from the empty stream to one byte short of the whole, where only the end
  // record is gone.
  for (std::size_t n = 0; n < good.size(); ++n) {
    BinaryGrid g;
    std::string error;
    ASSERT_FALSE(decodeBinaryGrid(std::span(good.data(), n), g, error)) << n;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
