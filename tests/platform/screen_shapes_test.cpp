// Window shapes: how a window's proportions name its shape, what a layout's
// shapes make of a widget, rows and weights in stacks, and the screen laid
// out again when the window changes.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/log.h"
#include "platform/screen_shape.h"

using namespace testing_support;
using platform::Rect;
using platform::ScreenShape;
using platform::Vec2;

namespace {

// Counts the window's changes of size it hears of.
class ResizeCounter : public platform::Script {
 public:
  void onScreenResized() override { ++heard; }
  int heard = 0;
};

void showShorter(EngineFixture& f, const std::string& name, const std::string& rootJson) {
  f.files.putLayout(platform::LayoutLibrary::screenPath(name),
                    R"({"referenceResolution": [1080, 1920], "match": "shorter", "root": )" + rootJson + "}");
  f.layouts.clearCache();
  f.engine.loadScreen(name);
  f.engine.step(EngineFixture::kDt);
}

constexpr const char* kShapedScreen =
    R"({"name": "Root", "anchor": "stretch", "scripts": ["ResizeCounter"], "children": [
    {"name": "Board", "anchor": "top", "size": [1000, 1000], "pos": [0, -100],
     "label": {"text": "9", "size": 40, "align": "left"},
     "shapes": {"landscape": {"anchor": "left", "size": [900, 900], "pos": [40, 0], "label": {"size": 60}},
                "tablet": {"size": [800, 800]}}},
    {"name": "Plain", "anchor": "bottom", "size": [100, 100]}]})";

}  // namespace

