// Colour themes: the file's tables, what each colour draws as, and the
// engine drawing through a theme (and without one, as the layouts say).

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "memory_files.h"
#include "platform/colour_theme.h"
#include "platform/log.h"

using platform::Color;
using platform::ColourTheme;
using platform::ColourUse;
using testing_support::EngineFixture;
using testing_support::RecordingRenderer;

namespace {

// The theme most of these tests share. #1E2433 has three answers, #202020 as a fill, #EEEEEE as a
// text and #909090 as a fill of Line, so a lookup in the wrong table shows in the result. Its
// letters are written in both cases and must read as one colour.
constexpr const char* kTheme = R"({
  "comment": "a small theme",
  "fills": {"#FFFFFF": "#101010", "#1e2433": "#202020", "#000000": "#080808"},
  "texts": {"#1E2433": "#EEEEEE", "#FF0000": "#FF7070"},
  "widgets": {"Line": {"fills": {"#1E2433": "#909090"}}, "Title": {"texts": {"#FFFFFF": "#FFFF00"}}},
  "asDrawn": {"fills": ["Ring"]}
})";

// Keeps the colour each frame clears to, besides the fills and texts.
class ClearRecorder : public RecordingRenderer {
 public:
  Color clear;
  void beginFrame(int width, int height, Color colour) override {
    // The base still gets the call, so whatever it does at the start of a frame goes on under this
    // class.
    RecordingRenderer::beginFrame(width, height, colour);
    clear = colour;
  }
};

// A refused text fails the test with the parser's reason. EXPECT does not stop the test, so an
// empty theme is returned rather than reading through an empty result.
ColourTheme parsed(const char* json) {
  std::string error;
  auto theme = ColourTheme::parse(json, error);
  EXPECT_TRUE(theme) << error;
  return theme ? *theme : ColourTheme{};
}

// A row of widgets: two images, an image with a label, mark-up, a ring.
constexpr const char* kScreen = R"({"name": "Root", "anchor": "stretch", "children": [
  {"name": "Card", "image": {}, "color": "#FFFFFF"},
  {"name": "Line", "image": {}, "color": "#1E2433CC"},
  {"name": "Box", "image": {}, "color": "#1E2433", "label": {"text": "Hi", "color": "#1E2433"}},
  {"name": "Title", "label": {"text": "A<color=red>B</color>", "color": "#FFFFFF"}},
  {"name": "Ring", "image": {}, "color": "#D6283A"}]})";

}  // namespace

