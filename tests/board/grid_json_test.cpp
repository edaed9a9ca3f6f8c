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
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"sizeX", "sizeY", "duration", "bestDuration", "finished", "level", "gridNumber",
                                      "laGrilleValeurs", "laGrilleRang", "laGrilleSuppositions", "laGrilleSolution"}));
  EXPECT_EQ(j["laGrilleRang"][2][7], 27);
  EXPECT_EQ(j["laGrilleValeurs"].size(), 10u);
  EXPECT_EQ(j["bestDuration"].dump(), "0.1");  // the float 0.1, not 0.10000000149011612
}

TEST(GridJson, RoundTripsEveryFloatExactly) {
  for (float f : {0.1f, 1234.5f, 71999.5f, 1.0f / 3, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f, 16777216.0f, -0.0f, NAN,
                  INFINITY, -INFINITY}) {
    BinaryGrid g = savedGridSample();
    g.duration = f;
    BinaryGrid back;
    std::string error;
    ASSERT_TRUE(gridFromJson(Json::parse(gridToJson(g).dump()), back, error)) << error;
    if (std::isnan(f)) {
      EXPECT_TRUE(std::isnan(back.duration));
      back.duration = g.duration = 0;
    }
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
      {"ragged", [](Json& j) { j["laGrilleRang"][3].erase(0); }, "laGrilleRang[3] is not a list of 10 entries"},
      {"byte 256", [](Json& j) { j["laGrilleSolution"][0][0] = 256; },
       "laGrilleSolution[0][0] is not a whole number 0 to 255"},
      {"negative", [](Json& j) { j["laGrilleValeurs"][1][2] = -1; }, "laGrilleValeurs[1][2] is not a whole number"},
      {"marks 65536", [](Json& j) { j["laGrilleSuppositions"][9][9] = 65536; }, "0 to 65535"},
      {"not lists", [](Json& j) { j["laGrilleRang"] = 5; }, "laGrilleRang is not a list of lists"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json j = gridToJson(savedGridSample());
    c.spoil(j);
    BinaryGrid g;
    std::string error;
    EXPECT_FALSE(gridFromJson(j, g, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