TEST(Shapes, TheWindowsProportionsNameItsShape) {
  struct Case {
    int w, h;
    ScreenShape shape;
  };
  const Case cases[] = {
      {1080, 2340, ScreenShape::Tall},      {1080, 1929, ScreenShape::Tall},     {1080, 1928, ScreenShape::Phone},
      {1080, 1920, ScreenShape::Phone},     {720, 1280, ScreenShape::Phone},     {1080, 1800, ScreenShape::Tablet},
      {1536, 2048, ScreenShape::Tablet},    {1080, 1350, ScreenShape::Upright},  {1000, 1053, ScreenShape::Upright},
      {1000, 1052, ScreenShape::Square},    {1000, 1000, ScreenShape::Square},   {1249, 1000, ScreenShape::Square},
      {1250, 1000, ScreenShape::Landscape}, {1024, 768, ScreenShape::Landscape}, {1599, 1000, ScreenShape::Landscape},
      {1440, 900, ScreenShape::Wide},       {1920, 1080, ScreenShape::Wide},     {0, 1080, ScreenShape::Phone},
      {1080, -5, ScreenShape::Phone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::shapeName(platform::screenShapeOf(c.w, c.h)), platform::shapeName(c.shape))
        << c.w << "x" << c.h;
  for (ScreenShape s : platform::kScreenShapes) EXPECT_EQ(platform::shapeNamed(platform::shapeName(s)), s);
  EXPECT_EQ(platform::shapeNamed("portrait"), std::nullopt);
}

TEST(Shapes, TheShorterSideIsAlwaysAsManyUnitsAsTheReferencesWidth) {
  EngineFixture f;
  showShorter(f, "S", R"({"name": "Root", "anchor": "stretch"})");
  const struct {
    int w, h;
    Vec2 canvas;
  } cases[] = {{1080, 1920, {1080, 1920}}, {720, 1280, {1080, 1920}},  {1920, 1080, {1920, 1080}},
               {1000, 1000, {1080, 1080}}, {1536, 2048, {1080, 1440}}, {640, 480, {1440, 1080}}};
  for (const auto& c : cases) {
    f.engine.setScreenSize(c.w, c.h);
    EXPECT_FLOAT_EQ(f.engine.canvasSize().x, c.canvas.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(f.engine.canvasSize().y, c.canvas.y) << c.w << "x" << c.h;
  }
  // A size out of all reason is bounded before the arithmetic.
  f.engine.setScreenSize(1 << 30, -40);
  EXPECT_EQ(f.engine.screenWidth(), platform::Engine::kLargestScreenSide);
  EXPECT_EQ(f.engine.screenHeight(), 1);
}

TEST(Shapes, AWidgetTakesItsShapesPlacementAndChangesItWithTheWindow) {
  EngineFixture f;
  f.registry.add<ResizeCounter>("ResizeCounter");
  showShorter(f, "S", kShapedScreen);
  platform::Widget& board = *f.engine.find("Board");
  auto* counter = f.engine.find("Root")->script<ResizeCounter>();
  ASSERT_NE(counter, nullptr);
  f.engine.layout();
  // A phone has the widget's own fields.
  EXPECT_EQ(board.worldRect(), (Rect{40, 820, 1000, 1000}));
  EXPECT_FLOAT_EQ(board.label->fontSize, 40);
  // Landscape (4:3): its own anchor, size, position and label size.
  f.engine.setScreenSize(1440, 1080);
  EXPECT_EQ(f.engine.shape(), ScreenShape::Landscape);
  f.engine.layout();
  EXPECT_EQ(board.worldRect(), (Rect{40, 90, 900, 900}));
  EXPECT_FLOAT_EQ(board.label->fontSize, 60);
  EXPECT_EQ(board.label->hAlign, platform::HAlign::Left);  // what the shape does not name stays
  // A wide window takes the landscape placement, an upright one the tablet's.
  f.engine.setScreenSize(1920, 1080);
  EXPECT_EQ(f.engine.shape(), ScreenShape::Wide);
  f.engine.layout();
  EXPECT_EQ(board.worldRect(), (Rect{40, 90, 900, 900}));
  f.engine.setScreenSize(1080, 1300);
  EXPECT_EQ(f.engine.shape(), ScreenShape::Upright);
  f.engine.layout();
  EXPECT_EQ(board.worldRect(), (Rect{140, 1300 - 100 - 800, 800, 800}));
  // Back on a phone, the widget's own placement again.
  f.engine.setScreenSize(1080, 1920);
  f.engine.layout();
  EXPECT_EQ(board.worldRect(), (Rect{40, 820, 1000, 1000}));
  EXPECT_FLOAT_EQ(board.label->fontSize, 40);
  EXPECT_EQ(f.engine.find("Plain")->shapedPlacements(), nullptr);
  // Every change of size is heard once; the same size again is no change.
  EXPECT_EQ(counter->heard, 4);
  f.engine.setScreenSize(1080, 1920);
  EXPECT_EQ(counter->heard, 4);
}

TEST(Shapes, ATemplateMadeLaterIsPlacedForTheShapeInEffect) {
  EngineFixture f;
  f.files.putLayout("Prefabs/Card", R"({"root": {"name": "Card", "anchor": "center", "size": [500, 300],
      "shapes": {"landscape": {"size": [700, 200]}}}})");
  showShorter(f, "S", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "Slot", "template": "Prefabs/Card", "shapes": {"tablet": {"size": [400, 400]}}}]})");
  f.engine.setScreenSize(1440, 1080);
  platform::Widget* made = f.engine.instantiate("Prefabs/Card", *f.engine.screenRoot());
  ASSERT_NE(made, nullptr);
  f.engine.layout();
  EXPECT_EQ(made->size(), (Vec2{700, 200}));
  // The instance keeps the template's shapes and adds its own.
  platform::Widget& slot = *f.engine.find("Slot");
  EXPECT_EQ(slot.size(), (Vec2{700, 200}));
  f.engine.setScreenSize(1536, 2048);
  f.engine.layout();
  EXPECT_EQ(slot.size(), (Vec2{400, 400}));
  EXPECT_EQ(made->size(), (Vec2{500, 300}));
}