TEST(ColourTheme, EachColourDrawsAsItsTableSaysWidgetsFirstAndKeepsItsOpacity) {
  const ColourTheme theme = parsed(kTheme);
  struct Case {
    ColourUse use;
    Color given;
    const char* widget;
    // Nothing here means the theme has no answer, which differs from an answer equal to the given
    // colour, as the two Ring cases show.
    std::optional<Color> drawn;
  };
  // Opacity takes no part in finding an entry and is carried over: white at 40 finds "#FFFFFF" and
  // comes back as 16, 16, 16 at 40.
  const Case cases[] = {
      {ColourUse::Fill, {255, 255, 255, 255}, "Card", Color{16, 16, 16, 255}},
      {ColourUse::Fill, {255, 255, 255, 40}, "Card", Color{16, 16, 16, 40}},
      {ColourUse::Fill, {0x1E, 0x24, 0x33, 255}, "Box", Color{32, 32, 32, 255}},
      {ColourUse::Fill, {0x1E, 0x24, 0x33, 0xCC}, "Line", Color{0x90, 0x90, 0x90, 0xCC}},
      // A widget's own table is for the colours it names; the rest are the theme's.
      {ColourUse::Fill, {255, 255, 255, 255}, "Line", Color{16, 16, 16, 255}},
      {ColourUse::Text, {0x1E, 0x24, 0x33, 255}, "Line", Color{0xEE, 0xEE, 0xEE, 255}},
      {ColourUse::Text, {255, 255, 255, 255}, "Title", Color{255, 255, 0, 255}},
      {ColourUse::Text, {255, 0, 0, 128}, "Title", Color{255, 0x70, 0x70, 128}},
      // Fills and texts are two tables.
      {ColourUse::Text, {255, 255, 255, 255}, "Card", std::nullopt},
      {ColourUse::Fill, {255, 0, 0, 255}, "Card", std::nullopt},
      {ColourUse::Fill, {1, 2, 3, 255}, "", std::nullopt},
      // A widget drawn as made keeps any colour of that use, not of the other.
      {ColourUse::Fill, {1, 2, 3, 200}, "Ring", Color{1, 2, 3, 200}},
      {ColourUse::Text, {1, 2, 3, 200}, "Ring", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Color> got = theme.lookup(c.use, c.given, c.widget);
    const std::string what = std::string(platform::colourUseName(c.use)) + " " +
                             platform::rgbText(platform::rgbOf(c.given)) + " on " + c.widget;
    // Past this check both sides hold a colour or neither does, so reading c.drawn inside the
    // branch below is valid.
    ASSERT_EQ(got.has_value(), c.drawn.has_value()) << what;
    if (got) {
      EXPECT_EQ(*got, *c.drawn) << what;
    }
  }
}

TEST(ColourTheme, AFileThatIsNoThemeIsRefusedNamingTheField) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Colours are "#" and six hex digits, so a theme cannot state an opacity: "#FFFFFF80" is refused
  // just as "#FFF" is. A bad key is reported under its table, a bad value under its table and key,
  // with the widget's name in front where there is one.
  const Case cases[] = {
      {"{", "not JSON"},
      {"[1]", "expected an object"},
      {R"({"fills": []})", "fills: expected an object"},
      {R"({"fills": {"#FFF": "#000000"}})", "fills: \"#FFF\" is no colour"},
      {R"({"fills": {"#FFFFFF80": "#000000"}})", "fills: \"#FFFFFF80\" is no colour"},
      {R"({"texts": {"#FFFFFF": "white"}})", "texts.\"#FFFFFF\": \"white\" is no colour"},
      {R"({"texts": {"#FFFFFF": 3}})", "texts.\"#FFFFFF\": 3 is no colour"},
      {R"({"fills": {"#GGGGGG": "#000000"}})", "is no colour"},
      {R"({"widgets": {"A": []}})", "widgets.\"A\": expected an object"},
      {R"({"widgets": {"A": {"fills": {"#FFFFFF": "#00"}}}})", "widgets.\"A\".fills.\"#FFFFFF\""},
      {R"({"asDrawn": {"fills": "Ring"}})", "asDrawn.fills: expected a list of widget names"},
      {R"({"asDrawn": {"fills": [1]}})", "asDrawn.fills: expected a list"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so that a message left by an earlier one cannot satisfy the
    // search below.
    std::string error;
    EXPECT_FALSE(ColourTheme::parse(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
  }
  // An unknown field is skipped and said; the rest reads.
  std::string error, warnings;
  // One unknown field sits at the top and one inside a widget. Both go to the warnings, apart from
  // the error, and neither costs the caller the theme.
  auto theme = ColourTheme::parse(R"({"fils": {}, "fills": {"#FFFFFF": "#000000"}, "widgets": {"A": {"tint": 1}}})",
                                  error, &warnings);
  ASSERT_TRUE(theme) << error;
  EXPECT_NE(warnings.find("unknown field \"fils\" ignored"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("widgets.\"A\": unknown field \"tint\" ignored"), std::string::npos) << warnings;
  // Shows that the fills written after the unknown field were still read.
  EXPECT_TRUE(theme->lookup(ColourUse::Fill, {255, 255, 255, 255}, "X"));
}

TEST(ColourTheme, TurningTheLightnessOverKeepsTheHueAndTheOpacity) {
  struct Case {
    Color given, drawn;
  };
  // Each result equals the given channels plus 255 less the sum of the largest and smallest. For
  // F4 F6 FA that is 255 - (250 + 244) = -239, which gives 5, 7, 11. Pure red has 255 + 0, a shift
  // of nothing, so it stays red.
  const Case cases[] = {
      {{255, 255, 255, 255}, {0, 0, 0, 255}},       {{0, 0, 0, 10}, {255, 255, 255, 10}},
      {{128, 128, 128, 255}, {127, 127, 127, 255}}, {{255, 0, 0, 255}, {255, 0, 0, 255}},
      {{0xF4, 0xF6, 0xFA, 255}, {5, 7, 11, 255}},   {{0x3B, 0x6F, 0xE0, 255}, {0x1F, 0x53, 0xC4, 255}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::lightnessTurnedOver(c.given), c.drawn) << platform::rgbText(platform::rgbOf(c.given));
}

// The caller gives a bare name and the loader makes the path from it, "night" being
// /assets/themes/night.json. Both kinds of failure give null, and the log tells them apart.
TEST(ColourTheme, TheFileIsReadFromTheAssetFolderAndAMissingOrBadOneIsNullAndSaid) {
  testing_support::MemoryFileSystem files;
  files.put("/assets/themes/night.json", kTheme);
  files.put("/assets/themes/broken.json", R"({"fills": {"#FFFFFF": "black"}})");
  platform::LogCapture log;
  EXPECT_TRUE(platform::loadColourTheme(files, "night"));
  EXPECT_FALSE(platform::loadColourTheme(files, "broken"));
  EXPECT_TRUE(
      log.contains("the colour theme /assets/themes/broken.json is refused: fills.\"#FFFFFF\": \"black\" is "
                   "no colour \"#RRGGBB\"; the shipped colours stay"))
      << log.text();
  // No file was put under this name, so this is the missing one, where "broken" was there but
  // refused.
  EXPECT_FALSE(platform::loadColourTheme(files, "dusk"));
  EXPECT_TRUE(log.contains("/assets/themes/dusk.json cannot be read")) << log.text();
}

TEST(ThemedDrawing, WithoutAThemeEveryColourIsDrawnAsGivenAndWithOneThroughItsTables) {
  EngineFixture f;
  f.show("S", kScreen);
  ClearRecorder plain, themed;
  f.engine.draw(plain);
  // The screen names no background, and without a theme it clears to opaque black.
  EXPECT_EQ(plain.clear, (Color{0, 0, 0, 255}));
  EXPECT_TRUE(f.engine.colourThemeMisses().empty());
  // Asking also resets the answer, so the first call uses up whatever showing and drawing left
  // behind. The true after setColourTheme can then come only from the theme.
  f.engine.pictureChanged();
  EXPECT_FALSE(f.engine.pictureChanged());

  f.engine.setColourTheme(std::make_shared<const ColourTheme>(parsed(kTheme)));
  EXPECT_TRUE(f.engine.pictureChanged()) << "a new theme is a new picture";
  f.engine.draw(themed);
  EXPECT_EQ(themed.clear, (Color{8, 8, 8, 255})) << "the screen's background is a fill";
  // A theme changes colours and not what is drawn. The sizes must agree before the two lists are
  // compared by index.
  ASSERT_EQ(plain.ops.size(), themed.ops.size());
  // In order: Card, Line, Box's image, Box's text, Title's two runs, Ring.
  const std::vector<std::pair<Color, Color>> expected = {
      {{255, 255, 255, 255}, {16, 16, 16, 255}},          {{0x1E, 0x24, 0x33, 0xCC}, {0x90, 0x90, 0x90, 0xCC}},
      {{0x1E, 0x24, 0x33, 255}, {32, 32, 32, 255}},       {{0x1E, 0x24, 0x33, 255}, {0xEE, 0xEE, 0xEE, 255}},
      {{255, 255, 255, 255}, {255, 255, 0, 255}},         {{255, 0, 0, 255}, {255, 0x70, 0x70, 255}},
      {{0xD6, 0x28, 0x3A, 255}, {0xD6, 0x28, 0x3A, 255}},
  };
  ASSERT_EQ(themed.ops.size(), expected.size());
  // The first of each pair is the colour without the theme, the second with it. Title's red run is
  // looked up as a text colour of its own: Title's table names only white, so the run falls to the
  // theme's texts and draws as #FF7070.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(plain.ops[i].color, expected[i].first) << i << " " << plain.ops[i].what;
    EXPECT_EQ(themed.ops[i].color, expected[i].second) << i << " " << themed.ops[i].what;
  }
  // Ring's colour is in no table, but being listed under asDrawn counts as an answer and so leaves
  // no miss.
  EXPECT_TRUE(f.engine.colourThemeMisses().empty());

  // Back to the shipped colours: the same calls as before the theme.
  f.engine.setColourTheme(nullptr);
  RecordingRenderer again;
  f.engine.draw(again);
  for (std::size_t i = 0; i < plain.ops.size(); ++i) EXPECT_EQ(again.ops[i].color, plain.ops[i].color) << i;
}

TEST(ThemedDrawing, AColourTheThemeLacksIsDrawnTurnedOverSaidOnceAndKept) {
  EngineFixture f;
  // The two widgets share a name and a colour and differ only in opacity, so their fills must
  // count as one miss.
  f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [
    {"name": "Odd", "image": {}, "color": "#102030", "label": {"text": "x", "color": "#102030"}},
    {"name": "Odd", "image": {}, "color": "#10203080"}]})");
  f.engine.setColourTheme(std::make_shared<const ColourTheme>(parsed(R"({"fills": {"#FFFFFF": "#101010"}})")));
  platform::LogCapture log;
  RecordingRenderer r;
  f.engine.draw(r);
  // The second draw asks for the same colours again, to show that nothing is listed or logged
  // twice. The recorder then holds three operations, those of the last frame alone.
  f.engine.draw(r);
  ASSERT_EQ(r.ops.size(), 3u);
  const Color turned = platform::lightnessTurnedOver({0x10, 0x20, 0x30, 255});
  EXPECT_EQ(r.ops[0].color, turned);
  // The turned colour keeps the 0x80 this widget was given.
  EXPECT_EQ(r.ops[2].color, (Color{turned.r, turned.g, turned.b, 0x80}));
  // The background of a screen that names none is black, which the theme lacks too.
  const auto& misses = f.engine.colourThemeMisses();
  // Each frame asks for four colours: the background, two fills and a text. Over two frames that
  // makes eight lookups but three misses, because use, colour and widget name together decide what
  // is new.
  ASSERT_EQ(misses.size(), 3u);
  EXPECT_EQ(misses[0].use, ColourUse::Fill);
  // The background belongs to no widget, so its miss has an empty name.
  EXPECT_EQ(misses[0].widget, "");
  EXPECT_EQ(misses[1].use, ColourUse::Fill);
  EXPECT_EQ(misses[1].rgb, 0x102030u);
  EXPECT_EQ(misses[1].widget, "Odd");
  EXPECT_EQ(misses[2].use, ColourUse::Text);
  // One line for each miss, not for each draw.
  EXPECT_EQ(log.lines(), 3) << log.text();
  EXPECT_TRUE(
      log.contains("the colour theme has no fill for #102030 (\"Odd\"); it is drawn with its lightness turned "
                   "over"))
      << log.text();
  EXPECT_TRUE(log.contains("no fill for #000000 (the screen's background)")) << log.text();
  // A new theme starts a new list.
  f.engine.setColourTheme(nullptr);
  // Taking the theme away empties the list too.
  EXPECT_TRUE(f.engine.colourThemeMisses().empty());
}
