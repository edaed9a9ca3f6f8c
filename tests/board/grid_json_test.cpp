/*
 * Checks the conversion of a BinaryGrid to ordered JSON and back. Writing is checked for member
 * order, array shape and number text. Reading is checked by feeding the written JSON back, mostly
 * through text, and comparing whole grids. The refusal cases start from a good JSON, change one
 * thing in it and look for a piece of the expected reason. Each test builds its own grids, so the
 * tests share no state and can run in any order.
 */
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "board/grid_json.h"
#include "sample_grids.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(GridJson, MembersInRecordOrderArraysIndexedXThenY) {
  BinaryGrid g = savedGridSample();
  Json j = gridToJson(g);
  // The order can be compared only because Json is ordered_json, which keeps insertion order;
  // plain nlohmann::json would hand the keys back sorted.
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"sizeX", "sizeY", "duration", "bestDuration", "finished", "level", "gridNumber",
                                      "laGrilleValeurs", "laGrilleRang", "laGrilleSuppositions", "laGrilleSolution"}));
  // The outer list holds the columns, so this is the entry at x = 2, y = 7.
  EXPECT_EQ(j["laGrilleRang"]["items"][2][7], 27);
  EXPECT_EQ(j["laGrilleValeurs"]["extents"], Json({10, 10}));
  EXPECT_EQ(j["laGrilleValeurs"]["items"].size(), 10u);
  EXPECT_EQ(j["bestDuration"].dump(), "0.1");  // the float 0.1, not 0.10000000149011612
}

TEST(GridJson, RoundTripsEveryFloatExactly) {
  // 1e-45f becomes the smallest subnormal float, and 16777216 is 2^24, past which floats no longer
  // hold every whole number. NaN and the infinities have no JSON number form, so they have to
  // travel as something else.
  for (float f : {0.1f, 1234.5f, 71999.5f, 1.0f / 3, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f, 16777216.0f, -0.0f, NAN,
                  INFINITY, -INFINITY}) {
    BinaryGrid g = savedGridSample();
    g.duration = f;
    BinaryGrid back;
    std::string error;
    // Going through dump and parse tests the digits written to the text, not just the value held
    // in memory.
    ASSERT_TRUE(gridFromJson(Json::parse(gridToJson(g).dump()), back, error)) << error;
    if (std::isnan(f)) {
      EXPECT_TRUE(std::isnan(back.duration));
      // NaN is unequal to itself, so both sides are set to 0 once NaN is confirmed; the comparison
      // below can then still cover the other members.
      back.duration = g.duration = 0;
    }
    // -0.0f == 0.0f holds, so the equality check alone would miss a lost sign.
    EXPECT_EQ(std::signbit(back.duration), std::signbit(g.duration)) << f;
    EXPECT_EQ(back, g) << f;
  }
}