TEST(Shapes, ShapesThatCannotBeReadFailOrAreWarnedAbout) {
  struct Bad {
    const char* root;
    const char* error;
  };
  const Bad bad[] = {
      {R"({"name": "A", "shapes": []})", R"("A".shapes: expected an object of shapes)"},
      {R"({"name": "A", "shapes": {"portrait": {}}})", R"("A".shapes: no shape "portrait")"},
      {R"({"name": "A", "shapes": {"tall tall": {}}})", R"("A".shapes: shape "tall" given twice)"},
      {R"({"name": "A", "shapes": {"tall": {}, "wide tall": {}}})", R"(shape "tall" given twice)"},
      {R"({"name": "A", "shapes": {" ": {}}})", "a shape key names one shape or more"},
      {R"({"name": "A", "shapes": {"wide": 3}})", R"("A".shapes.wide: expected an object)"},
      {R"({"name": "A", "shapes": {"wide": {"size": [1]}}})", "expected [x, y]"},
      {R"({"name": "A", "shapes": {"wide": {"label": {"size": 40}}}})", "a shape only resizes a label the widget has"},
  };
  for (const auto& c : bad) {
    std::string error;
    EXPECT_EQ(platform::LayoutLibrary::parse("Screens/Test", std::string(R"({"root": )") + c.root + "}", error),
              nullptr)
        << c.root;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.root << "\n" << error;
  }
  std::string error;
  auto desc = platform::LayoutLibrary::parse("Screens/Test", R"({"match": "shorter", "root": {"name": "A",
      "label": {"text": "x"}, "shapes": {"wide": {"color": "red", "label": {"text": "y", "size": 50}}}}})",
                                             error);
  ASSERT_NE(desc, nullptr) << error;
  EXPECT_TRUE(desc->matchShorterSide);
  ASSERT_EQ(desc->warnings.size(), 2u);
  EXPECT_NE(desc->warnings[0].find(R"(field "color" cannot change with the shape)"), std::string::npos);
  EXPECT_NE(desc->warnings[1].find(R"(label: field "text" cannot change with the shape)"), std::string::npos);
  ASSERT_EQ(desc->root.shapes.size(), 1u);
  EXPECT_FLOAT_EQ(desc->root.shapes[0].desc->label->fontSize, 50);
  EXPECT_EQ(desc->root.shapes[0].desc->label->text, "x");
  EXPECT_EQ(platform::LayoutLibrary::parse("Screens/Test", R"({"match": "longer", "root": {"name": "A"}})", error),
            nullptr);
  EXPECT_NE(error.find(R"(a number, or "shorter")"), std::string::npos) << error;
}

TEST(Geometry, ARowLaysItsChildrenFromItsLeftAndWeightsShareTheRoomLeft) {
  EngineFixture f;
  // A row 1000 x 200 at the canvas's bottom left: x 0..1000, y 0..200.
  f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "Row", "anchor": "bottom-left", "size": [1000, 200], "stack": {"spacing": 10, "direction": "row"},
       "children": [
        {"name": "A", "anchorMin": [0, 0], "anchorMax": [0, 1], "size": [100, 0]},
        {"name": "B", "anchorMin": [0, 0], "anchorMax": [0, 1], "size": [0, 0], "weight": 1},
        {"name": "C", "anchorMin": [0, 0], "anchorMax": [0, 0.5], "size": [200, 0], "weight": 3}]}]})");
  f.engine.layout();
  // The room left: 1000 - 100 - 200 - 2 * 10 = 680, a quarter to B and three to C.
  EXPECT_EQ(f.engine.find("A")->worldRect(), (Rect{0, 0, 100, 200}));
  EXPECT_EQ(f.engine.find("B")->worldRect(), (Rect{110, 0, 170, 200}));
  EXPECT_EQ(f.engine.find("C")->worldRect(), (Rect{290, 0, 710, 100}));
  // A hidden child gives its room and its share to the others.
  f.engine.find("B")->setActive(false);
  f.engine.layout();
  EXPECT_EQ(f.engine.find("C")->worldRect(), (Rect{110, 0, 890, 100}));
  // Children too big for the row leave no room, and none is shared out.
  f.engine.find("A")->setSizeDelta({1200, 0});
  f.engine.layout();
  EXPECT_EQ(f.engine.find("C")->worldRect().w, 200);
}

TEST(Geometry, AChildThatStartsANewLineLaysItFromTheStartAndEachLineSharesItsOwnRoom) {
  EngineFixture f;
  // A row 900 x 200 at the canvas's bottom left, its lines at the top and
  // bottom halves by their children's anchors; a square window puts D on a
  // line of its own.
  showShorter(f, "S", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "Row", "anchor": "bottom-left", "size": [900, 200], "stack": {"spacing": 10, "direction": "row"},
       "children": [
        {"name": "A", "anchorMin": [0, 0.5], "anchorMax": [0, 1], "size": [0, 0], "weight": 1},
        {"name": "B", "anchorMin": [0, 0.5], "anchorMax": [0, 1], "size": [0, 0], "weight": 1},
        {"name": "C", "anchorMin": [0, 0], "anchorMax": [0, 0.5], "size": [300, 0], "newLine": true},
        {"name": "D", "anchorMin": [0, 0], "anchorMax": [0, 0.5], "size": [0, 0], "weight": 1,
         "shapes": {"square": {"newLine": true}}}]}]})");
  f.engine.layout();
  // The first line shares 900 - 10 between A and B; the second, C's 300 and
  // the room it leaves to D.
  EXPECT_EQ(f.engine.find("A")->worldRect(), (Rect{0, 100, 445, 100}));
  EXPECT_EQ(f.engine.find("B")->worldRect(), (Rect{455, 100, 445, 100}));
  EXPECT_EQ(f.engine.find("C")->worldRect(), (Rect{0, 0, 300, 100}));
  EXPECT_EQ(f.engine.find("D")->worldRect(), (Rect{310, 0, 590, 100}));
  // A hidden child gives its room to its own line only.
  f.engine.find("B")->setActive(false);
  f.engine.layout();
  EXPECT_EQ(f.engine.find("A")->worldRect(), (Rect{0, 100, 900, 100}));
  EXPECT_EQ(f.engine.find("D")->worldRect(), (Rect{310, 0, 590, 100}));
  // The line a hidden child starts stays a line of its own.
  f.engine.find("C")->setActive(false);
  f.engine.layout();
  EXPECT_EQ(f.engine.find("D")->worldRect(), (Rect{0, 0, 900, 100}));
  f.engine.find("B")->setActive(true);
  f.engine.find("C")->setActive(true);
  // A shape may start a line: D alone in its line.
  f.engine.setScreenSize(1000, 1000);
  ASSERT_EQ(f.engine.shape(), ScreenShape::Square);
  f.engine.layout();
  EXPECT_TRUE(f.engine.find("D")->newLine());
  EXPECT_EQ(f.engine.find("C")->worldRect(), (Rect{0, 0, 300, 100}));
  EXPECT_EQ(f.engine.find("D")->worldRect(), (Rect{0, 0, 900, 100}));
  f.engine.setScreenSize(1080, 1920);
  f.engine.layout();
  EXPECT_FALSE(f.engine.find("D")->newLine());
  EXPECT_EQ(f.engine.find("D")->worldRect(), (Rect{310, 0, 590, 100}));
}

TEST(Geometry, AWeightedChildOfAColumnTakesTheHeightTheOthersLeave) {
  EngineFixture f;
  f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "Column", "anchor": "stretch", "stack": {}, "children": [
        {"name": "Header", "anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 200]},
        {"name": "Board", "anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 0], "aspect": {"mode": "width-controls-height", "ratio": 1}},
        {"name": "Keys", "anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 0], "weight": 1}]}]})");
  f.engine.layout();
  EXPECT_EQ(f.engine.find("Board")->worldRect(), (Rect{0, 1920 - 200 - 1080, 1080, 1080}));
  EXPECT_EQ(f.engine.find("Keys")->worldRect(), (Rect{0, 0, 1080, 1920 - 200 - 1080}));
}