TEST(GridJson, RefusesWhatIsNotARecord) {
  const struct {
    const char* name;
    std::function<void(Json&)> spoil;
    const char* reason;
  } cases[] = {
      {"missing", [](Json& j) { j.erase("level"); }, "member \"level\" is missing"},
      {"unknown", [](Json& j) { j["levle"] = 1; }, "unknown member \"levle\""},
      {"not an object", [](Json& j) { j = Json::array(); }, "not a JSON object"},
      {"fraction", [](Json& j) { j["sizeX"] = 9.5; }, "sizeX is not a whole number"},
      {"beyond 32 bits", [](Json& j) { j["level"] = 4294967296LL; }, "level is out of the 32-bit range"},
      {"text duration", [](Json& j) { j["duration"] = "soon"; }, "duration is the text \"soon\""},
      {"beyond float", [](Json& j) { j["bestDuration"] = 1e39; }, "out of the range of a 32-bit float"},
      {"finished as 1", [](Json& j) { j["finished"] = 1; }, "finished is not true or false"},
      {"ragged", [](Json& j) { j["laGrilleRang"]["items"][3].erase(0); },
       "laGrilleRang[3] is not a list of 10 entries"},
      {"a column too long", [](Json& j) { j["laGrilleRang"]["items"][3].push_back(1); },
       "laGrilleRang[3] is not a list of 10 entries"},
      {"byte 256", [](Json& j) { j["laGrilleSolution"]["items"][0][0] = 256; },
       "laGrilleSolution[0][0] is not a whole number 0 to 255"},
      {"negative", [](Json& j) { j["laGrilleValeurs"]["items"][1][2] = -1; },
       "laGrilleValeurs[1][2] is not a whole number"},
      {"marks 65536", [](Json& j) { j["laGrilleSuppositions"]["items"][9][9] = 65536; }, "0 to 65535"},
      {"not lists", [](Json& j) { j["laGrilleRang"] = 5; }, "laGrilleRang is not an array"},
      {"items short of the extents",
       [](Json& j) {
         // The ten columns agree with the first extent, so the refusal comes from the length of
         // column 0.
         j["laGrilleRang"]["extents"] = {10, 2147483647};
       },
       "laGrilleRang[0] is not a list of 2147483647 entries"},
      {"more columns than the extent",
       [](Json& j) {
         j["laGrilleRang"]["extents"] = {9, 10};
       },
       "laGrilleRang.items is not a list of 9 columns"},
      {"items of an empty array",
       [](Json& j) {
         // A zero extent means no items at all, so the expected column count is 0 and not
         // 2147483647.
         j["laGrilleRang"]["extents"] = {2147483647, 0};
       },
       "laGrilleRang.items is not a list of 0 columns"},
      {"negative extent",
       [](Json& j) {
         j["laGrilleRang"]["extents"] = {-1, 10};
       },
       "laGrilleRang.extents[0] is not a whole number 0 to 2147483647"},
      {"extent past 32 bits",
       [](Json& j) {
         j["laGrilleRang"]["extents"] = {10, 2147483648LL};
       },
       "laGrilleRang.extents[1] is not a whole number 0 to 2147483647"},
      {"three extents",
       [](Json& j) {
         j["laGrilleRang"]["extents"] = {10, 10, 1};
       },
       "not a list of two extents"},
      {"no items", [](Json& j) { j["laGrilleRang"].erase("items"); }, "needs both \"extents\" and \"items\""},
      {"unknown in an array", [](Json& j) { j["laGrilleRang"]["rank"] = 2; }, "unknown member \"rank\""},
      {"earlier form, ragged past its first column",
       [](Json& j) {
         // With no extents, the first column sets the height: 100000 entries there make the empty
         // second column ragged.
         j["laGrilleRang"] = Json::array({Json::array(), Json::array()});
         j["laGrilleRang"][0] = Json(std::vector<int>(100000, 1));
       },
       "laGrilleRang[1] is not a list of 100000 entries"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh JSON for each case keeps one spoiled member from leaking into the next.
    Json j = gridToJson(savedGridSample());
    c.spoil(j);
    BinaryGrid g;
    std::string error;
    EXPECT_FALSE(gridFromJson(j, g, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Each array keeps its extents, even where it holds no item, and the text is
// as large as the items, not as the extents.
TEST(GridJson, ArraysKeepTheirExtentsAndTheTextStaysAsLargeAsTheItems) {
  // Every pair but 3 by 2 holds no item, so work or text that grew with the larger extent would
  // show up here.
  const std::pair<std::int32_t, std::int32_t> extents[] = {{0, 5},          {5, 0},      {3, 2},
                                                           {0, 2147483647}, {100000, 0}, {2147483647, 0}};
  for (const auto& [x, y] : extents) {
    SCOPED_TRACE(std::to_string(x) + " x " + std::to_string(y));
    BinaryGrid g;
    g.laGrilleValeurs.resize(x, y);
    // The extents are swapped, so each pair is tried both ways: 0 by 5 here comes with 5 by 0
    // above.
    g.laGrilleSuppositions.resize(y, x);
    BinaryGrid back;
    std::string error;
    const std::string text = gridToJson(g).dump();
    // Even 100000 empty columns written as [] would take 200000 characters, far over this limit.
    ASSERT_LT(text.size(), 1000u);
    ASSERT_TRUE(gridFromJson(Json::parse(text), back, error)) << error;
    ASSERT_EQ(back, g);
  }
}

// JSON written before the extents were, with bare lists of columns, still reads.
TEST(GridJson, ReadsTheEarlierFormOfBareListsOfColumns) {
  Json j = gridToJson(savedGridSample());
  // Replacing each object with its own items drops the extents. The explicit Json makes a copy
  // first, because the items live inside the value being overwritten.
  for (const char* name : {"laGrilleValeurs", "laGrilleRang", "laGrilleSuppositions", "laGrilleSolution"})
    j[name] = Json(j[name]["items"]);
  // Three empty columns read as 3 by 0: the width is the number of columns and the height is the
  // length of the first.
  j["laGrilleSolution"] = Json::array({Json::array(), Json::array(), Json::array()});
  BinaryGrid expected = savedGridSample(), back;
  expected.laGrilleSolution.resize(3, 0);
  std::string error;
  ASSERT_TRUE(gridFromJson(j, back, error)) << error;
  EXPECT_EQ(back, expected);
}

TEST(GridJson, TextReadsBackAsTheSameJson) {
  for (const BinaryGrid& g : {savedGridSample(), BinaryGrid{}}) {
    const std::string text = gridToJsonText(g);
    EXPECT_EQ(Json::parse(text), gridToJson(g)) << text;
    // The JSON comparison ignores spacing, so the layout, with the extents on the same line as the
    // name, is checked on the text itself.
    EXPECT_NE(text.find("\"laGrilleRang\": {\"extents\": "), std::string::npos) << text;
  }
}

}  // namespace
